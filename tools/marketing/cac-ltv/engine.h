// Acquisition cost and lifetime value: what a new customer costs, what the margin of their
// orders brings back over their life, the ratio of the two and the months the margin
// takes to repay the cost; and the lifetime value of a subscription from its monthly
// margin and churn.
//
// calculerCacLtv(e): CAC = (ad spend + sales costs) ÷ new customers; margin per order =
// basket × gross margin rate; lifetime orders = orders a year × years; LTV = margin per
// order × lifetime orders (always in margin; the revenue LTV, basket × lifetime orders, is
// given for information); ratio = LTV ÷ CAC (NaN when the CAC is 0); payback in months =
// CAC ÷ (margin per order × orders a year ÷ 12) (NaN without margin). The subscription
// variant, when both its figures are given: LTV = monthly recurring margin ÷ monthly
// churn.
//
// Safe for untrusted input: new customers below or equal to 0 give an EngineError with
// code "clientsInvalides", a negative amount, frequency or duration "valeurNegative", a
// margin rate outside 0…100 % "tauxMargeInvalide", a monthly churn outside ]0; 100 %]
// "churnInvalide" (each with value `champ`); never a crash.
#pragma once

#include <cmath>

namespace quorix::marketing {

struct CacLtvEntree {
    double depensesPub = 10000, coutsCommerciaux = 5000, nouveauxClients = 150;
    double panier = 60, tauxMarge = 50;  // percent
    double frequenceAn = 4, dureeAns = 2.5;
    double margeMensuelle = std::nan(""), churnMensuel = std::nan("");  // percent; the subscription variant
};

struct CacLtvResultat {
    double cac, margeParCommande, commandesVie, ltv, ltvChiffreAffaires, ratio, moisRetour;
    double ltvAbonnement;  // NaN without the subscription figures
};

CacLtvResultat calculerCacLtv(const CacLtvEntree& e);

}  // namespace quorix::marketing
