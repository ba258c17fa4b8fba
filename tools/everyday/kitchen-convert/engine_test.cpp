/*
 * Checks the kitchen conversions against worked figures, then the error code of each refused
 * input. Expected values are the rounded results, which is why they can be compared as doubles.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

namespace quorix::everyday {
namespace {

using essai::codeDe;

TEST(Cuisine, VolumesWeightsAndOven) {
    EXPECT_DOUBLE_EQ(volumeVersPoids(1, "cupUs", "farineBle").grammes, 125.4);
    EXPECT_DOUBLE_EQ(volumeVersPoids(2, "cuillereSoupe", "miel").grammes, 42.6);
    // The table's ratio is slightly under 16, so this also relies on the rounding to two decimals.
    EXPECT_DOUBLE_EQ(convertirVolumeCuisine(1, "cupUs", "cuillereSoupeUs"), 16);
    EXPECT_DOUBLE_EQ(convertirVolumeCuisine(3, "cuillereCafe", "cuillereSoupe"), 1);
    EXPECT_DOUBLE_EQ(convertirVolumeCuisine(1, "pintUs", "ml"), 473.18);
    const auto beurre = poidsVersVolume(250, "cupUs", "beurre");
    EXPECT_DOUBLE_EQ(beurre.ml, 260.42);
    EXPECT_DOUBLE_EQ(beurre.quantite, 1.1);
    // Adding or removing an ingredient means updating this count.
    EXPECT_EQ(ingredients().size(), 20u);

    const auto f180 = convertirFour(180, "c");
    EXPECT_DOUBLE_EQ(f180.thermostat, 6);
    EXPECT_DOUBLE_EQ(f180.fahrenheit, 356);
    EXPECT_DOUBLE_EQ(convertirFour(7, "thermostat").celsius, 210);
    EXPECT_DOUBLE_EQ(convertirFour(350, "f").celsius, 176.7);
    EXPECT_EQ(codeDe([] { convertirFour(-10, "c"); }), "fourNegatif");
    EXPECT_EQ(codeDe([] { volumeVersPoids(-1, "cupUs", "eau"); }), "quantiteNegative");
    // Only one argument is wrong in each call, so the expected code does not depend on which
    // lookup runs first.
    EXPECT_EQ(codeDe([] { volumeVersPoids(1, "verre", "eau"); }), "mesureInconnue");
    EXPECT_EQ(codeDe([] { volumeVersPoids(1, "cupUs", "plomb"); }), "ingredientInconnu");
}

}  // namespace
}  // namespace quorix::everyday
