#include "money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace quorix::core {
namespace {

// Same value and same sign of zero.
bool identique(double a, double b) { return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b)); }

TEST(Arrondi, HalvesAsTyped) {
    // Halves whose doubles fall below the half (1.005, 4.015, 2.675) or on and above it
    // (99.995, 0.125), their neighbours a step of the seventh decimal away, and amounts
    // near 10^9 with all their digits; negative halves go up for the cent rule and away
    // from zero for the other.
    struct Case {
        double v, centimes, loinDeZero;
    } cases[] = {
        {1.005, 1.01, 1.01},       {-1.005, -1.00, -1.01},    {4.015, 4.02, 4.02},        {-4.015, -4.01, -4.02},
        {99.995, 100.00, 100.00},  {2.675, 2.68, 2.68},       {0.125, 0.13, 0.13},        {-0.125, -0.12, -0.13},
        {1.015, 1.02, 1.02},       {8.345, 8.35, 8.35},       {1234567.895, 1234567.90, 1234567.90},
        {999999999.995, 1000000000.00, 1000000000.00},         {-999999999.995, -999999999.99, -1000000000.00},
        {0.004999, 0.00, 0.00},    {1.0049999, 1.00, 1.00},   {1.0050001, 1.01, 1.01},    {10, 10, 10},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(identique(arrondiCentimes(c.v), c.centimes)) << c.v << " gave " << arrondiCentimes(c.v);
        EXPECT_TRUE(identique(arrondiCentimesLoinDeZero(c.v), c.loinDeZero)) << c.v << " gave " << arrondiCentimesLoinDeZero(c.v);
    }
}

TEST(Arrondi, ComputedHalves) {
    // Values an engine computes whose exact decimal is a half, their doubles a few ε below
    // it: the mortar of a 4.10 × 2.10 wall of 40 × 20 × 15 blocks with 1 cm joints is
    // 0.0915 m³ exactly, 32.025 kg of cement at 350 kg/m³, computed 3.2ε short (the
    // 1 − 800/861 of the joints' share cancels most of its digits).
    struct Case {
        const char* about;
        double v, attendu;
    } cases[] = {
        {"cement of the mortar", 350 * ((1 - 800.0 / 861) * 15 / 100 * (4.1 * 2.1)), 32.03},
        {"1.005 × 3 − 2", 1.005 * 3 - 2, 1.02},
        {"2.675 × 3", 2.675 * 3, 8.03},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(arrondi(c.v, 2), c.attendu) << c.about;
        EXPECT_EQ(arrondiCentimes(c.v), c.attendu) << c.about;
    }
}

