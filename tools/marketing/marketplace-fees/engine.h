// Marketplace fees: what is left of an online sale once the platform's commission, the
// payment fee and your own costs are paid, and the price to ask for a target profit.
//
// calculerFraisVente(e): commission = price × rate + fixed fee; payment fee = price × rate
// + fixed fee; net received = price − commission − payment fee; profit = net − product −
// shipping − packaging − advertising; net margin = profit ÷ price (NaN for a zero price).
// With a target profit: price = (costs + target profit + both fixed fees) ÷ (1 − both
// rates), NaN when the rates take the whole price.
//
// Safe for untrusted input: a negative price, cost or fee gives an EngineError with code
// "valeurNegative", a rate outside 0…100 % "tauxInvalide" (each with value `champ`); never
// a crash.
#pragma once

#include <cmath>

namespace quorix::marketing {

struct FraisVenteEntree {
    double prix = 100;
    double commissionTaux = 15, commissionFixe = 0.30;  // percent, amount
    double paiementTaux = 1.4, paiementFixe = 0.25;
    double produit = 40, livraison = 6, emballage = 0, publicite = 0;
    double profitCible = std::nan("");
};

struct FraisVenteResultat {
    double commission, paiement, net, couts, profit, margeNette;
    double prixCible, tauxCumules;  // NaN without a target (or when the rates take everything)
};

FraisVenteResultat calculerFraisVente(const FraisVenteEntree& e);

}  // namespace quorix::marketing
