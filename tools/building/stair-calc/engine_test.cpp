/*
 * Checks the staircase calculator in its three modes, then its refusals. The first test follows
 * hand-computed staircases from the dimensions to the verdict sentence; the second is a table of
 * inputs that must each be answered with a given fill-in message.
 */
#include "essai.h"

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

TEST(Escalier, WorkedExamplesAndModes) {
    // No arguments: the defaults alone give 16 risers, a going of 63 − 35 = 28 and a run of 15 ×
    // 28 = 420.
    const Json r = valeur("stair-calc");
    EXPECT_EQ(r["contremarches"], 16);
    EXPECT_NEAR(r["hauteur"].get<double>(), 17.5, 1e-9);
    EXPECT_NEAR(r["giron"].get<double>(), 28, 1e-9);
    EXPECT_NEAR(r["reculement"].get<double>(), 420, 1e-9);
    EXPECT_NEAR(r["angle"].get<double>(), 32.005, 1e-3);
    EXPECT_NEAR(r["limon"].get<double>(), 504.777, 1e-3);
    EXPECT_TRUE(r["confortable"].get<bool>());
    EXPECT_EQ(texteDe(r["titre"]), "16 marches de 17,50\u00a0cm de hauteur et 28,00\u00a0cm de giron, sur un reculement de 420,00\u00a0cm.");
    EXPECT_EQ(texteDe(r["verdict"]), "Escalier confortable : Blondel à 63 cm (fourchette 60–64 cm), pente de 32,0 degrés.");

    // A 300 cm run over 15 goings leaves 20 cm, so 2h + g is 55 and the slope 41.2 degrees:
    // several alerts share one verdict.
    const Json raide = valeur("stair-calc", {{"mode", "reculement"}, {"reculement", 300}});
    EXPECT_NEAR(raide["giron"].get<double>(), 20, 1e-9);
    EXPECT_NEAR(raide["blondel"].get<double>(), 55, 1e-9);
    EXPECT_FALSE(raide["confortable"].get<bool>());
    const std::string verdict = texteDe(raide["verdict"]);
    // rfind with position 0 only matches at the start, so this tests the prefix.
    EXPECT_EQ(verdict.rfind("À revoir : ", 0), 0u) << verdict;
    EXPECT_NE(verdict.find("sous le minimum de 60 cm"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("pente de 41,2 degrés"), std::string::npos) << verdict;

    // The rise is lowered to 40 cm because the count of 1 is raised to 2, and two risers of 20 cm
    // still leave a going of 23.
    const Json deux = valeur("stair-calc", {{"mode", "nombre"}, {"contremarches", 1}, {"hauteurTotale", 40}});
    EXPECT_EQ(deux["contremarches"], 2);
    EXPECT_NEAR(deux["hauteur"].get<double>(), 20, 1e-9);
    EXPECT_EQ(valeur("stair-calc", {{"mode", "nombre"}, {"contremarches", 15.6}})["contremarches"], 16);
    EXPECT_NE(texteDe(valeur("stair-calc", {{"largeur", 70}})["verdict"]).find("largeur de 70"), std::string::npos);
}

TEST(Escalier, FillInMessages) {
    // `about` is printed on failure to identify the row. In the one-riser row the count becomes 2,
    // so risers of 140 cm give 63 − 280, below zero; a 100 cm target gives 3 risers of 93.3 cm,
    // also too high.
    struct Case {
        const char* about;
        Json args;
        const char* message;
    } cases[] = {
        {"run 0 in run mode", {{"mode", "reculement"}, {"reculement", 0}}, "Renseignez le reculement disponible."},
        {"negative run", {{"mode", "reculement"}, {"reculement", -5}}, "Renseignez le reculement disponible."},
        {"no total rise", {{"hauteurTotale", nullptr}}, "Renseignez la hauteur totale à monter, sol fini à sol fini."},
        {"no riser target", {{"hauteurVisee", 0}}, "Renseignez la hauteur de marche visée."},
        {"one riser of 280 cm leaves no going", {{"mode", "nombre"}, {"contremarches", 1}},
         "Ces marches sont trop hautes pour laisser un giron : augmentez le nombre de marches ou visez une marche moins haute."},
        {"a target so high no going is left", {{"hauteurVisee", 100}}, "Ces marches sont trop hautes pour laisser un giron : augmentez le nombre de marches ou visez une marche moins haute."},
    };
    for (const auto& c : cases) {
        const Json e = refus("stair-calc", c.args);
        // ASSERT leaves the test here, as the lines below index into the refusal.
        ASSERT_TRUE(e.is_object()) << c.about;
        EXPECT_EQ(e["message"], c.message) << c.about;
        EXPECT_TRUE(e["values"].value("incomplet", false)) << c.about;
    }
}

}  // namespace
}  // namespace quorix::building
