/*
 * Exercises the four calculators by tool name through two helpers from essai.h: `valeur` for a
 * computed result and `refus` for a refusal. Arguments left out of a call take the tool's default
 * values, so the expected figures depend on those defaults as much as on the formulas. Numbers are
 * compared as JSON values, while sentences are compared as finished French text, non-breaking
 * spaces included. Each calculator has a worked example first, then its limits and refusals.
 */
#include "essai.h"

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

// Builds one line of the `pieces` argument. The last two parameters default to an ordinary room
// with full headroom, so a test spells out just what it varies.
Json piece(const char* nom, double surface, double sous = 0, const char* nature = "piece") {
    return {{"nom", nom}, {"surface", surface}, {"sousHauteur", sous}, {"nature", nature}};
}

// This helper and the next each run the whole calculator and read one area, which lets a test
// state the two totals independently.
double habitable(const Json& pieces) { return valeur("living-area", {{"pieces", pieces}})["habitable"].get<double>(); }
double carrez(const Json& pieces) { return valeur("living-area", {{"pieces", pieces}})["carrez"].get<double>(); }

// The seven example lines. The 8 m² threshold of the co-ownership area concerns the lot,
// not each room: the 6 m² shower room counts in the Carrez area, which is thus 60 m²
// (24 + 12 + 9 + 6 + 9), not 54.
TEST(Surfaces, WorkedExampleUnderTheLotRule) {
    // No arguments are passed, so the default list is what gets measured; editing that list
    // changes the figures below.
    const Json r = valeur("living-area");
    // 24 + 12 + 9 + 6 = 51: the 9 m² that counts in the Carrez area alone is left out here.
    EXPECT_NEAR(r["habitable"].get<double>(), 51, 1e-9);
    EXPECT_NEAR(r["carrez"].get<double>(), 60, 1e-9);
    EXPECT_NEAR(r["ecart"].get<double>(), 9, 1e-9);
    // The percentage is relative to the living area: 9 / 51 = 17.647 %, not 9 / 60 = 15 %.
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
    // Steps follow the order of the input lines, so index 2 is the third room. Its label carries
    // the part under 1.80 m.
    EXPECT_EQ(note["etapes"][2]["libelle"], "Chambre mansardée (6,00\u00a0m² sous 1,80 m)");
    EXPECT_EQ(note["hypotheses"].size(), 15u);  // 7 floor areas, 1 under-height part, 7 natures
    EXPECT_NE(note["reference"].get<std::string>().find("R. 156-1"), std::string::npos);
}

TEST(Surfaces, SmallRoomsCountTheLotIsWhatIsThresholded) {
    // A 7.99 m² room of a larger dwelling counts in both areas, as does an 8.00 m² one.
    EXPECT_NEAR(carrez(Json::array({piece("Séjour", 20), piece("Bureau", 7.99)})), 27.99, 1e-9);
    // The living area takes the small room as well: 20 + 7.99 = 27.99.
    EXPECT_NEAR(habitable(Json::array({piece("Séjour", 20), piece("Bureau", 7.99)})), 27.99, 1e-9);
    EXPECT_NEAR(carrez(Json::array({piece("Séjour", 20), piece("Bureau", 8)})), 28, 1e-9);

    // A lot of 7.99 m² on its own is outside the declaration, and says so.
    const Json seul = valeur("living-area", {{"pieces", Json::array({piece("Chambre de service", 7.99)})}});
    EXPECT_TRUE(seul["lotSousSeuil"].get<bool>());
    // ASSERT rather than EXPECT, because `back()` on an empty array is undefined and the test has
    // to stop first.
    ASSERT_FALSE(seul["exclusions"].empty());
    // The message about the lot is expected as the last exclusion, after those that concern single
    // lines.
    EXPECT_NE(texteDe(seul["exclusions"].back()).find("moins de 8 m²"), std::string::npos);
    // Exactly 8 m² is not under the threshold, so the comparison has to stay strict.
    EXPECT_FALSE(valeur("living-area", {{"pieces", Json::array({piece("Studio", 8)})}})["lotSousSeuil"].get<bool>());
}

