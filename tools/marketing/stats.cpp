/*
 * Computes normal probabilities and quantiles from a Chebyshev series for erfc, and builds on them
 * a Wilson interval, a two-proportion test, a sample size and an achieved power. The tail
 * functions call erfc, normInv uses it to refine a first estimate, and the statistical functions
 * take their critical values from normInv. No state is kept between calls. Rejected arguments give
 * an empty optional or NaN, so callers must test the result.
 */
#include "stats.h"

#include <cmath>

namespace quorix::marketing {

namespace {

constexpr double kRacine2 = 1.41421356237309504880;
constexpr double kRacine2Pi = 2.50662827463100050242;
const double kNaN = std::nan("");

// The Chebyshev coefficients of erfc(x)·exp(x²) in ty = 4t − 2, t = 2/(2 + x).
constexpr double kCoefs[28] = {
    -1.3026537197817094,   6.4196979235649026e-1, 1.9476473204185836e-2, -9.561514786808631e-3,
    -9.46595344482036e-4,  3.66839497852761e-4,   4.2523324806907e-5,    -2.0278578112534e-5,
    -1.624290004647e-6,    1.303655835580e-6,     1.5626441722e-8,       -8.5238095915e-8,
    6.529054439e-9,        5.059343495e-9,        -9.91364156e-10,       -2.27365122e-10,
    9.6467911e-11,         2.394038e-12,          -6.886027e-12,         8.94487e-13,
    3.13092e-13,           -1.12708e-13,          3.81e-16,              7.106e-15,
    -1.523e-15,            -9.4e-17,              1.21e-16,              -2.8e-17,
};

// erfc for z ≥ 0.
double erfcPositif(double z) {
    // Maps z from 0 to infinity onto a bounded range: z = 0 gives t = 1 and ty = 2, and large z
    // brings ty towards −2.
    const double t = 2 / (2 + z), ty = 4 * t - 2;
    double d = 0, dd = 0;
    // Clenshaw's recurrence, from the highest coefficient down, with d and dd holding the last two
    // partial sums. It stops before index 0 because that coefficient enters the series halved.
    for (int j = 27; j > 0; --j) {
        const double tmp = d;
        d = ty * d - dd + kCoefs[j];
        dd = tmp;
    }
    const double serie = 0.5 * (kCoefs[0] + ty * d) - dd;
    // exp(−z² + serie) with z² split as h² + (z − h)(z + h), h = z to 1/16: h² is exact, so
    // the large part of the exponent carries no rounding error. Rounding z·z instead would
    // cost |z|² units in the last place (a relative error of 6e-14 at z = 23).
    const double h = std::floor(z * 16) / 16;
    return t * std::exp(-h * h) * std::exp(-(z - h) * (z + h) + serie);
}

// A two-sided test splits alpha between both tails: 0.05 gives normInv(0.975), about 1.96, against
// normInv(0.95), about 1.645, for one side.
double quantile(double alpha, Queue queue) {
    return normInv(queue == Queue::bilaterale ? 1 - alpha / 2 : 1 - alpha);
}

// Counts need not be whole numbers, but NaN and infinities are refused.
bool compteValide(double succes, double n) {
    return std::isfinite(succes) && std::isfinite(n) && n >= 1 && succes >= 0 && succes <= n;
}

}  // namespace

double erfc(double x) {
    if (std::isnan(x)) return x;
    // The series holds for non-negative arguments only, so negative ones use erfc(−x) = 2 −
    // erfc(x).
    return x >= 0 ? erfcPositif(x) : 2 - erfcPositif(-x);
}

// Going through erfc keeps far lower tails as small numbers of full precision, where subtracting
// from 1 would round them away.
double normCdf(double z) { return 0.5 * erfc(-z / kRacine2); }
double pTwoSided(double z) { return erfc(std::fabs(z) / kRacine2); }
// Upper tail only: a negative z gives more than one half.
double pOneSided(double z) { return 0.5 * erfc(z / kRacine2); }

// A rational approximation is chosen by region, then corrected once. At 0 and 1 the quantile would
// be infinite, so NaN is returned.
double normInv(double p) {
    if (!(p > 0 && p < 1)) return kNaN;
    static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                   1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                   6.680131188771972e+01,  -1.328068155288572e+01};
    static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                   -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                   3.754408661907416e+00};
    constexpr double bas = 0.02425, haut = 1 - bas;
    double x;
    if (p < bas) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else if (p <= haut) {
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    } else {
        // By symmetry the upper tail is the lower-tail formula applied to 1 − p with its sign
        // reversed.
        const double q = std::sqrt(-2 * std::log(1 - p));
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    // One Halley step on Φ(x) − p brings the approximation's 1e-9 to the precision of erfc.
    // Above ½, Φ(x) − p is taken as (1 − p) − ½·erfc(x/√2): 1 − p is exact there, whereas
    // Φ(x) itself would round near 1 and lose the tail (1e-8 at p = 1 − 1e-9).
    const double e = p <= 0.5 ? 0.5 * erfc(-x / kRacine2) - p : (1 - p) - 0.5 * erfc(x / kRacine2);
    // Dividing the error by the normal density gives the Newton step u; the next line adds the
    // curvature term, where the density's derivative contributes the factor x.
    const double u = e * kRacine2Pi * std::exp(x * x / 2);
    return x - u / (1 + x * u / 2);
}

