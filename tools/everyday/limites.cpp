/*
 * Refuses numbers too large to compute with; the bound check runs the finiteness check first,
 * because NaN would pass its comparison.
 */
#include "limites.h"

#include "engine.h"

#include <cmath>

namespace quorix::everyday {

using engine::EngineError;

void exigerFini(double v) {
    if (!std::isfinite(v)) throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.");
}

void exigerRaisonnable(double v) {
    exigerFini(v);
    if (std::fabs(v) > kPlafond) throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.");
}

}  // namespace quorix::everyday
