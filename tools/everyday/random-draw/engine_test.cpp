/*
 * Checks the draws against scripted random values, so that each expected result can be worked out
 * by hand. A Suite hands its listed values to the code under test and counts how many were
 * consumed, which exposes redraws as well as results. The tests go from the unbiased integer to
 * the shuffle built on it, then to names, teams and numbers with their refusals. The last one goes
 * through the registry and the JSON entry point with real randomness, so it can only check ranges
 * and sizes.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <set>

namespace quorix::everyday {

// Declared outside `mecanismes` because the linker needs the same namespace as the definition.
void enregistrer_random_draw(engine::Registry& registry);  // entry.cpp

}  // namespace quorix::everyday

namespace quorix::everyday::mecanismes {
namespace {

using essai::Suite;
using essai::codeDe;

// The limit is the largest multiple of n that fits in 2³²; a value at or above it is redrawn, the
// others are reduced modulo n. For n = 3 the limit is 2³²−1, so 0xFFFFFFFF is rejected and 7 gives
// 7 % 3 = 1 after two draws. For n = 2³¹+1 only one multiple fits, hence two rejections before 5
// is kept.
TEST(Tirage, RejectionRemovesTheModuloBias) {
    struct Case {
        const char* about;
        std::uint64_t n;
        std::vector<std::uint32_t> valeurs;
        std::uint64_t attendu;
        std::size_t tires;
    } cases[] = {
        {"n = 3: 2³²−1 is the limit itself and is redrawn", 3, {0xFFFFFFFFu, 7}, 1, 2},
        {"n = 3: the last value below the limit is kept", 3, {0xFFFFFFFEu}, 0xFFFFFFFEu % 3, 1},
        {"n = 2³¹+1: half the range is redrawn", (1ull << 31) + 1, {(1u << 31) + 1, 0xFFFFFFFFu, 5}, 5, 3},
        {"n = 2³¹+1: the value just below the limit", (1ull << 31) + 1, {1u << 31}, 1ull << 31, 1},
        {"n = 2³²: every value is accepted", 1ull << 32, {0xFFFFFFFFu}, 0xFFFFFFFFu, 1},
        {"n = 1 always gives 0", 1, {12345}, 0, 1},
        {"n = 0 gives 0 without drawing", 0, {}, 0, 0},
    };
    for (const auto& c : cases) {
        // A new Suite per case, so `tires` counts that case's draws alone.
        Suite s{c.valeurs};
        EXPECT_EQ(entierAleatoire(c.n, s.source()), c.attendu) << c.about;
        EXPECT_EQ(s.tires, c.tires) << c.about;
    }
    // Below the limit each residue of 3 is reached by exactly limit / 3 values: the three
    // blocks [0, L/3), [L/3, 2L/3), [2L/3, L) each map onto 0, 1, 2 alike.
    const std::uint64_t limite = (1ull << 32) / 3 * 3;
    EXPECT_EQ(limite % 3, 0u);
    EXPECT_EQ(limite, 0xFFFFFFFFull);
}

TEST(Tirage, ShuffleReachesEveryOrderOnce) {
    // Fisher–Yates on three names consumes one index in 0…2 then one in 0…1: the six
    // choices must give the six orders, each once.
    std::set<std::vector<std::string>> ordres;
    for (std::uint32_t j2 = 0; j2 < 3; ++j2)
        for (std::uint32_t j1 = 0; j1 < 2; ++j1) {
            // j2 serves the swap at index 2 and j1 the one at index 1; both are already below
            // their range, so the modulo leaves them unchanged.
            Suite s{{j2, j1}};
            ordres.insert(melanger({"a", "b", "c"}, s.source()));
            EXPECT_EQ(s.tires, 2u);
        }
    EXPECT_EQ(ordres.size(), 6u);
    // The copy is shuffled, the list itself is left alone; an index equal to i keeps the
    // element in place.
    const std::vector<std::string> liste = {"a", "b", "c", "d"};
    Suite s{{3, 2, 1}};
    EXPECT_EQ(melanger(liste, s.source()), liste);
    Suite zero{{0, 0, 0}};
    // Index 0 each time: abcd becomes dbca, then cbda, then bcda.
    EXPECT_EQ(melanger(liste, zero.source()), (std::vector<std::string>{"b", "c", "d", "a"}));
}

TEST(Tirage, Modes) {
    const auto cinq = lireNoms("  Ana \n\nBruno\r\nChloé\n\t\nDavid\nEmma  \n");
    ASSERT_EQ(cinq, (std::vector<std::string>{"Ana", "Bruno", "Chloé", "David", "Emma"}));
    // Zero is below any rejection limit, so no draw is repeated. It does not leave a list in its
    // order: the shuffle then moves the first name to the end.
    const auto identite = [] { return std::uint32_t{0}; };  // keeps every draw deterministic

    struct Equipes {
        const char* about;
        double demandees;
        std::vector<std::size_t> tailles;
    } equipes[] = {
        {"5 names in 3 teams", 3, {2, 2, 1}},
        {"one team is raised to two", 1, {3, 2}},
        {"more teams than names: one name each", 9, {1, 1, 1, 1, 1}},
    };
    for (const auto& c : equipes) {
        const auto r = formerEquipes(cinq, c.demandees, identite);
        std::vector<std::size_t> tailles;
        // A multiset keeps duplicates, so a name dealt twice shows up as well as a name lost.
        std::multiset<std::string> tous;
        for (const auto& e : r) {
            tailles.push_back(e.size());
            tous.insert(e.begin(), e.end());
        }
        EXPECT_EQ(tailles, c.tailles) << c.about;
        EXPECT_EQ(tous, std::multiset<std::string>(cinq.begin(), cinq.end())) << c.about << ": everyone once";
    }

    // Picking is without replacement and clamped to the list.
    for (const double n : {0.0, 2.0, 3.0, 50.0}) {
        // Shuffling five names takes four values whatever n is, here reduced modulo 5, 4, 3 and 2;
        // the last two stay unused.
        Suite s{{7, 1, 0, 3, 2, 9}};
        const auto r = tirerNoms(cinq, n, s.source());
        const std::size_t attendu = n < 1 ? 1 : n > 5 ? 5 : static_cast<std::size_t>(n);
        EXPECT_EQ(r.gagnants.size(), attendu) << n;
        // The set merges equal names, so its size matches only if nobody was picked twice.
        EXPECT_EQ(std::set<std::string>(r.gagnants.begin(), r.gagnants.end()).size(), attendu) << n;
        EXPECT_DOUBLE_EQ(r.chance, 20);
    }
    EXPECT_DOUBLE_EQ(tirerNoms({"a", "b", "c"}, 1, identite).chance, 33.33);

    // Numbers: bounds rounded, each value min + random(max − min + 1), with replacement.
    Suite des{{0, 5, 6, 5}};
    EXPECT_EQ(tirerNombres(0.6, 6.4, 4, des.source()), (std::vector<std::int64_t>{1, 6, 1, 6}));
    Suite negatifs{{0, 20}};
    EXPECT_EQ(tirerNombres(-10, 10, 2, negatifs.source()), (std::vector<std::int64_t>{-10, 10}));
    EXPECT_EQ(tirerNombres(4, 4, 0, identite), (std::vector<std::int64_t>{4})) << "a count below 1 draws one value";
    // Exactly 2³² values, the widest range accepted; one more is refused below.
    Suite large{{0xFFFFFFFFu}};
    EXPECT_EQ(tirerNombres(0, 4294967295.0, 1, large.source()), (std::vector<std::int64_t>{4294967295}));

    // Limits are tested just past the edge: 2.6 and 2.4 cross only once rounded to 3 and 2, and
    // 0…4294967296 holds 2³² + 1 values. 1e300 is still a finite double, so the 9e15 limit is what
    // stops it.
    struct Refus {
        const char* about;
        std::function<void()> f;
        const char* code;
    } refus[] = {
        {"max below min", [&] { tirerNombres(10, 1, 1, identite); }, "bornesInvalides"},
        {"max below min after rounding", [&] { tirerNombres(2.6, 2.4, 1, identite); }, "bornesInvalides"},
        {"more than 2³² values", [&] { tirerNombres(0, 4294967296.0, 1, identite); }, "bornesTropEloignees"},
        {"infinite bound", [&] { tirerNombres(0, 1e300, 1, identite); }, "bornesTropEloignees"},
        {"too many draws", [&] { tirerNombres(1, 6, 10001, identite); }, "tropDeTirages"},
        {"empty list", [&] { tirerNoms(lireNoms(" \n \n"), 1, identite); }, "listeVide"},
        {"one name cannot make teams", [&] { formerEquipes({"seul"}, 2, identite); }, "pasAssezDeNoms"},
    };
    for (const auto& r : refus) EXPECT_EQ(codeDe(r.f), r.code) << r.about;
}

TEST(Tirage, EntryPointUsesTheSystemSource) {
    engine::Registry registry;
    enregistrer_random_draw(registry);
    std::vector<engine::File> fichiers;
    const auto r = engine::runToJson(registry, "random-draw", {{{"mode", "nombres"}, {"min", 1}, {"max", 6}, {"nombre", 200}}}, fichiers);
    ASSERT_TRUE(r["ok"]) << r.dump();
    std::set<std::int64_t> vus;
    for (const auto& v : r["value"]["nombres"]) {
        ASSERT_GE(v.get<std::int64_t>(), 1);
        ASSERT_LE(v.get<std::int64_t>(), 6);
        vus.insert(v.get<std::int64_t>());
    }
    // The chance that some face is missing is at most 6 × (5/6)²⁰⁰, about 9e-16.
    EXPECT_EQ(vus.size(), 6u) << "200 throws of a die show every face (fails with probability < 1e-14)";
    const auto equipes = engine::runToJson(registry, "random-draw", {{{"mode", "equipes"}, {"liste", "a\nb\nc\nd"}, {"equipes", 2}}}, fichiers);
    EXPECT_EQ(equipes["value"]["equipes"].size(), 2u);
    // An unknown mode comes back as an error object in the JSON, not as an exception reaching the
    // caller.
    const auto inconnu = engine::runToJson(registry, "random-draw", {{{"mode", "pile"}}}, fichiers);
    EXPECT_EQ(inconnu["error"]["code"], "argument");
}

}  // namespace
}  // namespace quorix::everyday::mecanismes
