/*
 * Runs the cost-per-kilometre calculation by its name, first on its defaults and then with a few
 * changed fields, and compares items, totals, French sentences and refusals with figures worked by
 * hand.
 */
#include "essai.h"

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

TEST(CoutKm, WorkedExampleAndEdges) {
    const Json r = valeur("car-cost-km");
    EXPECT_EQ(r["kmTotal"], 75000.0);
    EXPECT_EQ(r["postes"]["decote"], 12000.0);
    EXPECT_EQ(r["postes"]["energie"], 8100.0);
    EXPECT_EQ(r["postes"]["assurance"], 3000.0);
    EXPECT_EQ(r["postes"]["entretien"], 2000.0);
    EXPECT_EQ(r["postes"]["pneus"], 750.0);
    EXPECT_EQ(r["total"], 25850.0);
    EXPECT_NEAR(r["parKm"].get<double>(), 0.345, 5e-4);
    EXPECT_NEAR(r["partEnergie"].get<double>(), 31.3, 0.05);
    // Exact equality holds because these amounts are whole: 15 000 + 10 850.
    EXPECT_EQ(r["fixes"].get<double>() + r["variables"].get<double>(), 25850.0);
    EXPECT_EQ(texteDe(r["titre"]), "0,345 € par kilomètre, soit 430,83\u00a0€ par mois et 25\u202f850,00\u00a0€ sur 5 ans.");
    EXPECT_EQ(texteDe(r["detail"]), "Le carburant représente 31,3 % du coût total et la décote 46,4 %.");

    EXPECT_EQ(valeur("car-cost-km", {{"revente", 25000}})["postes"]["decote"], 0.0);
    // A life of 0 is read as 1 km, so the 400 € set is charged for each of the 75 000 km.
    EXPECT_EQ(valeur("car-cost-km", {{"viePneus", 0}})["postes"]["pneus"], 400.0 * 75000);
    const Json e = valeur("car-cost-km", {{"motorisation", "electrique"}, {"conso", 17}, {"prixEnergie", 0.25}});
    EXPECT_EQ(e["postes"]["energie"], 3187.5);
    // rfind from position 0 can match only at the start, so this checks the sentence's opening
    // words.
    EXPECT_EQ(texteDe(e["detail"]).rfind("L'électricité", 0), 0u);
    for (const Json& args : {Json{{"annees", 0}}, Json{{"kmAn", nullptr}}, Json{{"kmAn", -100}}})
        EXPECT_EQ(refus("car-cost-km", args)["message"], "Renseignez la durée de détention et le kilométrage annuel.") << args.dump();
}

}  // namespace
}  // namespace quorix::building
