/*
 * Tests the optics at three levels: the bare formulas against known figures, calculerProfondeur
 * with its rounding, fallbacks and refusals, and the registered entries with the JSON they return.
 * The formula tests allow a tolerance of about half the last digit quoted, while the calculator
 * tests expect the rounded figures themselves.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace quorix::everyday {

// Declared by hand because engine.h does not offer it; the parameter type must match the
// definition in entry.cpp or the test will not link.
void enregistrer_dof_calc(engine::Registry& registry);  // entry.cpp

}  // namespace quorix::everyday

namespace quorix::everyday {
namespace {

using essai::codeDe;

// Published depth-of-field figures (full frame, c = 0.030 mm) and the Zeiss default.
TEST(Optique, DepthOfFieldChecks) {
    // A negative proche means that only the hyperfocal distance is checked for that row.
    struct Case {
        const char* about;
        double focale, ouverture, distance, coc;
        double hyperfocale, proche, lointain;  // m; lointain < 0: not checked
    } cases[] = {
        {"50 mm f/8 at 3 m", 50, 8, 3, 0.030, 10.47, 2.34, 4.19},
        {"24 mm f/11: hyperfocal", 24, 11, 1, 0.030, 1.77, -1, -1},
        {"Zeiss full-frame circle 0.0288", 50, 8, 3, 0.0288, 10.90, -1, -1},
        {"85 mm f/1.8 at 2 m: a thin slice", 85, 1.8, 2, 0.030, 133.88, 1.97, 2.03},
    };
    for (const auto& c : cases) {
        const auto r = profondeurDeChamp(c.focale, c.ouverture, c.distance, c.coc);
        EXPECT_NEAR(r.hyperfocale, c.hyperfocale, 0.005) << c.about;
        // Must come before the checks on the limits, which would otherwise compare against the −1
        // placeholders.
        if (c.proche < 0) continue;
        ASSERT_TRUE(r.valide) << c.about;
        EXPECT_NEAR(r.proche, c.proche, 0.005) << c.about;
        EXPECT_NEAR(r.lointain, c.lointain, 0.005) << c.about;
        // These three are identities between returned fields, so they need only floating-point
        // slack, not the tolerance of the quoted figures.
        EXPECT_NEAR(r.total, r.lointain - r.proche, 1e-12) << c.about;
        EXPECT_NEAR(r.avant, c.distance - r.proche, 1e-12) << c.about;
        EXPECT_NEAR(r.arriere, r.lointain - c.distance, 1e-12) << c.about;
    }
}

TEST(Optique, FocusLimits) {
    // At or inside the focal length: no image, only the hyperfocal distance.
    for (double d : {0.05, 0.02}) {
        // 0.05 m is exactly the 50 mm focal length and tests the equality in s <= f; 0.02 m lies
        // inside it.
        const auto r = profondeurDeChamp(50, 8, d, 0.03);
        EXPECT_FALSE(r.valide) << d;
        EXPECT_NEAR(r.hyperfocale, 10.47, 0.005);
    }
    // At the hyperfocal distance and beyond: sharp to infinity, from about H/2.
    const double h = profondeurDeChamp(50, 8, 3, 0.03).hyperfocale;
    // h itself tests the boundary, where sharpness already counts as infinite; the others lie
    // beyond.
    for (double d : {h, h + 0.001, 100.0}) {
        const auto r = profondeurDeChamp(50, 8, d, 0.03);
        ASSERT_TRUE(r.valide);
        EXPECT_TRUE(r.infini) << d;
    }
    // With s = H the near limit reduces to H(H − f) / 2(H − f), which is H/2, here about 5.23 m.
    EXPECT_NEAR(profondeurDeChamp(50, 8, h, 0.03).proche, h / 2, 0.03);
    // One centimetre short of the hyperfocal distance, the far limit is finite again.
    EXPECT_FALSE(profondeurDeChamp(50, 8, h - 0.01, 0.03).infini);
}

TEST(Optique, SensorDiffractionFieldAndStars) {
    EXPECT_NEAR(diagonale(36, 24), 43.267, 0.001);
    EXPECT_NEAR(cocZeiss(36, 24), 0.02884, 0.00001);
    EXPECT_NEAR(facteurRecadrage(23.5, 15.6), 1.53, 0.005);
    EXPECT_NEAR(facteurRecadrage(17.3, 13), 2.00, 0.005);
    EXPECT_NEAR(diametreAiry(8), 0.0107, 0.00005);
    // 0.0288 / (2.44 × 0.00055) = 21.46; the calculator returns this as 21.5.
    EXPECT_NEAR(ouvertureLimiteDiffraction(0.0288), 21.46, 0.005);
    // A 50 mm on full frame: 39.6° × 27.0°, 46.8° across.
    EXPECT_NEAR(angleDeChamp(36, 50), 39.60, 0.005);
    EXPECT_NEAR(angleDeChamp(24, 50), 26.99, 0.005);
    EXPECT_NEAR(angleDeChamp(diagonale(36, 24), 50), 46.79, 0.005);
    EXPECT_NEAR(couvertureA(36, 50, 3), 2.16, 1e-12);
    EXPECT_NEAR(regle500(24, 1), 20.83, 0.005);
    // (35 × 2.8 + 30 × 6) / 24 = 278 / 24 = 11.58 s.
    EXPECT_NEAR(regleNpf(24, 2.8, 6), 11.58, 0.005);
    EXPECT_NEAR(pasPixelUm(36, 6000), 6, 1e-12);
}

TEST(Optique, Calculator) {
    // Automatic circle: the Zeiss value rounded to 4 decimals, 10.90 m at 50 mm f/8.
    auto r = calculerProfondeur({});
    // The circle is compared first because the hyperfocal distance below depends on it: 2500 / (8
    // × 0.0288) + 50 = 10900.7 mm.
    EXPECT_DOUBLE_EQ(r.coc, 0.0288);
    EXPECT_TRUE(r.cocAuto);
    EXPECT_DOUBLE_EQ(r.nettete.hyperfocale, 10.9007);
    EXPECT_DOUBLE_EQ(r.airy, 0.0107);
    EXPECT_DOUBLE_EQ(r.ouvertureLimite, 21.5);
    EXPECT_FALSE(r.diffraction);
    EXPECT_DOUBLE_EQ(r.angleH, 39.6);
    EXPECT_DOUBLE_EQ(r.couvertureL, 2.16);
    EXPECT_DOUBLE_EQ(r.couvertureH, 1.44);
    EXPECT_DOUBLE_EQ(r.recadrage, 1);
    EXPECT_DOUBLE_EQ(r.pasUm, 6);  // 24 MP on 36 × 24: 6000 pixels across
    // 500 / (50 × 1), as full frame has a crop factor of 1.
    EXPECT_DOUBLE_EQ(r.regle500, 10);

    ProfondeurEntree e;
    e.cocAuto = false;
    e.coc = 0.030;
    r = calculerProfondeur(e);
    // The same case as the first row of DepthOfFieldChecks, now in metres rounded to 4 decimals.
    EXPECT_DOUBLE_EQ(r.nettete.proche, 2.3379);
    EXPECT_DOUBLE_EQ(r.nettete.lointain, 4.1853);

    // A typed circle below 0.0005 mm is raised to it; f/32 on a phone sensor is past diffraction.
    e.coc = 0.0001;
    r = calculerProfondeur(e);
    EXPECT_DOUBLE_EQ(r.coc, 0.0005);
    EXPECT_TRUE(r.cocRelevee);
    e = {};
    e.capteur = "tel";
    e.ouverture = 32;
    r = calculerProfondeur(e);
    // The phone diagonal of 9.5 mm / 1500 gives 0.0063, far below the Airy disk of 0.0429 mm at
    // f/32.
    EXPECT_DOUBLE_EQ(r.coc, 0.0063);
    EXPECT_TRUE(r.diffraction);
    // An unknown sensor id falls back to full frame; a custom one is taken as given.
    e = {};
    e.capteur = "inconnu";
    // The width alone shows the fallback, since no other listed sensor is 36 mm wide.
    EXPECT_DOUBLE_EQ(calculerProfondeur(e).largeur, 36);
    e.capteur = "perso";
    e.largeur = 6.17;
    e.hauteur = 4.55;
    // The diagonal is 7.666 mm; divided by 1500 it rounds to 0.0051, which proves that the typed
    // sides were used.
    EXPECT_DOUBLE_EQ(calculerProfondeur(e).coc, 0.0051);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row changes a valid default entry in one respect, so the code returned can only come
    // from that change.
    struct Refus {
        const char* about;
        std::function<void(ProfondeurEntree&)> modifier;
        const char* code;
    } refus[] = {
        {"custom sensor too small", [](ProfondeurEntree& x) { x.capteur = "perso"; x.largeur = 0.5; }, "capteurInvalide"},
        {"focal not a number", [&](ProfondeurEntree& x) { x.focale = nan; }, "focaleInvalide"},
        {"focal beyond 2000 mm", [](ProfondeurEntree& x) { x.focale = 2500; }, "focaleInvalide"},
        {"aperture beyond f/32", [](ProfondeurEntree& x) { x.ouverture = 45; }, "ouvertureInvalide"},
        {"distance below 5 cm", [](ProfondeurEntree& x) { x.distance = 0.01; }, "distanceInvalide"},
        {"zero typed circle", [](ProfondeurEntree& x) { x.cocAuto = false; x.coc = 0; }, "cocInvalide"},
        {"megapixels zero", [](ProfondeurEntree& x) { x.megapixels = 0; }, "definitionInvalide"},
    };
    for (const auto& c : refus) {
        // A fresh entry for each row keeps one row's bad value from leaking into the next.
        ProfondeurEntree x;
        c.modifier(x);
        EXPECT_EQ(codeDe([&] { calculerProfondeur(x); }), c.code) << c.about;
    }
}

TEST(Optique, EntryPoint) {
    engine::Registry registry;
    enregistrer_dof_calc(registry);
    const auto* dof = registry.find("dof-calc");
    ASSERT_NE(dof, nullptr);
    // The focus at 20 m lies beyond the hyperfocal 10.47 m, so the far limit and the total must be
    // null rather than 0.
    auto v = dof->run({{{"focale", 50}, {"ouverture", 8}, {"distance", 20}, {"cocAuto", false}, {"coc", 0.03}}, {}}).value;
    EXPECT_EQ(v["infini"], true);
    EXPECT_TRUE(v["lointain"].is_null());
    EXPECT_TRUE(v["total"].is_null());
    // Inside the focal length: the hyperfocal distance alone.
    v = dof->run({{{"distance", 0.05}}, {}}).value;
    EXPECT_EQ(v["valide"], false);
    // The key is absent, not null: the entry returns before adding the sharpness figures.
    EXPECT_FALSE(v.contains("proche"));
    EXPECT_DOUBLE_EQ(v["hyperfocale"].get<double>(), 10.9007);
    // A string where a boolean is expected is refused while reading the arguments, before any
    // calculation.
    EXPECT_EQ(codeDe([&] { dof->run({{{"cocAuto", "oui"}}, {}}); }), "argument");
    const auto presets = registry.find("dof-calc.presets")->run({}).value;
    EXPECT_EQ(presets["capteurs"].size(), 9u);
    // Full frame comes first, with the same rounded circle that the calculator uses.
    EXPECT_EQ(presets["capteurs"][0]["coc"], 0.0288);
    EXPECT_EQ(presets["ouvertures"].size(), 19u);
}

}  // namespace
}  // namespace quorix::everyday
