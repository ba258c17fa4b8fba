// Paint: the surface of a room's walls and ceiling, openings deducted, and the paint and
// pots it takes.
//
// calculerPeinture(args) follows the family's contract (batiment.h: defaults, `locale`,
// `saisis`, fill-in refusals, the shape of the answer, here with `noteCles` and `note`). It reads
// {longueur, largeur, hauteur (m), murs, plafond (booleans), portes, surfacePorte,
//  fenetres, surfaceFenetre, couches, rendement (m²/L), sousCouche (boolean), perte (%)}
// and answers
// {murs, ouvertures, surface, aCouvrir, litres, achat, litresAchetes, sousCoucheLitres, …}.
// Safe for untrusted input: neither walls nor ceiling ticked gives an EngineError with code
// "incomplet" and `champ` "murs"; a room dimension (the height only with walls) or a
// spreading rate that is null, zero or negative gives "incomplet" too (values
// `incomplet: true` and `champ`); a tick that is not a boolean, a text or a non-finite
// number gives "argument"; a magnitude above kPlafond, or a quantity of paint that grows
// past it, gives "horsLimites"; never a crash.
//
// defautsPeinture() is what an absent argument takes (the walls of a 4 × 3 m room, 2.5 m
// high, in two coats). presetsPeinture() publishes them with the pot sizes, the primer's
// spreading rate and the caution text.
#pragma once

#include "batiment.h"

namespace quorix::building {

Json calculerPeinture(const Json& args);
const Json& defautsPeinture();
Json presetsPeinture();

}  // namespace quorix::building