std::optional<IntervalleWilson> wilson(double successes, double n, double conf) {
    if (!(n > 0) || !std::isfinite(n) || !(successes >= 0) || !(successes <= n) || !(conf > 0 && conf < 1))
        return std::nullopt;
    const double z = normInv(1 - (1 - conf) / 2);
    const double p = successes / n;
    const double z2 = z * z;
    const double denom = 1 + z2 / n;
    const double centre = (p + z2 / (2 * n)) / denom;
    const double half = (z / denom) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // For 0 successes in 10 at 95 %, centre and half are both about 0.139, giving 0 to 0.278. The
    // clamps remove rounding that would step just outside 0 to 1.
    return IntervalleWilson{p, std::fmax(0, centre - half), std::fmin(1, centre + half), z, centre, half, denom};
}

std::optional<TestDeuxProportions> twoProportionTest(double c1, double n1, double c2, double n2, double conf, Queue queue) {
    if (!compteValide(c1, n1) || !compteValide(c2, n2) || !(conf > 0 && conf < 1)) return std::nullopt;
    TestDeuxProportions t{};
    t.p1 = c1 / n1;
    t.p2 = c2 / n2;
    t.pooled = (c1 + c2) / (n1 + n2);
    // The test pools both arms because it assumes equal rates, while the interval below uses each
    // arm's own variance. The two can therefore disagree near the threshold.
    t.se = std::sqrt(t.pooled * (1 - t.pooled) * (1 / n1 + 1 / n2));
    t.diff = t.p2 - t.p1;
    // The error is zero when everyone or no one succeeds in both arms; the difference is then zero
    // as well, so z is set to 0 instead of dividing 0 by 0.
    t.z = t.se > 0 ? t.diff / t.se : 0;
    // The absolute value makes the one-sided test follow the observed direction, whichever arm
    // leads.
    t.pValue = queue == Queue::bilaterale ? pTwoSided(t.z) : pOneSided(std::fabs(t.z));
    t.seUnpooled = std::sqrt(t.p1 * (1 - t.p1) / n1 + t.p2 * (1 - t.p2) / n2);
    t.zc = normInv(1 - (1 - conf) / 2);
    t.low = t.diff - t.zc * t.seUnpooled;
    t.high = t.diff + t.zc * t.seUnpooled;
    t.relative = t.p1 > 0 ? t.diff / t.p1 : kNaN;
    // The 2 × 2 table: successes and failures of each arm.
    const double a = c1, b = n1 - c1, c = c2, d = n2 - c2;
    const double marges = (a + b) * (c + d) * (a + c) * (b + d);
    // Without continuity correction this equals z²: 100 of 1000 against 130 of 1000 gives z ≈
    // 2.103 and chi2 ≈ 4.42. An empty margin gives 0, in line with z.
    t.chi2 = marges > 0 ? (n1 + n2) * (a * d - b * c) * (a * d - b * c) / marges : 0;
    return t;
}

std::optional<double> sampleSizePerArm(double p1, double p2, double alpha, double power, Queue queue) {
    if (!(p1 > 0 && p1 < 1 && p2 > 0 && p2 < 1) || p1 == p2 || !(alpha > 0 && alpha < 1) || !(power > 0 && power < 1))
        return std::nullopt;
    const double zA = quantile(alpha, queue), zB = normInv(power);
    const double moyenne = (p1 + p2) / 2;
    const double s = zA * std::sqrt(2 * moyenne * (1 - moyenne)) + zB * std::sqrt(p1 * (1 - p1) + p2 * (1 - p2));
    // Rounded up so the target power is reached: 10 % against 12 %, two-sided alpha 0.05 and power
    // 0.8 give 3841 per arm. Equal rates were refused above because they would divide by zero.
    return std::ceil(s * s / ((p2 - p1) * (p2 - p1)));
}

double achievedPower(double p1, double p2, double n1, double n2, double alpha, Queue queue) {
    if (!(n1 > 0) || !(n2 > 0) || p1 == p2 || !(alpha > 0 && alpha < 1)) return kNaN;
    // Weighted by arm size, since the arms may differ here.
    const double pooled = (p1 * n1 + p2 * n2) / (n1 + n2);
    const double se0 = std::sqrt(pooled * (1 - pooled) * (1 / n1 + 1 / n2));
    const double se1 = std::sqrt(p1 * (1 - p1) / n1 + p2 * (1 - p2) / n2);
    // Also catches NaN, which a rate outside 0 to 1 can produce under the root.
    if (!(se1 > 0)) return kNaN;
    // Counts only rejections on the side of the actual difference. The threshold is set with the
    // pooled error, then measured in units of the unpooled one.
    return 1 - normCdf((quantile(alpha, queue) * se0 - std::fabs(p2 - p1)) / se1);
}

}  // namespace quorix::marketing
