// Study tools: the grade needed at the next exam for a target average, and a
// spaced-repetition revision plan with its CSV export.
//
// noteFinaleNecessaire(e) takes the current average and its weight, the weight of the
// next exam, the target and the maximum grade. Safe for untrusted input: a value that is
// not finite, or a weight or maximum not above zero, gives an EngineError with code
// "nombresInvalides", a target or current average outside 0…maximum "horsBareme", a
// result too large to compute "horsLimites", never a crash.
//
// planifierRevisions(e) starts one chapter a day, in the order typed, and brings each back
// after the intervals of intervallesRevision() until the exam; with more chapters than
// days up to the exam (both included), the starts are spread evenly over those days, so
// that several chapters start on the same day and none is left out. Chapters are one per
// line, blank lines dropped and only the first 80 kept (the others counted in
// chapitresIgnores); dates are strict ISO "YYYY-MM-DD". No
// chapter gives "aucunChapitre", a start that is not an existing date
// "dateDebutInvalide", an exam date likewise "dateExamenInvalide", an exam before the
// start "examenAvantDebut", a session length outside 5…480 minutes (or not a number)
// "dureeInvalide". csvPlanning(seances, entetes) writes the plan as CSV;
// dateRevisionValide(iso) says whether a date would be accepted.
#pragma once

#include <string>
#include <vector>

namespace quorix::everyday {

// ---- Grade needed at the next exam --------------------------------------------------------

struct NoteFinaleEntree {
    double moyenneActuelle = 10, poidsActuel = 1, poidsSuivant = 1, objectif = 10, maximum = 20;
};
struct NoteFinaleResultat {
    double necessaire;  // two decimals
    bool atteignable;   // 0 < necessaire ≤ maximum (on the rounded figure)
    bool dejaAtteint;   // necessaire ≤ 0
    double maximum;
};
// Refusals: "nombresInvalides" (a non-finite value, a weight or maximum ≤ 0) and
// "horsBareme" (target or current average outside 0…maximum).
NoteFinaleResultat noteFinaleNecessaire(const NoteFinaleEntree& e);

// ---- Revision plan ------------------------------------------------------------------------

// Days after the chapter's first session at which it comes back: J0, J1, J3, J7, J14, J30.
const std::vector<int>& intervallesRevision();

struct PlanEntree {
    std::string chapitres;  // one per line; blank lines dropped; the first 80 kept
    std::string debut;      // YYYY-MM-DD
    std::string examen;     // YYYY-MM-DD, not before debut
    double minutes = 30;    // 5…480, rounded
};
struct Seance {
    std::string date;       // YYYY-MM-DD
    std::string chapitre;
    int indexChapitre;      // from 0, in the order typed
    int cycle;              // 1…6
    int minutes;
};
struct Plan {
    std::vector<Seance> seances;  // by date, then chapter name (accents and case folded)
    std::vector<std::string> chapitres;  // every one planned, each from its first session
    int chapitresIgnores = 0;     // lines beyond the 80th: the only chapters not planned
    std::string examen;
    int minutes;
    int joursDisponibles = 0;     // from the start to the exam, both included
    int chapitresParJour = 1;     // the most chapters starting on one day (1 when one a day)
};
// Refusals: "aucunChapitre", "dateDebutInvalide", "dateExamenInvalide",
// "examenAvantDebut", "dureeInvalide".
Plan planifierRevisions(const PlanEntree& e);

constexpr int kChapitresMax = 80;

// The plan as CSV in the site's convention (see csv.h): a header row, then one row per
// session: date, chapter, cycle, minutes. `entetes` gives the four header labels in the
// page's language (French when empty); the separator is always ";", whatever the page's
// script, so the file opens the same in every spreadsheet.
std::string csvPlanning(const std::vector<Seance>& seances, const std::vector<std::string>& entetes = {});

// Strict ISO calendar date: "2026-02-30" or "2026-2-3" give false.
bool dateRevisionValide(const std::string& iso);

}  // namespace quorix::everyday
