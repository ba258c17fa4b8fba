/*
 * Runs the paint calculator through the shared essai helpers and checks surfaces, litres, pots and
 * the French sentences, with one refused input at the end.
 */
#include "essai.h"

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

TEST(Peinture, WorkedExampleCoatsAndCeiling) {
    // A loss of 0 % keeps the figures round: walls 2 × (4 + 3) × 2.5 = 35 m², less 3.5 m² of
    // openings, give 31.5, and two coats give 63.
    const Json r = valeur("paint-calc", {{"perte", 0}});
    EXPECT_NEAR(r["surface"].get<double>(), 31.5, 1e-9);
    EXPECT_NEAR(r["aCouvrir"].get<double>(), 63, 1e-9);
    EXPECT_NEAR(r["litres"].get<double>(), 6.3, 1e-9);
    EXPECT_EQ(r["litresAchetes"], 6.5);
    EXPECT_EQ(texteDe(r["titre"]), "Il vous faut 6,30\u00a0L de peinture pour couvrir 31,50\u00a0m² en 2 couches.");
    EXPECT_EQ(texteDe(r["detail"]), "En pots du commerce : 1 × 5\u00a0L + 1 × 1\u00a0L + 1 × 0,5\u00a0L, soit 6,5 L achetés.");

    // The 4 × 3 m ceiling adds 12 m² to 31.5. The primer is counted on 43.5 m² at 8 m² per litre.
    const Json une = valeur("paint-calc", {{"perte", 0}, {"couches", 1}, {"plafond", true}, {"sousCouche", true}});
    EXPECT_NEAR(une["surface"].get<double>(), 43.5, 1e-9);
    EXPECT_NEAR(une["sousCoucheLitres"].get<double>(), 43.5 / 8, 1e-9);
    EXPECT_NE(texteDe(une["titre"]).find("en 1 couche."), std::string::npos) << texteDe(une["titre"]);

    // With the walls unticked, a null height must not be refused.
    const Json plafondSeul = valeur("paint-calc", {{"murs", false}, {"plafond", true}, {"hauteur", nullptr}, {"perte", 0}});
    EXPECT_NEAR(plafondSeul["surface"].get<double>(), 12, 1e-9);

    const Json fill = refus("paint-calc", {{"murs", false}, {"plafond", false}});
    EXPECT_EQ(fill["message"], "Saisissez les dimensions de la pièce et sélectionnez au moins les murs ou le plafond.");
    EXPECT_TRUE(fill["values"]["incomplet"].get<bool>());
}

}  // namespace
}  // namespace quorix::building
