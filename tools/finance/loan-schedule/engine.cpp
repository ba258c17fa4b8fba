/*
 * Converts between JSON and the loan schedule types, one function for each direction.
 * lireEcheancier checks the terms and fills a ScheduleArgs, which the caller hands to
 * buildSchedule; jsonEcheancier then turns the resulting Schedule into the answer. No amortisation
 * is computed here.
 */
#include "engine.h"

#include <cmath>

namespace quorix::finance {

using engine::EngineError;

// Fields are checked in order and the first bad one throws, so a caller learns of one problem at a
// time. The frequency has to be read before the duration, because years are converted with it.
ScheduleArgs lireEcheancier(const Json& args) {
    ScheduleArgs a;
    a.capital = figure(args, "capital", std::nan(""));
    if (!(a.capital > 0)) refuserIncomplet("capital");
    a.annualRate = figure(args, "annualRate", std::nan(""), kTauxMax);
    // Zero is accepted as a rate, but the NaN standing for an absent one fails the comparison and
    // is refused.
    if (!(a.annualRate >= 0)) refuserIncomplet("annualRate");
    const double parAn = figure(args, "perYear", 12, 1000);
    // Compared as a double before the cast, so 12.5 is refused instead of being truncated to 12.
    if (parAn != 12 && parAn != 4 && parAn != 2 && parAn != 1)
        throw EngineError("argument", "Fréquence de paiement inconnue.", {{"champ", "perYear"}});
    a.perYear = static_cast<int>(parAn);
    double n;
    // A non-null periods wins and years is then not read; a null one falls back to years. With
    // quarterly payments, 2.5 years gives 10 periods.
    if (args.contains("periods") && !args["periods"].is_null()) n = std::round(figure(args, "periods", 0, 1e9));
    else n = std::round(figure(args, "years", std::nan(""), 1e6) * a.perYear);
    if (!(n >= 1)) refuserIncomplet(args.contains("periods") ? "periods" : "years");
    // Bounds n before it is narrowed to int on the next line.
    if (n > kPeriodesMax) refuserHorsLimites(args.contains("periods") ? "periods" : "years");
    a.periods = static_cast<int>(n);
    a.mode = choix(args, "mode", {"annuite", "capital", "infine"});
    a.deferred = figure(args, "deferred", 0, 1e9);
    if (a.deferred < 0) throw EngineError("argument", "Le différé ne peut pas être négatif.", {{"champ", "deferred"}});
    a.insRate = figure(args, "insRate", 0, 100);
    if (a.insRate < 0) throw EngineError("argument", "Le taux d'assurance ne peut pas être négatif.", {{"champ", "insRate"}});
    a.insBase = choix(args, "insBase", {"initial", "restant"});
    return a;
}

// perYear must be the frequency the schedule was built with, since the rows are grouped into years
// by it and the Schedule is not consulted for it.
Json jsonEcheancier(const Schedule& s, int perYear) {
    Json rows = Json::array();
    for (const ScheduleRow& r : s.rows)
        rows.push_back({{"k", r.k}, {"interest", r.interest}, {"principal", r.principal}, {"insurance", r.insurance},
                        {"due", r.due}, {"total", r.total}, {"rest", r.rest}});
    Json years = Json::array();
    for (const YearRow& y : groupByYear(s.rows, perYear))
        years.push_back({{"year", y.year}, {"interest", y.interest}, {"principal", y.principal}, {"insurance", y.insurance},
                         {"due", y.due}, {"total", y.total}, {"rest", y.rest}, {"count", y.count}});
    // The count comes from the rows actually built, not from the number of periods requested.
    return {{"periods", s.rows.size()},
            {"rows", rows},
            {"totals", {{"interest", s.totals.interest}, {"principal", s.totals.principal}, {"insurance", s.totals.insurance},
                        {"due", s.totals.due}, {"total", s.totals.total}}},
            {"nominal", s.nominal},
            {"rate", s.rate},
            {"deferred", s.deferred},
            {"checks", {{"closesAtZero", s.checks.closesAtZero}, {"principalMatches", s.checks.principalMatches},
                        {"interestMatches", s.checks.interestMatches}, {"lastGap", s.checks.lastGap}}},
            {"years", years}};
}

}  // namespace quorix::finance
