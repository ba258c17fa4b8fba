// Everyday tools with a mechanism: the random draw, working days and calendar event files.
//
// Plain functions of their inputs. Randomness and the clock are passed in (a source of
// 32-bit values, a UID, a time stamp) so every result can be checked; the entry points
// feed them from the platform's cryptographic generator and clock. Invalid input throws
// engine::EngineError with the message the page shows.
#pragma once

#include "aleatoire.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Kept in a namespace of its own: the family shares one library, and names such as Date
// exist beside it.
namespace quorix::everyday::mecanismes {

// ---- Random draw ----------------------------------------------------------------------

// The platform's generator and unbiased integers (see aleatoire.h).
using core::SourceAleatoire;
using core::aleaSysteme;
using core::entierAleatoire;

// Fisher–Yates on a copy: from the last index down to 1, index i swaps with a random
// index in 0…i.
std::vector<std::string> melanger(std::vector<std::string> liste, const SourceAleatoire& source);

// The names of a pasted list: one per line, trimmed, empty lines skipped.
std::vector<std::string> lireNoms(const std::string& texte);

// `nombre` values in min…max (bounds rounded), with replacement. Refuses max < min,
// a count above 10 000 and bounds too far apart to draw from (more than 2³² values);
// a count below 1 draws one value.
std::vector<std::int64_t> tirerNombres(double min, double max, double nombre, const SourceAleatoire& source);

struct TirageNoms {
    std::vector<std::string> gagnants;
    double chance;  // each participant's chance, percent, two decimals
};
// The first `nombre` names of a shuffle (clamped to 1…list length): without replacement.
TirageNoms tirerNoms(const std::vector<std::string>& noms, double nombre, const SourceAleatoire& source);

// Shuffled names dealt in turn into `equipes` teams (clamped to 2…list length).
std::vector<std::vector<std::string>> formerEquipes(const std::vector<std::string>& noms, double equipes,
                                                    const SourceAleatoire& source);

// ---- Working days -----------------------------------------------------------------------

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

// ---- Calendar event file ------------------------------------------------------------------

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

// ---- Countdown ---------------------------------------------------------------------------

struct Ecart {
    bool passe;             // the target is now or behind: the figures are the time elapsed
    std::int64_t totalMs;   // |target − now|
    std::int64_t jours, heures, minutes, secondes;  // whole parts of totalMs
};
// The gap between two real instants (milliseconds since the epoch, from the platform's
// clock and time-zone database): a day across a clock change lasts 23 or 25 hours here,
// never days × 24 hours. Refuses instants beyond ±10⁸ days (outside any date).
Ecart ecartEntre(double maintenantMs, double cibleMs);

// ---- World clock -------------------------------------------------------------------------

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
