// Advertising return: what the revenue and the margin of a campaign make of its spend,
// the return at which it breaks even, and the costs per order, click and thousand
// impressions.
//
// calculerRoas(e): ROAS = revenue ÷ spend; ACOS = spend ÷ revenue (NaN without revenue);
// gross margin = revenue × margin rate; profit = margin − spend; POAS = margin ÷ spend;
// break-even ROAS = 1 ÷ margin rate (NaN for a zero rate); CPA = spend ÷ orders, the
// maximum CPA = basket × margin rate; CPC = spend ÷ clicks; CPM = spend ÷ impressions ×
// 1,000. A figure whose count is absent or zero is NaN.
//
// Safe for untrusted input: a spend below or equal to 0 gives an EngineError with code
// "depenseInvalide", a negative revenue, basket or count "valeurNegative", a margin rate
// outside 0…100 % "tauxMargeInvalide" (each with value `champ`); never a crash.
#pragma once

#include <cmath>

namespace quorix::marketing {

struct RoasEntree {
    double depense = 2000, chiffreAffaires = 8000, tauxMarge = 40;  // percent
    double panier = std::nan(""), commandes = std::nan(""), clics = std::nan(""), impressions = std::nan("");
};

struct RoasResultat {
    double roas, acos, marge, profit, poas, roasEquilibre;
    double cpa, cpaMax, cpc, cpm;  // NaN without their count
};

RoasResultat calculerRoas(const RoasEntree& e);

}  // namespace quorix::marketing
