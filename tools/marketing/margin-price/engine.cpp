/*
 * Turns any of the four ways of stating a price into a selling price, then derives the margin
 * figures from that price and the cost alone, so they agree whichever mode was used. Optional
 * inputs travel as NaN, which runs through the arithmetic into the result instead of raising an
 * error.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::marketing {

using engine::EngineError;

MargeResultat calculerMarge(const MargeEntree& e) {
    // The negated comparison refuses a NaN cost too, which `e.cout <= 0` would let through.
    if (!(e.cout > 0)) throw EngineError("coutInvalide", "Saisissez un coût de revient supérieur à zéro.", {{"champ", "cout"}});
    double prix = 0;
    switch (e.mode) {
    case ModePrix::prix:
        if (!(e.valeur > 0)) throw EngineError("prixInvalide", "Saisissez un prix de vente supérieur à zéro.", {{"champ", "valeur"}});
        prix = e.valeur;
        break;
    case ModePrix::marque:
        if (!(e.valeur < 100))
            throw EngineError("marqueTropHaute", "Un taux de marque de 100 % ou plus ne donne aucun prix : la marge ne peut pas égaler le prix.", {{"champ", "valeur"}});
        // A cost of 40 at 60 % gives 40 ÷ 0.4 = 100.
        prix = e.cout / (1 - e.valeur / 100);
        break;
    case ModePrix::marge:
        if (!(e.valeur > -100)) throw EngineError("margeTropBasse", "Un taux de marge de −100 % ou moins donne un prix nul ou négatif.", {{"champ", "valeur"}});
        // A cost of 40 needs a markup of 150 % to reach the same 100.
        prix = e.cout * (1 + e.valeur / 100);
        break;
    case ModePrix::coefficient:
        if (!(e.valeur > 0)) throw EngineError("coefficientInvalide", "Saisissez un coefficient supérieur à zéro.", {{"champ", "valeur"}});
        prix = e.cout * e.valeur;
        break;
    }
    if (!std::isnan(e.tva) && !(e.tva >= 0 && e.tva <= 100))
        throw EngineError("tvaInvalide", "Le taux de TVA doit être compris entre 0 et 100 %.", {{"champ", "tva"}});
    // NaN compares false, so absent fixed costs pass.
    if (e.chargesFixes < 0) throw EngineError("chargesNegatives", "Les charges fixes ne peuvent pas être négatives.", {{"champ", "chargesFixes"}});

    MargeResultat r{};
    r.prix = prix;
    r.marge = prix - e.cout;
    r.tauxMarque = r.marge / prix;
    r.tauxMarge = r.marge / e.cout;
    r.coefficient = prix / e.cout;
    r.prixTtc = prix * (1 + e.tva / 100);  // NaN without VAT
    const bool equilibre = !std::isnan(e.chargesFixes) && r.marge > 0;
    r.volumeEquilibre = equilibre ? e.chargesFixes / r.marge : std::nan("");
    // Fixed costs of 1,000 over a margin of 60 give 16.67, hence 17 units; ceil keeps NaN as NaN.
    r.unitesEquilibre = std::ceil(r.volumeEquilibre);
    // Cost 40 and mark 60 % give 64 instead of 100, a real mark rate of 24 ÷ 64 = 37.5 %.
    r.prixConfusion = e.cout * (1 + r.tauxMarque);
    r.marqueConfusion = (r.prixConfusion - e.cout) / r.prixConfusion;
    return r;
}

}  // namespace quorix::marketing
