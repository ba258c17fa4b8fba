/*
 * Checks five building calculators through their registered names: `valeur` runs a tool and hands
 * back its result, `refus` hands back its refusal, and `texteDe` turns a text object into the
 * sentence shown. Each tool starts from a worked example that can be redone by hand, then a few
 * arguments are varied. Arguments left out keep their defaults, so changing a default in a
 * calculator also moves figures here. Computed quantities are mostly compared within a tolerance,
 * while bags, blocks, tiles and risers must match exactly.
 */
#include "essai.h"

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

// With no margin the volume stays at 2.40 m³ and each mass is a dose times 2.4: cement 350 × 2.4 =
// 840 kg, sand 800 × 2.4 = 1920, gravel 1100 × 2.4 = 2640, water 175 × 2.4 = 420. The bags come
// out at exactly 840 / 35 = 24, so floating-point noise ahead of the rounding up would show here
// as 25.
TEST(Beton, SlabWorkedExample) {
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
    // The control works backwards from the result: 840 kg over 2.40 m³ must give the 350 kg/m³
    // dose again, and 420 / 840 gives the water to cement ratio.
    EXPECT_NEAR(r["controle"].get<double>(), 350, 1e-9);
    EXPECT_NEAR(r["rapportEC"].get<double>(), 0.5, 1e-9);
    EXPECT_EQ(r["achatCimentTexte"], "24 × 35\u00a0kg");
    EXPECT_EQ(texteDe(r["titre"]), "2,40 m³ de béton à préparer, soit 24 sacs de ciment de 35 kg.");
    // The note: the table's sand, gravel and water are proposals, never entries.
    const Json& note = r["note"];
    EXPECT_FALSE(note["prudence"].get<std::string>().empty());
    // The count keeps the loop from passing on nothing: if the keys lost their "table" prefix, no
    // `saisie` flag would be checked and only the total of 3 would fail.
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
    // The footing is 2 × 0.5 × 0.4 = 0.4 m³, times 3 items is 1.2, times the default margin of
    // 1.10 is 1.32. The post mixes units, side in cm and height in m: 0.20 × 0.20 × 2.5 = 0.1 m³.
    for (const auto& c : cases) EXPECT_NEAR(valeur("concrete-mix", c.args)["volume"].get<double>(), c.volume, 1e-9) << c.about;

    // Mortar uses its own proportions: 450 × 0.5 = 225 kg of cement, hence 9 bags of 25 kg, with
    // 1400 kg of sand per m³ and water at half the cement mass.
    const Json m = valeur("concrete-mix", {{"materiau", "mortier"}, {"forme", "volume"}, {"volume", 0.5}, {"dosage", 450}, {"marge", 0}, {"sac", 25}});
    EXPECT_NEAR(m["ciment"].get<double>(), 225, 1e-9);
    EXPECT_NEAR(m["sable"].get<double>(), 700, 1e-9);
    EXPECT_NEAR(m["eau"].get<double>(), 112.5, 1e-9);
    EXPECT_EQ(m["sacs"], 9);
    EXPECT_FALSE(m.contains("sacsPrets"));  // ready-mix bags are concrete only
    EXPECT_EQ(texteDe(m["titre"]), "0,50 m³ de mortier à préparer, soit 9 sacs de ciment de 25 kg.");

    // Half a cubic metre is too little for a pallet or a truck, so both suggestions are switched
    // off while the ready-mix bags are still counted.
    const Json petit = valeur("concrete-mix", {{"forme", "volume"}, {"volume", 0.5}, {"marge", 0}});
    EXPECT_EQ(petit["sacsPrets"], 30);
    EXPECT_EQ(petit["palettes"], 0);
    EXPECT_FALSE(petit["camion"].get<bool>());

    // A dose outside the table of the chosen material is refused by name.
    EXPECT_EQ(refus("concrete-mix", {{"materiau", "mortier"}, {"dosage", 150}})["code"], "choixInconnu");
}

TEST(Parpaings, WorkedExampleFollowsItsFormula) {
    const Json r = valeur("blockwork-calc");
    // 20 blocks by 12 rows make 240, and 5 % breakage brings the order to 252. `parM2` is taken
    // from the order, not from the bare wall: 252 / 25 = 10.08.
    EXPECT_EQ(r["parRang"], 20);
    EXPECT_EQ(r["rangs"], 12);
    EXPECT_EQ(r["aCommander"], 252);
    EXPECT_NEAR(r["parM2"].get<double>(), 10.08, 1e-9);
    // Useful fraction 1000 / 1071, joints 0.20 m deep over 25 m²: 331.47 L of mortar (the
    // figure the formula gives), hence 116.01 kg of cement and 497.20 kg of sand.
    EXPECT_NEAR(r["mortier"].get<double>() * 1000, 331.466, 1e-3);
    // Both masses follow the unrounded mortar volume of 0.331466 m³, at 350 kg of cement and 1500
    // kg of sand per m³. The 116.013 kg of cement fill 3.3 bags of 35 kg, so 4 are bought.
    EXPECT_NEAR(r["ciment"].get<double>(), 116.013, 1e-3);
    EXPECT_NEAR(r["sable"].get<double>(), 497.199, 1e-3);
    EXPECT_EQ(r["sacs"], 4);
    // The weight counts the ordered blocks, breakage included: 252 × 18 kg = 4536.
    EXPECT_NEAR(r["poidsMur"].get<double>(), 4536, 1e-9);
    EXPECT_EQ(texteDe(r["titre"]), "252 blocs à commander : 20 par rang sur 12 rangs, casse comprise.");
    EXPECT_NE(texteDe(r["detail"]).find("331,47\u00a0L"), std::string::npos) << texteDe(r["detail"]);
    EXPECT_NE(texteDe(r["detail"]).find("497,20\u00a0kg"), std::string::npos) << texteDe(r["detail"]);
}

