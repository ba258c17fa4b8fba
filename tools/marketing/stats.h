// The statistics the marketing calculators share: the normal distribution, the Wilson
// interval of one rate, the test of two rates, and the sample size and power of a test.
//
// Three habits of A/B calculators are avoided on purpose: a test is two-sided unless the
// caller asks otherwise, the test uses the pooled variance and the interval of the
// difference the unpooled one, and a single rate gets the Wilson interval, which stays
// inside 0…1 and keeps its coverage on low rates where the Wald interval does not.
//
// Pure functions over doubles: no state, no I/O, never a throw. Inputs that have no answer
// give std::nullopt (a struct) or NaN (a figure), as each function says.
#pragma once

#include <optional>

namespace quorix::marketing {

// The complementary error function, by the Chebyshev expansion of erfc(x)·exp(x²) in
// t = 2/(2 + |x|) with its 28 published coefficients, summed by the Clenshaw recurrence;
// 2 − erfc(|x|) for negative x. Relative error below 1e-15 wherever the result is a
// normal double (|x| up to about 26.5); NaN for NaN.
double erfc(double x);

// The standard normal distribution function Φ(z) = ½·erfc(−z/√2).
double normCdf(double z);
// The two-sided p-value of z, erfc(|z|/√2), and the one-sided (upper tail) ½·erfc(z/√2).
double pTwoSided(double z);
double pOneSided(double z);

// The inverse of Φ: a rational approximation (break points 0.02425 and 0.97575) refined by
// one Halley step on erfc, so that Φ(normInv(p)) = p to the precision of erfc. NaN unless
// 0 < p < 1.
double normInv(double p);

enum class Queue { bilaterale, unilaterale };

struct IntervalleWilson {
    double p;       // successes / n
    double low, high;
    double z;       // the normal quantile of the confidence
    double centre, half;
    double denom;   // 1 + z²/n
};
// The Wilson score interval of `successes` among `n` at confidence `conf` (0 < conf < 1),
// its ends clipped to 0…1. Nothing when n ≤ 0, successes outside 0…n or conf outside 0…1.
std::optional<IntervalleWilson> wilson(double successes, double n, double conf = 0.95);

struct TestDeuxProportions {
    double p1, p2;
    double pooled;       // (c1 + c2) / (n1 + n2)
    double se;           // pooled standard error of the difference
    double diff;         // p2 − p1
    double z;            // diff / se, 0 when se = 0
    double pValue;       // two-sided, or one-sided of |z|
    double seUnpooled;   // √(p1q1/n1 + p2q2/n2)
    double zc;           // quantile of the interval's confidence
    double low, high;    // diff ± zc·seUnpooled
    double relative;     // diff / p1, NaN when p1 = 0
    double chi2;         // Pearson's χ² of the 2 × 2 table, no continuity correction
};
// The test of two proportions c1/n1 (the reference) and c2/n2. Nothing when a count of
// trials is below 1, a count of successes outside 0…n, or conf outside 0…1.
std::optional<TestDeuxProportions> twoProportionTest(double c1, double n1, double c2, double n2, double conf = 0.95,
                                                     Queue queue = Queue::bilaterale);

// The trials per arm that detect p1 → p2 at level alpha with the given power (rounded up).
// Nothing unless 0 < p1, p2 < 1, p1 ≠ p2, 0 < alpha < 1 and 0 < power < 1.
std::optional<double> sampleSizePerArm(double p1, double p2, double alpha = 0.05, double power = 0.8,
                                       Queue queue = Queue::bilaterale);

// The power a test of n1 and n2 trials had against the observed rates p1 and p2. NaN when a
// count is 0, p1 = p2 or the unpooled standard error is 0.
double achievedPower(double p1, double p2, double n1, double n2, double alpha = 0.05, Queue queue = Queue::bilaterale);

}  // namespace quorix::marketing
