// The marketplace-fees entry: {prix, commissionTaux (%), commissionFixe, paiementTaux (%),
// paiementFixe, produit, livraison, emballage, publicite, profitCible?} → {commission,
// paiement, net, couts, profit, margeNette, tauxCumules, prixCible}
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "chiffres.h"

namespace quorix::marketing {

using engine::Call;
using engine::Result;

namespace {

// An amount left empty counts as nothing.
double montant(const engine::Json& args, const char* cle) {
    const double v = lireOptionnel(args, cle);
    return std::isnan(v) ? 0 : v;
}

Result frais(const Call& c) {
    FraisVenteEntree e;
    e.prix = lire(c.args, "prix");
    e.commissionTaux = montant(c.args, "commissionTaux");
    e.commissionFixe = montant(c.args, "commissionFixe");
    e.paiementTaux = montant(c.args, "paiementTaux");
    e.paiementFixe = montant(c.args, "paiementFixe");
    e.produit = montant(c.args, "produit");
    e.livraison = montant(c.args, "livraison");
    e.emballage = montant(c.args, "emballage");
    e.publicite = montant(c.args, "publicite");
    e.profitCible = lireOptionnel(c.args, "profitCible");
    const auto r = calculerFraisVente(e);
    return {{{"commission", r.commission}, {"paiement", r.paiement}, {"net", r.net}, {"couts", r.couts}, {"profit", r.profit},
             {"margeNette", figure(r.margeNette)}, {"tauxCumules", r.tauxCumules}, {"prixCible", figure(r.prixCible)}},
            {}};
}

}  // namespace

void enregistrer_marketplace_fees(engine::Registry& registry) {
    registry.add({"marketplace-fees", "marketplace-fees",
                  "Frais de vente en ligne : {prix, commissionTaux, commissionFixe, paiementTaux, paiementFixe, produit, livraison…} → {net, profit…}",
                  frais});
}

}  // namespace quorix::marketing
