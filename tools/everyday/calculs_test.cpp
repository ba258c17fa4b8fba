/*
 * Checks the everyday calculators first as C++ functions and then through the registry's JSON
 * boundary. Table-driven cases carry a label or the input itself, so a failure names the row.
 * Errors are checked by type, and where the page depends on them by code and exact French message
 * too. The money rounding helpers are pinned here as well, since the calculators' figures rest on
 * them.
 */
#include "calculs.h"

#include "engine.h"
#include "money.h"
#include "registre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorix::everyday {
namespace {

using engine::EngineError;

// Covers both directions and then the two refusals: a negative rate, and an amount whose total
// overflows.
TEST(Tva, AddAndRemove) {
    struct Case {
        const char* about;
        TvaEntree in;
        double ht, tva, ttc;
    } cases[] = {
        {"1 000 € at 20 %", {1000, 20, false}, 1000, 200, 1200},
        {"120 € incl. at 20 %", {120, 20, true}, 100, 20, 120},
        {"5.5 % on 19.99 €", {19.99, 5.5, false}, 19.99, 1.10, 21.09},
        {"removing 10 % from 10 € rounds each end", {10, 10, true}, 9.09, 0.91, 10},
        {"zero rate", {42.5, 0, false}, 42.5, 0, 42.5},
        {"Swiss 8.1 % on 1 €", {1, 8.1, false}, 1, 0.08, 1.08},
    };
    for (const auto& c : cases) {
        const auto r = calculerTva(c.in);
        EXPECT_DOUBLE_EQ(r.ht, c.ht) << c.about;
        EXPECT_DOUBLE_EQ(r.tva, c.tva) << c.about;
        EXPECT_DOUBLE_EQ(r.ttc, c.ttc) << c.about;
        // A tolerance is used because a sum such as 9.09 + 0.91 need not be exact in binary.
        EXPECT_NEAR(r.ht + r.tva, r.ttc, 1e-9) << c.about << ": the figures add up";
    }
    EXPECT_THROW(calculerTva({100, -5, false}), EngineError);
    // 1.7e308 × 1.2 exceeds the largest double and becomes infinity, which must surface as an
    // error.
    EXPECT_THROW(calculerTva({1.7e308, 20, false}), EngineError);
}

// The French rates are compared in table order, so reordering them fails as much as changing one.
// The total of 16 must be updated when a rate is added or removed.
TEST(Tva, Presets) {
    std::vector<double> france;
    for (const auto& t : tauxPredefinis())
        if (t.pays == "fr") france.push_back(t.taux);
    EXPECT_EQ(france, (std::vector<double>{20, 10, 5.5, 2.1}));
    EXPECT_EQ(tauxPredefinis().size(), 16u);
}

TEST(Pourcentages, Blocks) {
    EXPECT_DOUBLE_EQ(pourcentageDe(15, 80), 12);
    EXPECT_DOUBLE_EQ(partEnPourcentage(30, 120), 25);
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
    EXPECT_DOUBLE_EQ(prixAvantRemise(68, 15), 80);

    // Holds each refused call as a function so that one loop can run them all and compare code and
    // message.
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
    for (const auto& r : refus) {
        try {
            r.run();
            // Reached when the call returned normally, which means that the expected refusal did
            // not happen.
            ADD_FAILURE() << r.code;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code, r.code);
            EXPECT_STREQ(e.what(), r.message);
        }
    }
}

