// Break-even: the contribution margin and its rate, the break-even revenue (an amount), the
// break-even point (a day of the year), the safety margin, operating leverage, the units to sell
// and the sensitivity of the result to changes in revenue.
//
// breakEven: variable = the amount typed, or revenue × rate ÷ 100; margin = revenue − variable;
// margin rate = margin ÷ revenue; result = margin − fixed; break-even revenue = fixed ÷ margin
// rate when the rate is above 0; break-even days = break-even revenue ÷ revenue × base; safety
// margin = revenue − break-even revenue, safety index = that ÷ revenue; leverage = margin ÷
// result (none when the result is 0); unit margin = price − unit variable cost when a price is
// given; units = fixed ÷ unit margin when the unit margin is above 0.
// sensitivity: for revenue changes of −30 … +30 % in steps of 10: revenue, margin = revenue ×
// margin rate, result = margin − fixed, change = (result − base result) ÷ |base result| (none
// when the base result is 0).
//
// The entry reads {chiffreAffaires (> 0), variables, mode: "montant" | "taux", fixes, base:
// 360 | 365 | 300, prix, coutUnitaire (≥ 0, 0 when not used)} and answers {variables, marge,
// tauxMarge, resultat, seuil, joursSeuil, margeSecurite, indiceSecurite, levier, margeUnitaire,
// unites (each null where it has no value), sensibilite: [{variation, chiffreAffaires, marge,
// resultat, ecart}]}. Safe for untrusted input: no revenue gives EngineError "incomplet" (values
// `incomplet: true`, `champ` "chiffreAffaires"); a negative figure "valeurNegative"; a rate of
// variable costs above 1000 %, a figure above 10¹² "horsLimites"; a text where a figure is
// expected, an unknown mode or base "argument". Never a crash or a hang.
#pragma once

#include "compta.h"

namespace quorix::finance {

Json calculerSeuil(const Json& args);

}  // namespace quorix::finance
