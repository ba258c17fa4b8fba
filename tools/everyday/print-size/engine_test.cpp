#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quorix::everyday {
namespace {

using essai::codeDe;

TEST(Impression, ChecksAndModes) {
    // 6000 × 4000 px at 300 ppi → 50.8 × 33.87 cm.
    const auto t = calculerImpression({});
    EXPECT_DOUBLE_EQ(t.mmLargeur, 508);
    EXPECT_DOUBLE_EQ(t.mmHauteur, 338.67);
    EXPECT_DOUBLE_EQ(t.megapixels, 24);
    // Viewing distances: 286 ppi at one foot, 291 at 30 cm, 87 at one metre.
    EXPECT_EQ(std::lround(ppiPourDistance(0.3048)), 286);
    EXPECT_DOUBLE_EQ(t.ppi03, 291);
    EXPECT_DOUBLE_EQ(t.ppi1, 87);
    EXPECT_DOUBLE_EQ(t.ppiNecessaire, 249);  // 0.35 m: 249.5
    EXPECT_EQ(t.verdict, "suffisant");

    // A4 at 300 ppi needs 2481 × 3508 pixels: 2480 would crop a pixel.
    ImpressionEntree a4;
    a4.mode = ModeImpression::Pixels;
    a4.mmLargeur = 210;
    a4.mmHauteur = 297;
    const auto p = calculerImpression(a4);
    EXPECT_EQ(p.pxLargeur, 2481);
    EXPECT_EQ(p.pxHauteur, 3508);
    a4.fondPerdu = 3;  // 216 × 303 mm
    EXPECT_EQ(calculerImpression(a4).pxFondPerduL, 2552);

    // Both given: the smaller axis decides, the paper turned to the picture's orientation.
    ImpressionEntree res;
    res.mode = ModeImpression::Resolution;
    res.mmLargeur = 210;
    res.mmHauteur = 297;
    const auto r = calculerImpression(res);
    EXPECT_DOUBLE_EQ(r.mmLargeur, 297);
    EXPECT_DOUBLE_EQ(r.ppi, 483.8);  // min(6000 / 11.69 in, 4000 / 8.27 in)

    struct Verdict {
        double ppi;
        const char* verdict;
    } verdicts[] = {{250, "suffisant"}, {176, "acceptable"}, {174, "insuffisant"}};
    for (const auto& v : verdicts) {
        ImpressionEntree e;
        e.ppi = v.ppi;
        EXPECT_EQ(calculerImpression(e).verdict, v.verdict) << v.ppi;
    }
    struct Refus {
        const char* code;
        std::function<void(ImpressionEntree&)> change;
    } refus[] = {
        {"pixelsInvalides", [](ImpressionEntree& e) { e.pxLargeur = 0; }},
        {"ppiInvalide", [](ImpressionEntree& e) { e.ppi = 5; }},
        {"formatInvalide", [](ImpressionEntree& e) { e.mode = ModeImpression::Pixels, e.mmHauteur = -1; }},
        {"distanceInvalide", [](ImpressionEntree& e) { e.distance = 0.01; }},
        {"fondPerduInvalide", [](ImpressionEntree& e) { e.fondPerdu = -2; }},
    };
    for (const auto& c : refus) {
        ImpressionEntree e;
        c.change(e);
        EXPECT_EQ(codeDe([&] { calculerImpression(e); }), c.code);
    }
}

}  // namespace
}  // namespace quorix::everyday
