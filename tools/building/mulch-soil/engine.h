// Soil, mulch and gravel: the volume and weight to spread over a bed, and the bags or big
// bags to buy.
//
// calculerPaillage(args) follows the family's contract (batiment.h; no `note`). It reads
// {materiau: terre|terreau|…|argile, forme: rectangle|cercle|triangle|libre, longueur,
//  largeur, rayon, base, hauteur (m), surface (m²), zones, epaisseur (cm),
//  conditionnement: 70|50|40|20|vrac, tassement (%)}
// and answers
// {surface, volumeNet, volume, litres, tonnes, litresParM2, sacs, achat, bigBags,
//  transportLourd, …} (bags, or big bags for "vrac"). Safe for untrusted input: a dimension
// of the chosen shape or the thickness that is null, zero or negative gives an EngineError
// with code "incomplet" (values `incomplet: true` and `champ`); a material, a shape or a
// packaging outside its list gives "choixInconnu"; a text or a non-finite number gives
// "argument"; a magnitude above kPlafond, or a volume that grows past it, gives
// "horsLimites"; never a crash.
//
// defautsPaillage() is what an absent argument takes (a 6 × 1.5 m bed under 7 cm of pine
// bark). presetsPaillage() publishes them with the materials (density, advised thickness),
// the bag sizes, the shapes and the weight above which a heavier transport is advised.
#pragma once

#include "batiment.h"

namespace quorix::building {

Json calculerPaillage(const Json& args);
const Json& defautsPaillage();
Json presetsPaillage();

}  // namespace quorix::building
