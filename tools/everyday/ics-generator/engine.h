// Calendar event file: one event as a VCALENDAR text, with its repetition, its reminder,
// its status and a download name.
//
// The UID and the time stamp are passed in so every file can be checked; the entry draws
// the UID from the platform's cryptographic generator and takes the clock's time stamp
// when the caller gives none.
//
// genererIcs(e) writes the file: TEXT values escaped, lines folded at 75 bytes on UTF-8
// character boundaries, CRLF line ends; an all-day event ends (exclusively) the day after
// its last day. A single timed event is turned into UTC by the offsets given for its start
// and end. A repeating timed event is written in its zone when the zone is named (below):
// in UTC, a weekly 10:00 class would move by an hour at each change of clock.
//
// Every value the caller gives ends up on a content line of its own, so none may carry a
// character that could end that line or hide in it: a C0 control character (tab
// included), DEL, a C1 control character, U+2028 or U+2029 in the title, the place or the
// UID gives an EngineError with code "caractereInterdit" (value `champ`: "titre", "lieu",
// "description" or "uid"). The description alone may hold line breaks (CR, LF, CRLF,
// U+2028, U+2029), each written "\n"; any other of those characters in it is refused the
// same way. Spaces, tabs and line breaks at both ends of the title, the place, the
// description and the link are dropped first; the UID is taken as it is.
//
// The link must be a web address: "http://" or "https://" (the scheme in any case, written
// back in lower case), then a host of letters, digits, "-", "." or non-ASCII letters, or
// an IPv6 literal in brackets, with an optional user part and port. A control character
// in it gives "lienInvalide"; any other scheme (javascript:, data:, file:, mailto:…), no
// scheme or no host gives "lienNonWeb". Spaces in it are percent-encoded.
//
// The zone of a repeating event. `fuseau` is its identifier (e.g. "Europe/Paris": letters,
// digits and "/_+-.", up to 64 characters) and `transitions` every change of its offset,
// as the caller's platform knows them: the UTC instant (seconds since 1970-01-01), the
// offset before and the offset after (minutes east of UTC). The engine reads no time-zone
// database of its own, so the same arguments give the same file natively and in the page,
// which reads the offsets from the browser. The caller gives at least the changes from a
// year before the first start to a year after the last end; the engine keeps exactly that
// span, so a wider list gives the same file. From them it writes a VTIMEZONE: the changes
// that recur each year on the same rule (same month, local time and offsets; the n-th or
// last weekday of the month, a weekday on or after a given day, or a fixed day) become one
// observance with a yearly RRULE, bounded by COUNT when the data shows the rule stop (a
// bound that readers expand alike, where a UTC UNTIL trips some), open when it runs past
// the span; a change that does not recur is an observance of its own.
// A change up to a higher offset that comes back down is DAYLIGHT, any other STANDARD.
// When no change precedes the start (a zone without daylight time), one observance from a
// year before the start holds the offset of the start. DTSTART and DTEND then carry TZID
// and the local times as typed. Without `fuseau`, or for a single event, the times are
// written in UTC; an all-day event has dates alone; neither reads `transitions`.
//
// Refusals, none a crash: a blank title gives "titreManquant"; a blank start or end, or a
// timed event without a time, "datesManquantes"; a date or time that does not exist
// "dateInvalide"; an end not after the start "finAvantDebut"; a repetition count outside
// 1…999 "occurrences"; an unknown reminder, repetition or status, an offset beyond ±18 h,
// a time stamp other than "YYYYMMDDTHHMMSSZ", a zone identifier outside the form above, or
// transitions that are not in order, do not chain (each offset before equal to the last
// offset after), lie outside years 1…9999, number more than 10,000 or disagree with the
// offsets given for the start and the end (neither in force within a day of the instant
// it gives: a wall time skipped or repeated by a change has two readings), "argument"
// (value `champ`: "rappel", "repetition", "statut", "decalage", "horodatage", "fuseau" or
// "transitions").
//
// echapperTexteIcs, plierLigneIcs and nomFichierIcs are the pieces of that writing;
// uuidAleatoire(source) draws a version 4 UUID and horodatageMaintenant() reads the clock.
#pragma once

#include "aleatoire.h"

#include <cstdint>
#include <string>
#include <vector>

// In the namespace of the family's tools with a mechanism (see calendrier.h).
namespace quorix::everyday::mecanismes {

using core::SourceAleatoire;

// A change of a zone's offset: the UTC instant and the offsets before and after it.
struct TransitionFuseau {
    std::int64_t instant = 0;  // seconds since 1970-01-01T00:00Z
    int avant = 0, apres = 0;  // minutes east of UTC
};

struct EvenementIcs {
    std::string titre, lieu, description, lien;
    // Local start and end: "YYYY-MM-DDTHH:MM" for a timed event, "YYYY-MM-DD" is enough
    // all day. The offsets (minutes east of UTC at each instant) turn them into UTC.
    std::string debut, fin;
    int decalageDebut = 0, decalageFin = 0;
    bool journee = false;
    bool occupe = true;
    int rappel = 0;                  // minutes before: 0, 10, 15, 30, 60 or 1440
    std::string repetition = "aucune";  // aucune, quotidienne, hebdomadaire, mensuelle, annuelle
    int occurrences = 10;            // 1…999
    std::string statut = "confirme"; // confirme, provisoire, annule
    std::string uid;                 // drawn by the caller
    std::string horodatage;          // DTSTAMP, "YYYYMMDDTHHMMSSZ"
    std::string fuseau;              // the zone's identifier, for a repeating event
    std::vector<TransitionFuseau> transitions;  // its changes of offset, in order
};

// The VCALENDAR text: escaped, folded at 75 bytes, CRLF line ends.
std::string genererIcs(const EvenementIcs& e);

// TEXT escaping: backslash, ";" and "," get a backslash; line breaks (CR, LF, CRLF, U+2028,
// U+2029) become "\n"; other C0 control characters are dropped (genererIcs refuses them
// before).
std::string echapperTexteIcs(const std::string& texte);
// One content line folded on UTF-8 character boundaries, each piece ending with CRLF.
std::string plierLigneIcs(const std::string& ligne);
// The download name: Latin letters lose their accents (é → e, ç → c, œ → oe, ß → ss…),
// upper case becomes lower, runs of anything other than a–z and 0–9 become "-"; the stem
// keeps at most 60 characters, cut after the last whole word that fits (inside the word
// when the first is longer); it is "evenement" when no letter is left (another script),
// followed by the digits if any ("evenement-2026").
std::string nomFichierIcs(const std::string& titre);
// A random version 4 UUID.
std::string uuidAleatoire(const SourceAleatoire& source);
// The current UTC instant as "YYYYMMDDTHHMMSSZ".
std::string horodatageMaintenant();

}  // namespace quorix::everyday::mecanismes