TEST(Arrondi, PlacesEitherSide) {
    // Halves away from zero at any place, tens and hundreds included; counts no double
    // can use are taken at their limit rather than overflowing the scale.
    struct Case {
        double v;
        int decimales;
        double attendu;
    } cases[] = {
        {2.5, 0, 3},           {-2.5, 0, -3},         {0.499999999999999, 0, 0},  {1.45, 1, 1.5},
        {-1.45, 1, -1.5},      {0.0000005, 6, 0.000001}, {76.6499999, 1, 76.6},    {1235, -1, 1240},
        {-1235, -1, -1240},    {1234.5, -1, 1230},    {149.99, -2, 100},            {150, -2, 200},
        {1.5, 400, 1.5},       {1.5, -400, 0},        {1e300, 22, 1e300},           {1e300, -22, 1e300},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(identique(arrondi(c.v, c.decimales), c.attendu)) << c.v << " to " << c.decimales << " gave " << arrondi(c.v, c.decimales);
}

TEST(Arrondi, FarAndNonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    for (auto f : {arrondiCentimes, arrondiCentimesLoinDeZero}) {
        // NaN and the infinities come back as they went in, for the callers' finiteness checks.
        EXPECT_TRUE(std::isnan(f(std::numeric_limits<double>::quiet_NaN())));
        EXPECT_EQ(f(inf), inf);
        EXPECT_EQ(f(-inf), -inf);
        // Cents near the top of what a double holds to the cent stay put.
        for (double v : {9999999999999.99, -9999999999999.99, 12345678901234.5, 4503599627370.49})
            EXPECT_EQ(f(v), v) << v;
        // Where doubles are more than a cent apart, every value is its own rounding.
        for (double v : {1e15, -1e15, 1e15 + 0.125, 999999999999999.0, 123456789012345.67, 0x1p53, 1e300,
                         std::numeric_limits<double>::max()})
            EXPECT_EQ(f(v), v) << v;
    }
    EXPECT_EQ(arrondi(std::numeric_limits<double>::max(), 2), std::numeric_limits<double>::max());
    EXPECT_TRUE(std::isnan(arrondi(std::numeric_limits<double>::quiet_NaN(), 0)));
    EXPECT_EQ(arrondi(-inf, 3), -inf);
}

TEST(Arrondi, ZeroIsPositive) {
    for (double v : {-0.0, -0.004, -0.001, -1e-300})
        for (double r : {arrondiCentimes(v), arrondiCentimesLoinDeZero(v), arrondi(v, 0), arrondi(v, 2)})
            EXPECT_TRUE(identique(r, 0.0)) << v << " gave " << r;
    EXPECT_TRUE(identique(arrondiCentimes(-0.005), 0.0));
}

// A table written by an independent calculation: Python's decimal module rounds the exact
// value of each text (typed amounts, and amounts times VAT rates), and the engine's answer
// on the double read from that text must be the double read from the expected text.
TEST(Arrondi, AgreesWithDecimalArithmetic) {
    const std::string script = QUORIX_MONEY_ORACLE;
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/python3"));
    FILE* p = popen(("/usr/bin/python3 " + script).c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string sortie;
    char tampon[1 << 16];
    for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, p)) > 0;) sortie.append(tampon, n);
    ASSERT_EQ(pclose(p), 0) << sortie.substr(0, 2000);

    const auto lire = [](const std::string& t) { return std::strtod(t.c_str(), nullptr); };
    std::istringstream lignes(sortie);
    std::string ligne;
    long lues = 0, annoncees = -1, ecarts = 0;
    std::vector<std::string> exemples;
    const auto comparer = [&](const std::string& quoi, double obtenu, const std::string& attendu) {
        if (identique(obtenu, lire(attendu))) return;
        ++ecarts;
        if (exemples.size() < 20) {
            char texte[64];
            std::snprintf(texte, sizeof texte, "%.17g", obtenu);
            exemples.push_back(quoi + ": expected " + attendu + ", got " + texte);
        }
    };
    while (std::getline(lignes, ligne)) {
        std::vector<std::string> champs;
        std::istringstream in(ligne);
        for (std::string c; std::getline(in, c, '\t');) champs.push_back(c);
        ASSERT_FALSE(champs.empty());
        const std::string& sorte = champs[0];
        if (sorte == "end") {
            ASSERT_EQ(champs.size(), 2u);
            annoncees = std::stol(champs[1]);
            continue;
        }
        ASSERT_EQ(annoncees, -1) << "a row after the end: " << ligne;
        ASSERT_EQ(champs.size(), 4u) << ligne;
        ++lues;
        const double v = lire(champs[1]);
        if (sorte == "c") {
            comparer("arrondiCentimes(" + champs[1] + ")", arrondiCentimes(v), champs[2]);
            comparer("arrondiCentimesLoinDeZero(" + champs[1] + ")", arrondiCentimesLoinDeZero(v), champs[3]);
        } else if (sorte == "a") {
            comparer("arrondi(" + champs[1] + ", " + champs[2] + ")", arrondi(v, std::stoi(champs[2])), champs[3]);
        } else if (sorte == "tva") {
            // The VAT of an amount, as an engine writes it.
            comparer(champs[1] + " × " + champs[2] + " / 100", arrondiCentimes(v * lire(champs[2]) / 100), champs[3]);
        } else if (sorte == "ttc") {
            // The amount with its VAT, as the VAT calculator writes it.
            comparer(champs[1] + " × (1 + " + champs[2] + " / 100)", arrondiCentimes(v * (1 + lire(champs[2]) / 100)), champs[3]);
        } else {
            FAIL() << "unknown row: " << ligne;
        }
    }
    // The oracle says how many rows it wrote: a table cut short is not a pass.
    ASSERT_GT(annoncees, 0);
    EXPECT_EQ(lues, annoncees);
    std::string liste;
    for (const auto& e : exemples) liste += "\n  " + e;
    EXPECT_EQ(ecarts, 0) << "of " << lues << " rows:" << liste;
}

}  // namespace
}  // namespace quorix::core
