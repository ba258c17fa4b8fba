// Margin and selling price: from a cost and one of a price, a mark rate, a markup rate or
// a coefficient, the price and the three ways of stating its margin, kept apart — the
// mark rate relates the margin to the price, the markup rate to the cost — with the price
// including VAT, the break-even volume, and what applying the mark rate as a markup would
// have cost.
//
// calculerMarge(e): price from a mark rate = cost ÷ (1 − mark); from a markup = cost ×
// (1 + markup); from a coefficient = cost × coefficient; margin = price − cost; mark =
// margin ÷ price; markup = margin ÷ cost; coefficient = price ÷ cost; price incl. VAT =
// price × (1 + VAT). With fixed costs: break-even volume = fixed costs ÷ unit margin (NaN
// without a positive margin), and the whole units that reach it. The confusion: the
// price cost × (1 + mark) that treats the mark rate as a markup, and the mark rate that
// price really gives.
//
// Safe for untrusted input: a cost below or equal to 0 gives an EngineError with code
// "coutInvalide", a price below or equal to 0 "prixInvalide", a mark rate of 100 % or more
// "marqueTropHaute", a markup of −100 % or less "margeTropBasse", a coefficient below or
// equal to 0 "coefficientInvalide", a VAT rate outside 0…100 % "tvaInvalide", negative
// fixed costs "chargesNegatives" (each with value `champ`); never a crash.
#pragma once

#include <cmath>

namespace quorix::marketing {

enum class ModePrix { prix, marque, marge, coefficient };

struct MargeEntree {
    double cout = 40;
    ModePrix mode = ModePrix::prix;
    double valeur = 100;  // the price, the mark or markup rate in percent, or the coefficient
    double tva = std::nan("");            // percent, optional
    double chargesFixes = std::nan("");   // optional
};

struct MargeResultat {
    double prix, marge, tauxMarque, tauxMarge, coefficient;
    double prixTtc;                          // NaN without VAT
    double volumeEquilibre, unitesEquilibre; // NaN without fixed costs or without margin
    double prixConfusion, marqueConfusion;   // the mark rate applied as a markup
};

MargeResultat calculerMarge(const MargeEntree& e);

}  // namespace quorix::marketing
