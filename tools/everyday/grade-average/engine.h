// Weighted grade average: the average of grades typed one per line with their
// coefficients, against a scale, and the grade needed next to reach a target.
//
// lireNotes(texte) reads one grade per line. A line is cut into words at its spaces, and
// the words that are numbers (decimal point or comma, Arabic-Indic digits too, a leading
// minus sign, an "x" or "×" before a coefficient, brackets around) are its values; a word
// with a number inside, such as "n°2", "DS2" or "2e", is part of the label. The last
// two values are the grade and its coefficient; a single value is a grade of coefficient
// 1, and so is a last value written as a fraction ("12/20", "7,5/10": a grade on the scale
// after the slash). The label is the text before the grade. Lines without a value are
// skipped. Safe for untrusted input: a negative grade gives an EngineError with code
// "noteNegative" (values `note`, `ligne`), a negative coefficient "coefNegatif" (`coef`,
// `ligne`), a fraction over zero "surZero" (`ligne`), a figure too large to compute
// "horsLimites", never a crash.
//
// calculerMoyenne(e) averages the grades on the scale `bareme` (a grade typed as a
// fraction converted to it) and gives the grade the next assignment, of coefficient
// `coefSuivant`, needs for the target `objectif`. A grade of coefficient 0 is listed but
// left out of the average, the best and the lowest grade. Refusals: a scale that is not a
// number above zero "baremeInvalide", a target outside the scale "objectifInvalide", a
// next coefficient below 0.5 "coefSuivantInvalide", no grade "aucuneNote", only grades of
// coefficient 0 "coefficientsNuls", a grade above its scale "noteHorsBareme" (values
// `note`, `bareme`, `ligne`), figures too large to compute "horsLimites", and those of
// lireNotes.
#pragma once

#include <string>
#include <vector>

namespace quorix::everyday {

// One line of the grades text: the label (text before the grade, trimmed; empty when
// none), the grade as typed, the scale it was typed on (0 when none: the tool's), its
// coefficient and the line's number (from 1, blank lines counted).
struct NoteLue {
    std::string libelle;
    double note;
    double coef;
    double sur = 0;
    int ligne = 0;
};

// Reads one grade per line, as described above; lines without a value are skipped.
// Refusals: "noteNegative", "coefNegatif", "surZero", "horsLimites".
std::vector<NoteLue> lireNotes(const std::string& texte);

struct MoyenneEntree {
    std::string texte = "Devoir maison 12 2\nInterrogation 15 1\nContrôle 8 3";
    double bareme = 20;       // 20, 6 (Switzerland), 100 (North America)…: > 0
    double objectif = 12;     // target average, 0…bareme
    double coefSuivant = 2;   // coefficient of the next grade, ≥ 0.5
};
// A grade as it counts: on the tool's scale, with what was typed when it was a fraction.
struct NoteComptee {
    std::string libelle;
    double note;        // on the tool's scale
    double coef;
    double noteSaisie;  // as typed
    double sur;         // the scale typed after a slash, 0 when none
    bool exclue;        // coefficient 0: listed, not counted
    int ligne;
};
struct MoyenneResultat {
    std::vector<NoteComptee> notes;
    int exclues = 0;       // grades of coefficient 0
    double sommeProduits, sommeCoefs;
    double moyenne;        // Σ(note × coef) / Σ coef, two decimals
    double pourcentage;    // of the scale, one decimal
    double meilleure, pire;  // among the grades counted
    double necessaire;     // grade needed next for the target, two decimals
    bool objectifAtteint;  // necessaire ≤ 0: reached whatever the next grade
    bool horsBareme;       // necessaire > bareme: unreachable
};
// Refusals: "aucuneNote", "coefficientsNuls", "baremeInvalide", "objectifInvalide",
// "coefSuivantInvalide", "noteHorsBareme" (values: note, bareme, ligne), "horsLimites",
// and those of lireNotes.
MoyenneResultat calculerMoyenne(const MoyenneEntree& e);

}  // namespace quorix::everyday
