#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorix::everyday::mecanismes {
namespace {

using essai::codeDe;

TEST(CompteARebours, GapBetweenInstants) {
    // Paris, 28 March 2026 noon (UTC+1) to 29 March noon (UTC+2): the clocks go forward, so
    // the real gap is 23 hours, which a count of days × 24 would get wrong.
    const double samedi = 1774695600000.0, dimanche = 1774778400000.0;
    struct Case {
        const char* about;
        double maintenant, cible;
        bool passe;
        std::int64_t j, h, m, s;
    } cases[] = {
        {"across the spring clock change", samedi, dimanche, false, 0, 23, 0, 0},
        {"after the date: time elapsed", dimanche, samedi, true, 0, 23, 0, 0},
        {"the very instant counts as reached", samedi, samedi, true, 0, 0, 0, 0},
        {"milliseconds never round a second up", 0, 1999, false, 0, 0, 0, 1},
        {"days, hours, minutes, seconds", 0, ((3 * 24 + 4) * 3600 + 5 * 60 + 6) * 1000.0, false, 3, 4, 5, 6},
    };
    for (const auto& c : cases) {
        const auto e = ecartEntre(c.maintenant, c.cible);
        EXPECT_EQ(e.passe, c.passe) << c.about;
        EXPECT_EQ(std::vector<std::int64_t>({e.jours, e.heures, e.minutes, e.secondes}), std::vector<std::int64_t>({c.j, c.h, c.m, c.s})) << c.about;
    }
    EXPECT_EQ(codeDe([] { ecartEntre(0, 1e300); }), "dateInvalide");
    EXPECT_EQ(codeDe([] { ecartEntre(std::nan(""), 0); }), "dateInvalide");
}

}  // namespace
}  // namespace quorix::everyday::mecanismes
