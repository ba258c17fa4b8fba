/*
 * Runs calculerTerme over a table of cases covering both starting points, then checks its refusals
 * by error code and, for an impossible date, by message. Today is passed in as a fixed date, so
 * the results do not depend on when the tests run.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

namespace quorix::everyday {
namespace {

using essai::codeDe;
using essai::messageDe;

TEST(Terme, FromLastPeriodOrConception) {
    // In the leap-year row, 31 + 31 + 29 = 91 days, exactly 13 weeks; missing 29 February would
    // give 12 weeks and 6 days.
    struct Case {
        const char* about;
        TermeEntree in;
        const char* terme;
        long semaines, jours;
    } cases[] = {
        {"28-day cycle", {false, "2026-01-01", 28, "2026-03-01"}, "2026-10-08", 8, 3},
        {"32-day cycle moves the term 4 days later", {false, "2026-01-01", 32, "2026-01-01"}, "2026-10-12", 0, 0},
        {"conception + 266 days, amenorrhoea counted from 14 days before", {true, "2026-01-15", 28, "2026-02-12"}, "2026-10-08", 6, 0},
        {"across a leap February", {false, "2027-12-01", 28, "2028-03-01"}, "2028-09-06", 13, 0},
    };
    for (const auto& c : cases) {
        const auto r = calculerTerme(c.in);
        EXPECT_EQ(r.terme, c.terme) << c.about;
        EXPECT_EQ(r.semaines, c.semaines) << c.about;
        EXPECT_EQ(r.jours, c.jours) << c.about;
    }
    EXPECT_EQ(codeDe([] { calculerTerme({false, "2026-05-01", 28, "2026-03-01"}); }), "dateFuture");
    EXPECT_EQ(codeDe([] { calculerTerme({false, "2026-01-01", 60, "2026-03-01"}); }), "cycleInvalide");
    // 2026 is not a leap year, so 29 February does not exist.
    EXPECT_EQ(codeDe([] { calculerTerme({false, "2026-02-29", 28, "2026-03-01"}); }), "dateInvalide");
    EXPECT_EQ(messageDe([] { calculerTerme({false, "2026-02-29", 28, "2026-03-01"}); }), "Date invalide.");
}

}  // namespace
}  // namespace quorix::everyday
