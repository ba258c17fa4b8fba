// VAT: an amount excluding or including VAT at a rate, the three figures to the cent, and
// the preset rates of the countries the page offers.
//
// calculerTva(e) takes the amount (excluding VAT when adding, including it when
// `retirer`) and the rate in percent. Both ends are rounded to the cent and the VAT is
// their difference, so the three figures always add up on the invoice. Safe for untrusted
// input: an amount beyond ±10¹² gives an EngineError with code "montantHorsPlage", a rate
// above 100 % "tauxTropEleve" (both with values `champ` and `max`), a negative rate
// "tauxNegatif": within these bounds a double counts every figure to the cent exactly;
// figures that would still be NaN or infinite give "horsLimites"; never a crash.
//
// tauxPredefinis() lists the preset rates by country ("fr", "be", "lu", "ch", "ma", "ca")
// and nature ("normal", "reduit"…), in the order the page shows them.
#pragma once

#include <string>
#include <vector>

namespace quorix::everyday {

struct TvaEntree {
    double montant = 1000;  // excl. VAT when adding, incl. VAT when removing
    double taux = 20;       // percent
    bool retirer = false;   // true: the amount includes VAT
};
struct TvaResultat {
    double ht, tva, ttc;  // rounded to the cent
};
TvaResultat calculerTva(const TvaEntree& e);

struct TauxPredefini {
    std::string pays;   // "fr", "be", "lu", "ch", "ma", "ca"
    std::string nature; // "normal", "intermediaire", "reduit", "particulier", "special", "hebergement", "gst"
    double taux;
};
const std::vector<TauxPredefini>& tauxPredefinis();

}  // namespace quorix::everyday
