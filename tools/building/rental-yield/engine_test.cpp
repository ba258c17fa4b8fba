/*
 * Checks the rental yield on one hand-computed property, with and without a loan, then the case
 * without payback and the refusals.
 */
#include "essai.h"

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

TEST(Rendement, WorkedExample) {
    // Zero vacancy and upkeep leave 700 × 12 = 8400 of rent. Charges are 900 + 150 + 600 + 8 % of
    // 8400 = 2322, the net income 6078, and 506.50 a month less 1109.20 gives −602.70.
    const Json r = valeur("rental-yield", {{"vacance", 0}, {"provision", 0}, {"credit", 1109.20}});
    EXPECT_EQ(r["cout"], 120000.0);
    EXPECT_EQ(r["loyersEncaisses"], 8400.0);
    EXPECT_NEAR(r["rendementBrut"].get<double>(), 7, 1e-9);
    EXPECT_EQ(r["charges"], 2322.0);
    EXPECT_NEAR(r["rendementNet"].get<double>(), 5.065, 1e-9);
    EXPECT_EQ(r["cashFlow"], -602.70);
    EXPECT_EQ(texteDe(r["titre"]), "Rendement brut 7,00 %, rendement net 5,07 %.");
    EXPECT_EQ(texteDe(r["detail"]), "Flux de trésorerie négatif de 602,70\u00a0€ par mois, crédit déduit.");
    EXPECT_NE(r["prudence"].get<std::string>().find("impôt"), std::string::npos);

    const Json comptant = valeur("rental-yield", {{"vacance", 0}, {"provision", 0}});
    EXPECT_EQ(texteDe(comptant["detail"]), "Achat comptant : le bien rapporte 506,50\u00a0€ par mois après charges.");
    EXPECT_NEAR(comptant["annees"].get<double>(), 120000.0 / 6078, 1e-6);
    // A property tax of 20000 exceeds the rent, so there is no payback time.
    EXPECT_TRUE(valeur("rental-yield", {{"taxeFonciere", 20000}})["annees"].is_null());

    // Three routes to one message: a rent of 0 fails the later check, a null rent fails on
    // reading, and the last case brings the total cost to 0.
    for (const Json& args : {Json{{"loyer", 0}}, Json{{"loyer", nullptr}},
                             Json{{"prix", 0}, {"frais", 0}, {"travaux", 0}}})
        EXPECT_EQ(refus("rental-yield", args)["message"], "Renseignez le prix d'achat et le loyer mensuel pour obtenir le rendement.") << args.dump();
    EXPECT_EQ(refus("rental-yield", {{"assurance", -5}})["code"], "montantNegatif");
}

}  // namespace
}  // namespace quorix::building
