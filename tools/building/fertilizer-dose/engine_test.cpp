/*
 * Checks the fertilizer-dose tool through the registry, with worked figures and the exact French
 * text a person reads. The cases are tables whose rows give only the arguments that differ from
 * the defaults; valeur returns the answer of an accepted call and refus the error of a refused
 * one. Changing a value in defautsDose therefore shifts many expected results here, even in rows
 * that do not mention it.
 */
#include "essai.h"

#include <algorithm>

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

// An empty `args` means the full defaults, 15 mL/L in a 5 L sprayer. The titles hold no-break
// spaces (U+00A0) between figure and unit, so an ordinary space in the engine's text fails the
// comparison.
TEST(Dose, LabelConversions) {
    struct Case {
        const char* about;
        Json args;
        double produit;
        const char* titre;
    } cases[] = {
        {"15 mL/L in 5 L", {}, 75, "75\u00a0mL de produit dans 5\u00a0L d'eau."},
        {"0.15 % in 5 L", {{"unite", "pct"}, {"dose", 0.15}}, 7.5, "7,5\u00a0mL de produit dans 5\u00a0L d'eau."},
        {"20 g/L in 2 L", {{"unite", "gL"}, {"dose", 20}, {"pulverisateur", 2}}, 40, "40\u00a0g de produit dans 2\u00a0L d'eau."},
        {"2 L/ha on 200 m²", {{"unite", "Lha"}, {"dose", 2}}, 40, "40\u00a0mL de produit pour 200\u00a0m²."},
        {"30 kg/ha on 50 m²", {{"unite", "kgha"}, {"dose", 30}, {"surface", 50}}, 150, "150\u00a0g de produit pour 50\u00a0m²."},
        {"0.5 mL/m² on 200 m²", {{"unite", "mlm2"}, {"dose", 0.5}}, 100, "100\u00a0mL de produit pour 200\u00a0m²."},
    };
    for (const auto& c : cases) {
        const Json r = valeur("fertilizer-dose", c.args);
        EXPECT_NEAR(r["produit"].get<double>(), c.produit, 1e-9) << c.about;
        EXPECT_EQ(texteDe(r["titre"]), c.titre) << c.about;
    }
    // Per hectare equivalent of 75 mL over 200 m²: 3.75 L/ha.
    EXPECT_NEAR(valeur("fertilizer-dose")["parHectare"].get<double>(), 3.75, 1e-9);
    // With a spray volume per hectare: 300 L/ha on 200 m² is 6 L, two fills of 5 L.
    const Json b = valeur("fertilizer-dose", {{"unite", "Lha"}, {"dose", 2}, {"bouillieHa", 300}});
    // 300 × 200 / 10000 = 6 L of mix carries the 40 mL of product that 2 L/ha gives on 200 m²,
    // hence 40 / 6 mL per litre.
    EXPECT_NEAR(b["bouillie"].get<double>(), 6, 1e-9);
    EXPECT_NEAR(b["concentration"].get<double>(), 40.0 / 6, 1e-6);
    EXPECT_EQ(b["pleins"], 2);
}

