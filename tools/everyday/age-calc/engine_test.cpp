/*
 * Runs calculerAge over a table of date pairs with known results, then over dates it must refuse.
 * Every row goes through the same assertions, with the expected weeks and hours derived from the
 * row's day total. Refusals are compared by error code and, separately, by message.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

namespace quorix::everyday {
namespace {

using essai::codeDe;
using essai::messageDe;

TEST(Age, YearsMonthsDays) {
    struct Case {
        const char* about;
        const char *debut, *fin;
        int annees, mois, jours;
        // Counted in calendar days, independently of the three fields above: 2023-01-31 to
        // 2023-03-01 is 0, 1, 1 but 29 days.
        long totalJours;
        bool inverse;
    } cases[] = {
        {"plain difference", "1990-05-15", "2026-12-15", 36, 7, 0, 13363, false},
        {"negative day borrows the month before the end's month (February 2026: 28)", "2000-01-30", "2026-03-05", 26, 1, 3, 9531, false},
        {"negative month borrows 12", "1985-11-20", "2026-02-10", 40, 2, 21, 14692, false},
        {"born on the 31st, end month after a short one", "2023-01-31", "2023-03-01", 0, 1, 1, 29, false},
        {"leap-day birth on 28 February", "2000-02-29", "2026-02-28", 25, 11, 30, 9496, false},
        {"reversed dates are swapped", "2026-12-15", "1990-05-15", 36, 7, 0, 13363, true},
        {"same day", "2026-04-01", "2026-04-01", 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const auto r = calculerAge(c.debut, c.fin);
        // EXPECT carries on after a mismatch, so the row's label tells which case failed.
        EXPECT_EQ(r.annees, c.annees) << c.about;
        EXPECT_EQ(r.mois, c.mois) << c.about;
        EXPECT_EQ(r.jours, c.jours) << c.about;
        EXPECT_EQ(r.totalJours, c.totalJours) << c.about;
        // Integer division drops the remainder: 9531 days give 1361 weeks, leaving 4 days out.
        EXPECT_EQ(r.semaines, c.totalJours / 7) << c.about;
        EXPECT_EQ(r.heures, c.totalJours * 24) << c.about;
        EXPECT_EQ(r.inverse, c.inverse) << c.about;
    }
    EXPECT_EQ(codeDe([] { calculerAge("2026-02-30", "2026-03-01"); }), "dateDebutInvalide");
    EXPECT_EQ(codeDe([] { calculerAge("2025-02-29", "2026-03-01"); }), "dateDebutInvalide");
    // The start is read first, so it must be valid for the end's code to surface.
    EXPECT_EQ(codeDe([] { calculerAge("2026-01-01", "1er mars"); }), "dateFinInvalide");
    EXPECT_EQ(codeDe([] { calculerAge("", "2026-03-01"); }), "dateDebutInvalide");
    EXPECT_EQ(messageDe([] { calculerAge("2026-02-30", "2026-03-01"); }), "Date de naissance ou de début invalide.");
    EXPECT_EQ(messageDe([] { calculerAge("2026-01-01", "2026-13-01"); }), "Date de fin invalide.");
}

}  // namespace
}  // namespace quorix::everyday
