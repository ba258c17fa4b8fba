// Concrete and mortar: the volume of a slab, footings, posts or a given volume, and the
// cement, sand, gravel and water it takes, with the bags to buy.
//
// calculerBeton(args) follows the family's contract (batiment.h: defaults, `locale`,
// `saisis`, fill-in refusals, the shape of the answer, here with `noteCles` and `note`). It reads
// {materiau: beton|mortier, forme: dalle|semelle|poteau|volume, longueur, largeur,
//  epaisseur (cm), hauteur (m, footing), cote (cm), hauteurPoteau (m), volume (m³),
//  nombre, dosage (kg/m³), sac (25|35 kg), marge (%)}
// and answers
// {volumeNet, volume, ciment, sable, gravier, eau, sacs, achatCiment, sableM3, sableSacs,
//  gravierM3, gravierSacs, masseTotale, controle, rapportEC, sacsPrets, palettes, camion, …}
// (gravel and ready-mix figures for concrete only). Safe for untrusted input: a dimension of
// the chosen shape that is null, zero or negative gives an EngineError with code
// "incomplet" (values `incomplet: true` and the field as `champ`); a material, a shape, a
// bag size or a dose outside the chosen material's table gives "choixInconnu"; a text or a
// non-finite number where a number is expected gives "argument"; a magnitude above
// kPlafond, or a volume that grows past it, gives "horsLimites"; never a crash.
//
// defautsBeton() is what an absent argument takes (the worked example: a 5 × 4 m slab,
// 12 cm thick). presetsBeton() publishes those defaults with the dosage tables of concrete
// and mortar, the bag sizes, the shapes, the ready-mix figures and the caution text.
#pragma once

#include "batiment.h"

namespace quorix::building {

Json calculerBeton(const Json& args);
const Json& defautsBeton();
Json presetsBeton();

}  // namespace quorix::building
