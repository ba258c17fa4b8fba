#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <random>
#include <string>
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
                       0u, 71u, 70u * 5 + 24, 4294967291u, 33u, 1u, 2u, 3u};
    const std::string mot = genererMotDePasse(8, tous, [script] { return (*script)(); });
        EXPECT_EQ(mot, std::string("?ABajBCD"));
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
        {13, {}, 80, "solide"},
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
