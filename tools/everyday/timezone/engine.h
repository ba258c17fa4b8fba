// World clock: the instant of a local wall time in a time zone, whose offsets the page
// reads from the platform's time-zone database.
//
// heureLocaleMs(texte) reads a wall time "YYYY-MM-DDTHH:MM" (calendrier.h's lireMoment,
// the time required) as milliseconds, as if it were UTC: a date alone gives an
// EngineError with code "datesManquantes", a date or time that does not exist
// "dateInvalide". instantSelonDecalage(localMs, decalageMinutes) is one pass of the
// conversion under one offset: a value that is not finite or an offset beyond ±18 h gives
// "argument" (value `champ`: "decalage"). resoudreHeureLocale(localMs, lire) finds the
// instant of a wall time from the zone's offsets, with one rule for every zone, as
// described below. Safe for untrusted input, never a crash.
#pragma once

#include <functional>
#include <string>
#include <vector>

// In the namespace of the family's tools with a mechanism (see calendrier.h).
namespace quorix::everyday::mecanismes {

// A local wall time "YYYY-MM-DDTHH:MM" as milliseconds, read as if it were UTC.
double heureLocaleMs(const std::string& texte);

// One pass: the instant whose wall time is `localMs` under offset `decalage`.
double instantSelonDecalage(double localMs, double decalageMinutes);

// The offsets of a zone at some instants (ms), in minutes east of UTC, in the same order;
// the page reads them from the platform's time-zone database.
using DecalagesZone = std::function<std::vector<double>(const std::vector<double>& instantsMs)>;

// How a wall time falls in its zone.
enum class Situation {
    normale,  // it happens once
    repetee,  // twice, the clocks going back: the first time is retained
    sautee,   // never, the clocks going forward over it
};

struct HeureResolue {
    double instant;        // ms
    Situation situation;
    double decalage;       // the offset the instant is taken with (minutes)
    double autreDecalage;  // repetee, sautee: the offset on the other side of the change
    double autreInstant;   // repetee: the second time the wall time happens
};

// The instant of a wall time, by the rule calendar files follow, the same in every zone:
// the offsets a day before and a day after the wall time give its possible instants,
// kept when the zone's offset there reads back the wall time. One instant: that one. Two
// (the clocks went back over it): the first, under the offset in effect before the change.
// None (the clocks jumped over it): the wall time taken under the offset before the
// change, so that it lands as far past the jump as it was typed (2:30 in a jump from 2:00
// to 3:00 becomes 3:30). `lire` is called twice: the two offsets around, then those of
// the possible instants.
HeureResolue resoudreHeureLocale(double localMs, const DecalagesZone& lire);

// The entry's name for a situation: "normale", "repetee", "sautee".
const char* nomSituation(Situation s);

}  // namespace quorix::everyday::mecanismes
