/*
 * Checks calculerTva on everyday invoices, then at the edge of the accepted amounts, where doubles
 * have the least precision to spare, and finally the preset rates. The property tested throughout
 * is that net plus VAT equals gross.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorix::everyday {
namespace {

using engine::EngineError;

// Removing 10 % from 10 shows the order of rounding: 10 / 1.1 = 9.0909… becomes 9.09, and the VAT
// is then 10 − 9.09 = 0.91.
TEST(Tva, AddAndRemove) {
    struct Case {
        const char* about;
        TvaEntree in;
        double ht, tva, ttc;
    } cases[] = {
        {"1 000 € at 20 %", {1000, 20, false}, 1000, 200, 1200},
        {"120 € incl. at 20 %", {120, 20, true}, 100, 20, 120},
        {"5.5 % on 19.99 €", {19.99, 5.5, false}, 19.99, 1.10, 21.09},
        {"removing 10 % from 10 € rounds each end", {10, 10, true}, 9.09, 0.91, 10},
        {"zero rate", {42.5, 0, false}, 42.5, 0, 42.5},
        {"Swiss 8.1 % on 1 €", {1, 8.1, false}, 1, 0.08, 1.08},
    };
    for (const auto& c : cases) {
        const auto r = calculerTva(c.in);
        EXPECT_DOUBLE_EQ(r.ht, c.ht) << c.about;
        EXPECT_DOUBLE_EQ(r.tva, c.tva) << c.about;
        EXPECT_DOUBLE_EQ(r.ttc, c.ttc) << c.about;
        EXPECT_NEAR(r.ht + r.tva, r.ttc, 1e-9) << c.about << ": the figures add up";
    }
    EXPECT_THROW(calculerTva({100, -5, false}), EngineError);
    // Finite, yet 1.7e308 × 1.2 would overflow to infinity: the bound on the amount refuses it
    // before the multiplication.
    EXPECT_THROW(calculerTva({1.7e308, 20, false}), EngineError);
}

// Up to the largest amount taken, each figure is a whole number of cents and the VAT and
// the net amount make the gross one exactly, whatever the rate and the direction.
TEST(Tva, FiguresAddUpToTheCentUpToTheBound) {
    const auto centimes = [](double v, const char* quoi) {
        const double c = v * 100;
        // Near 2 × 10¹⁴ cents neighbouring doubles are about 0.03 apart, so v × 100 can miss a
        // whole number slightly; 0.05 leaves room for that.
        EXPECT_LT(std::fabs(c - std::round(c)), 0.05) << quoi << " " << v;
        return std::llround(c);
    };
    for (double montant : {1e12, 999999999999.99, 987654321098.77, 123456789012.35, 0.01, -1e12, -999999999999.99})
        for (double taux : {0.0, 2.1, 5.5, 8.1, 17.0, 20.0, 33.3, 100.0})
            for (bool retirer : {false, true}) {
                const auto r = calculerTva({montant, taux, retirer});
                // Compared as integers, so a single cent of difference fails even at the largest
                // amounts.
                EXPECT_EQ(centimes(r.ht, "ht") + centimes(r.tva, "tva"), centimes(r.ttc, "ttc")) << montant << " " << taux << " " << retirer;
            }
    // Doubles near 10¹² are about 0.0001 apart, so the extra cent survives and the amount really
    // exceeds the bound.
    EXPECT_THROW(calculerTva({1e12 + 0.01, 20, false}), EngineError);
    EXPECT_THROW(calculerTva({99999999999999999999999.0, 20, false}), EngineError);
}

TEST(Tva, Presets) {
    std::vector<double> france;
    for (const auto& t : tauxPredefinis())
        if (t.pays == "fr") france.push_back(t.taux);
    EXPECT_EQ(france, (std::vector<double>{20, 10, 5.5, 2.1}));
    // Adding or removing a preset means updating this count.
    EXPECT_EQ(tauxPredefinis().size(), 16u);
}

}  // namespace
}  // namespace quorix::everyday