TEST(Surfaces, LinesAndNatures) {
    // An under-height part larger than the floor is clamped: retained 0, no threshold message.
    const Json r = valeur("living-area", {{"pieces", Json::array({piece("Combles", 10, 12), piece("", 30)})}});
    // 10 − 12 would give −2; the retained area stops at 0.
    EXPECT_NEAR(r["lignes"][0]["retenue"].get<double>(), 0, 1e-9);
    // The under-height part is reported after clamping too: 10, not the 12 that was entered.
    EXPECT_NEAR(r["lignes"][0]["sousHauteur"].get<double>(), 10, 1e-9);
    // An empty name gets a placeholder, so the line can still be quoted in texts.
    EXPECT_EQ(r["lignes"][1]["nom"], "Local sans nom");
    EXPECT_NEAR(r["carrez"].get<double>(), 30, 1e-9);
    EXPECT_EQ(texteDe(r["detail"]), "Les deux mesures coïncident sur ce logement : aucun local ne relève d'un traitement différent.");
    for (const auto& e : r["exclusions"]) EXPECT_EQ(e["texte"].get<std::string>().find("8 m²"), std::string::npos);

    // Expected areas for a 10 m² line of each nature. The veranda is the one case where the two
    // areas differ.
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
    // With a living area of 0 the ratio has no value: the JSON holds null and the sentence shows a
    // dash.
    EXPECT_TRUE(cave["ecartPourcentage"].is_null());
    EXPECT_NE(texteDe(cave["detail"]).find("— %"), std::string::npos);

    // An empty list is answered with the fill-in sentence, whereas wrong content is checked by its
    // code: a negative area, an unknown nature, or text where a list is expected.
    EXPECT_EQ(refus("living-area", {{"pieces", Json::array()}})["message"], "Ajoutez les locaux du logement pour obtenir les deux surfaces.");
    EXPECT_EQ(refus("living-area", {{"pieces", Json::array({piece("X", -1)})}})["code"], "surfaceNegative");
    EXPECT_EQ(refus("living-area", {{"pieces", Json::array({piece("X", 5, 0, "grenier")})}})["code"], "choixInconnu");
    EXPECT_EQ(refus("living-area", {{"pieces", "séjour"}})["code"], "argument");
    // Which assumption was entered is told by the page, line by line.
    const Json note = valeur("living-area", {{"saisis", {"pieces.0.surface"}}})["note"];
    // `saisis` lists field names; the named field is marked as entered and its neighbour keeps
    // false.
    EXPECT_TRUE(note["hypotheses"][0]["saisie"].get<bool>());
    EXPECT_FALSE(note["hypotheses"][1]["saisie"].get<bool>());
}

TEST(Rendement, WorkedExample) {
    // Vacancy and provision are set to 0 so that collected rent is twelve full months, 8400, and
    // the ratios can be checked by hand.
    const Json r = valeur("rental-yield", {{"vacance", 0}, {"provision", 0}, {"credit", 1109.20}});
    EXPECT_EQ(r["cout"], 120000.0);
    EXPECT_EQ(r["loyersEncaisses"], 8400.0);
    EXPECT_NEAR(r["rendementBrut"].get<double>(), 7, 1e-9);
    EXPECT_EQ(r["charges"], 2322.0);
    // Net yield is (8400 − 2322) / 120000 = 5.065 %; the title below has to show this tie rounded
    // up, as 5,07.
    EXPECT_NEAR(r["rendementNet"].get<double>(), 5.065, 1e-9);
    // 6078 / 12 = 506.50 a month before the loan, less 1109.20, gives −602.70.
    EXPECT_EQ(r["cashFlow"], -602.70);
    EXPECT_EQ(texteDe(r["titre"]), "Rendement brut 7,00 %, rendement net 5,07 %.");
    EXPECT_EQ(texteDe(r["detail"]), "Flux de trésorerie négatif de 602,70\u00a0€ par mois, crédit déduit.");
    EXPECT_NE(r["prudence"].get<std::string>().find("impôt"), std::string::npos);

    const Json comptant = valeur("rental-yield", {{"vacance", 0}, {"provision", 0}});
    // Without a loan payment the sentence changes to the cash-purchase wording, with the 506.50
    // computed above.
    EXPECT_EQ(texteDe(comptant["detail"]), "Achat comptant : le bien rapporte 506,50\u00a0€ par mois après charges.");
    // Payback time is the total cost divided by the yearly net income, about 19.7 years here.
    EXPECT_NEAR(comptant["annees"].get<double>(), 120000.0 / 6078, 1e-6);
    // A property tax of 20000 exceeds the rent, so net income is negative and there is no payback
    // time: null, not a negative number.
    EXPECT_TRUE(valeur("rental-yield", {{"taxeFonciere", 20000}})["annees"].is_null());

    for (const Json& args : {Json{{"loyer", 0}}, Json{{"loyer", nullptr}},
                             Json{{"prix", 0}, {"frais", 0}, {"travaux", 0}}})
        EXPECT_EQ(refus("rental-yield", args)["message"], "Renseignez le prix d'achat et le loyer mensuel pour obtenir le rendement.") << args.dump();
    EXPECT_EQ(refus("rental-yield", {{"assurance", -5}})["code"], "montantNegatif");
}

