// Calendar event file: one event as a VCALENDAR text, with its repetition, its reminder,
// its status and a download name.
//
// The UID and the time stamp are passed in so every file can be checked; the entry draws
// the UID from the platform's cryptographic generator and takes the clock's time stamp
// when the caller gives none.
//
// genererIcs(e) writes the file: TEXT values escaped, lines folded at 75 bytes on UTF-8
// character boundaries, CRLF line ends; a timed event is turned into UTC by the offsets
// given for its start and end, an all-day one ends (exclusively) the day after its last
// day. Safe for untrusted input: a blank title gives an EngineError with code
// "titreManquant", a blank start or end, or a timed event without a time,
// "datesManquantes"; a date or time that does not exist "dateInvalide"; an end not after
// the start "finAvantDebut"; a repetition count outside 1…999 "occurrences"; a control
// character in the link "lienInvalide"; an unknown reminder, repetition or status, or an
// offset beyond ±18 h, "argument" (value `champ`: "rappel", "repetition", "statut" or
// "decalage"), never a crash.
//
// echapperTexteIcs, plierLigneIcs and nomFichierIcs are the pieces of that writing;
// uuidAleatoire(source) draws a version 4 UUID and horodatageMaintenant() reads the clock.
#pragma once

#include "aleatoire.h"

#include <string>

// In the namespace of the family's tools with a mechanism (see calendrier.h).
namespace quorix::everyday::mecanismes {

using core::SourceAleatoire;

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
};

// The VCALENDAR text: escaped, folded at 75 bytes, CRLF line ends.
std::string genererIcs(const EvenementIcs& e);

// TEXT escaping: backslash, ";" and "," get a backslash; line breaks become "\n".
std::string echapperTexteIcs(const std::string& texte);
// One content line folded on UTF-8 character boundaries, each piece ending with CRLF.
std::string plierLigneIcs(const std::string& ligne);
// The download name: lower case, runs outside a–z0–9 become "-", "evenement" if empty.
std::string nomFichierIcs(const std::string& titre);
// A random version 4 UUID.
std::string uuidAleatoire(const SourceAleatoire& source);
// The current UTC instant as "YYYYMMDDTHHMMSSZ".
std::string horodatageMaintenant();

}  // namespace quorix::everyday::mecanismes