TEST(Parpaings, OpeningsAndCustomBlock) {
    // Openings of 40 m² exceed the 25 m² wall. The net area stops at 0 instead of going negative,
    // and the division behind `parM2` must then give 0 as well.
    const Json vide = valeur("blockwork-calc", {{"ouvertures", 40}});
    EXPECT_EQ(vide["surfaceNette"], 0.0);
    EXPECT_EQ(vide["aCommander"], 0);
    EXPECT_EQ(vide["parM2"], 0.0);
    EXPECT_EQ(vide["mortier"], 0.0);

    const Json porte = valeur("blockwork-calc", {{"ouvertures", 5}, {"casse", 0}});
    EXPECT_NEAR(porte["net"].get<double>(), 192, 1e-9);  // 240 × 20 / 25
    EXPECT_EQ(porte["aCommander"], 192);

    // The joint belongs to the pitch: 4.1 m is exactly 10 × (40 + 1) cm and 2.1 m is 10 × (20 + 1)
    // cm. Leaving the joint out would give 11 blocks per row, and so could rounding up a quotient
    // a hair above 10. The 100 blocks of 10 kg then weigh 1000 kg.
    const Json libre = valeur("blockwork-calc", {{"bloc", "libre"}, {"longueurBloc", 40}, {"hauteurBloc", 20}, {"epaisseurBloc", 15},
                                                {"poidsBloc", 10}, {"longueurMur", 4.1}, {"hauteurMur", 2.1}, {"casse", 0}});
    EXPECT_EQ(libre["parRang"], 10);
    EXPECT_EQ(libre["rangs"], 10);
    EXPECT_NEAR(libre["poidsMur"].get<double>(), 1000, 1e-9);
    EXPECT_EQ(refus("blockwork-calc", {{"bloc", "libre"}, {"hauteurBloc", 0}})["message"], "Renseignez les dimensions du mur et du bloc.");
}

TEST(Carrelage, WorkedExampleAndPacks) {
    const Json r = valeur("tile-calc");
    // 12 m² plus 10 % waste is 13.2 m², and later figures start from that. At 0.09 m² per tile it
    // takes 146.7, so 147; at 1.44 m² per pack it takes 9.2, so 10 packs, which deliver 14.4 m².
    EXPECT_NEAR(r["aAcheter"].get<double>(), 13.2, 1e-9);
    EXPECT_EQ(r["carreaux"], 147);
    EXPECT_EQ(r["paquets"], 10);
    EXPECT_NEAR(r["surfaceLivree"].get<double>(), 14.4, 1e-9);
    EXPECT_NEAR(r["colle"].get<double>(), 52.8, 1e-9);
    // Purchases are split over the sizes on sale and must cover the need: 55 kg for 52.8 kg of
    // adhesive, and below, 4 kg for 3.38 kg of grout.
    EXPECT_EQ(r["achatColleTexte"], "2 × 25\u00a0kg + 1 × 5\u00a0kg");
    EXPECT_NEAR(r["jointKgM2"].get<double>(), 0.256, 1e-9);
    EXPECT_NEAR(r["jointKg"].get<double>(), 3.3792, 1e-9);
    EXPECT_EQ(r["achatJointTexte"], "2 × 2\u00a0kg");
    EXPECT_EQ(texteDe(r["detail"]), "Surface nette 12,00\u00a0m², majorée de 10 % de chute : 13,20\u00a0m² à couvrir.");
    EXPECT_NE(texteDe(r["titre"]).find("10 paquets"), std::string::npos);

    // A pack area of 0 means no packs, so the headline falls back to the number of tiles and
    // nothing is divided by 0.
    const Json sans = valeur("tile-calc", {{"surfacePaquet", 0}});
    EXPECT_EQ(texteDe(sans["titre"]), "147 carreaux à poser.");
    EXPECT_EQ(sans["paquets"], 0);

    // A deduction larger than the room stops at 0 m², and the adhesive purchase is then an empty
    // list rather than a single smallest bag.
    const Json deduite = valeur("tile-calc", {{"deduction", 20}});
    EXPECT_EQ(deduite["surfaceNette"], 0.0);
    EXPECT_EQ(deduite["carreaux"], 0);
    EXPECT_TRUE(deduite["achatColle"].empty());
    EXPECT_EQ(refus("tile-calc", {{"chute", 12}})["code"], "choixInconnu");
}

