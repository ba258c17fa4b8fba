// Fertiliser and treatment dose: a dose read on a product label turned into the quantity
// for a sprayer or an area, and the fertiliser an N-P-K grade takes to bring a nitrogen dose.
//
// calculerDose(args) follows the family's contract (batiment.h; no `note`). It reads
// {partie: liquide|solide} and then
// - liquide: {unite: mlL|gL|pct|Lha|kgha|mlm2, dose, pulverisateur (L), surface (m²),
//   bouillieHa (L/ha, 0 = not given)} → {produit, uniteProduit, parLitre, …};
// - solide: {n, p, k (%), cibleN (g/m²), surfaceEngrais (m²)} → {engrais, p2o5, k2o (g)}.
// Safe for untrusted input: each fill-in sentence is an EngineError with values
// `incomplet: true` and `champ`, under a code of its own: no dose gives "dose", no sprayer
// volume where one is needed "pulverisateur", no area for a dose per hectare or per m²
// "surface", and no nitrogen content, target or area "azote"; a content N, P or K outside
// 0–100 % gives "teneur", a percentage dose above 100 % gives "pourcentage"; a part or a
// unit outside its list gives "choixInconnu"; a text or a non-finite number gives
// "argument"; a magnitude above kPlafond gives "horsLimites"; never a crash.
//
// defautsDose() is what an absent argument takes (15 mL/L in a 5 L sprayer; 6 g/m² of
// nitrogen in a 12-12-17 over 100 m²). presetsDose() publishes them with the units and the
// caution text.
#pragma once

#include "batiment.h"

namespace quorix::building {

Json calculerDose(const Json& args);
const Json& defautsDose();
Json presetsDose();

}  // namespace quorix::building
