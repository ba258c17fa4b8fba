// Building calculators: concrete and mortar, blockwork, tiling, paint and a straight
// staircase. Each turns the dimensions of a job into the quantities to buy.
//
// Every calculator takes its arguments as a JSON object read against its defaults
// (batiment.h gives the contract common to the family: `locale`, `saisis`, fill-in
// refusals with `incomplet: true`) and returns a JSON object holding:
// - the figures, unrounded apart from binary noise, under the names listed below;
// - `titre` and `detail`: the headline and the line under it, as texts {cle, texte, valeurs};
// - `etapes`: the calculation block, steps {libelle, expression, resultat, unite};
// - `prudence`: the caution text, when the tool has one;
// - `note` (concrete, tiling, paint, stairs): the calculation-note request without its
//   author — {outil, objet, hypotheses, etapes, resultat, reference, prudence}.
#pragma once

#include "batiment.h"

namespace quorix::building {

// {materiau: beton|mortier, forme: dalle|semelle|poteau|volume, longueur, largeur,
//  epaisseur (cm), hauteur (m, footing), cote (cm), hauteurPoteau (m), volume (m³),
//  nombre, dosage (kg/m³), sac (25|35 kg), marge (%)}
// → {volumeNet, volume, ciment, sable, gravier, eau, sacs, achatCiment, sableM3,
//    sableSacs, gravierM3, gravierSacs, masseTotale, controle, rapportEC, sacsPrets,
//    palettes, camion, …}
Json calculerBeton(const Json& args);
const Json& defautsBeton();
Json presetsBeton();

// {bloc: parpaing20|…|libre, longueurBloc, hauteurBloc, epaisseurBloc (cm), poidsBloc (kg),
//  longueurMur, hauteurMur (m), ouvertures (m²), joint (cm), casse (%), dosage, sac}
// → {parRang, rangs, brut, net, aCommander, parM2, surfaceNette, mortier (m³), ciment,
//    sable, eau, sacs, achatCiment, poidsMur, …}
Json calculerParpaings(const Json& args);
const Json& defautsParpaings();
Json presetsParpaings();

// {longueur, largeur (m), deduction (m²), carreauLongueur, carreauLargeur (cm),
//  epaisseur (mm), chute (5|10|15|20 %), surfacePaquet (m², 0 = none), colle (3|4|5|7 kg/m²),
//  joint (mm)} → {surfaceNette, aAcheter, carreaux, paquets, surfaceLivree, colle,
//  achatColle, jointKgM2, jointKg, achatJoint, …}
Json calculerCarrelage(const Json& args);
const Json& defautsCarrelage();
Json presetsCarrelage();

// {longueur, largeur, hauteur (m), murs, plafond (booleans), portes, surfacePorte,
//  fenetres, surfaceFenetre, couches, rendement (m²/L), sousCouche (boolean), perte (%)}
// → {murs, ouvertures, surface, aCouvrir, litres, achat, litresAchetes, sousCoucheLitres, …}
Json calculerPeinture(const Json& args);
const Json& defautsPeinture();
Json presetsPeinture();

// {hauteurTotale (cm), mode: hauteur|nombre|reculement, hauteurVisee (cm), contremarches,
//  reculement (cm), largeur (cm), nez (cm)}
// → {contremarches, hauteur, giron, girons, reculement, blondel, angle, limon, profondeur,
//    alertes, confortable, …}
Json calculerEscalier(const Json& args);
const Json& defautsEscalier();
Json presetsEscalier();

}  // namespace quorix::building