// The reference person is 70 kg at 1.75 m: 70 / 3.0625 = 22.857, shown as 22.9.
TEST(Imc, ClassesAndHealthyRange) {
    const auto r = calculerImc({70, 1.75});
    EXPECT_DOUBLE_EQ(r.imc, 22.9);
    EXPECT_EQ(r.classe, "normal");
    EXPECT_DOUBLE_EQ(r.poidsMin, 56.7);
    EXPECT_DOUBLE_EQ(r.poidsMax, 76.6);

    // At 1.75 m most weights sit just past a class limit: 76.6 kg gives 25.01, read as 25.0 and so
    // "surpoids", and 122.5 kg gives exactly 40, the start of "obesite3".
    struct Case {
        double kg;
        const char* classe;
    } cases[] = {{45, "denutrition"}, {50, "maigreur"}, {56.7, "normal"}, {76.6, "surpoids"}, {92, "obesite1"},
                 {107.2, "obesite2"}, {122.5, "obesite3"}};
    for (const auto& c : cases) EXPECT_EQ(calculerImc({c.kg, 1.75}).classe, c.classe) << c.kg;

    // Imperial: 154 lb at 69 in is about the same person.
    const auto us = calculerImc({154, 69, true});
    // 703 × 154 / 69² = 22.739, shown as 22.7.
    EXPECT_DOUBLE_EQ(us.imc, 22.7);
    EXPECT_NEAR(us.poidsMin, 125.3, 0.05);
    EXPECT_THROW(calculerImc({70, 0}), EngineError);
    EXPECT_THROW(calculerImc({-1, 1.7}), EngineError);
    // NaN fails every comparison, so this passes only while the check is written as "not greater
    // than zero".
    EXPECT_THROW(calculerImc({std::numeric_limits<double>::quiet_NaN(), 1.7}), EngineError);
}

// The two helpers differ on negative halves: -1.005 goes up to -1.0 with the first and away from
// zero to -1.01 with the second. 1.005 and 2.675 are stored slightly below their written value, so
// plain rounding to cents would give 1.00 and 2.67.
TEST(Arrondi, MoneyRules) {
    struct Case {
        double v, centimes, loinDeZero;
    } cases[] = {{1.005, 1.01, 1.01}, {2.675, 2.68, 2.68}, {-1.005, -1.0, -1.01}, {0.125, 0.13, 0.13}, {-0.125, -0.12, -0.13}, {10, 10, 10}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(core::arrondiCentimes(c.v), c.centimes) << c.v;
        EXPECT_DOUBLE_EQ(core::arrondiCentimesLoinDeZero(c.v), c.loinDeZero) << c.v;
    }
}

// Goes through the registry as a caller outside C++ would, with JSON in and a JSON envelope out:
// "ok" with "value", or "ok" false with "error".
TEST(Registre, JsonBoundary) {
    engine::Registry r;
    // Registration has to come first; the lookups below find nothing in an empty registry.
    enregistrer(r);
    std::vector<engine::File> files;
    struct Case {
        const char* name;
        engine::Json args;
        engine::Json expected;
    } cases[] = {
        {"vat-calc", {{"montant", 1000}, {"taux", 20}}, {{"ok", true}, {"value", {{"ht", 1000.0}, {"tva", 200.0}, {"ttc", 1200.0}}}}},
        {"vat-calc", {{"montant", 120}, {"taux", 20}, {"sens", "retirer"}}, {{"ok", true}, {"value", {{"ht", 100.0}, {"tva", 20.0}, {"ttc", 120.0}}}}},
        {"percent", {{"bloc", "ratio"}, {"a", 1}, {"b", 0}},
         {{"ok", false}, {"error", {{"code", "totalNul"}, {"message", "Le total ne peut pas être nul."}, {"values", engine::Json::object()}}}}},
    };
    // The whole envelope is compared, so an extra or missing key fails too, including the empty
    // "values" object of an error.
    for (const auto& c : cases) EXPECT_EQ(engine::runToJson(r, c.name, {c.args, {}}, files), c.expected) << c.name;
    // Wrong or missing arguments and unknown names are errors with a code, never crashes.
    EXPECT_EQ(engine::runToJson(r, "vat-calc", {{{"montant", "mille"}}, {}}, files)["error"]["code"], "argument");
    EXPECT_EQ(engine::runToJson(r, "bmi", {engine::Json::object(), {}}, files)["error"]["code"], "argument");
    EXPECT_EQ(engine::runToJson(r, "percent", {{{"bloc", "autre"}}, {}}, files)["error"]["code"], "argument");
    EXPECT_EQ(engine::runToJson(r, "nope", {}, files)["error"]["code"], "inconnu");
}

}  // namespace
}  // namespace quorix::everyday
