// Values too large to compute: the one refusal the family's calculators share.
//
// exigerFini(v) throws EngineError("horsLimites", "Les valeurs saisies sont trop grandes
// pour être calculées.") when v is NaN or infinite, so that no calculator ever hands NaN
// or infinity back. exigerRaisonnable(v) throws the same refusal also beyond ±kPlafond:
// values typed by people stay far below it, and anything larger is a typo or an attack on
// the arithmetic, refused before it can overflow a product.
#pragma once

namespace quorix::everyday {

constexpr double kPlafond = 1e15;

void exigerFini(double v);
void exigerRaisonnable(double v);

}  // namespace quorix::everyday