// Steps are keys and raw figures; their French `texte` is what a person writes by hand.
TEST(Dose, StepsInFiguresAndKeys) {
    // One calculation yields several steps, so a row names the step it checks by key. The last row
    // sets K to 0 to show that a zero content is accepted there and still gives a step.
    struct Case {
        Json args;
        const char* cle;
        double resultat;
        const char* texte;
    } cases[] = {
        {{}, "produit", 75, "Produit : 15 × 5 = 75,00\u00a0mL"},
        {{}, "bouillieM2", 25, "Bouillie par m² : 5 × 1\u202f000 / 200 = 25,0\u00a0mL/m²"},
        {{}, "parHectare", 3.75, "Équivalent par hectare : 75 / 200 × 10\u202f000 / 1\u202f000 = 3,750\u00a0L/ha"},
        {{{"unite", "pct"}, {"dose", 0.15}}, "parLitre", 1.5, "Dose par litre : 0,15 × 10 = 1,50\u00a0mL/L"},
        {{{"unite", "kgha"}, {"dose", 30}, {"surface", 50}}, "produit", 150, "Produit : 30 × 50 / 10\u202f000 × 1\u202f000 = 150,00\u00a0g"},
        {{{"unite", "Lha"}, {"dose", 2}, {"bouillieHa", 300}}, "bouillie", 6, "Bouillie : 300 × 200 / 10\u202f000 = 6,00\u00a0L"},
        {{{"unite", "Lha"}, {"dose", 2}, {"bouillieHa", 300}}, "pleins", 2, "Pleins du pulvérisateur : 6 / 5, arrondi à l'unité supérieure = 2"},
        {{{"partie", "solide"}}, "engrais", 5000, "Engrais : 6 × 100 / (12 / 100) = 5\u202f000\u00a0g"},
        {{{"partie", "solide"}, {"k", 0}}, "k2o", 0, "K₂O apporté : 5\u202f000 × 0 / 100 = 0\u00a0g"},
    };
    for (const auto& c : cases) {
        const Json etapes = valeur("fertilizer-dose", c.args)["etapes"];
        // Searched by key and not by position, because the number of steps depends on the unit and
        // on the optional fields.
        const auto it = std::find_if(etapes.begin(), etapes.end(), [&](const Json& e) { return e["cle"] == c.cle; });
        // ASSERT and not EXPECT: the lines below dereference the iterator, which must not be the
        // end.
        ASSERT_NE(it, etapes.end()) << c.cle;
        EXPECT_NEAR((*it)["resultat"].get<double>(), c.resultat, 1e-9) << c.texte;
        // The text is compared exactly, so it fixes the decimals of each step and the narrow
        // no-break space (U+202F) that groups thousands.
        EXPECT_EQ((*it)["texte"], c.texte);
        // The values behind an expression must stay numbers or arrays; a figure already formatted
        // as a string would fail here.
        for (const auto& [k, v] : (*it)["expression"]["valeurs"].items()) EXPECT_TRUE(v.is_number() || v.is_array()) << c.texte;
    }
}

TEST(Dose, NpkAndMessages) {
    // Default grade 12-12-17: 6 g/m² over 100 m² is 600 g of nitrogen, and 600 / 0.12 gives the
    // 5000 g, written as 5,00 kg in the title.
    const Json r = valeur("fertilizer-dose", {{"partie", "solide"}});
    EXPECT_NEAR(r["engrais"].get<double>(), 5000, 1e-9);
    EXPECT_NEAR(r["p2o5"].get<double>(), 600, 1e-9);
    EXPECT_NEAR(r["k2o"].get<double>(), 850, 1e-9);
    EXPECT_EQ(texteDe(r["titre"]), "5,00\u00a0kg d'engrais 12-12-17 pour 100\u00a0m².");

    // A field left out takes its default, so a row has to send null or 0 to stand for an empty
    // box. Both forms must lead to the same sentence.
    struct Case {
        const char* about;
        Json args;
        const char* message;
    } cases[] = {
        {"no dose", {{"dose", nullptr}}, "Recopiez la dose indiquée sur l’étiquette du produit."},
        {"zero dose", {{"dose", 0}}, "Recopiez la dose indiquée sur l’étiquette du produit."},
        {"no sprayer", {{"pulverisateur", 0}}, "Saisissez le volume de votre pulvérisateur."},
        {"per-hectare dose without area", {{"unite", "Lha"}, {"dose", 2}, {"surface", 0}},
         "Saisissez la surface à traiter : une dose par hectare ne peut pas être convertie sans elle."},
        {"spray volume without sprayer", {{"unite", "Lha"}, {"dose", 2}, {"bouillieHa", 300}, {"pulverisateur", nullptr}},
         "Saisissez le volume de votre pulvérisateur."},
        {"no nitrogen", {{"partie", "solide"}, {"n", 0}}, "Saisissez la teneur en azote (N) de l'engrais, la dose d'azote visée et la surface."},
    };
    for (const auto& c : cases) {
        const Json e = refus("fertilizer-dose", c.args);
        // refus gives null when the entry answers, so this stops the test before a missing error
        // is indexed.
        ASSERT_TRUE(e.is_object()) << c.about;
        EXPECT_EQ(e["message"], c.message) << c.about;
        EXPECT_TRUE(e["values"]["incomplet"].get<bool>()) << c.about;
    }
    // These two are wrong values and not missing ones, so the code is what tells them apart from
    // the fill-in refusals above.
    EXPECT_EQ(refus("fertilizer-dose", {{"partie", "solide"}, {"k", 140}})["code"], "teneur");
    EXPECT_EQ(refus("fertilizer-dose", {{"unite", "pct"}, {"dose", 150}})["code"], "pourcentage");
}

}  // namespace
}  // namespace quorix::building