TEST(Peinture, WorkedExampleCoatsAndCeiling) {
    // Two coats over 31.5 m² make 63 m² to cover, and at 10 m² per litre that is 6.3 L. The tins
    // add up to 5 + 1 + 0.5 = 6.5 L, a value a double holds exactly, so it can be compared without
    // a tolerance.
    const Json r = valeur("paint-calc", {{"perte", 0}});
    EXPECT_NEAR(r["surface"].get<double>(), 31.5, 1e-9);
    EXPECT_NEAR(r["aCouvrir"].get<double>(), 63, 1e-9);
    EXPECT_NEAR(r["litres"].get<double>(), 6.3, 1e-9);
    EXPECT_EQ(r["litresAchetes"], 6.5);
    EXPECT_EQ(texteDe(r["titre"]), "Il vous faut 6,30\u00a0L de peinture pour couvrir 31,50\u00a0m² en 2 couches.");
    EXPECT_EQ(texteDe(r["detail"]), "En pots du commerce : 1 × 5\u00a0L + 1 × 1\u00a0L + 1 × 0,5\u00a0L, soit 6,5 L achetés.");

    // The ceiling adds 12 m² to the 31.5 m² of walls. The undercoat has its own yield of 8 m²/L,
    // and one coat must put "couche" in the singular.
    const Json une = valeur("paint-calc", {{"perte", 0}, {"couches", 1}, {"plafond", true}, {"sousCouche", true}});
    EXPECT_NEAR(une["surface"].get<double>(), 43.5, 1e-9);
    EXPECT_NEAR(une["sousCoucheLitres"].get<double>(), 43.5 / 8, 1e-9);
    EXPECT_NE(texteDe(une["titre"]).find("en 1 couche."), std::string::npos) << texteDe(une["titre"]);

    // The height matters only to the walls, so a null height is accepted when the ceiling alone is
    // painted.
    const Json plafondSeul = valeur("paint-calc", {{"murs", false}, {"plafond", true}, {"hauteur", nullptr}, {"perte", 0}});
    EXPECT_NEAR(plafondSeul["surface"].get<double>(), 12, 1e-9);

    const Json fill = refus("paint-calc", {{"murs", false}, {"plafond", false}});
    EXPECT_EQ(fill["message"], "Saisissez les dimensions de la pièce et sélectionnez au moins les murs ou le plafond.");
    EXPECT_TRUE(fill["values"]["incomplet"].get<bool>());
}

TEST(Escalier, WorkedExamplesAndModes) {
    // 16 risers share 280 cm at 17.5 each, but there is one going fewer than risers, so the run is
    // 15 × 28 = 420 cm. Blondel's sum is 2 × 17.5 + 28 = 63. The slope is atan(17.5 / 28) = 32.005
    // degrees and the stringer √(280² + 420²) = 504.777 cm.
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

    // Here the run is given and the going follows from it: 300 / 15 = 20 cm, so Blondel falls to
    // 35 + 20 = 55. The stair is still calculated, and the verdict lists what is out of range
    // instead of refusing.
    const Json raide = valeur("stair-calc", {{"mode", "reculement"}, {"reculement", 300}});
    EXPECT_NEAR(raide["giron"].get<double>(), 20, 1e-9);
    EXPECT_NEAR(raide["blondel"].get<double>(), 55, 1e-9);
    EXPECT_FALSE(raide["confortable"].get<bool>());
    const std::string verdict = texteDe(raide["verdict"]);
    EXPECT_EQ(verdict.rfind("À revoir : ", 0), 0u) << verdict;
    EXPECT_NE(verdict.find("sous le minimum de 60 cm"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("pente de 41,2 degrés"), std::string::npos) << verdict;

    // A stair needs at least two risers, so 1 is raised to 2 and each takes 40 / 2 = 20 cm. A
    // fractional count is rounded to the nearest, 15.6 giving 16.
    const Json deux = valeur("stair-calc", {{"mode", "nombre"}, {"contremarches", 1}, {"hauteurTotale", 40}});
    EXPECT_EQ(deux["contremarches"], 2);
    EXPECT_NEAR(deux["hauteur"].get<double>(), 20, 1e-9);
    EXPECT_EQ(valeur("stair-calc", {{"mode", "nombre"}, {"contremarches", 15.6}})["contremarches"], 16);
    EXPECT_NE(texteDe(valeur("stair-calc", {{"largeur", 70}})["verdict"]).find("largeur de 70"), std::string::npos);
}

TEST(Escalier, FillInMessages) {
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
    // The assertion leaves the test at the first case that yields no refusal object, because the
    // lines below read its fields. The `incomplet` flag marks a form still to be filled in rather
    // than a wrong entry.
    for (const auto& c : cases) {
        const Json e = refus("stair-calc", c.args);
        ASSERT_TRUE(e.is_object()) << c.about;
        EXPECT_EQ(e["message"], c.message) << c.about;
        EXPECT_TRUE(e["values"].value("incomplet", false)) << c.about;
    }
}

}  // namespace
}  // namespace quorix::building
