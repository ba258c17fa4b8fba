// The depreciation plan beyond its cases: how many fiscal years a plan spans at the edges of
// the first one, and the first-year prorata in days against Python's own calendar (datetime),
// leap years and fiscal years that do not start in January included.
#include "engine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace quorix::finance;

PlanArgs lineaire(double annees, Date service, int mois0 = 0) {
    PlanArgs p;
    p.value = 12000;
    p.years = annees;
    p.service = service;
    p.startMonth0 = mois0;
    return p;
}

TEST(Plan, FiscalYearsAtTheEdgesOfTheFirstOne) {
    // In service on the first day: no prorata, exactly five years.
    auto plan = buildPlan(lineaire(5, {2026, 1, 1}));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->rows.size(), 5u);
    EXPECT_EQ(plan->rows.front().prorata, 1);
    // On its last day: one day of the first year, and a sixth row for the rest.
    plan = buildPlan(lineaire(5, {2026, 12, 31}));
    ASSERT_EQ(plan->rows.size(), 6u);
    EXPECT_DOUBLE_EQ(plan->rows.front().annuity, 6.58);  // 2,400 × 1 ÷ 365
    EXPECT_DOUBLE_EQ(plan->rows.back().annuity, 2393.42);
    // 4.5 years: the last, partial year takes exactly what remains.
    plan = buildPlan(lineaire(4.5, {2026, 1, 1}));
    ASSERT_EQ(plan->rows.size(), 5u);
    EXPECT_DOUBLE_EQ(plan->rows.back().annuity, 12000 - 4 * 2666.67);
    EXPECT_TRUE(plan->totalMatches && plan->closesAtResidual);
    // Nothing to depreciate: no plan.
    PlanArgs rien = lineaire(5, {2026, 1, 1});
    rien.residual = 12000;
    EXPECT_FALSE(buildPlan(rien));
}

TEST(Plan, FirstYearProrataInDaysAsPythonsCalendarCountsThem) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
    struct Cas {
        Date service;
        int mois0;
    } cas[] = {{{2026, 4, 1}, 0}, {{2024, 2, 29}, 0}, {{2024, 3, 1}, 1}, {{2027, 3, 1}, 2}, {{2028, 1, 31}, 6},
               {{2025, 7, 1}, 6}, {{2025, 6, 30}, 6}, {{2023, 12, 15}, 11}, {{2100, 2, 28}, 0}};
    for (const Cas& c : cas) {
        const auto plan = buildPlan(lineaire(5, c.service, c.mois0));
        ASSERT_TRUE(plan);
        char script[512];
        std::snprintf(script, sizeof script,
                      "from datetime import date\n"
                      "s = date(%d, %d, %d); m = %d\n"
                      "y = s.year - (1 if s.month - 1 < m else 0)\n"
                      "a, b = date(y, m + 1, 1), date(y + 1, m + 1, 1)\n"
                      "print(repr(min(1.0, max(0.0, (b - s).days / (b - a).days))), y)\n",
                      c.service.annee, c.service.mois, c.service.jour, c.mois0);
        FILE* p = popen(("/usr/bin/python3 -c '" + std::string(script) + "'").c_str(), "r");
        ASSERT_TRUE(p);
        double facteur = -1;
        int annee = 0;
        ASSERT_EQ(std::fscanf(p, "%lf %d", &facteur, &annee), 2);
        pclose(p);
        EXPECT_DOUBLE_EQ(plan->rows.front().prorata, facteur) << c.service.annee << "-" << c.service.mois << "-" << c.service.jour;
        EXPECT_EQ(plan->rows.front().label, annee);
    }
}

}  // namespace
