#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

namespace quorix::everyday {
namespace {

using essai::codeDe;

TEST(Addition, EqualSplit) {
    struct Case {
        const char* about;
        PartageEgalEntree in;
        double pourboire, total, part, surplus, pourboireFinal;
    } cases[] = {
        {"87.50 + 10 % for 4", {87.5, 10, 4, false}, 8.75, 96.25, 24.06, 0, 8.75},
        {"the same, rounded up: 4 × 25 collects 3.75 more", {87.5, 10, 4, true}, 8.75, 96.25, 25, 3.75, 12.5},
        {"a share already whole is not rounded up", {80, 20, 4, true}, 16, 96, 24, 0, 16},
        {"a share of 33.33 rounds up to 34", {100, 0, 3, true}, 0, 100, 34, 2, 2},
        {"one guest pays it all", {42.1, 0, 1, false}, 0, 42.1, 42.1, 0, 0},
    };
    for (const auto& c : cases) {
        const auto r = partagerEgal(c.in);
        EXPECT_DOUBLE_EQ(r.pourboire, c.pourboire) << c.about;
        EXPECT_DOUBLE_EQ(r.total, c.total) << c.about;
        EXPECT_DOUBLE_EQ(r.part, c.part) << c.about;
        EXPECT_DOUBLE_EQ(r.surplus, c.surplus) << c.about;
        EXPECT_DOUBLE_EQ(r.pourboireFinal, c.pourboireFinal) << c.about;
    }
    struct Refus {
        const char* about;
        PartageEgalEntree in;
        const char* code;
    } refus[] = {
        {"nobody", {50, 10, 0, false}, "personnesInvalide"},
        {"half a guest", {50, 10, 2.5, false}, "personnesInvalide"},
        {"negative tip", {50, -5, 2, false}, "pourboireNegatif"},
        {"negative bill", {-50, 10, 2, false}, "additionNegative"},
        {"overflowing bill", {1e300, 10, 2, false}, "horsLimites"},
    };
    for (const auto& r : refus) EXPECT_EQ(codeDe([&] { partagerEgal(r.in); }), r.code) << r.about;
}

TEST(Addition, UnequalSplitReadsOneGuestPerLine) {
    const auto lus = lireConsommations("Alice 23,50\n\nTable 2 : 15.5\nsans montant\n12\r\n");
    ASSERT_EQ(lus.size(), 3u);
    EXPECT_EQ(lus[0].nom, "Alice");
    EXPECT_DOUBLE_EQ(lus[0].montant, 23.5);
    EXPECT_EQ(lus[1].nom, "Table 2");
    EXPECT_DOUBLE_EQ(lus[1].montant, 15.5);
    EXPECT_EQ(lus[2].nom, "");
    EXPECT_DOUBLE_EQ(lus[2].montant, 12);

    // Each pays own consumption × 1.10; the tip is on the whole bill.
    const auto r = partagerInegal(lus, 10);
    EXPECT_DOUBLE_EQ(r.convives[0].aPayer, 25.85);
    EXPECT_DOUBLE_EQ(r.convives[1].aPayer, 17.05);
    EXPECT_DOUBLE_EQ(r.convives[2].aPayer, 13.2);
    EXPECT_DOUBLE_EQ(r.addition, 51);
    EXPECT_DOUBLE_EQ(r.pourboire, 5.1);
    EXPECT_DOUBLE_EQ(r.total, 56.1);
    EXPECT_EQ(codeDe([] { partagerInegal(lireConsommations("rien ici\n"), 10); }), "aucuneConsommation");
}

}  // namespace
}  // namespace quorix::everyday
