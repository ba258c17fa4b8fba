/*
 * Checks the tyre calculation through the shared helpers, first on the default pair of fitments,
 * then on overrides that push the gap past the tolerance or an index to the ends of its table. An
 * absent argument takes its default, so each case states only what differs from 205/55 R16 against
 * 225/45 R17.
 */
#include "essai.h"

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

TEST(Pneus, WorkedExamples) {
    const Json r = valeur("tire-size");
    EXPECT_NEAR(r["origine"]["flanc"].get<double>(), 112.75, 1e-9);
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

    // The candidate becomes 225/60 R16: 406.4 + 2 × 135 = 676.4 mm, which is 44.5 mm more than
    // 631.9, or 7.04 %. The real speed is about 139.155 km/h, which the verdict shows to one
    // decimal as 139,2.
    const Json loin = valeur("tire-size", {{"serie2", 60}, {"jante2", 16}});
    EXPECT_NEAR(loin["candidat"]["diametre"].get<double>(), 676.40, 1e-9);
    EXPECT_NEAR(loin["ecartDiametre"].get<double>(), 7.04, 5e-3);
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
    EXPECT_TRUE(valeur("tire-size", a)["dansTolerance"].get<bool>());
    // The diameter is 254 + 110.74 = 364.74 mm, a gap of 3.034 % that still reads 3.03 once
    // rounded, so it is beyond.
    a["serie2"] = 55.37;
    EXPECT_FALSE(valeur("tire-size", a)["dansTolerance"].get<bool>());
    // The tolerance is symmetric: 343.38 mm is 10.62 mm under 354.
    a["serie2"] = 44.69;  // −3.00 %
    EXPECT_TRUE(valeur("tire-size", a)["dansTolerance"].get<bool>());

    // 74 is just below the table, while 120 and 75 are its last and first entries and catch an
    // offset error.
    EXPECT_TRUE(valeur("tire-size", {{"indiceCharge", 74}})["charge"].is_null());
    EXPECT_EQ(valeur("tire-size", {{"indiceCharge", 120}})["charge"]["kg"], 1400.0);
    EXPECT_EQ(valeur("tire-size", {{"indiceCharge", 75}})["charge"]["kg"], 387.0);
    EXPECT_TRUE(valeur("tire-size", {{"indiceVitesse", ""}})["vitesse"].is_null());
    EXPECT_EQ(valeur("tire-size", {{"indiceVitesse", "H"}})["vitesse"]["kmh"], 210.0);
    // An explicit null is not an absent argument: it does not fall back to the default rim of 17,
    // and the comparison disappears.
    EXPECT_FALSE(valeur("tire-size", {{"jante2", nullptr}}).contains("candidat"));
    for (const char* champ : {"largeur", "serie", "jante"})
        EXPECT_EQ(refus("tire-size", {{champ, 0}})["message"], "Renseignez la monte d'origine : largeur, série et diamètre de jante.") << champ;
}

}  // namespace
}  // namespace quorix::building
