/*
 * Checks the grade calculation and the revision planner through their public functions. Tables of
 * inputs cover exact results and refusal codes, while the planner tests build a plan from typed
 * text and dates, then look at its sessions, counters and CSV form. The tests share no state, and
 * fixed dates keep the results independent of the day they run.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace quorix::everyday {
namespace {

using essai::codeDe;

// Inputs follow the struct's order: average, its weight, next weight, target, maximum. For
// "thirds", (11 × 5 − 10 × 2) ÷ 3 = 11.666…, shown as 11.67. For "beyond the maximum", (12 × 4 − 8
// × 3) ÷ 1 = 24, above 20 and so out of reach.
TEST(NoteFinale, RequiredGrade) {
    struct Case {
        const char* about;
        NoteFinaleEntree in;
        double necessaire;
        bool atteignable, deja;
    } cases[] = {
        {"defaults: 10 needed for 10", {}, 10, true, false},
        {"exactly the maximum is reachable", {10, 1, 1, 15, 20}, 20, true, false},
        {"beyond the maximum", {8, 3, 1, 12, 20}, 24, false, false},
        {"already reached", {16, 2, 1, 10, 20}, -2, false, true},
        {"reached at exactly zero", {15, 2, 1, 10, 20}, 0, false, true},
        {"two decimals", {11, 1, 3, 12.5, 20}, 13, true, false},
        {"thirds", {10, 2, 3, 11, 20}, 11.67, true, false},
    };
    for (const auto& c : cases) {
        const auto r = noteFinaleNecessaire(c.in);
        EXPECT_DOUBLE_EQ(r.necessaire, c.necessaire) << c.about;
        EXPECT_EQ(r.atteignable, c.atteignable) << c.about;
        EXPECT_EQ(r.dejaAtteint, c.deja) << c.about;
    }
    const double inf = std::numeric_limits<double>::infinity();
    // The infinite average expects "nombresInvalides" although it is also above the maximum: the
    // finiteness check must run before the range check.
    struct Refus {
        NoteFinaleEntree in;
        const char* code;
    } refus[] = {
        {{10, 0, 1, 10, 20}, "nombresInvalides"},  {{10, 1, -1, 10, 20}, "nombresInvalides"}, {{10, 1, 1, 10, 0}, "nombresInvalides"},
        {{inf, 1, 1, 10, 20}, "nombresInvalides"}, {{10, 1, 1, 21, 20}, "horsBareme"},        {{-1, 1, 1, 10, 20}, "horsBareme"},
        {{21, 1, 1, 10, 20}, "horsBareme"},
    };
    for (const auto& r : refus) EXPECT_EQ(codeDe([&] { noteFinaleNecessaire(r.in); }), r.code);
}

// Keeps the plan's own order, so the dates come out ascending. Chapters are matched by name, so a
// test using this needs distinct names.
std::vector<std::string> datesDe(const Plan& p, const std::string& chapitre) {
    std::vector<std::string> d;
    for (const auto& s : p.seances)
        if (s.chapitre == chapitre) d.push_back(s.date);
    return d;
}

TEST(Planning, StaggeredSpacedSessions) {
    // Exam 10 days after the start: the first chapter keeps days 0, 1, 3, 7 and the
    // third chapter days 2, 3, 5, 9.
    const auto p = planifierRevisions({"Algèbre\nBiologie\n  Chimie  \n\n", "2026-03-01", "2026-03-11", 29.6});
    EXPECT_EQ(p.chapitres, (std::vector<std::string>{"Algèbre", "Biologie", "Chimie"}));
    // The next return would fall on day 14, past the exam on day 10, so the chapter stops at four
    // sessions.
    EXPECT_EQ(datesDe(p, "Algèbre"), (std::vector<std::string>{"2026-03-01", "2026-03-02", "2026-03-04", "2026-03-08"}));
    EXPECT_EQ(datesDe(p, "Chimie"), (std::vector<std::string>{"2026-03-03", "2026-03-04", "2026-03-06", "2026-03-10"}));
    EXPECT_EQ(p.minutes, 30);
    // ISO dates with zero padding sort as text in calendar order, so comparing strings is enough.
    for (std::size_t i = 1; i < p.seances.size(); ++i) EXPECT_LE(p.seances[i - 1].date, p.seances[i].date);

    // A long run: all six cycles, J30 included, across a month and a leap day.
    const auto long_ = planifierRevisions({"Histoire", "2028-02-10", "2028-06-30", 45});
    // Fatal on a mismatch, because the lines below index up to the sixth session.
    ASSERT_EQ(long_.seances.size(), 6u);
    EXPECT_EQ(long_.seances[4].date, "2028-02-24");
    // 10 February plus 30 days: 19 days reach the 29th, the leap day, and 11 more give 11 March.
    EXPECT_EQ(long_.seances[5].date, "2028-03-11");
    EXPECT_EQ(long_.seances[5].cycle, 6);

}

TEST(Planning, EveryChapterStartsBeforeTheExam) {
    // However few the days, each chapter typed gets its first session on or before the
    // exam, in the order typed, the starts shared as evenly as the days allow: the busiest
    // day takes ⌈chapters ÷ days⌉ of them, the quietest one fewer at most.
    for (int n : {1, 2, 3, 7, 8, 9, 31, 80})
        for (int jours : {1, 2, 3, 4, 7, 30}) {
            std::string texte;
            for (int i = 0; i < n; ++i) texte += "C" + std::to_string(i) + "\n";
            // The start is 1 June, so the exam's day of the month equals the number of days
            // available. The zero is needed because the planner refuses unpadded dates, and June's
            // length caps the counts at 30.
            const std::string examen = "2026-06-" + std::string(jours < 10 ? "0" : "") + std::to_string(jours);
            const auto p = planifierRevisions({texte, "2026-06-01", examen, 30});
            const std::string at = std::to_string(n) + " chapters over " + std::to_string(jours) + " days";
            // Filled through indexChapitre, since the sessions are sorted by date and name rather
            // than in typed order.
            std::vector<std::string> debuts(n);
            for (const auto& s : p.seances)
                if (s.cycle == 1) debuts[s.indexChapitre] = s.date;
            std::map<std::string, int> parJour;
            for (int i = 0; i < n; ++i) {
                // Must stop here: an empty string compares below any date and would pass the check
                // that follows.
                ASSERT_FALSE(debuts[i].empty()) << at << ": C" << i << " never starts";
                EXPECT_LE(debuts[i], examen) << at;
                if (i > 0) {
                    EXPECT_LE(debuts[i - 1], debuts[i]) << at << ": the order typed is kept";
                }
                ++parJour[debuts[i]];
            }
            // Rounds the division up in integers: 31 chapters over 7 days give (31 + 6) ÷ 7 = 5,
            // while the quietest day takes 4.
            const int attendu = n <= jours ? 1 : (n + jours - 1) / jours;
            EXPECT_EQ(p.chapitresParJour, attendu) << at;
            EXPECT_EQ(p.joursDisponibles, jours) << at;
            EXPECT_EQ(p.chapitresIgnores, 0) << at;
            // With at least as many chapters as days, consecutive starts are never more than one
            // day apart, so no day is skipped.
            if (n >= jours) {
                EXPECT_EQ(static_cast<int>(parJour.size()), jours) << at << ": every day starts a chapter";
            }
            for (const auto& [jour, k] : parJour) EXPECT_GE(k, attendu - 1) << at << " on " << jour;
        }
    // Enough days: one new chapter a day, as typed.
    const auto p = planifierRevisions({"A\nB\nC", "2026-01-01", "2026-12-31", 30});
    EXPECT_EQ(datesDe(p, "C").front(), "2026-01-03");
    EXPECT_EQ(p.chapitresParJour, 1);
    EXPECT_EQ(p.joursDisponibles, 365);
}

TEST(Planning, SameDayOrderFoldsCaseAndAccents) {
    // Chapters 0 and 1 both fall on day 1 (cycle 2 of the first, cycle 1 of the second).
    const auto p = planifierRevisions({"zoologie\nÉcologie\nethique", "2026-01-01", "2026-01-03", 30});
    // Sorting raw bytes would put "Écologie" after "zoologie", as its first byte is above the
    // ASCII letters. The folded keys "ecologie" and "zoologie" reverse that.
    std::vector<std::string> jour2;
    for (const auto& s : p.seances)
        if (s.date == "2026-01-02") jour2.push_back(s.chapitre);
    EXPECT_EQ(jour2, (std::vector<std::string>{"Écologie", "zoologie"}));
    std::vector<std::string> jour3;
    for (const auto& s : p.seances)
        if (s.date == "2026-01-03") jour3.push_back(s.chapitre);
    // "zoologie" is absent: its sessions fall on days 0, 1 and 3, and the exam is on day 2.
    EXPECT_EQ(jour3, (std::vector<std::string>{"Écologie", "ethique"}));
}

TEST(Planning, KeepsEightyChapters) {
    std::string texte;
    for (int i = 1; i <= 81; ++i) texte += "Chapitre " + std::to_string(i) + "\n";
    const auto p = planifierRevisions({texte, "2026-01-01", "2026-12-31", 30});
    EXPECT_EQ(p.chapitres.size(), 80u);
    EXPECT_EQ(p.chapitres.back(), "Chapitre 80");
    EXPECT_EQ(p.chapitresIgnores, 1);
    // 80 chapters × 6 cycles. The last chapter starts on day 79 and ends on day 109, well before
    // the exam, so no cycle is cut.
    EXPECT_EQ(p.seances.size(), 480u);
}

// Each case breaks one rule and keeps the other fields valid, so the code points to a single
// check. 4.9 minutes is refused although it would round to 5, because the range is tested before
// rounding.
TEST(Planning, Refusals) {
    struct Case {
        const char* about;
        PlanEntree in;
        const char* code;
    } cases[] = {
        {"no chapter", {" \n\n", "2026-01-01", "2026-02-01", 30}, "aucunChapitre"},
        {"30 February", {"A", "2026-02-30", "2026-03-01", 30}, "dateDebutInvalide"},
        {"not zero-padded", {"A", "2026-3-1", "2026-03-10", 30}, "dateDebutInvalide"},
        {"French order", {"A", "01/03/2026", "2026-03-10", 30}, "dateDebutInvalide"},
        {"29 February of a common year", {"A", "2026-01-01", "2027-02-29", 30}, "dateExamenInvalide"},
        {"empty exam date", {"A", "2026-01-01", "", 30}, "dateExamenInvalide"},
        {"exam before the start", {"A", "2026-03-10", "2026-03-09", 30}, "examenAvantDebut"},
        {"too short", {"A", "2026-03-01", "2026-03-09", 4.9}, "dureeInvalide"},
        {"too long", {"A", "2026-03-01", "2026-03-09", 481}, "dureeInvalide"},
        {"not a number", {"A", "2026-03-01", "2026-03-09", std::numeric_limits<double>::quiet_NaN()}, "dureeInvalide"},
    };
    for (const auto& c : cases) EXPECT_EQ(codeDe([&] { planifierRevisions(c.in); }), c.code) << c.about;
    EXPECT_TRUE(dateRevisionValide("2028-02-29"));
    // Century years are leap only when divisible by 400, hence 2000 is accepted and 1900 refused.
    EXPECT_TRUE(dateRevisionValide("2000-02-29"));
    EXPECT_FALSE(dateRevisionValide("1900-02-29"));
}

TEST(Csv, PlanningFile) {
    const auto p = planifierRevisions({"=HYPERLIEN(\"x\")\nLe \"Capital\"; tome 1", "2026-01-01", "2026-01-02", 25});
    // The expected text starts with a UTF-8 byte order mark. The apostrophe before "=" makes a
    // spreadsheet read the name as text instead of a formula; inner quotes are doubled, and the
    // semicolon in the second title stays inside its quoted cell.
    EXPECT_EQ(csvPlanning(p.seances),
              "\xEF\xBB\xBF"
              "Date;Chapitre;Séance;Durée (min)\r\n"
              "2026-01-01;\"'=HYPERLIEN(\"\"x\"\")\";1;25\r\n"
              "2026-01-02;\"'=HYPERLIEN(\"\"x\"\")\";2;25\r\n"
              "2026-01-02;\"Le \"\"Capital\"\"; tome 1\";1;25\r\n");
    // An empty plan still gives its header row. The literal is split after the mark because "D"
    // and "a" are hex digits and would extend the \xBF escape.
    EXPECT_EQ(csvPlanning({}, {"Date", "Chapter", "Cycle", "Minutes"}), "\xEF\xBB\xBF" "Date;Chapter;Cycle;Minutes\r\n");
}

}  // namespace
}  // namespace quorix::everyday
