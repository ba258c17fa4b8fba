// The statistics core against independent oracles: mpmath's erfc at 40 digits, Python's
// NormalDist for the normal quantile, and the Wilson interval, the two-proportion z and
// Pearson's χ² computed by other routes (the roots of the score equation, the χ² as a sum
// over the four cells of the table).
#include "stats.h"

#include "essai.h"

#include <engine.h>

#include <gtest/gtest.h>

#include <cmath>

namespace quorix::marketing {
namespace {

using engine::Json;

// Feeds short Python scripts to essai::python, parses what they print as JSON rows of inputs
// followed by expected figures, then runs the C++ functions on the same inputs and compares row by
// row. Around these tables, fixed figures and edge inputs pin the results that must be exact, NaN
// or an empty optional. No test uses another's result. Columns are read by position, so a script's
// list and the r[...] indices below it must change together.
TEST(Stats, ErfcMatchesMpmathToOnePartIn1e15) {
    const Json ref = Json::parse(essai::python("erfc", R"(
import json, mpmath
mpmath.mp.dps = 40
xs = [i / 64 for i in range(-6 * 64, 26 * 64 + 1)] + [1e-300, 0.5e-8, 3.3e-3, 26.4]
print(json.dumps([[x, float(mpmath.erfc(x))] for x in xs]))
)"));
    // 2,049 steps of 1/64 from −6 to 26 plus four single points make 2,053 rows. A short table
    // stops the test here, since an empty one would let the loop pass without comparing.
    ASSERT_GT(ref.size(), 2000u);
    double pire = 0;
    for (const auto& r : ref) {
        const double x = r[0], attendu = r[1];
        // The error is relative because erfc falls below 1e-300 near 26.4, where an absolute bound
        // would accept 0.
        const double ecart = std::fabs(erfc(x) - attendu) / attendu;
        pire = std::fmax(pire, ecart);
        EXPECT_LT(ecart, 1e-15) << "erfc(" << x << ")";
    }
    EXPECT_GT(pire, 0) << "the oracle was compared";
    EXPECT_NEAR(erfc(0), 1, 1e-15);
    EXPECT_TRUE(std::isnan(erfc(std::nan(""))));
    // At 40 the true tail, near exp(−1600), is smaller than the smallest double, so both ends are
    // compared for equality.
    EXPECT_EQ(erfc(-40), 2);
    EXPECT_EQ(erfc(40), 0);
}

TEST(Stats, NormInvMatchesNormalDist) {
    const Json ref = Json::parse(essai::python("norminv", R"(
import json
from statistics import NormalDist
ps = [1e-300, 1e-100, 1e-20, 1e-9, 1e-5, 0.001, 0.01, 0.02425, 0.024, 0.025, 0.05, 0.1, 0.2, 0.3, 0.45,
      0.5, 0.55, 0.8, 0.9, 0.95, 0.975, 0.97575, 0.976, 0.99, 0.995, 0.999, 1 - 1e-9, 1 - 1e-15]
print(json.dumps([[p, NormalDist().inv_cdf(p)] for p in ps]))
)"));
    for (const auto& r : ref) {
        const double p = r[0], attendu = r[1];
        // The bound is absolute for quantiles below 1 in size and relative beyond. At p = 0.5 the
        // expected value is 0, so a purely relative bound would allow nothing.
        EXPECT_NEAR(normInv(p), attendu, 1e-13 * std::fmax(1, std::fabs(attendu))) << "normInv(" << p << ")";
    }
    for (double p : {0.0, 1.0, -0.1, 1.5, std::nan("")}) EXPECT_TRUE(std::isnan(normInv(p))) << p;
    EXPECT_NEAR(normCdf(normInv(0.975)), 0.975, 1e-15);
}

TEST(Stats, WilsonAgreesWithTheRootsOfTheScoreEquation) {
    // The interval is where |p̂ − π| = z·√(π(1 − π)/n): the two roots of a quadratic in π.
    const Json ref = Json::parse(essai::python("wilson", R"(
import json, math
from statistics import NormalDist
out = []
for c, n, conf in [(10, 100, 0.95), (250, 8000, 0.95), (0, 50, 0.95), (50, 50, 0.9), (1, 3, 0.99), (999, 1000, 0.95)]:
    z = NormalDist().inv_cdf(1 - (1 - conf) / 2)
    p = c / n
    A = 1 + z * z / n; B = -(2 * p + z * z / n); C = p * p
    r = math.sqrt(B * B - 4 * A * C)
    out.append([c, n, conf, max(0.0, (-B - r) / (2 * A)), min(1.0, (-B + r) / (2 * A))])
print(json.dumps(out))
)"));
    for (const auto& r : ref) {
        const auto w = wilson(r[0], r[1], r[2]);
        ASSERT_TRUE(w) << r.dump();
        EXPECT_NEAR(w->low, r[3].get<double>(), 1e-12) << r.dump();
        EXPECT_NEAR(w->high, r[4].get<double>(), 1e-12) << r.dump();
    }
    const auto dix = wilson(10, 100);
    EXPECT_NEAR(dix->low, 0.055229, 5e-7);
    EXPECT_NEAR(dix->high, 0.174366, 5e-7);
    // No success puts the lower end exactly at 0, but the upper end is z²/(n + z²) ≈ 0.071: fifty
    // failures do not prove a zero rate.
    const auto zero = wilson(0, 50);
    EXPECT_EQ(zero->low, 0);
    EXPECT_GT(zero->high, 0);
    // NaN fails every ordered comparison, so it is refused only if the range check is written to
    // reject what is not inside the range.
    for (auto [c, n] : {std::pair{1.0, 0.0}, {-1.0, 10.0}, {11.0, 10.0}, {std::nan(""), 10.0}})
        EXPECT_FALSE(wilson(c, n)) << c << "/" << n;
    // A confidence of 1 would need an infinite quantile.
    EXPECT_FALSE(wilson(1, 10, 1.0));
}

TEST(Stats, TwoProportionZAndChiSquareAgainstTheTable) {
    const Json ref = Json::parse(essai::python("deux", R"(
import json, math
out = []
for c1, n1, c2, n2 in [(100, 1000, 130, 1000), (100, 1000, 110, 1000), (5, 40, 1, 300), (480, 10000, 530, 9800), (3, 3, 1, 2)]:
    pbar = (c1 + c2) / (n1 + n2)
    z = (c2 / n2 - c1 / n1) / math.sqrt(pbar * (1 - pbar) * (1 / n1 + 1 / n2))
    cells = [(c1, n1 * pbar), (n1 - c1, n1 * (1 - pbar)), (c2, n2 * pbar), (n2 - c2, n2 * (1 - pbar))]
    chi2 = sum((o - e) ** 2 / e for o, e in cells)
    out.append([c1, n1, c2, n2, z, chi2, math.erfc(abs(z) / math.sqrt(2))])
print(json.dumps(out))
)"));
    for (const auto& r : ref) {
        const auto t = twoProportionTest(r[0], r[1], r[2], r[3]);
        ASSERT_TRUE(t) << r.dump();
        const double z = r[4], chi2 = r[5], p = r[6];
        EXPECT_NEAR(t->z, z, 1e-12 * std::fabs(z)) << r.dump();
        EXPECT_NEAR(t->chi2, chi2, 1e-10 * chi2) << r.dump();
        EXPECT_NEAR(t->chi2, t->z * t->z, 1e-10 * chi2) << "χ² is z²: " << r.dump();
        EXPECT_NEAR(t->pValue, p, 1e-14 + 1e-12 * p) << r.dump();
        const auto un = twoProportionTest(r[0], r[1], r[2], r[3], 0.95, Queue::unilaterale);
        EXPECT_NEAR(un->pValue, t->pValue / 2, 1e-15) << "one-sided is half the two-sided: " << r.dump();
    }
    const auto ref1 = twoProportionTest(100, 1000, 130, 1000);
    // The pooled rate is 230/2000 = 0.115 and the standard error √(0.115 · 0.885 · 2/1000) ≈
    // 0.014267, so z = 0.03/0.014267 ≈ 2.1027.
    EXPECT_NEAR(ref1->z, 2.10274, 5e-6);
    EXPECT_NEAR(ref1->chi2, 4.42152, 5e-6);
    EXPECT_NEAR(ref1->pValue, 0.035488, 5e-7);
    // With no success in either arm the pooled standard error is 0; z must come out as 0 rather
    // than 0/0, which makes the p-value 1.
    const auto nul = twoProportionTest(0, 100, 0, 80);
    EXPECT_EQ(nul->z, 0);
    EXPECT_NEAR(nul->pValue, 1, 1e-15);
    EXPECT_EQ(nul->chi2, 0);
    EXPECT_TRUE(std::isnan(nul->relative));
    EXPECT_FALSE(twoProportionTest(1, 0, 1, 10));
    EXPECT_FALSE(twoProportionTest(11, 10, 1, 10));
}

TEST(Stats, SampleSizeAndPower) {
    // (1.95996·√0.1958 + 0.84162·√0.1956)² / 0.02² ≈ 3840.8, rounded up.
    EXPECT_EQ(sampleSizePerArm(0.10, 0.12), 3841);
    // The same computation by Python's NormalDist.
    const Json ref = Json::parse(essai::python("taille", R"(
import json, math
from statistics import NormalDist
N = NormalDist()
out = []
for p1, p2, a, pw, two in [(0.1, 0.12, 0.05, 0.8, True), (0.03125, 0.04, 0.05, 0.8, True), (0.2, 0.1, 0.01, 0.9, False), (0.5, 0.52, 0.1, 0.8, True)]:
    zA = N.inv_cdf(1 - a / 2 if two else 1 - a); zB = N.inv_cdf(pw); m = (p1 + p2) / 2
    out.append([p1, p2, a, pw, two, math.ceil((zA * math.sqrt(2 * m * (1 - m)) + zB * math.sqrt(p1 * (1 - p1) + p2 * (1 - p2))) ** 2 / (p2 - p1) ** 2)])
print(json.dumps(out))
)"));
    // Both sides are whole numbers of trials, so equality is exact; the fifth column selects the
    // quantile at 1 − a/2 or 1 − a.
    for (const auto& r : ref)
        EXPECT_EQ(sampleSizePerArm(r[0], r[1], r[2], r[3], r[4].get<bool>() ? Queue::bilaterale : Queue::unilaterale), r[5].get<double>()) << r.dump();
    EXPECT_FALSE(sampleSizePerArm(0.1, 0.1));
    EXPECT_FALSE(sampleSizePerArm(0, 0.1));
    EXPECT_FALSE(sampleSizePerArm(0.1, 1));
    // A test sized by sampleSizePerArm has about the power it was sized for.
    EXPECT_NEAR(achievedPower(0.10, 0.12, 3841, 3841), 0.8, 0.002);
    EXPECT_TRUE(std::isnan(achievedPower(0.1, 0.1, 100, 100)));
    EXPECT_TRUE(std::isnan(achievedPower(0.1, 0.2, 0, 100)));
    EXPECT_TRUE(std::isnan(achievedPower(0, 1, 100, 100))) << "no spread: se1 = 0";
}

}  // namespace
}  // namespace quorix::marketing
