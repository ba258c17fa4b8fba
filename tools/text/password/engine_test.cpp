#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quorix::text;
using quorix::engine::EngineError;

// ---- Passwords ----------------------------------------------------------------------------

// A source that hands out the given values in turn, and fails the test if it runs dry.
struct Script {
    std::deque<std::uint32_t> valeurs;
    std::uint32_t operator()() {
        if (valeurs.empty()) {
            ADD_FAILURE() << "the scripted source ran dry";
            return 0;
        }
        const std::uint32_t v = valeurs.front();
        valeurs.pop_front();
        return v;
    }
};

TEST(JetonMotDePasse, ValuesThatWouldBiasTheDrawAreRedrawn) {
    // 70 characters: ⌊2³²/70⌋ × 70 = 4 294 967 250; the 46 values from there up are redrawn.
    const JeuxCaracteres tous;
    ASSERT_EQ(reserve(tous).size(), 70u);
    auto script = std::make_shared<Script>();
    script->valeurs = {4294967295u, 4294967250u, 4294967249u,  // redrawn, redrawn, then 4294967249 % 70 = 69
                       0u, 71u, 70u * 5 + 24, 4294967291u, 33u, 1u, 50u, 3u};
    const std::string mot = genererMotDePasse(8, tous, [script] { return (*script)(); });
        EXPECT_EQ(mot, std::string("?ABajB3D"));
    EXPECT_TRUE(script->valeurs.empty());

    // Digits only: 8 characters, limit ⌊2³²/8⌋ × 8 = 2³², so nothing is ever redrawn.
    auto chiffres = std::make_shared<Script>();
    chiffres->valeurs = {4294967295u, 0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(genererMotDePasse(8, {false, false, true, false}, [chiffres] { return (*chiffres)(); }), "92345678");
}

TEST(JetonMotDePasse, FrequenciesOfAFixedDrawAreEven) {
    // A seeded generator stands in for the system's: the check is deterministic. 640,000
    // characters over 70: a chi-square above 130 (69 degrees of freedom, p < 1e-5) would
    // mean a skewed pick; and each of the 4 sets shows up in proportion to its size.
    std::mt19937 graine(20261215);
    const JeuxCaracteres tous;
    const std::string pool = reserve(tous);
    std::array<long, 256> vus{};
    for (int k = 0; k < 10000; ++k)
        for (unsigned char c : genererMotDePasse(64, tous, [&graine] { return static_cast<std::uint32_t>(graine()); }))
            ++vus[c];
    const double attendu = 640000.0 / 70;
    double khi2 = 0;
    long total = 0;
    for (unsigned char c : pool) {
        khi2 += (vus[c] - attendu) * (vus[c] - attendu) / attendu;
        total += vus[c];
    }
    EXPECT_EQ(total, 640000);  // nothing outside the pool
    EXPECT_LT(khi2, 130.0);
}

TEST(JetonMotDePasse, EntropyAndItsWord) {
    const struct { int longueur; JeuxCaracteres jeux; int bits; const char* niveau; } cas[] = {
        {8, {false, false, true, false}, 24, "faible"},
        {20, {}, 123, "excellent"},                        // 20 × log2(70) = 122.6
        {16, {}, 98, "solide"},                            // 16 × 6.129 = 98.07
        {13, {}, 80, "solide"},                            // 79.68
        {12, {true, true, false, false}, 67, "correct"},   // 12 × log2(49) = 67.4
        {10, {true, true, false, false}, 56, "faible"},
        {64, {false, false, false, true}, 237, "excellent"},  // 64 × log2(13) = 236.8
    };
    for (const auto& c : cas) {
        const int bits = entropie(c.longueur, reserve(c.jeux).size());
        EXPECT_EQ(bits, c.bits) << c.longueur;
        EXPECT_EQ(niveauEntropie(bits), c.niveau) << c.longueur;
    }
    const struct { int bits; const char* niveau; } seuils[] = {
        {100, "excellent"}, {99, "solide"}, {75, "solide"}, {74, "correct"}, {60, "correct"}, {59, "faible"}};
    for (const auto& s : seuils) EXPECT_EQ(niveauEntropie(s.bits), s.niveau) << s.bits;
}

// The entropy of the draw counts only the passwords that use every ticked set: log2 of
// their number, worked out independently (by inclusion–exclusion, in Python's integers).
TEST(JetonMotDePasse, EntropyOfTheDrawCountsOnlyPasswordsWithEveryTickedSet) {
    const struct { int longueur; JeuxCaracteres jeux; int bits; } cas[] = {
        {20, {}, 122},                               // log2(0.8957 × 70^20) = 122.43
        {8, {}, 48},                                 // 47.85: 44 % of the 70^8 passwords qualify
        {13, {}, 79},                                // 79.22
        {16, {}, 98},                                // 97.78
        {8, {false, false, true, false}, 24},        // one set: every password qualifies
        {12, {true, true, false, false}, 67},        // 67.376
        {8, {true, false, true, false}, 40},         // 24 + 8 characters: 39.85
        {64, {}, 392},                               // 392.27
        {20, {false, false, false, false}, 0},
    };
    for (const auto& c : cas) EXPECT_EQ(entropieMotDePasse(c.longueur, c.jeux), c.bits) << c.longueur;
}

// Every ticked set appears in every password, and the characters are as frequent as a
// uniform draw among such passwords makes them: at 8 characters of the four sets a digit
// stands at a given place with probability 2.19 % rather than 1/70 = 1.43 %, the figure
// below worked out by inclusion–exclusion over the other seven places. A seeded generator
// stands in for the system's, so the check is deterministic.
TEST(JetonMotDePasse, EveryTickedSetAppearsWithoutSkewingTheDraw) {
    std::mt19937 graine(20260301);
    const JeuxCaracteres tous;
    const std::string_view jeux[] = {kMajuscules, kMinuscules, kChiffres, kSymboles};
    const int kMots = 20000, kLongueur = 8;
    std::array<long, 256> vus{};
    for (int k = 0; k < kMots; ++k) {
        const std::string mot = genererMotDePasse(kLongueur, tous, [&graine] { return static_cast<std::uint32_t>(graine()); });
        ASSERT_EQ(mot.size(), 8u);
        for (std::string_view jeu : jeux) ASSERT_NE(mot.find_first_of(jeu), std::string::npos) << mot;
        for (unsigned char c : mot) ++vus[c];
    }
    // P(place 1 = a given character of set X) = A(X) / A, where A counts the passwords that use
    // all four sets and A(X) the 7-character tails that use the three others.
    auto qualifiees = [&](int longueur, int sauf) {
        double total = 0;
        for (unsigned masque = 0; masque < 16; ++masque) {
            if (sauf >= 0 && (masque & (1u << sauf))) continue;
            double retires = 0;
            int signe = 1;
            for (int k = 0; k < 4; ++k)
                if (masque & (1u << k)) retires += static_cast<double>(jeux[k].size()), signe = -signe;
            double sansTerme = 1;
            for (int l = 0; l < longueur; ++l) sansTerme *= 70 - retires;
            // The tails need not use set X: subsets holding X are left out above, and X's
            // characters stay available.
            total += signe * sansTerme;
        }
        return total;
    };
    const double tous8 = qualifiees(kLongueur, -1);
    double khi2 = 0;
    for (int x = 0; x < 4; ++x) {
        const double p = qualifiees(kLongueur - 1, x) / tous8;
        const double attendu = p * kMots * kLongueur;
        for (unsigned char c : jeux[x]) khi2 += (vus[c] - attendu) * (vus[c] - attendu) / attendu;
    }
    EXPECT_NEAR(qualifiees(kLongueur - 1, 2) / tous8, 0.021917, 1e-6);  // a digit, as said above
    EXPECT_LT(khi2, 130.0);  // 69 degrees of freedom, p < 1e-5
}

TEST(JetonMotDePasse, RefusalsAndTheSystemSource) {
    auto refus = [](int longueur, JeuxCaracteres jeux, const char* code) {
        try {
            genererMotDePasse(longueur, jeux, quorix::core::aleaSysteme);
            ADD_FAILURE() << longueur;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code, code);
            if (e.code == "aucunJeu") {
                EXPECT_STREQ(e.what(), "Sélectionnez au moins un type de caractère.");
            }
        }
    };
    refus(20, {false, false, false, false}, "aucunJeu");
    refus(7, {}, "longueur");
    refus(65, {}, "longueur");

    const std::string mot = genererMotDePasse(64, {}, quorix::core::aleaSysteme);
    EXPECT_EQ(mot.size(), 64u);
    EXPECT_EQ(mot.find_first_not_of(reserve({})), std::string::npos);
    EXPECT_NE(mot, genererMotDePasse(64, {}, quorix::core::aleaSysteme));
}

}  // namespace
