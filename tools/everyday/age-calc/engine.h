// Age and duration between two dates: whole years, months and days, and the total in days,
// weeks and hours.
//
// calculerAge(debut, fin) takes two ISO dates "YYYY-MM-DD" (years 1 to 9999) in either
// order: reversed dates are swapped and said so (`inverse`). A negative day count borrows
// the month before the end date's month; born on a day that month lacks (the 31st), the
// days are counted from its last day. Safe for untrusted input: a start that is not an
// existing date in that form gives an EngineError with code "dateDebutInvalide", an end
// "dateFinInvalide", never a crash.
#pragma once

#include <string>

namespace quorix::everyday {

struct Age {
    std::string debut, fin;  // after swapping, start ≤ end
    bool inverse;            // the dates were given in reverse order
    int annees, mois, jours;
    long totalJours, semaines, joursRestants, heures;
};
Age calculerAge(const std::string& debut, const std::string& fin);

}  // namespace quorix::everyday
