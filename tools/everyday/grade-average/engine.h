// Weighted grade average: the average of grades typed one per line with their
// coefficients, against a scale, and the grade needed next to reach a target.
//
// lireNotes(texte) reads one grade per line: the text before the first number is the
// label, the first number (decimal point or comma, Arabic-Indic digits too) the grade and
// the next positive number the coefficient (1 when absent); lines without a number are
// skipped. calculerMoyenne(e) averages them on the scale `bareme` and gives the grade the
// next assignment, of coefficient `coefSuivant`, needs for the target `objectif`. Safe for
// untrusted input: a scale that is not a number above zero gives an EngineError with code
// "baremeInvalide", a target outside the scale "objectifInvalide", a next coefficient
// below 0.5 "coefSuivantInvalide", no grade "aucuneNote", a grade above the scale
// "noteHorsBareme" (values `note`, `bareme`), and figures too large to compute
// "horsLimites", never a crash.
#pragma once

#include <string>
#include <vector>

namespace quorix::everyday {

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

}  // namespace quorix::everyday
