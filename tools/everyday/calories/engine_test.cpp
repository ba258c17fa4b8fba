/*
 * Checks calculerCalories against hand-worked figures for both sexes, then each refusal code
 * except horsLimites.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

namespace quorix::everyday {
namespace {

using essai::codeDe;

TEST(Calories, MifflinStJeor) {
    const auto femme = calculerCalories({false, 30, 65, 165});
    EXPECT_DOUBLE_EQ(femme.basal, 1370.25);
    ASSERT_EQ(femme.besoins.size(), 5u);
    // 1370.25 × 1.375 = 1884.09, kept to one decimal.
    EXPECT_DOUBLE_EQ(femme.besoins[1], 1884.1);  // light activity, × 1.375
    const auto homme = calculerCalories({true, 30, 65, 165});
    // The two equations differ only in their constant, +5 against −161.
    EXPECT_DOUBLE_EQ(homme.basal - femme.basal, 166);
    EXPECT_EQ(codeDe([] { calculerCalories({false, 30, 0, 165}); }), "poidsInvalide");
    EXPECT_EQ(codeDe([] { calculerCalories({false, 30, 65, 0}); }), "tailleInvalide");
    EXPECT_EQ(codeDe([] { calculerCalories({false, 8, 30, 130}); }), "ageInvalide");
    // Age 100 is within range, yet 10 + 6.25 − 500 − 161 falls below zero.
    EXPECT_EQ(codeDe([] { calculerCalories({false, 100, 1, 1}); }), "basalInvalide");
}

}  // namespace
}  // namespace quorix::everyday
