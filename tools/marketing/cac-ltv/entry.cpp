// The cac-ltv entry: {depensesPub, coutsCommerciaux, nouveauxClients, panier, tauxMarge (%),
// frequenceAn, dureeAns, margeMensuelle?, churnMensuel? (%)} → {cac, ltv, ratio, moisRetour…}
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "chiffres.h"

namespace quorix::marketing {

using engine::Call;
using engine::Result;

namespace {

// Collects the figures, hands them to calculerCacLtv and writes the result as JSON. Every required
// figure passes through lire, so an out-of-range one stops the call before any calculation, and
// the first bad one in reading order is the one reported.
Result cacLtv(const Call& c) {
    CacLtvEntree e;
    e.depensesPub = lire(c.args, "depensesPub");
    e.coutsCommerciaux = lire(c.args, "coutsCommerciaux");
    e.nouveauxClients = lire(c.args, "nouveauxClients");
    e.panier = lire(c.args, "panier");
    e.tauxMarge = lire(c.args, "tauxMarge");
    e.frequenceAn = lire(c.args, "frequenceAn");
    e.dureeAns = lire(c.args, "dureeAns");
    // NaN for an absent or null argument is the signal calculerCacLtv uses to leave the
    // subscription variant out.
    e.margeMensuelle = lireOptionnel(c.args, "margeMensuelle");
    e.churnMensuel = lireOptionnel(c.args, "churnMensuel");
    const auto r = calculerCacLtv(e);
    // The three figures the calculation may set to NaN go through figure and reach the caller as
    // null.
    return {{{"cac", r.cac}, {"margeParCommande", r.margeParCommande}, {"commandesVie", r.commandesVie}, {"ltv", r.ltv},
             {"ltvChiffreAffaires", r.ltvChiffreAffaires}, {"ratio", figure(r.ratio)}, {"moisRetour", figure(r.moisRetour)},
             {"ltvAbonnement", figure(r.ltvAbonnement)}},
            {}};
}

}  // namespace

void enregistrer_cac_ltv(engine::Registry& registry) {
    registry.add({"cac-ltv", "cac-ltv",
                  "CAC et LTV : {depensesPub, coutsCommerciaux, nouveauxClients, panier, tauxMarge, frequenceAn, dureeAns…} → {cac, ltv, ratio, moisRetour}",
                  cacLtv});
}

}  // namespace quorix::marketing
