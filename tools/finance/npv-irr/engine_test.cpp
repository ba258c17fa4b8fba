// Every internal rate of a table of cash-flow sequences against the exact rational roots of
// their polynomials (Python's fractions): simple, double and triple roots, four roots, two
// roots two hundredths apart, and a sequence that comes within a ten-thousandth of zero
// without reaching it.
#include "engine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace quorix::finance;
using quorix::engine::Json;

const std::filesystem::path kOracle = std::filesystem::path(__FILE__).parent_path().parent_path() / "oracles" / "racines.py";

Json racinesExactes(const Json& flux) {
    FILE* p = popen(("/usr/bin/python3 " + kOracle.string() + " '" + flux.dump() + "' 2>&1").c_str(), "r");
    std::string sortie;
    char tampon[4096];
    for (std::size_t n; p && (n = fread(tampon, 1, sizeof tampon, p)) > 0;) sortie.append(tampon, n);
    const int st = p ? pclose(p) : -1;
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << sortie;
    return Json::parse(sortie);
}

TEST(Racines, EveryRateOfTheSequenceAsTheExactPolynomialHasThem) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
    struct Cas {
        const char* flux;
        std::size_t tangentes;  // how many are touches of zero
        // A root of multiplicity m is fixed by doubles to about the m-th root of their
        // precision: near a triple root the npv rounds to exactly 0 over a few millionths.
        double precision = 1e-9;
    } cas[] = {
        {"[-100, 230, -132]", 0},
        {"[-1, 2, -1]", 1},
        {"[-1600, 5360, -5964, 2205]", 1},
        {"[-1000, 3300, -3630, 1331]", 0, 1e-5},  // a triple root changes sign: a bracket finds it
        {"[4, -33, 91, -102, 40]", 0},
        {"[-4, 8, -5, 1]", 1},              // a double root at −50 % and a simple one at 0 %
        {"[-10000, 20000, -9999]", 0},
        {"[-10000, 20000, -10001]", 0},     // a ten-thousandth short of zero: no rate
        {"[-100, 50, 50]", 0},
        {"[-100, -50]", 0},
    };
    for (const Cas& c : cas) {
        const Json flux = Json::parse(c.flux);
        const Racines r = allIrr(flux.get<std::vector<double>>());
        const Json exactes = racinesExactes(flux);
        ASSERT_EQ(r.roots.size(), exactes.size()) << c.flux << ": " << Json(r.roots).dump() << " against " << exactes.dump();
        for (std::size_t i = 0; i < r.roots.size(); ++i) EXPECT_NEAR(r.roots[i], exactes[i].get<double>(), c.precision) << c.flux;
        EXPECT_EQ(r.tangents.size(), c.tangentes) << c.flux;
    }
}

TEST(Payback, FractionalPeriodsAndNeverReached) {
    EXPECT_NEAR(*payback({-10000, 3000, 3000, 3000, 3000}, 0), 10.0 / 3, 1e-12);
    EXPECT_FALSE(payback({-10000, 3000, 3000, 3000, 3000}, 0.08));
    // Reached, lost again by a reinvestment, reached again: the first time counts.
    EXPECT_NEAR(*payback({-100, 150, -200, 300}, 0), 100.0 / 150, 1e-12);
    EXPECT_FALSE(payback({-100, -50}, 0));
}

}  // namespace
