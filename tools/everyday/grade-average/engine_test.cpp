/*
 * Exercises the reading of grade lines and the weighted average built on it. Tables of cases go
 * through lireNotes or calculerMoyenne, and refusals are compared by error code through codeDe, so
 * the wording of messages stays free except where one is checked in full. Reading is tested on its
 * own first, since calculerMoyenne passes its text to lireNotes and lets that function's refusals
 * through.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorix::everyday {
namespace {

using essai::codeDe;

TEST(Moyenne, ReadsGradeLines) {
    struct Case {
        const char* about;
        const char* line;
        const char* libelle;
        double note, coef, sur;
    } cases[] = {
        {"label, grade, coefficient", "Devoir maison 12 2", "Devoir maison", 12, 2, 0},
        {"decimal comma and coefficient", "Oral 8,5 3", "Oral", 8.5, 3, 0},
        {"decimal point", "TP 13.25", "TP", 13.25, 1, 0},
        {"no label", "14 2", "", 14, 2, 0},
        {"colon after the label", "Contrôle : 9 2", "Contrôle", 9, 2, 0},
        {"a number glued to a word is part of the label", "Contrôle n°2 14 2", "Contrôle n°2", 14, 2, 0},
        {"… and so is a single one", "Contrôle n°2 14", "Contrôle n°2", 14, 1, 0},
        {"an ordinal too", "2e trimestre 11", "2e trimestre", 11, 1, 0},
        {"the last two numbers, whatever comes first", "Devoir 2 14 3", "Devoir 2", 14, 3, 0},
        {"a zero coefficient is kept as typed", "Bac 11 0", "Bac", 11, 0, 0},
        {"a grade over 20 then its coefficient", "12/20 2", "", 12, 2, 20},
        {"a grade over 10, decimal comma", "Interro 7,5/10", "Interro", 7.5, 1, 10},
        {"a fraction last is the grade, the number before it the label's", "Devoir 3 15/20", "Devoir 3", 15, 1, 20},
        {"coefficient marked with x", "Maths 14 x2", "Maths", 14, 2, 0},
        {"coefficient marked with ×", "Maths 14 ×2", "Maths", 14, 2, 0},
        {"a marked word elsewhere is the label's", "Exercice X1 14", "Exercice X1", 14, 1, 0},
        {"brackets around the coefficient", "Oral 12 (coef 3)", "Oral", 12, 3, 0},
        {"CRLF line end", "Quiz 10 1\r\n", "Quiz", 10, 1, 0},
        {"no-break spaces", "Quiz\xC2\xA0" "10\xE2\x80\xAF" "2", "Quiz", 10, 2, 0},
        {"Arabic-Indic digits and separator", "امتحان ٨٫٥ ٣", "امتحان", 8.5, 3, 0},
        {"Eastern Arabic-Indic digits", "۱۲ ۲", "", 12, 2, 0},
    };
    for (const auto& c : cases) {
        const auto notes = lireNotes(c.line);
        // Stops the test here when the count is wrong, because the lines below index notes[0].
        ASSERT_EQ(notes.size(), 1u) << c.about;
        EXPECT_EQ(notes[0].libelle, c.libelle) << c.about;
        EXPECT_DOUBLE_EQ(notes[0].note, c.note) << c.about;
        EXPECT_DOUBLE_EQ(notes[0].coef, c.coef) << c.about;
        // The typed scale is kept beside the unconverted grade: "7,5/10" gives 7.5 and 10. Only
        // calculerMoyenne converts it.
        EXPECT_DOUBLE_EQ(notes[0].sur, c.sur) << c.about;
    }
    const auto n = lireNotes("Trimestre un\n\n   \n12");
    ASSERT_EQ(n.size(), 1u) << "lines without a number are ignored";
    EXPECT_EQ(n[0].ligne, 4) << "lines are numbered as typed, blank ones counted";

    // What a line cannot mean is refused, with the line's number, never read another way.
    struct Refus {
        const char* line;
        const char* code;
    } refus[] = {
        {"DS -2 1", "noteNegative"}, {"Bonus -3", "noteNegative"}, {"Oral \xE2\x88\x92" "4 2", "noteNegative"},
        {"Oral 12 -1", "coefNegatif"}, {"Oral 12/0", "surZero"}, {"Oral 12/0 2", "surZero"},
    };
    // The valid first line puts the faulty one second, so a good grade already read does not
    // prevent the refusal.
    for (const auto& r : refus) EXPECT_EQ(codeDe([&] { lireNotes(std::string("Écrit 10\n") + r.line); }), r.code) << r.line;
    EXPECT_EQ(essai::messageDe([] { lireNotes("Écrit 10\nDS -2,5 1"); }), "Une note ne peut pas être négative : -2,5 à la ligne 2.");
}

TEST(Moyenne, WeightedAverageAndGradeNeeded) {
    // The worked example: 63 / 6, not the plain mean 11.67.
    const auto r = calculerMoyenne({});
    // The empty braces above take the defaults of MoyenneEntree, so changing those changes these
    // figures: 12×2 + 15×1 + 8×3 = 63, over coefficients 2 + 1 + 3 = 6.
    EXPECT_DOUBLE_EQ(r.sommeProduits, 63);
    EXPECT_DOUBLE_EQ(r.sommeCoefs, 6);
    EXPECT_DOUBLE_EQ(r.moyenne, 10.5);
    EXPECT_DOUBLE_EQ(r.pourcentage, 52.5);
    EXPECT_DOUBLE_EQ(r.meilleure, 15);
    EXPECT_DOUBLE_EQ(r.pire, 8);
    // (12 × (6 + 2) − 63) / 2 = 16.5, with the default target 12 and next coefficient 2.
    EXPECT_DOUBLE_EQ(r.necessaire, 16.5);
    EXPECT_FALSE(r.objectifAtteint);
    EXPECT_FALSE(r.horsBareme);

    struct Case {
        const char* about;
        // Filled by position: text, scale, target, next coefficient. Reordering the fields of
        // MoyenneEntree would change what the rows mean.
        MoyenneEntree in;
        double moyenne, necessaire;
        // The first holds at zero or below, the second only strictly above the scale, so needing
        // exactly 20 out of 20 sets neither.
        bool atteint, hors;
    } cases[] = {
        {"target already reached", {"18 1\n17 1", 20, 10, 1}, 17.5, -5, true, false},
        {"target beyond reach", {"2 5", 20, 15, 1}, 2, 80, false, true},
        {"Swiss scale of 6", {"4,5 1\n5 2", 6, 5, 1}, 4.83, 5.5, false, false},
        {"scale of 100, half coefficient", {"70\n80", 100, 80, 0.5}, 75, 100, false, false},
        {"exactly the scale is reachable", {"10 1", 20, 15, 1}, 10, 20, false, false},
    };
    for (const auto& c : cases) {
        const auto x = calculerMoyenne(c.in);
        EXPECT_DOUBLE_EQ(x.moyenne, c.moyenne) << c.about;
        // The needed grade is not clamped to the scale: 10 × 3 − 35 gives −5, and 15 × 6 − 10
        // gives 80.
        EXPECT_DOUBLE_EQ(x.necessaire, c.necessaire) << c.about;
        EXPECT_EQ(x.objectifAtteint, c.atteint) << c.about;
        EXPECT_EQ(x.horsBareme, c.hors) << c.about;
    }
}

// Scale, target and next coefficient are checked in that order before the text is read, so a scale
// of 0 is reported even though the target 12 exceeds it too. "15/12" is refused against its own
// scale of 12, although 15 would fit in 20. The 401-digit grade overflows while its word is being
// read, before any comparison with the scale.
TEST(Moyenne, Refusals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* code;
        MoyenneEntree in;
    } cases[] = {
        {"aucuneNote", {"Devoir\nOral", 20, 12, 2}},
        {"baremeInvalide", {"12", 0, 12, 2}},
        {"baremeInvalide", {"12", nan, 12, 2}},
        {"objectifInvalide", {"12", 20, 21, 2}},
        {"coefSuivantInvalide", {"12", 20, 12, 0.4}},
        {"noteHorsBareme", {"Oral 12\nÉcrit 25", 20, 12, 2}},
        {"horsLimites", {"1" + std::string(400, '0') + " 1", 1e308, 12, 2}},
        {"coefficientsNuls", {"Oral 12 0\nÉcrit 15 0", 20, 12, 2}},
        {"noteHorsBareme", {"Écrit 15/12", 20, 12, 2}},
        {"noteNegative", {"DS -2 1", 20, 12, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(codeDe([&] { calculerMoyenne(c.in); }), c.code);
}

}  // namespace
}  // namespace quorix::everyday
