/*
 * Guards both directions between JSON and the calculators' arithmetic: the readers pass each
 * number through one bound check, and figure turns results without a value into null.
 */
#include "chiffres.h"

#include <cmath>

namespace quorix::marketing {

using engine::EngineError;
using engine::Json;

void exigerRaisonnable(double v, const char* champ) {
    // NaN needs the isfinite test, as its comparison with kPlafond is false. Exactly ±kPlafond is
    // accepted.
    if (!std::isfinite(v) || std::fabs(v) > kPlafond)
        throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.", {{"champ", champ}});
}

double lire(const Json& args, const char* cle) {
    const double v = engine::number(args, cle);
    exigerRaisonnable(v, cle);
    return v;
}

double lireOptionnel(const Json& args, const char* cle) {
    if (!args.contains(cle) || args[cle].is_null()) return std::nan("");
    return lire(args, cle);
}

Json figure(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }

}  // namespace quorix::marketing
