// World clock: the instant of a local wall time in a time zone, whose offsets the page
// reads from the platform's time-zone database.
//
// heureLocaleMs(texte) reads a wall time "YYYY-MM-DDTHH:MM" (calendrier.h's lireMoment,
// the time required) as milliseconds, as if it were UTC: a date alone gives an
// EngineError with code "datesManquantes", a date or time that does not exist
// "dateInvalide". instantSelonDecalage(localMs, decalageMinutes) is one pass of the
// conversion under one offset: a value that is not finite or an offset beyond ±18 h gives
// "argument" (value `champ`: "decalage"). instantDepuisLocal(localMs, decalage) makes the
// two passes, as described below. Safe for untrusted input, never a crash.
#pragma once

#include <functional>
#include <string>

// In the namespace of the family's tools with a mechanism (see calendrier.h).
namespace quorix::everyday::mecanismes {

// A local wall time "YYYY-MM-DDTHH:MM" as milliseconds, read as if it were UTC.
double heureLocaleMs(const std::string& texte);

// The offset of a zone at an instant, in minutes east of UTC (the page reads it from the
// platform's time-zone database).
using DecalageZone = std::function<double(double instantMs)>;

// One pass: the instant whose wall time is `localMs` under offset `decalage`.
double instantSelonDecalage(double localMs, double decalageMinutes);

// The instant of a local wall time in a zone, in two passes: the offset taken at the wall
// time read as UTC gives a first instant, and the offset at that instant the answer. This
// converges across clock changes. A wall time skipped by a spring change (the answer does
// not read back as the wall time) is taken with the smaller of the two offsets met, so it
// lands one hour later on either side of Greenwich; one repeated in autumn resolves to one
// of its two real occurrences.
double instantDepuisLocal(double localMs, const DecalageZone& decalage);

}  // namespace quorix::everyday::mecanismes
