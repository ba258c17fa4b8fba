// Straight staircase: the risers, their height and going, checked against Blondel's rule
// and the usual limits of comfort.
//
// calculerEscalier(args) follows the family's contract (batiment.h: defaults, `locale`,
// `saisis`, fill-in refusals, the shape of the answer, here with `noteCles` and `note`). It reads
// {hauteurTotale (cm), mode: hauteur|nombre|reculement, hauteurVisee (cm), contremarches,
//  reculement (cm), largeur (cm), nez (cm)}
// and answers
// {contremarches, hauteur, giron, girons, reculement, blondel, angle, limon, profondeur,
//  alertes, confortable, verdict, resume, …}. Safe for untrusted input: each fill-in sentence
// is an EngineError with values `incomplet: true` and `champ`, under a code of its own: no
// total rise gives "incomplet", no riser target (mode hauteur) "hauteurVisee", no run (mode
// reculement) "reculement", and risers so high that no going is left "gironNul" (`champ`
// "contremarches" in mode nombre, else "hauteurVisee"); a mode outside its list gives
// "choixInconnu"; a text or a non-finite number gives "argument"; a magnitude above kPlafond
// gives "horsLimites"; never a crash.
//
// defautsEscalier() is what an absent argument takes (280 cm to climb with risers of about
// 17.5 cm). presetsEscalier() publishes them with the modes, Blondel's bounds, the headroom
// and guard-rail references and the caution text.
#pragma once

#include "batiment.h"

namespace quorix::building {

Json calculerEscalier(const Json& args);
const Json& defautsEscalier();
Json presetsEscalier();

}  // namespace quorix::building
