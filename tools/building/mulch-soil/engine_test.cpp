/*
 * Checks the mulch-soil calculator through the shared test helpers, from JSON arguments to
 * figures, French sentences and refusals. Each case overrides a few arguments and lets the
 * defaults supply the others, so a changed default moves the expected numbers.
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
    // Default bed: 6 × 1.5 m under 7 cm gives 0.63 m³, and bark at 0.3 t/m³ weighs 0.189 t.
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

    // The default 4 × 3 m triangle covers 6 m², doubled by the zones.
    const Json t = valeur("mulch-soil", {{"forme", "triangle"}, {"zones", 2}, {"tassement", 10}});
    EXPECT_NEAR(t["surface"].get<double>(), 12, 1e-9);
    EXPECT_NEAR(t["volume"].get<double>(), 12 * 0.07 * 1.1, 1e-9);
}

TEST(Paillage, BulkAndFillIn) {
    const Json vrac = valeur("mulch-soil", {{"materiau", "terre"}, {"epaisseur", 20}, {"conditionnement", "vrac"}});
    EXPECT_EQ(vrac["bigBags"], 2);  // 1.98 m³
    // 1.98 m³ of soil at 1.3 t/m³ is about 2.57 t, well past 0.5 t.
    EXPECT_TRUE(vrac["transportLourd"].get<bool>());
    EXPECT_NE(texteDe(vrac["detail"]).find("transport adapté"), std::string::npos);
    // The default bark weighs only about 0.21 t.
    EXPECT_FALSE(valeur("mulch-soil", {{"conditionnement", "vrac"}})["transportLourd"].get<bool>());
    // Zero, null and negative dimensions must all produce the same fill-in sentence.
    for (const Json& args : {Json{{"epaisseur", 0}}, Json{{"forme", "libre"}, {"surface", nullptr}}, Json{{"largeur", -2}}})
        EXPECT_EQ(refus("mulch-soil", args)["message"], "Saisissez la surface à couvrir et l’épaisseur souhaitée.") << args.dump();
    EXPECT_EQ(refus("mulch-soil", {{"conditionnement", "30"}})["code"], "choixInconnu");
}

}  // namespace
}  // namespace quorix::building
