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
        double note, coef;
    } cases[] = {
        {"label, grade, coefficient", "Devoir maison 12 2", "Devoir maison", 12, 2},
        {"decimal comma and coefficient", "Oral 8,5 3", "Oral", 8.5, 3},
        {"decimal point", "TP 13.25", "TP", 13.25, 1},
        {"no label", "14 2", "", 14, 2},
        {"a zero coefficient is skipped for the next positive number", "Bac 11 0 4", "Bac", 11, 4},
        {"colon after the label", "Contrôle : 9 2", "Contrôle", 9, 2},
        {"sign is not part of the grade", "Bonus -3", "Bonus -", 3, 1},
        {"CRLF line end", "Quiz 10 1\r\n", "Quiz", 10, 1},
        {"Arabic-Indic digits and separator", "امتحان ٨٫٥ ٣", "امتحان", 8.5, 3},
        {"Eastern Arabic-Indic digits", "۱۲ ۲", "", 12, 2},
    };
    for (const auto& c : cases) {
        const auto notes = lireNotes(c.line);
        ASSERT_EQ(notes.size(), 1u) << c.about;
        EXPECT_EQ(notes[0].libelle, c.libelle) << c.about;
        EXPECT_DOUBLE_EQ(notes[0].note, c.note) << c.about;
        EXPECT_DOUBLE_EQ(notes[0].coef, c.coef) << c.about;
    }
    EXPECT_EQ(lireNotes("Trimestre un\n\n   \n12").size(), 1u) << "lines without a number are ignored";
}

TEST(Moyenne, WeightedAverageAndGradeNeeded) {
    // The worked example: 63 / 6, not the plain mean 11.67.
    const auto r = calculerMoyenne({});
    EXPECT_DOUBLE_EQ(r.sommeProduits, 63);
    EXPECT_DOUBLE_EQ(r.sommeCoefs, 6);
    EXPECT_DOUBLE_EQ(r.moyenne, 10.5);
    EXPECT_DOUBLE_EQ(r.pourcentage, 52.5);
    EXPECT_DOUBLE_EQ(r.meilleure, 15);
    EXPECT_DOUBLE_EQ(r.pire, 8);
    EXPECT_DOUBLE_EQ(r.necessaire, 16.5);
    EXPECT_FALSE(r.objectifAtteint);
    EXPECT_FALSE(r.horsBareme);

    struct Case {
        const char* about;
        MoyenneEntree in;
        double moyenne, necessaire;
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
        EXPECT_DOUBLE_EQ(x.necessaire, c.necessaire) << c.about;
        EXPECT_EQ(x.objectifAtteint, c.atteint) << c.about;
        EXPECT_EQ(x.horsBareme, c.hors) << c.about;
    }
}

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
    };
    for (const auto& c : cases) EXPECT_EQ(codeDe([&] { calculerMoyenne(c.in); }), c.code);
}

}  // namespace
}  // namespace quorix::everyday
