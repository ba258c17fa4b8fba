// Working days: the working days (Monday to Friday), the business days (Monday to
// Saturday) and the calendar days of a range, less the public holidays of a country.
//
// paques(annee) gives Easter Sunday of a Gregorian year (Meeus/Jones/Butcher computus); it
// trusts its input, which the entry checks (1583…9999). joursFeries(annee, pays) lists the
// public holidays of "fr", "be", "lu" or "ch" ("aucun": none) sorted by date, each with a
// key the page names it by. compterJoursOuvres(debut, fin, pays) counts an inclusive range
// (swapped when reversed): a holiday on a weekday is deducted once even when two fall on
// the same date, one on a weekend is listed and not deducted. Safe for untrusted input: an
// unknown country gives an EngineError with code "argument" (value `champ`: "pays"), a
// range of 100 years or more "periodeTropLongue", never a crash. Dates are read and
// written by calendrier.h.
#pragma once

#include "calendrier.h"

#include <string>
#include <vector>

// In the namespace of the family's tools with a mechanism (see calendrier.h).
namespace quorix::everyday::mecanismes {

int jourSemaine(const Date& d);           // 1 = Monday … 7 = Sunday

// Easter Sunday (Meeus/Jones/Butcher Gregorian computus).
Date paques(int annee);

struct JourFerie {
    Date date;
    std::string cle;  // "nouvelAn", "lundiPaques"… (the page names it)
};
// The public holidays of a year for "fr", "be", "lu", "ch" ("aucun": none), sorted by date.
std::vector<JourFerie> joursFeries(int annee, const std::string& pays);

struct FerieRencontre {
    JourFerie ferie;
    bool weekEnd;
};
struct JoursOuvres {
    int ouvres = 0;        // Monday–Friday, holidays excluded
    int ouvrables = 0;     // Monday–Saturday, holidays excluded
    int calendaires = 0;
    int feriesDeduits = 0; // holiday dates not on a weekend
    std::vector<FerieRencontre> feries;
    Date debut, fin;       // the range, in order
};
// Counts the inclusive range (swapped when reversed; at most 100 years).
JoursOuvres compterJoursOuvres(Date debut, Date fin, const std::string& pays);

}  // namespace quorix::everyday::mecanismes
