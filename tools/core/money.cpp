#include "money.h"

#include <algorithm>
#include <cmath>

namespace quorix::core {

namespace {

constexpr double kEpsilon = 0x1p-52;
constexpr double kMarge = 4 * kEpsilon;   // relative to the scaled value
constexpr double kMargeMax = 0.125;       // in units of the last place kept
constexpr double kSansFraction = 0x1p52;  // from here on a double is a whole number

// The powers of ten that doubles hold exactly.
constexpr double kPuissancesDeDix[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

enum class Demis { versPlusInfini, loinDeZero };

double arrondir(double v, int decimales, Demis demis) {
    const int d = std::clamp(decimales, -22, 22);
    const double p = kPuissancesDeDix[d < 0 ? -d : d];
    const double x = d >= 0 ? v * p : v / p;
    // NaN, ±∞ and values with nothing left below the unit at this scale.
    if (!(std::fabs(x) < kSansFraction)) return v;
    // What the scaling rounded off: v × 10^d is exactly x + e.
    const double e = d >= 0 ? std::fma(v, p, -x) : std::fma(-x, p, v) / p;

    const bool signe = demis == Demis::loinDeZero && x < 0;
    const double a = signe ? -x : x, ea = signe ? -e : e;
    const double bas = std::floor(a);
    // How far the value stands above the half, computed without losing what matters:
    // a − ⌊a⌋ is exact, and so is taking ½ from it wherever the result can be near 0.
    const double auDessus = ((a - bas) - 0.5) + ea;
    const double marge = std::min(kMarge * std::fabs(x), kMargeMax);
    double n = auDessus >= -marge ? bas + 1 : bas;
    if (signe) n = -n;
    return (d >= 0 ? n / p : n * p) + 0.0;  // + 0.0 turns −0 into +0
}

}  // namespace

double arrondiCentimes(double v) { return arrondir(v, 2, Demis::versPlusInfini); }

double arrondiCentimesLoinDeZero(double v) { return arrondir(v, 2, Demis::loinDeZero); }

double arrondi(double v, int decimales) { return arrondir(v, decimales, Demis::loinDeZero); }

}  // namespace quorix::core
