// The calendar that the working-days, event-file and world-clock tools (business-days,
// ics-generator, timezone) share: Gregorian dates as ISO text, day numbers, and local
// date-times as the pages' date and time fields give them.
//
// lireDate(texte) reads exactly "YYYY-MM-DD" in the Gregorian calendar, years 1583…9999.
// Safe for untrusted input: any other form, a year outside that range or a day that does
// not exist (30 February) gives an EngineError with code "dateInvalide", never a crash.
// ecrireDate writes the same form back. jourNumero counts the days since 1970-01-01 and
// dateDuJour turns such a count back into a date (proleptic Gregorian, by 400-year eras).
//
// lireMoment(texte, heureExigee) reads "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM[:SS]" (a space
// may stand for the T; seconds are ignored). Text shorter than a date, or a date alone
// when `heureExigee`, gives "datesManquantes"; a date that does not exist, a separator
// other than T or space, or an hour or minute out of range "dateInvalide".
// sansEspaces(texte) drops the spaces, tabs and line breaks at both ends.
#pragma once

#include <cstdint>
#include <string>

// Kept in a namespace of its own: the family shares one library, and names such as Date
// exist beside it. The tools with a mechanism (random-draw, business-days, ics-generator,
// countdown, timezone) live in it too.
namespace quorix::everyday::mecanismes {

struct Date {
    int annee, mois, jour;
    friend bool operator==(const Date&, const Date&) = default;
};

// "YYYY-MM-DD" in the Gregorian calendar, years 1583…9999; anything else throws
// EngineError("dateInvalide").
Date lireDate(const std::string& texte);
std::string ecrireDate(const Date& d);
std::int64_t jourNumero(const Date& d);   // days since 1970-01-01
Date dateDuJour(std::int64_t numero);

struct Moment {
    Date date;
    int minutes = 0;  // since midnight
};
Moment lireMoment(const std::string& texte, bool heureExigee);

std::string sansEspaces(const std::string& texte);

}  // namespace quorix::everyday::mecanismes
