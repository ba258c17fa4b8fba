/*
 * Computes the savings twice: by closed formula for the totals, and month by month for the table.
 * Both place the contribution after the month's interest, so they must be changed together or the
 * last line will drift from the final amount. Overflow is checked once, on the closed result.
 */
#include "engine.h"

#include <cmath>

namespace quorix::finance {

using engine::EngineError;

Json calculerInterets(const Json& args) {
    const double C0 = figure(args, "capital", 0);
    const double V = figure(args, "contribution", 0);
    for (auto [champ, v] : {std::pair{"capital", C0}, std::pair{"contribution", V}})
        if (v < 0) throw EngineError("montantNegatif", "Les montants saisis ne peuvent pas être négatifs.", {{"champ", champ}});
    const double taux = figure(args, "annualRate", std::nan(""), kTauxMax);
    if (!(taux == taux)) refuserIncomplet("annualRate");
    // At −1200 % a year i is −1, so the monthly factor 1 + i would be zero or negative.
    if (taux <= -1200) refuserHorsLimites("annualRate");
    const double annees = figure(args, "years", std::nan(""), 1e6);
    if (!(annees > 0)) refuserIncomplet("years");
    const double n = std::round(annees * 12);
    if (!(n >= 1)) refuserIncomplet("years");
    if (n > 1200) refuserHorsLimites("years");
    if (C0 == 0 && V == 0) refuserIncomplet("capital");

    const double i = taux / 100 / 12;
    const double croissance = std::pow(1 + i, n);
    const double duCapital = C0 * croissance;
    // Sum of a geometric series, undefined at i = 0. Two contributions of 100 at 1 % a month give
    // 100 × 0.0201 ÷ 0.01 = 201, as the loop does with 100 × 1.01 + 100.
    const double desVersements = i == 0 ? V * n : V * (croissance - 1) / i;
    const double final = duCapital + desVersements;
    const double verse = C0 + V * n;

    Json lignes = Json::array();
    double solde = C0, paye = C0;
    const int mois = static_cast<int>(n);
    for (int m = 1; m <= mois; ++m) {
        solde = solde * (1 + i) + V;
        paye += V;
        // A partial last year gets its own line: 18 months give lines at month 12 (year 1) and
        // month 18 (29 ÷ 12, so year 2).
        if (m % 12 == 0 || m == mois)
            lignes.push_back({{"year", (m + 11) / 12}, {"month", m}, {"paid", paye}, {"interest", solde - paye}, {"balance", solde}});
    }
    // Catches NaN as well as infinity: with no capital, an overflowing growth makes 0 × infinity.
    if (!std::isfinite(final)) refuserHorsLimites("annualRate");
    return {{"months", mois},
            {"i", i},
            {"growth", croissance},
            {"fromCapital", duCapital},
            {"fromContributions", desVersements},
            {"final", final},
            {"contributed", verse},
            {"interest", final - verse},
            {"lines", lignes}};
}

}  // namespace quorix::finance
