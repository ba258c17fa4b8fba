/*
 * Pins the concrete and mortar figures by calling the `concrete-mix` entry by name and comparing
 * its answer with amounts worked out by hand. `valeur` supplies an answer and `refus` the error of
 * a refused call, so both outcomes are covered. Arguments left out take their defaults, so the
 * expected numbers also fix those defaults: changing one breaks cases that never mention it.
 */
#include "essai.h"

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

TEST(Beton, SlabWorkedExample) {
    // 5 × 4 × 0.12 m gives 2.40 m³; at 350 kg/m³ that is 840 kg of cement, or 24 bags of 35 kg.
    // The margin is zeroed because the default would inflate each amount.
    const Json r = valeur("concrete-mix", {{"marge", 0}});
    EXPECT_NEAR(r["volume"].get<double>(), 2.40, 1e-9);
    EXPECT_NEAR(r["ciment"].get<double>(), 840, 1e-9);
    EXPECT_EQ(r["sacs"], 24);
    EXPECT_NEAR(r["sable"].get<double>(), 1920, 1e-9);
    EXPECT_NEAR(r["gravier"].get<double>(), 2640, 1e-9);
    EXPECT_NEAR(r["eau"].get<double>(), 420, 1e-9);
    EXPECT_EQ(r["sacsPrets"], 142);
    EXPECT_EQ(r["palettes"], 4);
    EXPECT_TRUE(r["camion"].get<bool>());
    EXPECT_NEAR(r["controle"].get<double>(), 350, 1e-9);
    EXPECT_NEAR(r["rapportEC"].get<double>(), 0.5, 1e-9);
    EXPECT_EQ(r["achatCimentTexte"], "24 × 35\u00a0kg");
    EXPECT_EQ(texteDe(r["titre"]), "2,40 m³ de béton à préparer, soit 24 sacs de ciment de 35 kg.");
    // The note: the table's sand, gravel and water are proposals, never entries.
    const Json& note = r["note"];
    EXPECT_FALSE(note["prudence"].get<std::string>().empty());
    // Counting matters: without it the loop would pass even if no `table` key were present.
    int proposees = 0;
    for (const auto& h : note["hypotheses"])
        if (h["cle"].get<std::string>().rfind("table", 0) == 0) {
            EXPECT_FALSE(h["saisie"].get<bool>());
            ++proposees;
        }
    EXPECT_EQ(proposees, 3);
}

TEST(Beton, ShapesMarginsAndMortar) {
    struct Case {
        const char* about;
        Json args;
        double volume;
    } cases[] = {
        {"a typed volume ignores the number of items", {{"forme", "volume"}, {"volume", 1.5}, {"nombre", 7}, {"marge", 0}}, 1.5},
        {"footing 2 × 0.5 × 0.4 m, three of them, 10 % margin", {{"forme", "semelle"}, {"longueur", 2}, {"largeur", 0.5}, {"hauteur", 0.4}, {"nombre", 3}}, 1.32},
        {"post 20 cm × 2.5 m", {{"forme", "poteau"}, {"cote", 20}, {"hauteurPoteau", 2.5}, {"marge", 0}}, 0.1},
        {"a count of 0 is raised to 1", {{"nombre", 0}, {"marge", 0}}, 2.4},
        {"a negative margin is clamped to 0", {{"marge", -20}}, 2.4},
    };
    // The footing gives 2 × 0.5 × 0.4 × 3 = 1.2 m³, then 1.32 with the default 10 % margin.
    for (const auto& c : cases) EXPECT_NEAR(valeur("concrete-mix", c.args)["volume"].get<double>(), c.volume, 1e-9) << c.about;

    // 0.5 m³ at 450 kg/m³ gives 225 kg, exactly 9 bags of 25 kg; water is half the cement mass.
    const Json m = valeur("concrete-mix", {{"materiau", "mortier"}, {"forme", "volume"}, {"volume", 0.5}, {"dosage", 450}, {"marge", 0}, {"sac", 25}});
    EXPECT_NEAR(m["ciment"].get<double>(), 225, 1e-9);
    EXPECT_NEAR(m["sable"].get<double>(), 700, 1e-9);
    EXPECT_NEAR(m["eau"].get<double>(), 112.5, 1e-9);
    EXPECT_EQ(m["sacs"], 9);
    EXPECT_FALSE(m.contains("sacsPrets"));  // ready-mix bags are concrete only
    EXPECT_EQ(texteDe(m["titre"]), "0,50 m³ de mortier à préparer, soit 9 sacs de ciment de 25 kg.");

    const Json petit = valeur("concrete-mix", {{"forme", "volume"}, {"volume", 0.5}, {"marge", 0}});
    EXPECT_EQ(petit["sacsPrets"], 30);
    EXPECT_EQ(petit["palettes"], 0);
    EXPECT_FALSE(petit["camion"].get<bool>());

    // A dose outside the table of the chosen material is refused by name.
    EXPECT_EQ(refus("concrete-mix", {{"materiau", "mortier"}, {"dosage", 150}})["code"], "choixInconnu");
}

}  // namespace
}  // namespace quorix::building
