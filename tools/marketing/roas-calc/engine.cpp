/*
 * Checks a campaign's figures, then derives its returns, profit and unit costs in one pass without
 * keeping state. Absent optional figures travel as NaN through the arithmetic to the results that
 * depend on them.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::marketing {

using engine::EngineError;

namespace {

const double kNaN = std::nan("");

// spend ÷ a count, NaN when the count is absent or zero.
double par(double depense, double compte) { return compte > 0 ? depense / compte : kNaN; }

}  // namespace

RoasResultat calculerRoas(const RoasEntree& e) {
    // Written as a negation so that NaN is refused too.
    if (!(e.depense > 0))
        throw EngineError("depenseInvalide", "Saisissez une dépense publicitaire supérieure à zéro.", {{"champ", "depense"}});
    // NaN is not below zero, so absent optional figures pass.
    for (auto [v, champ] : {std::pair{e.chiffreAffaires, "chiffreAffaires"}, {e.panier, "panier"}, {e.commandes, "commandes"},
                            {e.clics, "clics"}, {e.impressions, "impressions"}})
        if (v < 0) throw EngineError("valeurNegative", "Le chiffre d'affaires, le panier et les volumes ne peuvent pas être négatifs.", {{"champ", champ}});
    if (!(e.tauxMarge >= 0 && e.tauxMarge <= 100))
        throw EngineError("tauxMargeInvalide", "Le taux de marge brute doit être compris entre 0 et 100 %.", {{"champ", "tauxMarge"}});
    const double taux = e.tauxMarge / 100;
    // Spending 2000 for 8000 of revenue at 40 % gives ROAS 4, margin 3200, profit 1200 and
    // break-even ROAS 2.5.
    RoasResultat r{};
    r.roas = e.chiffreAffaires / e.depense;
    r.acos = e.chiffreAffaires > 0 ? e.depense / e.chiffreAffaires : kNaN;
    r.marge = e.chiffreAffaires * taux;
    r.profit = r.marge - e.depense;
    r.poas = r.marge / e.depense;
    r.roasEquilibre = taux > 0 ? 1 / taux : kNaN;
    r.cpa = par(e.depense, e.commandes);
    r.cpaMax = e.panier * taux;  // NaN without a basket
    r.cpc = par(e.depense, e.clics);
    r.cpm = par(e.depense, e.impressions) * 1000;
    return r;
}

}  // namespace quorix::marketing
