// Rental yield: the gross and net yield of a let property, its monthly cash flow and the
// years the net income takes to repay it.
//
// calculerRendement(args) follows the family's contract (batiment.h; no `note`). It reads
// {prix, frais, agence, travaux, mobilier, loyer (monthly), vacance (%), taxeFonciere,
//  assurance, copropriete (yearly), gestion, provision (% of collected rent), credit (monthly)}
// and answers
// {cout, loyersEncaisses, charges, revenuNet, rendementBrut, rendementNet, cashFlow,
//  annees, …} (`annees` null when the net income is not positive). Safe for untrusted input:
// no rent, an emptied (null) or negative price or rent, or no cost at all gives an
// EngineError with code "incomplet" (values `incomplet: true`, `champ` "loyer" or "prix");
// any other negative amount gives "montantNegatif" (values `champ`), and an emptied one
// counts as 0; a vacancy, management or upkeep rate outside 0…100 % gives
// "pourcentageInvalide" (values `champ`), and an emptied one counts as 0; a text or a
// non-finite number gives "argument"; a magnitude above kPlafond (10⁹, so that every sum
// stays exact to the cent) gives "horsLimites" (values `champ`); never a crash.
//
// defautsRendement() is what an absent argument takes (a 100 000 € flat let at 700 € a
// month). presetsRendement() publishes them with the caution text.
#pragma once

#include "batiment.h"

namespace quorix::building {

Json calculerRendement(const Json& args);
const Json& defautsRendement();
Json presetsRendement();

}  // namespace quorix::building