TEST(Pneus, WorkedExamples) {
    const Json r = valeur("tire-size");
    // Sidewall: 205 × 55 % = 112.75 mm.
    EXPECT_NEAR(r["origine"]["flanc"].get<double>(), 112.75, 1e-9);
    // Two sidewalls plus the rim in millimetres: 2 × 112.75 + 16 × 25.4 = 631.90.
    EXPECT_NEAR(r["origine"]["diametre"].get<double>(), 631.90, 1e-9);
    EXPECT_NEAR(r["origine"]["circonference"].get<double>(), 1985.17, 5e-3);
    // 1 000 000 / 1 985.17 is 503.73 to the hundredth.
    EXPECT_NEAR(r["origine"]["toursParKm"].get<double>(), 503.7346, 1e-3);
    EXPECT_EQ(texteDe(r["titre"]), "205/55 R16 : diamètre 631,90\u00a0mm, circonférence 1\u202f985,17\u00a0mm, 503,73 tours par kilomètre.");
    EXPECT_NEAR(r["candidat"]["diametre"].get<double>(), 634.30, 1e-9);
    EXPECT_NEAR(r["ecartDiametre"].get<double>(), 0.38, 5e-3);
    EXPECT_TRUE(r["dansTolerance"].get<bool>());
    EXPECT_EQ(r["charge"]["kg"], 615.0);
    EXPECT_EQ(r["charge"]["quatre"], 2460.0);
    EXPECT_EQ(r["vitesse"]["kmh"], 240.0);

    // 225 mm wide in series 60 on a 16-inch rim: 2 × 135 + 406.4 = 676.40 mm, about 7.04 % more
    // than 631.90.
    const Json loin = valeur("tire-size", {{"serie2", 60}, {"jante2", 16}});
    EXPECT_NEAR(loin["candidat"]["diametre"].get<double>(), 676.40, 1e-9);
    EXPECT_NEAR(loin["ecartDiametre"].get<double>(), 7.04, 5e-3);
    // True speed scales with the diameter: 130 × 676.40 / 631.90 = 139.15 km/h.
    EXPECT_NEAR(loin["vitesseReelle"].get<double>(), 139.15, 5e-3);
    EXPECT_EQ(texteDe(loin["verdict"]),
              "Écart de diamètre de +7,04 % : au-delà de la tolérance usuelle de 3 %. À 130 km/h lus au compteur, vous rouleriez en réalité à "
              "139,2 km/h. Cette monte n'est pas interchangeable.");
}

