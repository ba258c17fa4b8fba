/*
 * Checks the block calculator through its registered name, so the entry and the defaults are
 * exercised along with the arithmetic. One test follows the default wall from courses to texts,
 * the other covers openings, a free block and a refusal.
 */
#include "essai.h"

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

TEST(Parpaings, WorkedExampleFollowsItsFormula) {
    const Json r = valeur("blockwork-calc");
    EXPECT_EQ(r["parRang"], 20);
    EXPECT_EQ(r["rangs"], 12);
    EXPECT_EQ(r["aCommander"], 252);
    EXPECT_NEAR(r["parM2"].get<double>(), 10.08, 1e-9);
    // Useful fraction 1000 / 1071, joints 0.20 m deep over 25 m²: 331.47 L of mortar (the
    // figure the formula gives), hence 116.01 kg of cement and 497.20 kg of sand.
    EXPECT_NEAR(r["mortier"].get<double>() * 1000, 331.466, 1e-3);
    EXPECT_NEAR(r["ciment"].get<double>(), 116.013, 1e-3);
    EXPECT_NEAR(r["sable"].get<double>(), 497.199, 1e-3);
    EXPECT_EQ(r["sacs"], 4);
    EXPECT_NEAR(r["poidsMur"].get<double>(), 4536, 1e-9);
    EXPECT_EQ(texteDe(r["titre"]), "252 blocs à commander : 20 par rang sur 12 rangs, casse comprise.");
    // The expected text has a no-break space between figure and unit; an ordinary space would not
    // match.
    EXPECT_NE(texteDe(r["detail"]).find("331,47\u00a0L"), std::string::npos) << texteDe(r["detail"]);
    EXPECT_NE(texteDe(r["detail"]).find("497,20\u00a0kg"), std::string::npos) << texteDe(r["detail"]);
}

TEST(Parpaings, OpeningsAndCustomBlock) {
    // Openings larger than the 25 m² wall must give zeros, not negative areas or a division by
    // zero.
    const Json vide = valeur("blockwork-calc", {{"ouvertures", 40}});
    EXPECT_EQ(vide["surfaceNette"], 0.0);
    EXPECT_EQ(vide["aCommander"], 0);
    EXPECT_EQ(vide["parM2"], 0.0);
    EXPECT_EQ(vide["mortier"], 0.0);

    const Json porte = valeur("blockwork-calc", {{"ouvertures", 5}, {"casse", 0}});
    EXPECT_NEAR(porte["net"].get<double>(), 192, 1e-9);  // 240 × 20 / 25
    EXPECT_EQ(porte["aCommander"], 192);

    // 4.1 / 0.41 and 2.1 / 0.21 are whole numbers, so a floating-point residue rounded up to an
    // eleventh block or course would fail here.
    const Json libre = valeur("blockwork-calc", {{"bloc", "libre"}, {"longueurBloc", 40}, {"hauteurBloc", 20}, {"epaisseurBloc", 15},
                                                {"poidsBloc", 10}, {"longueurMur", 4.1}, {"hauteurMur", 2.1}, {"casse", 0}});
    EXPECT_EQ(libre["parRang"], 10);
    EXPECT_EQ(libre["rangs"], 10);
    EXPECT_NEAR(libre["poidsMur"].get<double>(), 1000, 1e-9);
    EXPECT_EQ(refus("blockwork-calc", {{"bloc", "libre"}, {"hauteurBloc", 0}})["message"], "Renseignez les dimensions du mur et du bloc.");
}

}  // namespace
}  // namespace quorix::building
