#include "essai.h"

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

Json piece(const char* nom, double surface, double sous = 0, const char* nature = "piece") {
    return {{"nom", nom}, {"surface", surface}, {"sousHauteur", sous}, {"nature", nature}};
}

double habitable(const Json& pieces) { return valeur("living-area", {{"pieces", pieces}})["habitable"].get<double>(); }
double carrez(const Json& pieces) { return valeur("living-area", {{"pieces", pieces}})["carrez"].get<double>(); }

// The seven example lines. The 8 m² threshold of the co-ownership area concerns the lot,
// not each room: the 6 m² shower room counts in the Carrez area, which is thus 60 m²
// (24 + 12 + 9 + 6 + 9), not 54.
TEST(Surfaces, WorkedExampleUnderTheLotRule) {
    const Json r = valeur("living-area");
    EXPECT_NEAR(r["habitable"].get<double>(), 51, 1e-9);
    EXPECT_NEAR(r["carrez"].get<double>(), 60, 1e-9);
    EXPECT_NEAR(r["ecart"].get<double>(), 9, 1e-9);
    EXPECT_NEAR(r["ecartPourcentage"].get<double>(), 17.647, 1e-3);
    EXPECT_FALSE(r["lotSousSeuil"].get<bool>());
    EXPECT_EQ(texteDe(r["titre"]), "Surface habitable 51,00\u00a0m² — surface Carrez 60,00\u00a0m².");
    EXPECT_EQ(texteDe(r["detail"]), "La surface Carrez dépasse la surface habitable de 9,00\u00a0m², soit 17,6 % de la surface habitable.");
    EXPECT_NE(texteDe(r["regleLot"]).find("lot entier"), std::string::npos);
    EXPECT_EQ(r["exclusions"].size(), 4u);  // the sloped part, the veranda, the cellar, the balcony
    // Calculation note: result "51,00 / 60,00" m², one step per line plus totals and the lot threshold.
    const Json& note = r["note"];
    EXPECT_EQ(note["resultat"]["valeur"], "51,00 / 60,00");
    EXPECT_EQ(note["resultat"]["unite"], "m²");
    EXPECT_EQ(note["etapes"].size(), 9u);
    EXPECT_EQ(note["etapes"][2]["libelle"], "Chambre mansardée (6,00\u00a0m² sous 1,80 m)");
    EXPECT_EQ(note["hypotheses"].size(), 15u);  // 7 floor areas, 1 under-height part, 7 natures
    EXPECT_NE(note["reference"].get<std::string>().find("R. 156-1"), std::string::npos);
}

TEST(Surfaces, SmallRoomsCountTheLotIsWhatIsThresholded) {
    // A 7.99 m² room of a larger dwelling counts in both areas, as does an 8.00 m² one.
    EXPECT_NEAR(carrez(Json::array({piece("Séjour", 20), piece("Bureau", 7.99)})), 27.99, 1e-9);
    EXPECT_NEAR(habitable(Json::array({piece("Séjour", 20), piece("Bureau", 7.99)})), 27.99, 1e-9);
    EXPECT_NEAR(carrez(Json::array({piece("Séjour", 20), piece("Bureau", 8)})), 28, 1e-9);

    // A lot of 7.99 m² on its own is outside the declaration, and says so.
    const Json seul = valeur("living-area", {{"pieces", Json::array({piece("Chambre de service", 7.99)})}});
    EXPECT_TRUE(seul["lotSousSeuil"].get<bool>());
    ASSERT_FALSE(seul["exclusions"].empty());
    EXPECT_NE(texteDe(seul["exclusions"].back()).find("moins de 8 m²"), std::string::npos);
    EXPECT_FALSE(valeur("living-area", {{"pieces", Json::array({piece("Studio", 8)})}})["lotSousSeuil"].get<bool>());
}

TEST(Surfaces, LinesAndNatures) {
    // An under-height part larger than the floor is clamped: retained 0, no threshold message.
    const Json r = valeur("living-area", {{"pieces", Json::array({piece("Combles", 10, 12), piece("", 30)})}});
    EXPECT_NEAR(r["lignes"][0]["retenue"].get<double>(), 0, 1e-9);
    EXPECT_NEAR(r["lignes"][0]["sousHauteur"].get<double>(), 10, 1e-9);
    EXPECT_EQ(r["lignes"][1]["nom"], "Local sans nom");
    EXPECT_NEAR(r["carrez"].get<double>(), 30, 1e-9);
    EXPECT_EQ(texteDe(r["detail"]), "Les deux mesures coïncident sur ce logement : aucun local ne relève d'un traitement différent.");
    for (const auto& e : r["exclusions"]) EXPECT_EQ(e["texte"].get<std::string>().find("8 m²"), std::string::npos);

    struct Case {
        const char* nature;
        double habitable, carrez;
    } natures[] = {{"piece", 10, 10}, {"veranda", 0, 10}, {"combleNonAmenage", 0, 0}, {"annexe", 0, 0}, {"exterieur", 0, 0}};
    for (const auto& n : natures) {
        const Json p = Json::array({piece("Local", 10, 0, n.nature)});
        EXPECT_NEAR(habitable(p), n.habitable, 1e-9) << n.nature;
        EXPECT_NEAR(carrez(p), n.carrez, 1e-9) << n.nature;
    }
    // Only excluded premises: no living area, the percentage shows "—".
    const Json cave = valeur("living-area", {{"pieces", Json::array({piece("Véranda", 12, 0, "veranda")})}});
    EXPECT_TRUE(cave["ecartPourcentage"].is_null());
    EXPECT_NE(texteDe(cave["detail"]).find("— %"), std::string::npos);

    EXPECT_EQ(refus("living-area", {{"pieces", Json::array()}})["message"], "Ajoutez les locaux du logement pour obtenir les deux surfaces.");
    EXPECT_EQ(refus("living-area", {{"pieces", Json::array({piece("X", -1)})}})["code"], "surfaceNegative");
    EXPECT_EQ(refus("living-area", {{"pieces", Json::array({piece("X", 5, 0, "grenier")})}})["code"], "choixInconnu");
    EXPECT_EQ(refus("living-area", {{"pieces", "séjour"}})["code"], "argument");
    // Which assumption was entered is told by the page, line by line.
    const Json note = valeur("living-area", {{"saisis", {"pieces.0.surface"}}})["note"];
    EXPECT_TRUE(note["hypotheses"][0]["saisie"].get<bool>());
    EXPECT_FALSE(note["hypotheses"][1]["saisie"].get<bool>());
}

}  // namespace
}  // namespace quorix::building
