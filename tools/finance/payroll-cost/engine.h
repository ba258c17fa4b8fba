// Employer cost from the gross salary and the contribution lines the user types: no rate,
// ceiling, relief or tax bracket is assumed (they are national and revised at least yearly), so
// every line starts empty and the apparent charge rate follows from the lines entered.
//
// payroll: a percentage line's amount = cents(gross × rate ÷ 100); a fixed line's amount is taken
// as typed (to the cent); employee and employer totals are the cent sums of their lines; net
// before tax = cents(gross − employee total); tax = cents(tax base × rate ÷ 100), the tax base
// being the gross or the net before tax; net paid = cents(net before tax − tax + extras);
// employer cost = cents(gross + employer total); apparent rate = employer total ÷ gross; total
// rate = (employee + employer) ÷ gross; net ratio = net paid ÷ employer cost; hourly cost =
// employer cost ÷ hours (none without hours); annual cost and annual net = cents(monthly × months).
//
// The entry reads {brut (> 0), extras, tauxImpot (%), baseImpot: "net" | "brut", heures, mois,
// lignes: [{cote: "salarie" | "employeur", libelle, nature: "taux" | "montant", valeur}]} and
// answers {lignes: [{ligne, cote, libelle, nature, valeur, base, montant}], totalSalarie,
// totalEmployeur, netImposable, baseImpot, impot, netPaye, coutEmployeur, tauxApparent, tauxTotal,
// ratioNet, coutHoraire (or null), coutAnnuel, netAnnuel}. Safe for untrusted input: no gross
// gives EngineError "incomplet" (values `incomplet: true`, `champ` "brut"); a negative figure
// "valeurNegative" (values `champ`, and `ligne` for a line); an unknown side, nature or tax base,
// a text where a figure is expected or more than 2000 lines "argument"; a rate above 1000 % or a
// figure above 10¹² "horsLimites". Never a crash or a hang.
#pragma once

#include "compta.h"

namespace quorix::finance {

Json calculerCoutEmployeur(const Json& args);

}  // namespace quorix::finance
