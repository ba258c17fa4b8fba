/*
 * Checks the fuel-cost figures for one worked trip, then the error code that each bad input gives.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

namespace quorix::everyday {
namespace {

using essai::codeDe;

TEST(Carburant, CheckValuesAndRefusals) {
    const auto r = calculerCarburant({45, 620, 500, 1.75});
    EXPECT_DOUBLE_EQ(r.litresAux100, 7.2581);
    // 45 / 620 × 500 is 36.29 litres for the trip, which at 1.75 a litre comes to 63.51.
    EXPECT_DOUBLE_EQ(r.coutTrajet, 63.51);
    EXPECT_DOUBLE_EQ(r.mpgUs, 32.4);
    EXPECT_DOUBLE_EQ(r.mpgUk, 38.9);
    EXPECT_DOUBLE_EQ(r.litresTrajet, 36.29);
    EXPECT_EQ(codeDe([] { calculerCarburant({45, 0, 500, 1.75}); }), "distanceInvalide");
    EXPECT_EQ(codeDe([] { calculerCarburant({0, 620, 500, 1.75}); }), "litresInvalides");
    EXPECT_EQ(codeDe([] { calculerCarburant({45, 620, -1, 1.75}); }), "trajetNegatif");
    EXPECT_EQ(codeDe([] { calculerCarburant({45, 620, 500, -1}); }), "prixNegatif");
    // This distance is above zero, but dividing 45 by it overflows a double.
    EXPECT_EQ(codeDe([] { calculerCarburant({45, 1e-320, 500, 1.75}); }), "horsLimites");
}

}  // namespace
}  // namespace quorix::everyday
