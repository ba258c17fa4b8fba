// Living area and Carrez area: the two legal floor areas of a dwelling, added up room by
// room.
//
// calculerSurfaces(args) follows the family's contract (batiment.h: defaults, `locale`,
// `saisis`, fill-in refusals, the shape of the answer, here with `noteCles` and `note`). It reads
// {pieces: [{nom, surface (m²), sousHauteur (m² under 1.80 m), nature:
//   piece|veranda|combleNonAmenage|annexe|exterieur}]}
// and answers
// {lignes: [{nom, retenue, habitable, carrez}], habitable, carrez, ecart, ecartPourcentage,
//  lotSousSeuil, exclusions[…], …}.
// The 8 m² threshold of the co-ownership area applies to the lot as a whole: a small room
// of the dwelling counts; a lot whose Carrez area is under 8 m² is outside the declaration.
// The fields of line i are named "pieces.i.surface", "pieces.i.sousHauteur" and
// "pieces.i.nature" in `saisis`. Safe for untrusted input: an empty or emptied list gives an
// EngineError with code "incomplet" (values `incomplet: true`, `champ` "pieces"); more than
// 500 lines give "tropDeLignes"; a negative surface gives "surfaceNegative" (values
// `ligne`, counted from 1); a nature outside its list gives "choixInconnu"; a list or a line
// of the wrong kind, a name that is not a text, a text or a non-finite number where a
// number is expected give "argument"; a magnitude above kPlafond, or a total that grows
// past it, gives "horsLimites"; never a crash.
//
// defautsSurfaces() is what an absent argument takes (the seven lines of the worked
// example). presetsSurfaces() publishes them with the natures, the height and area
// thresholds, the blank line the page adds, the lot rule, the caution and the legal
// references.
#pragma once

#include "batiment.h"

namespace quorix::building {

Json calculerSurfaces(const Json& args);
const Json& defautsSurfaces();
Json presetsSurfaces();

}  // namespace quorix::building
