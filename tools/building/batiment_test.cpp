/*
 * Checks the helpers shared by the calculators: the purchase search behind packs(), number and
 * text formatting, and the round-up. Expected purchases are short strings built by decrire(), so
 * one comparison covers sizes, counts and their order. The search is also compared with brute
 * force on two sets of sizes, and formatted texts are matched to the character, non-breaking
 * spaces included.
 */
#include "batiment.h"

#include <gtest/gtest.h>

namespace quorix::building {
namespace {

// The "en" locale writes a decimal point, giving "1x0.5" whatever the page's locale. An empty
// purchase gives "", which the cases that buy nothing expect.
std::string decrire(const std::vector<Contenant>& c) {
    std::string s;
    for (const auto& x : c) s += (s.empty() ? "" : " + ") + std::to_string(x.nombre) + "x" + Format("en").nfs(x.taille);
    return s;
}

TEST(Packs, LeastMaterialThenFewestContainers) {
    struct Case {
        const char* about;
        double besoin;
        std::vector<double> tailles;
        const char* attendu;
    } cases[] = {
        {"exactly 50 kg in 25 and 5 kg bags: two large bags, not ten small", 50, {25, 5}, "2x25"},
        {"52.8 kg of tile adhesive", 52.8, {25, 5}, "2x25 + 1x5"},
        {"6.30 L of paint: one medium pot rather than three small", 6.30, {10, 5, 2.5, 1, 0.5}, "1x5 + 1x1 + 1x0.5"},
        {"3.38 kg of grout", 3.38, {25, 5, 2, 1}, "2x2"},
        {"116.01 kg of cement: 120 kg is the least reachable", 116.013, {35, 25}, "2x35 + 2x25"},
        {"840 kg of cement", 840, {35, 25}, "24x35"},
        {"a need of 0 buys nothing", 0, {25, 5}, ""},
        {"a negative need buys nothing", -3, {25, 5}, ""},
        {"no size, nothing to buy", 10, {}, ""},
        {"a tiny need still buys one container", 0.001, {10, 5, 2.5, 1, 0.5}, "1x0.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(decrire(packs(c.besoin, c.tailles)), c.attendu) << c.about;
}

TEST(Packs, LargeNeedStaysExactAndBounded) {
    // Ten million litres of paint: the table is kept small, the purchase is still exact.
    const auto c = packs(1e7 + 0.3, {10, 5, 2.5, 1, 0.5});
    // The need rises to the next multiple of the smallest pot: 1,000,000 pots of 10 plus one of
    // 0.5.
    EXPECT_DOUBLE_EQ(totalContenants(c), 1e7 + 0.5);
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c.front().taille, 10);
    EXPECT_EQ(c.front().nombre, 1000000);
}

// Above its window the search sets large containers aside; an exhaustive enumeration of
// every combination checks that nothing is lost by it.
TEST(Packs, SettingLargeContainersAsideLosesNothing) {
    // In both sets the largest size is no multiple of the others, so filling up with it first can
    // miss the optimum: for 116.013, three 35s and one 25 make 130, two of both make 120.
    const std::vector<std::vector<double>> jeux = {{35, 25}, {70, 50, 40}};
    for (const auto& tailles : jeux)
        for (int besoin = 900; besoin <= 2600; besoin += 7) {
            double meilleurTotal = 1e18, meilleurNombre = 1e18;
            // One size alone covers the need with quotient + 1 containers (26 bags of 35 for 900),
            // so going one further cannot leave out an optimum.
            const int n0 = besoin / int(tailles[0]) + 2, n1 = besoin / int(tailles[1]) + 2;
            const int n2 = tailles.size() > 2 ? besoin / int(tailles[2]) + 2 : 0;
            for (int a = 0; a <= n0; ++a)
                for (int b = 0; b <= n1; ++b)
                    for (int c = 0; c <= n2; ++c) {
                        const double total = a * tailles[0] + b * tailles[1] + (tailles.size() > 2 ? c * tailles[2] : 0);
                        if (total < besoin) continue;
                        // Exact equality holds here because sizes and counts are whole numbers,
                        // which doubles add without error.
                        if (total < meilleurTotal || (total == meilleurTotal && a + b + c < meilleurNombre)) {
                            meilleurTotal = total;
                            meilleurNombre = a + b + c;
                        }
                    }
            const auto r = packs(besoin, tailles);
            long long nombre = 0;
            for (const auto& x : r) nombre += x.nombre;
            EXPECT_EQ(totalContenants(r), meilleurTotal) << besoin;
            EXPECT_EQ(double(nombre), meilleurNombre) << besoin;
        }
}

TEST(Formatting, UnitsAttachedAndPlaceholdersFilled) {
    const Format f("fr-FR");
    EXPECT_EQ(f.u(6.3, "L"), "6,30\u00a0L");
    EXPECT_EQ(f.nfs(6.5), "6,5");
    EXPECT_EQ(f.nf0(146.67), "147");
    EXPECT_EQ(texteContenants({{25, 2}, {5, 1}}, f, "kg"), "2 × 25\u00a0kg + 1 × 5\u00a0kg");
    EXPECT_EQ(texteContenants({}, f, "kg"), "—");
    // A placeholder without a value stays in the text as written.
    EXPECT_EQ(remplir("{a} et {b}, {inconnu}", {{"a", "1"}, {"b", "2"}}), "1 et 2, {inconnu}");
    // Binary noise never adds a bag: 2.4 m³ × 350 kg is 24 bags of 35 kg.
    EXPECT_EQ(plafond(5.0 * 4 * 0.12 * 350 / 35), 24);
    EXPECT_EQ(plafond(24.01), 25);
}

}  // namespace
}  // namespace quorix::building
