// What the marketing calculators share at their boundary: the one refusal of values too
// large to compute, the argument readers built on it, and figures without a value written
// as null.
//
// exigerRaisonnable(v, champ) throws EngineError("horsLimites", "Les valeurs saisies sont
// trop grandes pour être calculées.", {champ}) when v is NaN, infinite or beyond ±kPlafond:
// figures typed by people stay far below it, and anything larger is a typo or an attack on
// the arithmetic, refused before it can overflow a product.
#pragma once

#include <engine.h>

namespace quorix::marketing {

constexpr double kPlafond = 1e15;

void exigerRaisonnable(double v, const char* champ);

// A required number of the arguments, within ±kPlafond (EngineError "argument" when absent
// or not a number, "horsLimites" beyond the bound), and an optional one (NaN when absent
// or null).
double lire(const engine::Json& args, const char* cle);
double lireOptionnel(const engine::Json& args, const char* cle);

// A figure for the page: null when the formula has no value (NaN or infinite).
engine::Json figure(double v);

}  // namespace quorix::marketing
