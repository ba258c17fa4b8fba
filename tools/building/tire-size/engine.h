// Tyre sizes: the geometry of a fitment read from its marking, its load and speed indices,
// and how far a second fitment strays from it, speedometer included.
//
// calculerPneus(args) follows the family's contract (batiment.h; no `note`). It reads
// {largeur, serie, jante, indiceCharge, indiceVitesse, largeur2, serie2, jante2, compteur}
// and answers
// {origine: {flanc, diametre, rayon, circonference, toursParKm}, charge, vitesse,
//  candidat?, ecartDiametre?, garde?, vitesseReelle?, tolerance?, …}
// (the candidate's figures only when its three dimensions are positive; `charge` and
// `vitesse` null for an index outside the tables). Safe for untrusted input: a width, a
// series or a rim diameter of the original fitment that is null, zero or negative gives an
// EngineError with code "incomplet" (values `incomplet: true` and `champ`); a speed index
// that is not a text, a text or a non-finite number where a number is expected give
// "argument"; a magnitude above kPlafond gives "horsLimites"; never a crash.
//
// defautsPneus() is what an absent argument takes (205/55 R16 91V against 225/45 R17, read
// at 130 km/h). presetsPneus() publishes them with the load and speed tables, the diameter
// tolerance and the caution text.
#pragma once

#include "batiment.h"

namespace quorix::building {

Json calculerPneus(const Json& args);
const Json& defautsPneus();
Json presetsPneus();

}  // namespace quorix::building
