// Cable section: voltage drop of a circuit, and the section it needs by the two criteria a
// domestic installation must meet — the voltage-drop limit and the rating of the
// protective device. Same contract as ouvrages.h.
#pragma once

#include "batiment.h"

namespace quorix::building {

// {circuit: libre|eclairage|prises8|prises12|specialise|plaque|volets|borne,
//  reseau: mono|tri, tension (V), entree: intensite|puissance, intensite (A),
//  puissance (W), cosphi (0.1–1), longueur (m, one way), conducteur: cuivre|aluminium,
//  section (mm², free circuit), limite (3|5|6|8 %), protection (A, free circuit, 0 = the
//  design current), protectionType: disjoncteur|fusible (free circuit)}
// → {intensite, section, chute, pourcentage, sectionChute, sectionProtection,
//    sectionRequise, conformeChute, conformeProtection, conforme, abaque[…], …}
Json calculerSectionCable(const Json& args);
const Json& defautsSectionCable();
Json presetsSectionCable();

// The section needed by the protection alone: the smallest commercial copper (or
// aluminium) section whose usual rating is at least `calibre` amperes; 0 beyond the table.
double sectionPourCalibre(double calibre, bool fusible, bool aluminium);
// The largest rating the usual table allows on `section` mm² (0 below 1.5 mm² copper).
double calibreMaximal(double section, bool fusible, bool aluminium);

}  // namespace quorix::building
