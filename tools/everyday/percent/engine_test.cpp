/*
 * Checks the percentage blocks on worked values, then runs calls that must be refused and compares
 * both the code and the French message of the EngineError each one throws.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorix::everyday {
namespace {

using engine::EngineError;

TEST(Pourcentages, Blocks) {
    EXPECT_DOUBLE_EQ(pourcentageDe(15, 80), 12);
    EXPECT_DOUBLE_EQ(partEnPourcentage(30, 120), 25);
    // 33.333… is cut to the two decimals every result of the engine carries.
    EXPECT_DOUBLE_EQ(partEnPourcentage(1, 3), 33.33);
    const auto remise = appliquerRemise(80, 15);
    EXPECT_DOUBLE_EQ(remise.montant, 12);
    EXPECT_DOUBLE_EQ(remise.prixFinal, 68);
    const auto baisse = evolution(200, 150);
    EXPECT_DOUBLE_EQ(baisse.pourcentage, -25);
    EXPECT_DOUBLE_EQ(baisse.ecart, -50);
    EXPECT_FALSE(baisse.hausse);
    EXPECT_TRUE(evolution(3, 4).hausse);
    EXPECT_DOUBLE_EQ(evolution(3, 4).pourcentage, 33.33);
    // Undoes the discount applied above: 68 / (1 − 0.15) comes back to 80.
    EXPECT_DOUBLE_EQ(prixAvantRemise(68, 15), 80);

    struct Refus {
        std::function<void()> run;
        const char* code;
        const char* message;
    } refus[] = {
        {[] { partEnPourcentage(5, 0); }, "totalNul", "Le total ne peut pas être nul."},
        {[] { evolution(0, 5); }, "departNul", "La valeur de départ ne peut pas être nulle."},
        {[] { prixAvantRemise(10, 100); }, "remiseTropForte", "La remise doit être inférieure à 100 %."},
        {[] { prixAvantRemise(10, 150); }, "remiseTropForte", "La remise doit être inférieure à 100 %."},
    };
    // The discount of 150 must give "remiseTropForte" like 100 does, which holds only while that
    // test runs ahead of the 0…100 range check.
    for (const auto& r : refus) {
        try {
            r.run();
            // Reached only when the call returned without throwing, so a lost refusal fails here.
            ADD_FAILURE() << r.code;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code, r.code);
            EXPECT_STREQ(e.what(), r.message);
        }
    }
}

}  // namespace
}  // namespace quorix::everyday
