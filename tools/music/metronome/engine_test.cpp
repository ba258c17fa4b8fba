#include "engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorix::music {
namespace {

// Timers that wake late and unevenly (25 ms ± 20 ms, as a busy page's do) never move a click:
// over a minute at 120 with sixteenths, click k sits at 0.08 + k × 0.125 s exactly, every
// sixteenth is the accent, and no click is laid twice or skipped.
TEST(Planificateur, JitteryTimersKeepTheGrid) {
    ReglagesMetronome r;
    r.tempo = 120;
    r.temps = 4;
    r.subdivision = 4;
    EtatPlanificateur e{0.08, 0};
    long long attendu = 0;
    unsigned graine = 7;
    for (double t = 0; t < 60; ) {
        for (const auto& c : planifier(e, t, r)) {
            ASSERT_EQ(c.pas, attendu);
            EXPECT_NEAR(c.temps, 0.08 + 0.125 * double(attendu), 1e-9);
            EXPECT_GE(c.temps, t) << "a click is never laid in the past";
            EXPECT_LT(c.temps, t + kAvance);
            EXPECT_EQ(c.sorte == "accent", attendu % 16 == 0) << attendu;
            EXPECT_EQ(c.frequence, attendu % 16 == 0 ? 1600 : attendu % 4 == 0 ? 1000 : 700);
            ++attendu;
        }
        graine = graine * 1103515245u + 12345u;
        t += 0.005 + double(graine % 40) / 1000;  // 5 to 44 ms
    }
    EXPECT_GT(attendu, 470);
}

// A tempo changed while running applies from the next click.
TEST(Planificateur, ATempoChangeAppliesToTheNextClick) {
    ReglagesMetronome r;
    r.tempo = 60;
    EtatPlanificateur e{1.0, 0};
    auto a = planifier(e, 0.95, r);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_DOUBLE_EQ(e.prochain, 2.0);
    r.tempo = 120;
    auto b = planifier(e, 1.95, r);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_DOUBLE_EQ(b[0].temps, 2.0);
    EXPECT_DOUBLE_EQ(e.prochain, 2.5);
}

}  // namespace
}  // namespace quorix::music
