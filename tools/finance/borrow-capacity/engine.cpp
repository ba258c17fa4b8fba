/*
 * Works back from an income to the loan it can carry. Fields are read and checked one at a time,
 * so the first bad one is the one reported. The payment left after charges is divided by the
 * monthly cost of each unit borrowed, then split into its insurance and credit parts.
 */
#include "engine.h"

#include <cmath>

namespace quorix::finance {

using engine::EngineError;

Json calculerCapacite(const Json& args) {
    const double revenu = figure(args, "income", std::nan(""));
    // Written as a negation so that the NaN fallback, which fails every comparison, is refused
    // along with zero and negatives.
    if (!(revenu > 0)) refuserIncomplet("income");
    const double ratio = figure(args, "ratio", std::nan(""), 1e6);
    if (!(ratio == ratio)) refuserIncomplet("ratio");
    if (ratio < 1 || ratio > 60) throw EngineError("ratioInvalide", "Saisissez un taux d'endettement entre 1 et 60 %.", {{"champ", "ratio"}});
    const double taux = figure(args, "annualRate", std::nan(""), kTauxMax);
    if (!(taux == taux)) refuserIncomplet("annualRate");
    const double annees = figure(args, "years", std::nan(""), 1e6);
    if (!(annees > 0)) refuserIncomplet("years");
    const double mois = std::round(annees * 12);
    // A short duration can round to no month, as 0.04 years does (0.48), and k would then divide
    // by zero.
    if (!(mois >= 1)) refuserIncomplet("years");
    if (mois > kPeriodesMax) refuserHorsLimites("years");
    double charges = 0, assurance = 0, apport = 0;
    for (auto [champ, cible] : {std::pair{"charges", &charges}, std::pair{"insRate", &assurance}, std::pair{"deposit", &apport}}) {
        *cible = figure(args, champ, 0);
        if (*cible < 0) throw EngineError("montantNegatif", "Les montants saisis ne peuvent pas être négatifs.", {{"champ", champ}});
    }
    if (taux < 0) throw EngineError("montantNegatif", "Les montants saisis ne peuvent pas être négatifs.", {{"champ", "annualRate"}});
    const double mmax = revenu * ratio / 100 - charges;
    const double i = taux / 100 / 12;
    // At a zero rate the general formula is 0 ÷ 0, so equal shares of the capital replace it.
    const double k = i == 0 ? 1 / mois : i / (1 - std::pow(1 + i, -mois));
    const double a = assurance / 100 / 12;
    Json r = {{"mmax", mmax}, {"months", mois}, {"i", i}, {"k", k}, {"a", a}, {"none", mmax <= 0}};
    if (mmax <= 0) {
        r.update({{"capital", 0}, {"insurance", 0}, {"payment", 0}, {"cost", 0}, {"budget", apport}});
        return r;
    }
    // An income of 3000 at 35 % with 200 of charges leaves 850; over 240 months at 0 % without
    // insurance, C = 850 × 240 = 204000.
    const double C = mmax / (k + a);
    const double ins = C * a;
    const double paiement = mmax - ins;
    r.update({{"capital", C},
              {"insurance", ins},
              {"payment", paiement},
              {"cost", paiement * mois - C + ins * mois},
              {"budget", C + apport}});
    return r;
}

}  // namespace quorix::finance