TEST(Pneus, ToleranceEdgeIndicesAndFillIn) {
    // 100/50 R10 is 354 mm; 100/55.31 R10 is 364.62 mm, exactly 3.00 % more: within.
    const Json base = {{"largeur", 100}, {"serie", 50}, {"jante", 10}, {"largeur2", 100}, {"jante2", 10}};
    Json a = base;
    a["serie2"] = 55.31;
    // 364.62 is 354 × 1.03, so the limit itself counts as within tolerance.
    EXPECT_TRUE(valeur("tire-size", a)["dansTolerance"].get<bool>());
    // 55.37 gives 364.74 mm, about 3.03 % more, just past the limit.
    a["serie2"] = 55.37;
    EXPECT_FALSE(valeur("tire-size", a)["dansTolerance"].get<bool>());
    a["serie2"] = 44.69;  // −3.00 %
    EXPECT_TRUE(valeur("tire-size", a)["dansTolerance"].get<bool>());

    // Load index 74 gives null rather than a refusal, while 75 and 120 both return a load.
    EXPECT_TRUE(valeur("tire-size", {{"indiceCharge", 74}})["charge"].is_null());
    EXPECT_EQ(valeur("tire-size", {{"indiceCharge", 120}})["charge"]["kg"], 1400.0);
    EXPECT_EQ(valeur("tire-size", {{"indiceCharge", 75}})["charge"]["kg"], 387.0);
    EXPECT_TRUE(valeur("tire-size", {{"indiceVitesse", ""}})["vitesse"].is_null());
    EXPECT_EQ(valeur("tire-size", {{"indiceVitesse", "H"}})["vitesse"]["kmh"], 210.0);
    // An incomplete candidate size drops `candidat` from the result; the original size is still
    // computed.
    EXPECT_FALSE(valeur("tire-size", {{"jante2", nullptr}}).contains("candidat"));
    for (const char* champ : {"largeur", "serie", "jante"})
        EXPECT_EQ(refus("tire-size", {{champ, 0}})["message"], "Renseignez la monte d'origine : largeur, série et diamètre de jante.") << champ;
}

TEST(CoutKm, WorkedExampleAndEdges) {
    const Json r = valeur("car-cost-km");
    EXPECT_EQ(r["kmTotal"], 75000.0);
    EXPECT_EQ(r["postes"]["decote"], 12000.0);
    EXPECT_EQ(r["postes"]["energie"], 8100.0);
    EXPECT_EQ(r["postes"]["assurance"], 3000.0);
    EXPECT_EQ(r["postes"]["entretien"], 2000.0);
    EXPECT_EQ(r["postes"]["pneus"], 750.0);
    // The five items above add up to this total, so the other items are 0 with the default values.
    EXPECT_EQ(r["total"], 25850.0);
    EXPECT_NEAR(r["parKm"].get<double>(), 0.345, 5e-4);
    EXPECT_NEAR(r["partEnergie"].get<double>(), 31.3, 0.05);
    // Fixed and variable costs have to split the total with nothing left out or counted twice.
    EXPECT_EQ(r["fixes"].get<double>() + r["variables"].get<double>(), 25850.0);
    // 25850 / 60 months = 430.83, and 25850 / 75000 km = 0.345.
    EXPECT_EQ(texteDe(r["titre"]), "0,345 € par kilomètre, soit 430,83\u00a0€ par mois et 25\u202f850,00\u00a0€ sur 5 ans.");
    EXPECT_EQ(texteDe(r["detail"]), "Le carburant représente 31,3 % du coût total et la décote 46,4 %.");

    // A resale value this high leaves depreciation at 0 instead of turning it into a gain.
    EXPECT_EQ(valeur("car-cost-km", {{"revente", 25000}})["postes"]["decote"], 0.0);
    EXPECT_EQ(valeur("car-cost-km", {{"viePneus", 0}})["postes"]["pneus"], 400.0 * 75000);
    // 75000 km / 100 × 17 × 0.25 = 3187.50.
    const Json e = valeur("car-cost-km", {{"motorisation", "electrique"}, {"conso", 17}, {"prixEnergie", 0.25}});
    EXPECT_EQ(e["postes"]["energie"], 3187.5);
    // `rfind(text, 0) == 0` tests that the sentence begins with the text; the energy label follows
    // the motorisation.
    EXPECT_EQ(texteDe(e["detail"]).rfind("L'électricité", 0), 0u);
    // Zero, null and negative values all lead to the same fill-in sentence here.
    for (const Json& args : {Json{{"annees", 0}}, Json{{"kmAn", nullptr}}, Json{{"kmAn", -100}}})
        EXPECT_EQ(refus("car-cost-km", args)["message"], "Renseignez la durée de détention et le kilométrage annuel.") << args.dump();
}

}  // namespace
}  // namespace quorix::building
