// The roas-calc entry: {depense, chiffreAffaires, tauxMarge (%), panier?, commandes?,
// clics?, impressions?} → {roas, acos, marge, profit, poas, roasEquilibre, cpa, cpaMax,
// cpc, cpm}
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "chiffres.h"

namespace quorix::marketing {

using engine::Call;
using engine::Result;

namespace {

Result roas(const Call& c) {
    RoasEntree e;
    e.depense = lire(c.args, "depense");
    e.chiffreAffaires = lire(c.args, "chiffreAffaires");
    e.tauxMarge = lire(c.args, "tauxMarge");
    e.panier = lireOptionnel(c.args, "panier");
    e.commandes = lireOptionnel(c.args, "commandes");
    e.clics = lireOptionnel(c.args, "clics");
    e.impressions = lireOptionnel(c.args, "impressions");
    const auto r = calculerRoas(e);
    return {{{"roas", r.roas}, {"acos", figure(r.acos)}, {"marge", r.marge}, {"profit", r.profit}, {"poas", r.poas},
             {"roasEquilibre", figure(r.roasEquilibre)}, {"cpa", figure(r.cpa)}, {"cpaMax", figure(r.cpaMax)},
             {"cpc", figure(r.cpc)}, {"cpm", figure(r.cpm)}},
            {}};
}

}  // namespace

void enregistrer_roas_calc(engine::Registry& registry) {
    registry.add({"roas-calc", "roas-calc",
                  "ROAS : {depense, chiffreAffaires, tauxMarge, panier?, commandes?, clics?, impressions?} → {roas, acos, profit, poas…}", roas});
}

}  // namespace quorix::marketing
