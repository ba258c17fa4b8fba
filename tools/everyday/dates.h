// Calendar dates of the age and due-date calculators (age-calc, due-date): ISO text, day
// numbers and month lengths on the proleptic Gregorian calendar, years 1 to 9999.
//
// lireDateCivile(texte, code, message) reads exactly "YYYY-MM-DD" and refuses any other
// form, a year outside 1…9999 and a day that does not exist (30 February, 29 February of
// a common year) with EngineError(code, message), the caller naming the field: safe for
// untrusted input, never a crash. ecrireDateCivile writes the same form back.
// joursCivils counts days since 1970-01-01 and dateCivile turns such a count back into a
// date; longueurMois gives a month's length (mois 1…12), leap years included.
#pragma once

#include <string>

namespace quorix::everyday {

struct DateCivile {
    int annee, mois, jour;
};
// Reads "YYYY-MM-DD" (years 1 to 9999) and refuses a day that does not exist
// (30 February) with EngineError(code, message).
DateCivile lireDateCivile(const std::string& texte, const char* code, const char* message);
std::string ecrireDateCivile(const DateCivile& d);
long joursCivils(const DateCivile& d);  // days since 1970-01-01, proleptic Gregorian
DateCivile dateCivile(long jours);
int longueurMois(int annee, int mois);

}  // namespace quorix::everyday
