/*
 * Rounds by scaling up, nudging, flooring and scaling back.
 */
#include "money.h"

#include <cmath>

namespace quorix::core {

namespace {
constexpr double kNudge = 2.220446049250313e-16;  // 2^-52
}

double arrondiCentimes(double v) { return std::floor(100.0 * (v + kNudge) + 0.5) / 100.0; }

double arrondiCentimesLoinDeZero(double v) { return arrondi(v, 2); }

double arrondi(double v, int decimales) {
    const double scale = std::pow(10.0, decimales);
    // The nudge is relative here, so it still counts on large amounts; -0.125 to two places gives
    // -0.13, where arrondiCentimes gives -0.12.
    const double m = std::floor(std::fabs(v) * scale * (1 + 4 * kNudge) + 0.5) / scale;
    return std::copysign(m, v) + 0.0;  // + 0.0 turns -0 into 0
}

}  // namespace quorix::core
