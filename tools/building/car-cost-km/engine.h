// Cost per kilometre: the real cost of owning and driving a vehicle over its years of use,
// item by item, per kilometre, per year and per month.
//
// calculerCoutKm(args) follows the family's contract (batiment.h; no `note`). It reads
// {motorisation: thermique|electrique, prix, revente, annees, kmAn, conso, prixEnergie,
//  assurance, entretien, taxes, stationnement, peages (yearly), pneus, viePneus, interets}
// and answers
// {kmTotal, postes: {…}, total, parKm, parAn, parMois, fixes, variables, …}. Safe for
// untrusted input: a holding period or a yearly mileage that is null, zero or negative gives
// an EngineError with code "incomplet" (values `incomplet: true` and `champ`); a negative
// amount, consumption or price gives "montantNegatif" (values `champ`); a set of tyres lasting under a kilometre
// is read as lasting one; a powertrain outside its list gives "choixInconnu"; a text or a
// non-finite number gives "argument"; a magnitude above kPlafond, or a total beyond 10¹⁵ €,
// gives "horsLimites"; never a crash.
//
// defautsCoutKm() is what an absent argument takes (a 20 000 € petrol car kept five years at
// 15 000 km a year). presetsCoutKm() publishes them with the powertrains and their energy units.
#pragma once

#include "batiment.h"

namespace quorix::building {

Json calculerCoutKm(const Json& args);
const Json& defautsCoutKm();
Json presetsCoutKm();

}  // namespace quorix::building
