// Blockwork: the blocks a wall takes, course by course, and the mortar of its joints.
//
// calculerParpaings(args) follows the family's contract (batiment.h; no `note`). It reads
// {bloc: parpaing20|…|libre, longueurBloc, hauteurBloc, epaisseurBloc (cm), poidsBloc (kg),
//  longueurMur, hauteurMur (m), ouvertures (m²), joint (cm), casse (%), dosage, sac}
// (the block's dimensions only for "libre": a listed block brings its own) and answers
// {parRang, rangs, brut, net, aCommander, parM2, surfaceNette, mortier (m³), ciment,
//  sable, eau, sacs, achatCiment, poidsMur, …}. Safe for untrusted input: a wall dimension,
// or a dimension of a free block, that is null, zero or negative gives an EngineError with
// code "incomplet" (values `incomplet: true` and `champ`); a block, a dose (300|350|400
// kg/m³) or a bag size outside its list gives "choixInconnu"; a text or a non-finite number
// gives "argument"; a magnitude above kPlafond, or a wall whose block count or area grows
// past it, gives "horsLimites"; never a crash.
//
// defautsParpaings() is what an absent argument takes (a 10 × 2.5 m wall of 20 cm hollow
// blocks). presetsParpaings() publishes them with the list of blocks, the mortar table and
// the bag sizes.
#pragma once

#include "batiment.h"

namespace quorix::building {

Json calculerParpaings(const Json& args);
const Json& defautsParpaings();
Json presetsParpaings();

}  // namespace quorix::building
