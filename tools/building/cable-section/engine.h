// Cable section: the voltage drop of a circuit, and the section it needs by the two criteria
// a domestic installation must meet — the voltage-drop limit and the rating of the
// protective device.
//
// calculerSectionCable(args) follows the family's contract (batiment.h: defaults, `locale`,
// `saisis`, fill-in refusals, the shape of the answer, here with `noteCles` and `note`). It reads
// {circuit: libre|eclairage|prises8|prises12|specialise|plaque|volets|borne,
//  reseau: mono|tri, tension (V), entree: intensite|puissance, intensite (A),
//  puissance (W), cosphi (0.1–1), longueur (m, one way), conducteur: cuivre|aluminium,
//  section (mm², free circuit), limite (3|5|6|8 %), protection (A, free circuit, 0 = the
//  design current), protectionType: disjoncteur|fusible (free circuit)}
// (a listed circuit brings its own section, current and breaker; the voltage follows the
// network unless `tension` is given) and answers
// {intensite, section, chute, pourcentage, sectionChute, sectionProtection,
//  sectionRequise, conformeChute, conformeProtection, conforme, abaque[…], …}.
// Safe for untrusted input: a voltage, a length, a current, a power or a section that is
// null, zero or negative gives an EngineError with code "incomplet" (values
// `incomplet: true` and `champ`); a circuit, network, entry, conductor, device or limit
// outside its list gives "choixInconnu"; a text or a non-finite number gives "argument"; a
// magnitude above kPlafond, or a current that is not a positive figure below it, gives
// "horsLimites"; never a crash.
//
// defautsSectionCable() is what an absent argument takes (a 20 m circuit of sockets in
// 2.5 mm² copper). presetsSectionCable() publishes them with the circuits, networks,
// conductors, limits, sections, the protection table and the caution text.
#pragma once

#include "batiment.h"

namespace quorix::building {

Json calculerSectionCable(const Json& args);
const Json& defautsSectionCable();
Json presetsSectionCable();

// The section needed by the protection alone: the smallest commercial copper (or
// aluminium) section whose usual rating is at least `calibre` amperes; 0 beyond the table.
double sectionPourCalibre(double calibre, bool fusible, bool aluminium);
// The largest rating the usual table allows on `section` mm² (0 below 1.5 mm² copper).
double calibreMaximal(double section, bool fusible, bool aluminium);

}  // namespace quorix::building
