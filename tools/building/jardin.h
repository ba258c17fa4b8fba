// Garden calculators: soil, mulch and gravel to spread, and the conversion of a fertiliser
// or treatment dose read on a product label. Same contract as ouvrages.h.
#pragma once

#include "batiment.h"

namespace quorix::building {

// {materiau: terre|terreau|…|argile, forme: rectangle|cercle|triangle|libre, longueur,
//  largeur, rayon, base, hauteur (m), surface (m²), zones, epaisseur (cm),
//  conditionnement: 70|50|40|20|vrac, tassement (%)}
// → {surface, volumeNet, volume, litres, tonnes, litresParM2, sacs, achat, bigBags,
//    transportLourd, …}
Json calculerPaillage(const Json& args);
const Json& defautsPaillage();
Json presetsPaillage();

// {partie: liquide|solide}
// liquide: {unite: mlL|gL|pct|Lha|kgha|mlm2, dose, pulverisateur (L), surface (m²),
//           bouillieHa (L/ha, 0 = not given)} → {produit, uniteProduit, parLitre, …}
// solide: {n, p, k (%), cibleN (g/m²), surfaceEngrais (m²)} → {engrais, p2o5, k2o (g)}
Json calculerDose(const Json& args);
const Json& defautsDose();
Json presetsDose();

}  // namespace quorix::building
