#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

#include <cmath>

namespace quorix::everyday {

using core::arrondiCentimes;
using engine::EngineError;

namespace {

// An amount stays within a thousand billion and the rate within 100 %, so that the gross
// amount (at most twice that, 2 × 10¹⁴ cents) is counted to the cent exactly by a double,
// whose whole numbers are exact up to 2⁵³ ≈ 9 × 10¹⁵.
constexpr double kMontantMax = 1e12;
constexpr double kTauxMax = 100;

}  // namespace

TvaResultat calculerTva(const TvaEntree& e) {
    if (!(std::fabs(e.montant) <= kMontantMax))
        throw EngineError("montantHorsPlage", "Saisissez un montant entre −1\u202f000\u202f000\u202f000\u202f000 et 1\u202f000\u202f000\u202f000\u202f000.",
                          {{"champ", "montant"}, {"max", kMontantMax}});
    if (e.taux < 0) throw EngineError("tauxNegatif", "Le taux de TVA ne peut pas être négatif.");
    if (!(e.taux <= kTauxMax)) throw EngineError("tauxTropEleve", "Le taux de TVA ne peut pas dépasser 100 %.", {{"champ", "taux"}, {"max", kTauxMax}});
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
