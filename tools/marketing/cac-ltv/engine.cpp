/*
 * Derives acquisition cost, lifetime value, their ratio and the payback time from one set of
 * figures. All checks come before the first division, and each later figure builds on earlier
 * ones: the margin per order and the lifetime orders give the value, which is then set against the
 * cost. The subscription value is computed apart and does not touch the others.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::marketing {

using engine::EngineError;

namespace {

// Zero is accepted. NaN passes too, since NaN < 0 is false; the entry reads its required figures
// through lire, which refuses NaN.
void positif(double v, const char* champ) {
    if (v < 0) throw EngineError("valeurNegative", "Les montants, fréquences et durées ne peuvent pas être négatifs.", {{"champ", champ}});
}

}  // namespace

CacLtvResultat calculerCacLtv(const CacLtvEntree& e) {
    if (!(e.nouveauxClients > 0))
        throw EngineError("clientsInvalides", "Saisissez un nombre de nouveaux clients supérieur à zéro.", {{"champ", "nouveauxClients"}});
    positif(e.depensesPub, "depensesPub");
    positif(e.coutsCommerciaux, "coutsCommerciaux");
    positif(e.panier, "panier");
    positif(e.frequenceAn, "frequenceAn");
    positif(e.dureeAns, "dureeAns");
    if (!(e.tauxMarge >= 0 && e.tauxMarge <= 100))
        throw EngineError("tauxMargeInvalide", "Le taux de marge brute doit être compris entre 0 et 100 %.", {{"champ", "tauxMarge"}});
    // Both figures are needed: with one alone the variant stays off, and that figure is neither
    // checked nor used.
    const bool abonnement = !std::isnan(e.margeMensuelle) && !std::isnan(e.churnMensuel);
    if (abonnement) {
        positif(e.margeMensuelle, "margeMensuelle");
        if (!(e.churnMensuel > 0 && e.churnMensuel <= 100))
            throw EngineError("churnInvalide", "Le churn mensuel doit être supérieur à 0 et au plus 100 %.", {{"champ", "churnMensuel"}});
    }
    CacLtvResultat r{};
    r.cac = (e.depensesPub + e.coutsCommerciaux) / e.nouveauxClients;
    // With the default input, 60 × 50 / 100 = 30 of margin per order and 4 × 2.5 = 10 orders give
    // an LTV of 300. The CAC is 15000 / 150 = 100, so the ratio is 3, and 30 × 4 / 12 = 10 of
    // margin a month repays it in 10 months.
    r.margeParCommande = e.panier * e.tauxMarge / 100;
    r.commandesVie = e.frequenceAn * e.dureeAns;
    r.ltv = r.margeParCommande * r.commandesVie;
    r.ltvChiffreAffaires = e.panier * r.commandesVie;
    r.ratio = r.cac > 0 ? r.ltv / r.cac : std::nan("");
    const double margeMois = r.margeParCommande * e.frequenceAn / 12;
    r.moisRetour = margeMois > 0 ? r.cac / margeMois : std::nan("");
    // The churn is a percentage: a margin of 20 with a churn of 5 gives 20 / 0.05 = 400.
    r.ltvAbonnement = abonnement ? e.margeMensuelle / (e.churnMensuel / 100) : std::nan("");
    return r;
}

}  // namespace quorix::marketing
