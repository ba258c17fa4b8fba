// Study calculators (weighted grade average, grade needed at the next exam, a
// spaced-repetition revision plan with its CSV export) and two image-family calculators
// that share nothing but this file: video file size / bit rate / card runtime, and print
// size / resolution against the viewing distance. Their formulas live in optique.h.
//
// Plain functions of their inputs. Invalid input throws engine::EngineError with a
// stable code and the French text the page shows; no NaN or infinity ever comes back.
#pragma once

#include "optique.h"

#include <string>
#include <vector>

namespace quorix::everyday {

// ---- Weighted average -------------------------------------------------------------------

// One line of the grades text: the label (text before the grade, trimmed; empty when
// none), the grade and its coefficient.
struct NoteLue {
    std::string libelle;
    double note;
    double coef;
};

// Reads one grade per line: the first number (decimal point or comma) is the grade, the
// next positive number the coefficient (1 when absent). Lines without a number are skipped.
std::vector<NoteLue> lireNotes(const std::string& texte);

struct MoyenneEntree {
    std::string texte = "Devoir maison 12 2\nInterrogation 15 1\nContrôle 8 3";
    double bareme = 20;       // 20, 6 (Switzerland), 100 (North America)…: > 0
    double objectif = 12;     // target average, 0…bareme
    double coefSuivant = 2;   // coefficient of the next grade, ≥ 0.5
};
struct MoyenneResultat {
    std::vector<NoteLue> notes;
    double sommeProduits, sommeCoefs;
    double moyenne;        // Σ(note × coef) / Σ coef, two decimals
    double pourcentage;    // of the scale, one decimal
    double meilleure, pire;
    double necessaire;     // grade needed next for the target, two decimals
    bool objectifAtteint;  // necessaire ≤ 0: reached whatever the next grade
    bool horsBareme;       // necessaire > bareme: unreachable
};
// Refusals: "aucuneNote", "baremeInvalide", "objectifInvalide", "coefSuivantInvalide",
// "noteHorsBareme" (values: note, bareme), "horsLimites".
MoyenneResultat calculerMoyenne(const MoyenneEntree& e);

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
    std::vector<std::string> chapitres;
    int chapitresIgnores = 0;     // lines beyond the 80th
    std::string examen;
    int minutes;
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

// ---- Video file size, bit rate and card runtime ---------------------------------------------
// Bit rates are decimal (1 Mbit/s = 10⁶ bit/s); card capacities are decimal as sold.

struct DefinitionVideo {
    std::string id;  // "fhd", "4k-uhd"…
    std::string nom;
    int largeur, hauteur;
};
const std::vector<DefinitionVideo>& definitionsVideo();  // 8K UHD … square; Full HD is the fallback
const std::vector<double>& cadencesVideo();              // 23.976 … 120; 25 is the fallback
const std::vector<double>& cartesGo();                   // 32 … 4000 GB; 128 is the fallback


// A byte count in one unit tier chosen on the decimal value (≥ 10¹² T, ≥ 10⁹ G, ≥ 10⁶ M,
// else k) and imposed on both columns: 10⁹ bytes is 1.00 G beside 0.93 Gi.
struct TailleLisible {
    int palier;            // 1 k/Ki, 2 M/Mi, 3 G/Gi, 4 T/Ti
    double decimal, binaire;  // two decimals
};
TailleLisible tailleLisible(double octets);
std::string hms(double secondes);  // "hh:mm:ss", negative as 0

enum class ModeVideo { Taille, Debit, Carte };
struct VideoEntree {
    ModeVideo mode = ModeVideo::Taille;
    int largeur = 1920, hauteur = 1080;  // ≥ 16
    double fps = 25;
    double videoMbps = 12;     // 0…12 000; at least 0.01 used
    double audioKbps = 256;    // 0…12 288
    double secondes = 600;     // at least 0.1 used
    double cibleOctets = 25e6; // bit-rate mode
    double carteGo = 128;      // card mode, decimal GB
    double partUtile = 97;     // %, clamped to 50…100
};
struct VideoResultat {
    double octets;             // the file (size and bit-rate modes) or the usable card space
    double secondes;           // the duration used, or the runtime on the card
    double videoMbps;          // the video rate used (bit-rate mode: the computed one, three decimals)
    double totalMbps;
    double bitsParPixel;       // three decimals
    std::string verdict;       // "genereux", "confortable", "correct", "serre265", "serre", "insuffisant"
    double octetsParMinute, octetsParHeure, pixelsParSeconde;
    double brut8, brut10;      // uncompressed 4:4:4, 3 channels, for the duration
    double compression;        // brut8 ÷ video bytes, one decimal (0 when no video)
    double secondes128Go, secondes1To;  // runtime at the usable share
};
// Refusals: "definitionInvalide", "debitInvalide", "audioInvalide", "dureeVideoInvalide",
// "cibleInvalide", "carteInvalide".
VideoResultat calculerVideo(const VideoEntree& e);

// ---- Print size and resolution ------------------------------------------------------------------

struct FormatPapier {
    std::string id;   // "a4", "photo-10x15"…
    std::string nom;
    double largeur, hauteur;  // mm, portrait
};
const std::vector<FormatPapier>& formatsPapier();


enum class ModeImpression { Taille, Pixels, Resolution };
struct ImpressionEntree {
    ModeImpression mode = ModeImpression::Taille;
    double pxLargeur = 6000, pxHauteur = 4000;
    double ppi = 300;                           // 10…2400 (size and pixels modes)
    double mmLargeur = 300, mmHauteur = 200;    // the paper (pixels and resolution modes)
    double distance = 0.35;                     // m, 0.05…50
    double fondPerdu = 0;                       // mm on each side, ≥ 0
};
struct ImpressionResultat {
    double pxLargeur, pxHauteur;    // pixels mode: ceil of the exact value, so nothing is cropped
    double mmLargeur, mmHauteur;    // two decimals
    double ppi;                     // obtained, one decimal
    double ppiNecessaire;           // at the viewing distance, whole
    double marge;                   // obtained ÷ needed, two decimals
    std::string verdict;            // "suffisant" (≥ 1), "acceptable" (≥ 0.7), "insuffisant"
    double ppiA2m;                  // what would do at 2 m
    double megapixels;              // two decimals
    double pxFondPerduL, pxFondPerduH;
    double ppi03, ppi1, ppi3, ppi10;
    double px300L, px300H, px150L, px150H;
};
// Refusals: "pixelsInvalides", "ppiInvalide", "formatInvalide", "distanceInvalide", "fondPerduInvalide".
// In resolution mode the paper is turned to the picture's orientation before comparing.
ImpressionResultat calculerImpression(const ImpressionEntree& e);

}  // namespace quorix::everyday
