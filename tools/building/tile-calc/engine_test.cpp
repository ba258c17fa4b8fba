/*
 * Runs the tile calculation by name through the shared test helpers, starting from the default
 * room and overriding at most one argument a case. The expected figures follow from one another:
 * net area, area with waste, then tiles, packs, adhesive and grout.
 */
#include "essai.h"

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

TEST(Carrelage, WorkedExampleAndPacks) {
    const Json r = valeur("tile-calc");
    EXPECT_NEAR(r["aAcheter"].get<double>(), 13.2, 1e-9);
    // 13.2 m² over 0.09 m² a tile is 146.67, rounded up to whole tiles.
    EXPECT_EQ(r["carreaux"], 147);
    EXPECT_EQ(r["paquets"], 10);
    EXPECT_NEAR(r["surfaceLivree"].get<double>(), 14.4, 1e-9);
    EXPECT_NEAR(r["colle"].get<double>(), 52.8, 1e-9);
    EXPECT_EQ(r["achatColleTexte"], "2 × 25\u00a0kg + 1 × 5\u00a0kg");
    EXPECT_NEAR(r["jointKgM2"].get<double>(), 0.256, 1e-9);
    EXPECT_NEAR(r["jointKg"].get<double>(), 3.3792, 1e-9);
    EXPECT_EQ(r["achatJointTexte"], "2 × 2\u00a0kg");
    EXPECT_EQ(texteDe(r["detail"]), "Surface nette 12,00\u00a0m², majorée de 10 % de chute : 13,20\u00a0m² à couvrir.");
    EXPECT_NE(texteDe(r["titre"]).find("10 paquets"), std::string::npos);

    const Json sans = valeur("tile-calc", {{"surfacePaquet", 0}});
    EXPECT_EQ(texteDe(sans["titre"]), "147 carreaux à poser.");
    EXPECT_EQ(sans["paquets"], 0);

    // A deduction larger than the 12 m² floor stops at zero instead of going negative.
    const Json deduite = valeur("tile-calc", {{"deduction", 20}});
    EXPECT_EQ(deduite["surfaceNette"], 0.0);
    EXPECT_EQ(deduite["carreaux"], 0);
    EXPECT_TRUE(deduite["achatColle"].empty());
    EXPECT_EQ(refus("tile-calc", {{"chute", 12}})["code"], "choixInconnu");
}

}  // namespace
}  // namespace quorix::building
