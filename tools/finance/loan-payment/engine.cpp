/*
 * Validates the loan terms, then derives its figures by two routes. buildSchedule supplies the
 * periodic rate, the nominal payment and the totals, while a separate loop here replays the loan
 * with the unrounded level payment to fill the yearly lines. Both use the same rate, so they
 * differ only in how they round.
 */
#include "engine.h"

#include "pret.h"

#include <algorithm>
#include <cmath>

namespace quorix::finance {

Json calculerMensualite(const Json& args) {
    const double capital = figure(args, "capital", std::nan(""));
    // An absent figure defaults to NaN, for which every comparison is false. The negated test
    // therefore refuses it along with zero and negatives; capital <= 0 would let it through.
    if (!(capital > 0)) refuserIncomplet("capital");
    const double taux = figure(args, "annualRate", std::nan(""), kTauxMax);
    if (!(taux >= 0)) refuserIncomplet("annualRate");
    const double annees = figure(args, "years", std::nan(""), 1e6);
    if (!(annees > 0)) refuserIncomplet("years");
    // 1.5 years gives 18 months, while 0.04 years gives 0.48, rounds to 0 and is refused below.
    const double mois = std::round(annees * 12);
    if (!(mois >= 1)) refuserIncomplet("years");
    // Must stay ahead of the cast to int, which is undefined for a value out of range.
    if (mois > kPeriodesMax) refuserHorsLimites("years");
    const double assurance = figure(args, "insRate", 0, 100);
    if (assurance < 0) throw engine::EngineError("argument", "Le taux d'assurance ne peut pas être négatif.", {{"champ", "insRate"}});

    ScheduleArgs a;
    a.capital = capital;
    a.annualRate = taux;
    a.periods = static_cast<int>(mois);
    a.perYear = 12;
    const Schedule s = buildSchedule(a);
    const double i = s.rate;
    const double paiement = levelPayment(capital, i, mois);
    // Charged on the initial capital, so it stays constant: 200000 at 0.36 % costs 60 a month.
    const double assuranceMois = capital * assurance / 100 / 12;
    const double assuranceTotale = assuranceMois * mois;

    // The year-by-year listing in full precision, by its own loop.
    Json lignes = Json::array();
    double restant = capital, interets = 0, principal = 0;
    int compte = 0;
    for (int m = 1; m <= a.periods; ++m) {
        const double it = restant * i;
        // Capping at the balance keeps the last payment from repaying more than is owed.
        const double p = std::min(paiement - it, restant);
        restant = std::max(0.0, restant - p);
        interets += it;
        principal += p;
        ++compte;
        // The second condition closes a partial last year: with 18 months, m = 18 gives year (18 +
        // 11) / 12 = 2 with 6 months.
        if (m % 12 == 0 || m == a.periods) {
            lignes.push_back({{"year", (m + 11) / 12}, {"months", compte}, {"interest", interets}, {"principal", principal}, {"rest", restant}});
            interets = principal = 0;
            compte = 0;
        }
    }
    return {{"months", a.periods},
            {"rate", i},
            {"payment", paiement},
            {"nominal", s.nominal},
            {"interest", s.totals.interest},
            {"due", s.totals.due},
            {"insuranceMonthly", assuranceMois},
            {"insuranceTotal", assuranceTotale},
            {"perMonth", s.nominal + assuranceMois},
            {"totalRepaid", s.totals.due + assuranceTotale},
            {"cost", s.totals.interest + assuranceTotale},
            {"years", lignes}};
}

}  // namespace quorix::finance
