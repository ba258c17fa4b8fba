/*
 * Runs calculerImc on fixed people and checks the rounded index, its class and the healthy range,
 * in metric and in imperial units, then that bad measures throw.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorix::everyday {
namespace {

using engine::EngineError;

TEST(Imc, ClassesAndHealthyRange) {
    const auto r = calculerImc({70, 1.75});
    EXPECT_DOUBLE_EQ(r.imc, 22.9);
    EXPECT_EQ(r.classe, "normal");
    EXPECT_DOUBLE_EQ(r.poidsMin, 56.7);
    EXPECT_DOUBLE_EQ(r.poidsMax, 76.6);

    // At 1.75 m the square is 3.0625, so several weights sit right at a class edge: 76.6 kg gives
    // 25.01, shown as 25.0, hence "surpoids", and 56.7 kg gives 18.51, shown as 18.5, hence
    // "normal".
    struct Case {
        double kg;
        const char* classe;
    } cases[] = {{45, "denutrition"}, {50, "maigreur"}, {56.7, "normal"}, {76.6, "surpoids"}, {92, "obesite1"},
                 {107.2, "obesite2"}, {122.5, "obesite3"}};
    for (const auto& c : cases) EXPECT_EQ(calculerImc({c.kg, 1.75}).classe, c.classe) << c.kg;

    // Imperial: 154 lb at 69 in is about the same person.
    const auto us = calculerImc({154, 69, true});
    EXPECT_DOUBLE_EQ(us.imc, 22.7);
    EXPECT_NEAR(us.poidsMin, 125.3, 0.05);
    EXPECT_THROW(calculerImc({70, 0}), EngineError);
    EXPECT_THROW(calculerImc({-1, 1.7}), EngineError);
    EXPECT_THROW(calculerImc({std::numeric_limits<double>::quiet_NaN(), 1.7}), EngineError);
}

}  // namespace
}  // namespace quorix::everyday
