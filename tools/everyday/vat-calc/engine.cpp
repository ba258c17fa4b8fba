#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

namespace quorix::everyday {

using core::arrondiCentimes;
using engine::EngineError;

TvaResultat calculerTva(const TvaEntree& e) {
    if (e.taux < 0) throw EngineError("tauxNegatif", "Le taux de TVA ne peut pas être négatif.");
    double ht, ttc;
    if (e.retirer) {
        ttc = e.montant;
        ht = e.montant / (1 + e.taux / 100);
    } else {
        ht = e.montant;
        ttc = e.montant * (1 + e.taux / 100);
    }
    // Both ends are rounded first and the VAT is their difference, so the three figures
    // always add up on the invoice.
    const double htC = arrondiCentimes(ht), ttcC = arrondiCentimes(ttc);
    exigerFini(htC);
    exigerFini(ttcC);
    exigerFini(ttcC - htC);
    return {htC, arrondiCentimes(ttcC - htC), ttcC};
}

const std::vector<TauxPredefini>& tauxPredefinis() {
    static const std::vector<TauxPredefini> taux = {
        {"fr", "normal", 20}, {"fr", "intermediaire", 10}, {"fr", "reduit", 5.5}, {"fr", "particulier", 2.1},
        {"be", "normal", 21}, {"be", "intermediaire", 12}, {"be", "reduit", 6},
        {"lu", "normal", 17}, {"lu", "intermediaire", 14}, {"lu", "reduit", 8},
        {"ch", "normal", 8.1}, {"ch", "reduit", 2.6},
        {"ma", "normal", 20}, {"ma", "intermediaire", 14}, {"ma", "reduit", 10},
        {"ca", "gst", 5},
    };
    return taux;
}

}  // namespace quorix::everyday
