// Tiling: the tiles and packs a floor takes, with its adhesive and its grout.
//
// calculerCarrelage(args) follows the family's contract (batiment.h: defaults, `locale`,
// `saisis`, fill-in refusals, the shape of the answer, here with `noteCles` and `note`). It reads
// {longueur, largeur (m), deduction (m²), carreauLongueur, carreauLargeur (cm),
//  epaisseur (mm), chute (5|10|15|20 %), surfacePaquet (m², 0 = none), colle (3|4|5|7 kg/m²),
//  joint (mm)}
// and answers
// {surfaceNette, aAcheter, carreaux, paquets, surfaceLivree, colle, achatColle, jointKgM2,
//  jointKg, achatJoint, …}. Safe for untrusted input: a room or tile dimension that is
// null, zero or negative gives an EngineError with code "incomplet" (values
// `incomplet: true` and `champ`); a waste or adhesive rate outside its list gives
// "choixInconnu"; a text or a non-finite number gives "argument"; a magnitude above
// kPlafond, or a tile count that grows past it, gives "horsLimites"; never a crash.
//
// defautsCarrelage() is what an absent argument takes (a 4 × 3 m room in 30 × 30 cm
// tiles). presetsCarrelage() publishes them with the waste and adhesive rates, the bag
// sizes, the grout density and the caution text.
#pragma once

#include "batiment.h"

namespace quorix::building {

Json calculerCarrelage(const Json& args);
const Json& defautsCarrelage();
Json presetsCarrelage();

}  // namespace quorix::building
