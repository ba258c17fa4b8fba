/*
 * Checks the mulch-soil and fertilizer-dose tools through the essai helpers: valeur supplies the
 * result for a set of arguments, refus the refusal. Arguments list just what differs from a tool's
 * defaults, so the expected figures also pin those defaults, and changing one can break a case
 * that does not mention it. Quantities are mostly compared with a tolerance, while headlines must
 * match character for character, decimal commas and non-breaking spaces included.
 */
#include "essai.h"

#include <cmath>

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

TEST(Paillage, WorkedExamples) {
    // Setting tassement to 0 removes the settling allowance. The 0.63 m³ at 7 cm corresponds to 9
    // m², and 630 L makes 12.6 bags of 50 L, rounded up to 13.
    const Json r = valeur("mulch-soil", {{"tassement", 0}});
    EXPECT_NEAR(r["volume"].get<double>(), 0.63, 1e-9);
    EXPECT_NEAR(r["litres"].get<double>(), 630, 1e-9);
    EXPECT_NEAR(r["tonnes"].get<double>(), 0.189, 1e-9);
    EXPECT_EQ(r["sacs"], 13);
    EXPECT_EQ(r["achat"], Json::parse(R"([{"taille":70.0,"nombre":9}])"));
    EXPECT_EQ(r["litresParM2"], 70.0);
    EXPECT_EQ(texteDe(r["titre"]), "0,63 m³ à épandre (Écorce de pin), soit 630 L et 189\u00a0kg.");

    const Json c = valeur("mulch-soil", {{"forme", "cercle"}, {"rayon", 2}, {"materiau", "gravier"}, {"epaisseur", 5}, {"tassement", 0}});
    EXPECT_NEAR(c["volume"].get<double>(), 0.2 * M_PI, 1e-6);
    EXPECT_NEAR(c["tonnes"].get<double>() * 1000, 942.48, 1e-2);

    // Two zones total 12 m², so each triangle covers 6 m². The 10 % is added on top of the net
    // volume: 0.84 m³ becomes 0.924 m³.
    const Json t = valeur("mulch-soil", {{"forme", "triangle"}, {"zones", 2}, {"tassement", 10}});
    EXPECT_NEAR(t["surface"].get<double>(), 12, 1e-9);
    EXPECT_NEAR(t["volume"].get<double>(), 12 * 0.07 * 1.1, 1e-9);
}

TEST(Paillage, BulkAndFillIn) {
    // 9 m² × 0.20 m × 1.1 gives the 1.98 m³ noted below, so the default 10 % tassement is part of
    // what this case pins.
    const Json vrac = valeur("mulch-soil", {{"materiau", "terre"}, {"epaisseur", 20}, {"conditionnement", "vrac"}});
    EXPECT_EQ(vrac["bigBags"], 2);  // 1.98 m³
    EXPECT_TRUE(vrac["transportLourd"].get<bool>());
    EXPECT_NE(texteDe(vrac["detail"]).find("transport adapté"), std::string::npos);
    EXPECT_FALSE(valeur("mulch-soil", {{"conditionnement", "vrac"}})["transportLourd"].get<bool>());
    // A zero thickness, an emptied area and a negative width must all end in the same request for
    // input, not in a zero or negative volume.
    for (const Json& args : {Json{{"epaisseur", 0}}, Json{{"forme", "libre"}, {"surface", nullptr}}, Json{{"largeur", -2}}})
        EXPECT_EQ(refus("mulch-soil", args)["message"], "Saisissez la surface à couvrir et l’épaisseur souhaitée.") << args.dump();
    EXPECT_EQ(refus("mulch-soil", {{"conditionnement", "30"}})["code"], "choixInconnu");
}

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
        // Per-hectare doses scale by area / 10,000: 2 L/ha on 200 m² is 2000 mL × 0.02 = 40 mL.
        const Json r = valeur("fertilizer-dose", c.args);
        EXPECT_NEAR(r["produit"].get<double>(), c.produit, 1e-9) << c.about;
        EXPECT_EQ(texteDe(r["titre"]), c.titre) << c.about;
    }
    // Per hectare equivalent of 75 mL over 200 m²: 3.75 L/ha.
    EXPECT_NEAR(valeur("fertilizer-dose")["parHectare"].get<double>(), 3.75, 1e-9);
    // With a spray volume per hectare: 300 L/ha on 200 m² is 6 L, two fills of 5 L.
    const Json b = valeur("fertilizer-dose", {{"unite", "Lha"}, {"dose", 2}, {"bouillieHa", 300}});
    EXPECT_NEAR(b["bouillie"].get<double>(), 6, 1e-9);
    // The 40 mL is diluted in the 6 L of spray, not in the 5 L tank, hence about 6.67 mL/L.
    EXPECT_NEAR(b["concentration"].get<double>(), 40.0 / 6, 1e-6);
    EXPECT_EQ(b["pleins"], 2);
}

TEST(Dose, NpkAndMessages) {
    // 5000 g at 12 % nitrogen supplies 600 g over 100 m², or 6 g/m². The other two figures follow
    // from the same 5000 g, at 12 % and 17 %.
    const Json r = valeur("fertilizer-dose", {{"partie", "solide"}});
    EXPECT_NEAR(r["engrais"].get<double>(), 5000, 1e-9);
    EXPECT_NEAR(r["p2o5"].get<double>(), 600, 1e-9);
    EXPECT_NEAR(r["k2o"].get<double>(), 850, 1e-9);
    EXPECT_EQ(texteDe(r["titre"]), "5,00\u00a0kg d'engrais 12-12-17 pour 100\u00a0m².");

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
        // ASSERT leaves the whole test on failure, so the fields below are read from an object and
        // the remaining cases are not run.
        ASSERT_TRUE(e.is_object()) << c.about;
        EXPECT_EQ(e["message"], c.message) << c.about;
        EXPECT_TRUE(e["values"]["incomplet"].get<bool>()) << c.about;
    }
    // Percentages above 100 get their own codes, unlike the unfinished input above, which is
    // flagged incomplet.
    EXPECT_EQ(refus("fertilizer-dose", {{"partie", "solide"}, {"k", 140}})["code"], "teneur");
    EXPECT_EQ(refus("fertilizer-dose", {{"unite", "pct"}, {"dose", 150}})["code"], "pourcentage");
}

}  // namespace
}  // namespace quorix::building
