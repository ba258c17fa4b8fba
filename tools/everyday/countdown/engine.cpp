/*
 * Splits the distance between two instants into whole days, hours, minutes and seconds, with a
 * flag for its direction.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <cmath>

namespace quorix::everyday::mecanismes {

using engine::EngineError;

Ecart ecartEntre(double maintenantMs, double cibleMs) {
    constexpr double kLimite = 8.64e15;  // the range of a JavaScript date
    // Must precede the casts: converting NaN or an oversized double to an integer is undefined.
    if (!std::isfinite(maintenantMs) || !std::isfinite(cibleMs) || std::fabs(maintenantMs) > kLimite || std::fabs(cibleMs) > kLimite)
        throw EngineError("dateInvalide", "Saisissez une date valide (entre 1583 et 9999).");
    const auto a = static_cast<std::int64_t>(std::floor(maintenantMs));
    const auto b = static_cast<std::int64_t>(std::floor(cibleMs));
    Ecart e{};
    e.passe = b <= a;
    e.totalMs = e.passe ? a - b : b - a;
    // Division drops the leftover milliseconds: a gap of 1999 ms counts as 1 second.
    std::int64_t s = e.totalMs / 1000;
    e.jours = s / 86400;
    s %= 86400;
    e.heures = s / 3600;
    e.minutes = s / 60 % 60;
    e.secondes = s % 60;
    return e;
}

}  // namespace quorix::everyday::mecanismes
