// Home, vehicle and property calculators: the two legal floor areas of a dwelling, rental
// yield, tyre sizes and speedometer error, and the real cost per kilometre of a vehicle.
// Same contract as ouvrages.h; only the living-area calculator returns a `note`.
#pragma once

#include "batiment.h"

namespace quorix::building {

// {pieces: [{nom, surface (m²), sousHauteur (m² under 1.80 m), nature:
//   piece|veranda|combleNonAmenage|annexe|exterieur}]}
// → {lignes: [{nom, retenue, habitable, carrez}], habitable, carrez, ecart, ecartPourcentage,
//    lotSousSeuil, exclusions[…], …}
// The 8 m² threshold of the co-ownership area applies to the lot as a whole: a small room
// of the dwelling counts; a lot whose Carrez area is under 8 m² is outside the declaration.
// The fields of line i are named "pieces.i.surface", "pieces.i.sousHauteur" and
// "pieces.i.nature" in `saisis`. An empty list gives the fill-in sentence; at most 500 lines.
Json calculerSurfaces(const Json& args);
const Json& defautsSurfaces();
Json presetsSurfaces();

// {prix, frais, agence, travaux, mobilier, loyer (monthly), vacance (%), taxeFonciere,
//  assurance, copropriete (yearly), gestion, provision (% of collected rent), credit (monthly)}
// → {cout, loyersEncaisses, charges, revenuNet, rendementBrut, rendementNet, cashFlow,
//    annees, …}
Json calculerRendement(const Json& args);
const Json& defautsRendement();
Json presetsRendement();

// {largeur, serie, jante, indiceCharge, indiceVitesse, largeur2, serie2, jante2, compteur}
// → {origine: {flanc, diametre, rayon, circonference, toursParKm}, charge, vitesse,
//    candidat?, ecartDiametre?, garde?, vitesseReelle?, tolerance?, …}
Json calculerPneus(const Json& args);
const Json& defautsPneus();
Json presetsPneus();

// {motorisation: thermique|electrique, prix, revente, annees, kmAn, conso, prixEnergie,
//  assurance, entretien, taxes, stationnement, peages (yearly), pneus, viePneus, interets}
// → {kmTotal, postes: {…}, total, parKm, parAn, parMois, fixes, variables, …}
Json calculerCoutKm(const Json& args);
const Json& defautsCoutKm();
Json presetsCoutKm();

}  // namespace quorix::building
