#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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
        {"rounded up from the exact share: 24.0025 is 25", {96.01, 0, 4, true}, 0, 96.01, 25, 3.99, 3.99},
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

// Amounts in whole cents, where sums are exact.
std::int64_t cents(double v) { return std::llround(v * 100); }

TEST(Addition, EqualSharesAddUpToTheCent) {
    // Every bill from 0.01 to 150.00 in steps of 0.07, with whole tip rates, between 1 to
    // 13 guests: the tip and total computed here in integer cents (halves up), and the
    // shares summed the same way, must agree to the cent.
    for (std::int64_t addition = 1; addition <= 15000; addition += 7)
        for (int taux : {0, 5, 10, 12, 15, 20})
            for (int n = 1; n <= 13; ++n) {
                const auto r = partagerEgal({static_cast<double>(addition) / 100, static_cast<double>(taux), static_cast<double>(n), false});
                const std::int64_t total = addition + (addition * taux + 50) / 100;
                const std::int64_t plus = r.personnesMajorees;
                const std::string at = std::to_string(addition) + " cents, " + std::to_string(taux) + " %, " + std::to_string(n);
                ASSERT_EQ(cents(r.total), total) << at;
                ASSERT_EQ(plus * cents(r.partMajoree) + (n - plus) * cents(r.part), total) << at;
                ASSERT_EQ(cents(r.collecte), total) << at;
                ASSERT_LT(plus, n) << at;
                ASSERT_EQ(cents(r.partMajoree) - cents(r.part), plus > 0 ? 1 : 0) << at;
                ASSERT_EQ(cents(r.part), total / n) << at << ": everyone else pays the share rounded down";
            }
    // Rounded up, the shares are whole units and cover the total by less than one unit each.
    for (std::int64_t total = 1; total <= 15000; total += 7)
        for (int n = 1; n <= 13; ++n) {
            const auto r = partagerEgal({static_cast<double>(total) / 100, 0, static_cast<double>(n), true});
            const std::string at = std::to_string(total) + " cents, " + std::to_string(n);
            ASSERT_EQ(cents(r.part) % 100, 0) << at;
            ASSERT_GE(n * cents(r.part), total) << at;
            ASSERT_LT(n * cents(r.part) - total, 100 * n) << at;
            ASSERT_EQ(cents(r.collecte), n * cents(r.part)) << at;
            ASSERT_EQ(cents(r.surplus), n * cents(r.part) - total) << at;
        }
}

TEST(Addition, GuestsTipsAddUpToTheTablesTip) {
    // Lists of 1 to 12 consumptions drawn by a fixed sequence: each guest's tip is their own
    // exact tip rounded down or up to the cent, and the tips add up to the table's tip,
    // (bill × rate) to the cent, halves up; what the guests pay adds up to the total.
    std::uint32_t x = 12345;
    const auto suivant = [&] { return x = x * 1664525u + 1013904223u; };
    for (int essai = 0; essai < 3000; ++essai) {
        const int n = 1 + static_cast<int>(suivant() % 12);
        const int taux = static_cast<int>(suivant() % 26);
        std::vector<Consommation> liste;
        std::int64_t addition = 0;
        for (int i = 0; i < n; ++i) {
            const std::int64_t c = suivant() % 6000;
            liste.push_back({"C" + std::to_string(i), static_cast<double>(c) / 100});
            addition += c;
        }
        const auto r = partagerInegal(liste, taux);
        std::int64_t tips = 0, paye = 0;
        for (int i = 0; i < n; ++i) {
            const std::int64_t c = cents(liste[i].montant), tip = cents(r.convives[i].pourboire);
            ASSERT_GE(tip * 100, c * taux - 99) << essai;
            ASSERT_LE(tip * 100, c * taux + 99) << essai;
            ASSERT_EQ(cents(r.convives[i].aPayer), c + tip) << essai;
            tips += tip;
            paye += cents(r.convives[i].aPayer);
        }
        ASSERT_EQ(tips, (addition * taux + 50) / 100) << essai;
        ASSERT_EQ(cents(r.pourboire), tips) << essai;
        ASSERT_EQ(cents(r.total), paye) << essai;
        ASSERT_EQ(cents(r.addition), addition) << essai;
    }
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
