#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"
#include "calendrier.h"

#include <gtest/gtest.h>

namespace quorix::everyday::mecanismes {
namespace {

using essai::codeDe;

TEST(Fuseau, TwoPassesConvergeAcrossClockChanges) {
    // A zone shaped like Paris in 2026: UTC+1, UTC+2 from 29 March 01:00 UTC to 25 October
    // 01:00 UTC.
    const double ete = heureLocaleMs("2026-03-29T01:00"), hiver = heureLocaleMs("2026-10-25T01:00");
    const DecalageZone paris = [&](double t) { return t >= ete && t < hiver ? 120.0 : 60.0; };
    struct Case {
        const char* about;
        const char* local;
        const char* utc;
    } cases[] = {
        {"winter", "2026-01-15T12:00", "2026-01-15T11:00"},
        {"summer", "2026-07-01T10:00", "2026-07-01T08:00"},
        {"just after the spring change", "2026-03-29T03:00", "2026-03-29T01:00"},
        {"a skipped wall time lands an hour later", "2026-03-29T02:30", "2026-03-29T01:30"},
        {"a repeated wall time: the standard-time one", "2026-10-25T02:30", "2026-10-25T01:30"},
        {"just before the autumn change", "2026-10-25T01:59", "2026-10-24T23:59"},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(instantDepuisLocal(heureLocaleMs(c.local), paris), heureLocaleMs(c.utc)) << c.about;
    // West of Greenwich (New York, 8 March 2026: UTC−5, then UTC−4 from 07:00 UTC) the two
    // passes alone would put a skipped 02:30 at 01:30; it lands at 03:30 too.
    const double bascule = heureLocaleMs("2026-03-08T07:00");
    const DecalageZone newYork = [&](double t) { return t >= bascule ? -240.0 : -300.0; };
    EXPECT_DOUBLE_EQ(instantDepuisLocal(heureLocaleMs("2026-03-08T02:30"), newYork), heureLocaleMs("2026-03-08T07:30"));
    EXPECT_DOUBLE_EQ(instantDepuisLocal(heureLocaleMs("2026-03-08T03:30"), newYork), heureLocaleMs("2026-03-08T07:30"));
    EXPECT_DOUBLE_EQ(instantDepuisLocal(heureLocaleMs("2026-03-08T01:30"), newYork), heureLocaleMs("2026-03-08T06:30"));
    // One pass alone is wrong right after the spring change: the offset read at the wall
    // time taken as UTC is already the summer one.
    EXPECT_NE(instantSelonDecalage(heureLocaleMs("2026-03-29T02:30"), paris(heureLocaleMs("2026-03-29T02:30"))),
              instantDepuisLocal(heureLocaleMs("2026-03-29T02:30"), paris));
    EXPECT_EQ(codeDe([] { heureLocaleMs("2026-03-29"); }), "datesManquantes");
    EXPECT_EQ(codeDe([] { instantSelonDecalage(0, 24 * 60); }), "argument");
}

}  // namespace
}  // namespace quorix::everyday::mecanismes
