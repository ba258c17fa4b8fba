// Pregnancy due date: the estimated term from the last period or from conception, and the
// weeks of amenorrhoea on a given day.
//
// calculerTerme(e) takes an ISO date "YYYY-MM-DD": the first day of the last period (the
// term is 280 days later, moved by the cycle's difference from 28 days) or, with
// `conception`, the day of conception (266 days). `aujourdhui` is the caller's today,
// from which the weeks and the days left are counted. Safe for untrusted input: a date or
// today that is not an existing date in that form gives an EngineError with code
// "dateInvalide", a date after today "dateFuture", a cycle that is not a whole number of
// 20 to 45 days "cycleInvalide" (NaN, infinity or beyond 10¹⁵: "horsLimites"), never a
// crash.
#pragma once

#include <string>

namespace quorix::everyday {

struct TermeEntree {
    bool conception = false;   // false: `date` is the first day of the last period
    std::string date;
    double cycle = 28;         // days, 20 to 45 (last-period mode only)
    std::string aujourdhui;    // the caller's today
};
struct Terme {
    std::string terme;         // estimated due date
    std::string regles;        // last period, given or inferred (conception − 14 days)
    std::string conception;    // conception, given or estimated
    long joursAmenorrhee;      // today − last period
    long semaines, jours;      // weeks of amenorrhoea and the remaining days
    long joursRestants;        // due date − today (negative once passed)
};
Terme calculerTerme(const TermeEntree& e);

}  // namespace quorix::everyday
