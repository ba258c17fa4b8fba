/*
 * Takes the platform's cut, the payment fee and the seller's costs off a sale price, then solves
 * the same equation backwards for the price that leaves a target profit. Rates come in as
 * percentages, while the margin and the summed rates go out as fractions.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::marketing {

using engine::EngineError;

FraisVenteResultat calculerFraisVente(const FraisVenteEntree& e) {
    // The first element spells out std::pair so that the braced ones after it take its type.
    for (auto [v, champ] : {std::pair{e.prix, "prix"}, {e.commissionFixe, "commissionFixe"}, {e.paiementFixe, "paiementFixe"},
                            {e.produit, "produit"}, {e.livraison, "livraison"}, {e.emballage, "emballage"}, {e.publicite, "publicite"}})
        if (v < 0) throw EngineError("valeurNegative", "Le prix, les frais et les coûts ne peuvent pas être négatifs.", {{"champ", champ}});
    for (auto [v, champ] : {std::pair{e.commissionTaux, "commissionTaux"}, {e.paiementTaux, "paiementTaux"}})
        if (!(v >= 0 && v <= 100)) throw EngineError("tauxInvalide", "Un taux de frais doit être compris entre 0 et 100 %.", {{"champ", champ}});
    FraisVenteResultat r{};
    r.commission = e.prix * e.commissionTaux / 100 + e.commissionFixe;
    r.paiement = e.prix * e.paiementTaux / 100 + e.paiementFixe;
    r.net = e.prix - r.commission - r.paiement;
    r.couts = e.produit + e.livraison + e.emballage + e.publicite;
    r.profit = r.net - r.couts;
    r.margeNette = e.prix > 0 ? r.profit / e.prix : std::nan("");
    r.tauxCumules = (e.commissionTaux + e.paiementTaux) / 100;
    // Costs of 46, fixed fees of 0.55, rates totalling 16.4 % and a target of 20 give 66.55 ÷
    // 0.836 ≈ 79.61.
    r.prixCible = !std::isnan(e.profitCible) && r.tauxCumules < 1
                      ? (r.couts + e.profitCible + e.commissionFixe + e.paiementFixe) / (1 - r.tauxCumules)
                      : std::nan("");
    return r;
}

}  // namespace quorix::marketing
