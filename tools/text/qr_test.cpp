#include "qr.h"

#include "engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace quorix::text;
using quorix::engine::EngineError;

// Runs the encoder and expects a refusal with this code and message.
void expectRefus(std::string_view texte, Niveau niveau, const char* code, const char* message) {
    try {
        encoderQr(texte, niveau);
        ADD_FAILURE() << "accepted " << texte.size() << " bytes";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code, code);
        EXPECT_STREQ(e.what(), message);
    }
}

// ---- Versions and capacity --------------------------------------------------------------------

TEST(QrVersion, SmallestVersionThatHoldsTheText) {
    struct Cas {
        std::string texte;
        Niveau niveau;
        int version;
        const char* about;
    };
    const std::vector<Cas> cas = {
        {std::string(17, 'a'), Niveau::L, 1, "17 bytes fill version 1-L"},
        {std::string(17, 'a'), Niveau::M, 2, "version 1-M holds 14 bytes only"},
        {std::string(14, 'a'), Niveau::M, 1, "14 bytes fill version 1-M"},
        {std::string(7, 'a'), Niveau::H, 1, "7 bytes fill version 1-H"},
        {std::string(8, 'a'), Niveau::H, 2, "one more moves to version 2-H"},
        {std::string(230, 'a'), Niveau::L, 9, "last version with an 8-bit count"},
        {std::string(231, 'a'), Niveau::L, 10, "the count takes 16 bits from version 10"},
        {std::string(2953, 'a'), Niveau::L, 40, "the largest text of all"},
        {std::string(1273, 'a'), Niveau::H, 40, "the largest text at level H"},
        {"  \t" + std::string(17, 'a') + " \n\r\u00a0\u3000", Niveau::L, 1, "white space around is trimmed"},
        {"", Niveau::M, 1, "an empty text is a valid symbol"},
        // The UTF-8 designator takes 12 bits: 'é' + 12 bytes is 14 bytes, which no longer
        // fit version 1-M (14 bytes without the designator).
        {"\u00e9" + std::string(12, 'a'), Niveau::M, 2, "the designator counts against the capacity"},
        {"\u00e9" + std::string(10, 'a'), Niveau::M, 1, "12 bytes with the designator fit 1-M"},
        {"\u00e9" + std::string(2950, 'a'), Niveau::L, 40, "2,952 bytes of UTF-8 fit 40-L"},
    };
    for (const auto& c : cas) {
        const QrCode qr = encoderQr(c.texte, c.niveau);
        EXPECT_EQ(qr.version, c.version) << c.about;
        EXPECT_EQ(qr.taille, 4 * c.version + 17) << c.about;
        EXPECT_EQ(qr.modules.size(), static_cast<std::size_t>(qr.taille * qr.taille)) << c.about;
    }
    EXPECT_EQ(encoderQr("  abc ", Niveau::Q).modules, encoderQr("abc", Niveau::Q).modules);
}

TEST(QrVersion, Refusals) {
    expectRefus(std::string(2954, 'a'), Niveau::L, "tropLong", "Contenu trop long pour un QR code.");
    expectRefus(std::string(1274, 'a'), Niveau::H, "tropLong", "Contenu trop long pour un QR code.");
    expectRefus("\u00e9" + std::string(2951, 'a'), Niveau::L, "tropLong", "Contenu trop long pour un QR code.");
    expectRefus("caf\xe9", Niveau::M, "invalide", "Contenu invalide.");  // Latin-1, not UTF-8
    expectRefus("\xed\xa0\x80", Niveau::M, "invalide", "Contenu invalide.");  // an encoded surrogate
    expectRefus("ab\xe2\x82", Niveau::M, "invalide", "Contenu invalide.");  // cut in a sequence
    EXPECT_THROW(lireNiveau("X"), EngineError);
    EXPECT_THROW(lireNiveau(""), EngineError);
    EXPECT_THROW(encoderQr("a", Niveau::M, {.masque = 8}), EngineError);
}

TEST(QrVersion, CapacityTableAtBothEnds) {
    // Byte capacities of versions 1, 10 and 40 at L, M, Q, H.
    const std::array<std::array<int, 3>, 4> attendu = {{{17, 271, 2953}, {14, 213, 2331}, {11, 151, 1663}, {7, 119, 1273}}};
    const std::array<int, 3> versions = {1, 10, 40};
    for (int n = 0; n < 4; ++n)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(capaciteOctets(versions[i], static_cast<Niveau>(n), false), attendu[n][i])
                << "level " << lettreNiveau(static_cast<Niveau>(n)) << " version " << versions[i];
}

// ---- Reed–Solomon -------------------------------------------------------------------------------

TEST(QrReedSolomon, KnownBlock) {
    // "01234567" in numeric mode at version 1-M: the worked example of the standard.
    const std::vector<std::uint8_t> donnees = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                               0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
    const std::vector<std::uint8_t> attendu = {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
    EXPECT_EQ(correctionReedSolomon(donnees, 10), attendu);
}

// The whole codeword (data then correction) must vanish at α^0 … α^(n−1): this is what a
// reader checks first, and the reciprocal generator fails it.
std::uint8_t mulGf(std::uint8_t a, std::uint8_t b) {
    std::uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1D : 0));
        b >>= 1;
    }
    return r;
}

TEST(QrReedSolomon, CodewordsVanishAtTheGeneratorRoots) {
    std::mt19937 alea(7);
    for (const int n : {7, 10, 17, 22, 28, 30}) {
        std::vector<std::uint8_t> mot(40);
        for (auto& o : mot) o = static_cast<std::uint8_t>(alea());
        const auto correction = correctionReedSolomon(mot, n);
        ASSERT_EQ(correction.size(), static_cast<std::size_t>(n));
        mot.insert(mot.end(), correction.begin(), correction.end());
        std::uint8_t racine = 1;
        for (int i = 0; i < n; ++i) {
            std::uint8_t valeur = 0;  // Horner, highest degree first
            for (const auto c : mot) valeur = static_cast<std::uint8_t>(mulGf(valeur, racine) ^ c);
            EXPECT_EQ(valeur, 0) << "n = " << n << ", root α^" << i;
            racine = mulGf(racine, 2);
        }
    }
}

// ---- Format and version information ---------------------------------------------------------------

TEST(QrInformation, KnownFormatAndVersionBits) {
    EXPECT_EQ(bitsFormat(Niveau::M, 0), 0x5412);  // all-zero data: only the mask remains
    EXPECT_EQ(bitsFormat(Niveau::L, 0), 0x77C4);
    EXPECT_EQ(bitsFormat(Niveau::Q, 0), 0x355F);
    EXPECT_EQ(bitsFormat(Niveau::H, 0), 0x1689);
    EXPECT_EQ(bitsFormat(Niveau::L, 4), 0x662F);
    EXPECT_EQ(bitsVersion(7), 0x07C94u);
    EXPECT_EQ(bitsVersion(8), 0x085BCu);
    EXPECT_EQ(bitsVersion(40), 0x28C69u);
    // The 32 format words are a BCH code of minimum distance 7.
    for (int a = 0; a < 32; ++a)
        for (int b = a + 1; b < 32; ++b) {
            const auto fa = bitsFormat(static_cast<Niveau>(a >> 3), a & 7), fb = bitsFormat(static_cast<Niveau>(b >> 3), b & 7);
            EXPECT_GE(std::popcount(static_cast<unsigned>(fa ^ fb)), 7) << a << " " << b;
        }
}

TEST(QrInformation, AlignmentCoordinates) {
    EXPECT_TRUE(coordonneesAlignement(1).empty());
    EXPECT_EQ(coordonneesAlignement(2), (std::vector<int>{6, 18}));
    EXPECT_EQ(coordonneesAlignement(7), (std::vector<int>{6, 22, 38}));
    EXPECT_EQ(coordonneesAlignement(32), (std::vector<int>{6, 34, 60, 86, 112, 138}));
    EXPECT_EQ(coordonneesAlignement(36), (std::vector<int>{6, 24, 50, 76, 102, 128, 154}));
    EXPECT_EQ(coordonneesAlignement(40), (std::vector<int>{6, 30, 58, 86, 114, 142, 170}));
}

// Reads the two copies of the format bits and the two version blocks back from a symbol,
// following the layout readers use.
TEST(QrInformation, EveryVersionCarriesItsPatternsAndInformation) {
    for (int v = 1; v <= 40; ++v) {
        const Niveau niveau = static_cast<Niveau>(v % 4);
        const QrCode qr = encoderQr(std::string(static_cast<std::size_t>(capaciteOctets(v, niveau)), 'z'), niveau);
        ASSERT_EQ(qr.version, v);
        const int n = qr.taille;
        EXPECT_TRUE(qr.sombre(8, n - 8)) << "dark module, version " << v;

        int haut = 0, autre = 0;
        for (int i = 0; i <= 5; ++i) haut |= qr.sombre(8, i) << i;
        haut |= qr.sombre(8, 7) << 6 | qr.sombre(8, 8) << 7 | qr.sombre(7, 8) << 8;
        for (int i = 9; i < 15; ++i) haut |= qr.sombre(14 - i, 8) << i;
        for (int i = 0; i < 8; ++i) autre |= qr.sombre(n - 1 - i, 8) << i;
        for (int i = 8; i < 15; ++i) autre |= qr.sombre(8, n - 15 + i) << i;
        EXPECT_EQ(haut, bitsFormat(niveau, qr.masque)) << "version " << v;
        EXPECT_EQ(autre, bitsFormat(niveau, qr.masque)) << "version " << v;

        if (v >= 7) {
            std::uint32_t droite = 0, bas = 0;
            for (int i = 0; i < 18; ++i) {
                droite |= static_cast<std::uint32_t>(qr.sombre(n - 11 + i % 3, i / 3)) << i;
                bas |= static_cast<std::uint32_t>(qr.sombre(i / 3, n - 11 + i % 3)) << i;
            }
            EXPECT_EQ(droite, bitsVersion(v)) << "version " << v;
            EXPECT_EQ(bas, bitsVersion(v)) << "version " << v;
        }
        // Finder centres, separators and timing lines.
        for (const auto& [cx, cy] : std::array<std::pair<int, int>, 3>{{{3, 3}, {n - 4, 3}, {3, n - 4}}}) {
            EXPECT_TRUE(qr.sombre(cx, cy));
            EXPECT_FALSE(qr.sombre(cx + 2, cy));
            EXPECT_TRUE(qr.sombre(cx + 3, cy));
        }
        EXPECT_FALSE(qr.sombre(7, 7));
        for (int i = 8; i < n - 8; ++i) {
            EXPECT_EQ(qr.sombre(i, 6), i % 2 == 0);
            EXPECT_EQ(qr.sombre(6, i), i % 2 == 0);
        }
    }
}

// ---- Masks and penalties ----------------------------------------------------------------------------

std::vector<std::uint8_t> matrice(const std::vector<std::string>& lignes) {
    std::vector<std::uint8_t> m;
    for (const auto& l : lignes)
        for (const char c : l) m.push_back(c == '1');
    return m;
}

TEST(QrPenalty, HandComputedScores) {
    struct Cas {
        std::vector<std::string> lignes;
        int score;
        const char* about;
    };
    const std::vector<Cas> cas = {
        // 10 runs of 5 (30), 16 blocks (48), all light (100).
        {{"00000", "00000", "00000", "00000", "00000"}, 178, "all light"},
        {{"11111", "11111", "11111", "11111", "11111"}, 178, "all dark"},
        {{"101010", "010101", "101010", "010101", "101010", "010101"}, 0, "checkerboard, half dark"},
        // Runs: 6 light rows of 7 (6 × 5) and columns of 6 or 7 light (5 × 4 + 2 × 5);
        // blocks: 6 × 5 light squares (90); one finder-like row with nothing before it (40);
        // balance: 5 dark of 49 is 10 × floor(390 / 49) = 70.
        {{"1011101", "0000000", "0000000", "0000000", "0000000", "0000000", "0000000"}, 260, "finder-like row"},
    };
    for (const auto& c : cas) EXPECT_EQ(penalite(matrice(c.lignes), static_cast<int>(c.lignes.size())), c.score) << c.about;
    // Lines are packed in three words: a side beyond the largest symbol, or a matrix of the
    // wrong size, is refused rather than misread.
    EXPECT_THROW(penalite(std::vector<std::uint8_t>(178 * 178), 178), std::invalid_argument);
    EXPECT_THROW(penalite(std::vector<std::uint8_t>(24), 5), std::invalid_argument);
    EXPECT_NO_THROW(penalite(std::vector<std::uint8_t>(177 * 177), 177));
}

// The same rules written a second way: each line padded with four light modules and read as text.
int penaliteParTexte(const std::vector<std::uint8_t>& m, int n) {
    int score = 0;
    auto ligne = [&](int k, bool colonne) {
        std::string s;
        for (int i = 0; i < n; ++i) s += m[static_cast<std::size_t>(colonne ? i * n + k : k * n + i)] ? '1' : '0';
        return s;
    };
    for (int k = 0; k < n; ++k)
        for (const bool colonne : {false, true}) {
            const std::string s = ligne(k, colonne);
            for (std::size_t i = 0; i < s.size();) {
                std::size_t j = s.find_first_not_of(s[i], i);
                if (j == std::string::npos) j = s.size();
                if (j - i >= 5) score += static_cast<int>(j - i) - 2;
                i = j;
            }
            const std::string p = "0000" + s + "0000";
            for (std::size_t i = p.find("1011101"); i != std::string::npos; i = p.find("1011101", i + 1))
                if (p.compare(i - 4, 4, "0000") == 0 || p.compare(i + 7, 4, "0000") == 0) score += 40;
        }
    for (int y = 0; y + 1 < n; ++y)
        for (int x = 0; x + 1 < n; ++x) {
            const int somme = m[y * n + x] + m[y * n + x + 1] + m[(y + 1) * n + x] + m[(y + 1) * n + x + 1];
            if (somme == 0 || somme == 4) score += 3;
        }
    const int k = static_cast<int>(std::count(m.begin(), m.end(), 1));
    double pourcent = 100.0 * k / (n * n);
    score += 10 * static_cast<int>(std::abs(pourcent - 50.0) / 5.0 + 1e-9);
    return score;
}

TEST(QrPenalty, ChosenMaskHasTheLowestScore) {
    const std::vector<std::pair<std::string, Niveau>> cas = {
        {"HELLO WORLD", Niveau::Q}, {"https://quorix.app", Niveau::M}, {"01234567", Niveau::H},
        {std::string(300, 'a'), Niveau::L}, {"WIFI:T:WPA;S:maison;P:secret;;", Niveau::M}, {"\u00e9t\u00e9", Niveau::L},
    };
    for (const auto& [texte, niveau] : cas) {
        const QrCode choisi = encoderQr(texte, niveau);
        std::array<int, 8> scores{};
        for (int k = 0; k < 8; ++k) {
            const QrCode qr = encoderQr(texte, niveau, {.masque = k});
            EXPECT_EQ(qr.masque, k);
            scores[static_cast<std::size_t>(k)] = penalite(qr.modules, qr.taille);
            EXPECT_EQ(scores[static_cast<std::size_t>(k)], penaliteParTexte(qr.modules, qr.taille)) << texte << " mask " << k;
            if (k == choisi.masque) {
                EXPECT_EQ(qr.modules, choisi.modules);
            }
        }
        // min_element returns the first of equal minima: the lowest mask number on ties.
        EXPECT_EQ(choisi.masque, std::min_element(scores.begin(), scores.end()) - scores.begin()) << texte;
    }
}

// ---- Pictures and the entry point --------------------------------------------------------------------

TEST(QrPictures, SvgShape) {
    const QrCode qr = encoderQr("https://quorix.app", Niveau::M);
    const std::string svg = qrSvg(qr);
    const int cote = (qr.taille + 8) * 8;
    EXPECT_EQ(cotePixels(qr), cote);
    EXPECT_NE(svg.find("width=\"" + std::to_string(cote) + "\" height=\"" + std::to_string(cote) + "\""), std::string::npos);
    EXPECT_NE(svg.find("shape-rendering=\"crispEdges\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#ffffff\""), std::string::npos);
    std::size_t carres = 0;
    for (std::size_t i = svg.find("h1v1h-1z"); i != std::string::npos; i = svg.find("h1v1h-1z", i + 1)) ++carres;
    EXPECT_EQ(carres, static_cast<std::size_t>(std::count(qr.modules.begin(), qr.modules.end(), 1)));
    EXPECT_EQ(std::count(svg.begin(), svg.end(), '<'), 5);  // declaration, svg, rect, path, closing svg
}

// ---- Exact output ---------------------------------------------------------------------------------

// FNV-1a, 64 bits: enough to tell two outputs apart.
std::uint64_t empreinte(std::span<const std::uint8_t> octets) {
    std::uint64_t h = 14695981039346656037ull;
    for (const std::uint8_t o : octets) h = (h ^ o) * 1099511628211ull;
    return h;
}
std::uint64_t empreinte(std::string_view s) {
    return empreinte(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

// A text of `n` printable bytes drawn by a seeded generator, so its modules look random.
std::string texteAleatoire(std::size_t n, std::uint32_t graine) {
    std::string t(n, ' ');
    for (auto& c : t) {
        graine = graine * 1664525u + 1013904223u;
        c = static_cast<char>(33 + (graine >> 24) % 90);
    }
    return t;
}

TEST(QrExactOutput, ModulesMaskAndPicturesStayTheSame) {
    // Recorded from the encoder as it stood before its speed work: the readers above prove a
    // code readable, these prove it unchanged (same modules, same mask, same PNG and SVG bytes).
    struct Cas {
        std::string texte;
        Niveau niveau;
        OptionsQr options;
        int version, masque;
        std::uint64_t modules, png, svg;
    };
    const std::vector<Cas> cas = {
        {"HELLO WORLD", Niveau::Q, {}, 1, 3, 0x28a569a7a3e3f60full, 0x3a5e6ecc9ef88306ull, 0xaffcfb12f990f9a8ull},
        {"https://quorix.app", Niveau::M, {}, 2, 4, 0xbcc6b2da6cd8323full, 0xd876030669f0d4dbull, 0x0e68ef1af0a4c1cbull},
        {"", Niveau::M, {}, 1, 6, 0xd8ec055c5814a12dull, 0xb25413dc4badd8e5ull, 0xe19da20eab3627b8ull},
        {"Caf\u00e9 cr\u00e8me \u2014 \u0645\u0631\u062d\u0628\u0627 \U0001F600", Niveau::Q, {}, 4, 0, 0xa6318baee1921825ull, 0x68ee8c943509fc85ull, 0xb6d79f3a87e55d24ull},
        {"Caf\u00e9", Niveau::M, {.eci = false}, 1, 2, 0x4798f57202cd8e4full, 0x6c03b880ea3ff89eull, 0x685aef51178c2310ull},
        {"https://quorix.app", Niveau::H, {.masque = 5}, 3, 5, 0xe6d1e074fd88bb68ull, 0xcd9e68b8cfc8403eull, 0xbd7713536dbe8445ull},
        {std::string(300, 'a'), Niveau::L, {}, 11, 1, 0xa4b0bb1c07a474f8ull, 0xa6f4d75664822ecaull, 0xae10c629f02d25b0ull},
        {std::string(300, 'a'), Niveau::L, {.masque = 7}, 11, 7, 0x1bf1528a2b7da0a9ull, 0x219606b012dd0576ull, 0x5b52f93a42ccb351ull},
        {std::string(1270, 'a'), Niveau::H, {}, 40, 1, 0xf5b54179327b4fa6ull, 0xc15a774567837848ull, 0x3bad5336c6af4dbaull},
        {texteAleatoire(100, 1), Niveau::H, {}, 10, 5, 0xc5fe743826710f23ull, 0xbb8e5c12d89bb671ull, 0x0a6382e007478ac3ull},
        {texteAleatoire(static_cast<std::size_t>(capaciteOctets(7, Niveau::L)), 2), Niveau::L, {}, 7, 5, 0xfaa0332d45b62d29ull, 0x0987f521853bc71dull, 0x065b5637fb68ef67ull},
        {texteAleatoire(200, 3), Niveau::M, {}, 10, 3, 0xc784079007ff3d8full, 0xf966a071614a08a8ull, 0x04d0ac846e19291aull},
        {texteAleatoire(500, 4), Niveau::Q, {}, 21, 4, 0xdffdc2dc0ccd0509ull, 0x6ba0e6d5b71762adull, 0xf96a1ff3625c0d6aull},
        {texteAleatoire(900, 8), Niveau::L, {}, 21, 6, 0xf7440987c2f37c51ull, 0x2055ece5380061c5ull, 0x5673461d26d1e2feull},
        {texteAleatoire(static_cast<std::size_t>(capaciteOctets(32, Niveau::M)), 7), Niveau::M, {}, 32, 1, 0x3b1960ae7d5e9d64ull, 0x0eb1a937291931ebull, 0xf34789117d5c30efull},
        {texteAleatoire(1000, 9), Niveau::Q, {.masque = 3}, 31, 3, 0x478792abdde208dcull, 0xd143c3d3321d1971ull, 0x5ed6d73af8532044ull},
        {texteAleatoire(static_cast<std::size_t>(capaciteOctets(40, Niveau::H)), 5), Niveau::H, {}, 40, 2, 0xc7ad43fe007dcd1full, 0x0924bf0fec027941ull, 0x2ed28d32c9ec6d5bull},
        {texteAleatoire(static_cast<std::size_t>(capaciteOctets(40, Niveau::L)), 6), Niveau::L, {}, 40, 2, 0xfa0e701270640dd3ull, 0xd104f83bd2286694ull, 0x836741ba17e1a011ull},
    };
    for (const auto& c : cas) {
        const QrCode qr = encoderQr(c.texte, c.niveau, c.options);
        const std::string about = std::to_string(c.texte.size()) + " bytes at " + lettreNiveau(c.niveau);
        EXPECT_EQ(qr.version, c.version) << about;
        EXPECT_EQ(qr.masque, c.masque) << about;
        EXPECT_EQ(empreinte(qr.modules), c.modules) << about;
        EXPECT_EQ(empreinte(qrPng(qr)), c.png) << about;
        EXPECT_EQ(empreinte(qrSvg(qr)), c.svg) << about;
    }
}

// ---- Independent readers ----------------------------------------------------------------------------

bool present(const char* outil) {
    return std::system((std::string("command -v ") + outil + " >/dev/null 2>&1").c_str()) == 0;
}

std::string sortie(const std::string& commande) {
    std::string texte;
    if (FILE* f = popen(commande.c_str(), "r")) {
        char tampon[4096];
        std::size_t n;
        while ((n = fread(tampon, 1, sizeof tampon, f)) > 0) texte.append(tampon, n);
        pclose(f);
    }
    return texte;
}

class QrReaders : public ::testing::Test {
protected:
    void SetUp() override {
        if (!present("zbarimg")) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
        zxing_ = present("ZXingReader");
        fs::create_directories(QUORIX_TEST_TMP);
        std::string modele = std::string(QUORIX_TEST_TMP) + "/qr-XXXXXX";
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
    }
    void TearDown() override {
        if (!dossier_.empty()) fs::remove_all(dossier_);
    }

    std::string ecrire(const std::string& nom, const std::string& octets) {
        const std::string chemin = (fs::path(dossier_) / nom).string();
        std::ofstream(chemin, std::ios::binary) << octets;
        return chemin;
    }
    std::string ecrirePng(const std::string& nom, const QrCode& qr) {
        const auto png = qrPng(qr);
        return ecrire(nom, std::string(png.begin(), png.end()));
    }
    // QR codes only: on large pictures the linear decoders sometimes see a stray barcode.
    static std::string zbar(const std::string& chemins) {
        return sortie("zbarimg --nodbus --raw -q -Sdisable -Sqrcode.enable " + chemins + " 2>/dev/null");
    }
    // One line per file, for texts without line breaks.
    static std::vector<std::string> zbarLignes(const std::string& chemins) {
        std::vector<std::string> lignes;
        const std::string s = zbar(chemins);
        for (std::size_t i = 0; i < s.size();) {
            const std::size_t j = s.find('\n', i);
            lignes.push_back(s.substr(i, j - i));
            i = j == std::string::npos ? s.size() : j + 1;
        }
        return lignes;
    }
    // Compares what a reader returned with the texts, naming the first file that differs
    // rather than printing kilobytes of payload.
    static void comparer(const char* lecteur, const std::vector<std::string>& lus, const std::vector<std::string>& textes,
                         const std::vector<std::string>& noms) {
        ASSERT_EQ(lus.size(), textes.size()) << lecteur << " read a different number of symbols";
        for (std::size_t i = 0; i < textes.size(); ++i)
            EXPECT_TRUE(lus[i] == textes[i]) << lecteur << " misread " << noms[i] << " (" << textes[i].size() << " bytes)";
    }
    // The texts ZXingReader reads, in file order (one symbol per file).
    static std::vector<std::string> zxing(const std::string& chemins) {
        std::vector<std::string> textes;
        // One file prints no "File:" line, so the first "Text:" opens the output.
        const std::string s = "\n" + sortie("ZXingReader " + chemins + " 2>/dev/null");
        for (std::size_t i = s.find("\nText:"); i != std::string::npos; i = s.find("\nText:", i + 1)) {
            const std::size_t debut = s.find('"', i) + 1, fin = s.find("\"\n", debut);
            textes.push_back(s.substr(debut, fin - debut));
        }
        return textes;
    }

    std::string dossier_;
    bool zxing_ = false;
};

TEST_F(QrReaders, PngAndSvgDecodeToTheExactText) {
    struct Cas {
        std::string texte;
        Niveau niveau;
        const char* about;
    };
    const std::vector<Cas> cas = {
        {"https://quorix.app", Niveau::M, "address, level M"},
        {"https://quorix.app/generer-qr-code", Niveau::L, "address, level L"},
        {"Facture 2024-117 : 1 250,00 EUR", Niveau::Q, "level Q"},
        {"Bonjour tout le monde", Niveau::H, "level H"},
        {"0123456789012345678901234567890123456789", Niveau::M, "digits only, still byte mode"},
        {"HELLO WORLD $%*+-./: 42", Niveau::Q, "uppercase alphanumeric set"},
        {"the quick brown fox jumps over the lazy dog", Niveau::L, "lowercase bytes"},
        {"WIFI:T:WPA;S:Maison;P:mot de passe;;", Niveau::H, "Wi-Fi description"},
        {"Caf\u00e9 cr\u00e8me, d\u00e9j\u00e0 pr\u00eat", Niveau::M, "French accents"},
        {"Gr\u00fc\u00dfe aus K\u00f6ln, \u00fcber alles", Niveau::Q, "German umlauts"},
        {"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", Niveau::H, "Arabic"},
        {"\U0001F600 \U0001F680 emoji", Niveau::L, "emoji, four-byte sequences"},
        {"\u00e9", Niveau::M, "one accented letter"},
    };
    for (std::size_t i = 0; i < cas.size(); ++i) {
        const QrCode qr = encoderQr(cas[i].texte, cas[i].niveau);
        const std::string png = ecrirePng("c" + std::to_string(i) + ".png", qr);
        EXPECT_EQ(zbar(png), cas[i].texte + "\n") << cas[i].about;
        if (zxing_) {
            EXPECT_EQ(zxing(png), std::vector<std::string>{cas[i].texte}) << cas[i].about;
        }
        // The SVG as a renderer draws it.
        if (present("rsvg-convert")) {
            const std::string svg = ecrire("c" + std::to_string(i) + ".svg", qrSvg(qr));
            const std::string rendu = (fs::path(dossier_) / ("s" + std::to_string(i) + ".png")).string();
            ASSERT_EQ(std::system(("rsvg-convert -b white -o " + rendu + " " + svg).c_str()), 0);
            EXPECT_EQ(zbar(rendu), cas[i].texte + "\n") << "SVG: " << cas[i].about;
        }
    }
}

TEST_F(QrReaders, UnicodeWithoutTheDesignatorIsMisreadByAReader) {
    // Why the designator is written: a reader left to guess takes these UTF-8 bytes for a
    // legacy Japanese code page.
    const QrCode sans = encoderQr("Caf\u00e9", Niveau::M, {.eci = false});
    const QrCode avec = encoderQr("Caf\u00e9", Niveau::M);
    EXPECT_FALSE(sans.eci);
    EXPECT_TRUE(avec.eci);
    EXPECT_NE(zbar(ecrirePng("sans.png", sans)), "Caf\u00e9\n");
    EXPECT_EQ(zbar(ecrirePng("avec.png", avec)), "Caf\u00e9\n");
    EXPECT_FALSE(encoderQr("Cafe", Niveau::M).eci) << "plain ASCII needs no designator";
}

TEST_F(QrReaders, EveryVersionAndLevelDecodes) {
    // The fullest text of each version, levels in turn, read in one batch per reader;
    // a wrong table entry, block split or reserved area makes a version unreadable.
    std::mt19937 alea(2024);
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.:/";
    std::string chemins;
    std::vector<std::string> textes, noms;
    for (int v = 1; v <= 40; ++v) {
        const Niveau niveau = static_cast<Niveau>(v % 4);
        std::string texte(static_cast<std::size_t>(capaciteOctets(v, niveau)), ' ');
        for (auto& c : texte) c = alphabet[alea() % alphabet.size()];
        const QrCode qr = encoderQr(texte, niveau);
        ASSERT_EQ(qr.version, v);
        chemins += ecrirePng("v" + std::to_string(v) + ".png", qr) + " ";
        textes.push_back(texte);
        noms.push_back("version " + std::to_string(v) + "-" + lettreNiveau(niveau));
    }
    comparer("zbarimg", zbarLignes(chemins), textes, noms);
    if (zxing_) comparer("ZXingReader", zxing(chemins), textes, noms);
}

TEST_F(QrReaders, LargestSymbolsAtEveryLevel) {
    // Version 40 at each level, mixing ASCII and UTF-8 up to the last byte that fits.
    std::string chemins;
    std::vector<std::string> textes, noms;
    for (int n = 0; n < 4; ++n) {
        const Niveau niveau = static_cast<Niveau>(n);
        std::string texte = "\u00e9\u00e8\u00fc \u0645\u0631\u062d\u0628\u0627 \U0001F600 ";
        while (texte.size() < static_cast<std::size_t>(capaciteOctets(40, niveau, true))) texte += static_cast<char>('a' + texte.size() % 26);
        const QrCode qr = encoderQr(texte, niveau);
        ASSERT_EQ(qr.version, 40);
        EXPECT_THROW(encoderQr(texte + "x", niveau), EngineError);
        chemins += ecrirePng(std::string("l") + lettreNiveau(niveau) + ".png", qr) + " ";
        textes.push_back(texte);
        noms.push_back(std::string("version 40-") + lettreNiveau(niveau));
    }
    comparer("zbarimg", zbarLignes(chemins), textes, noms);
    if (zxing_) comparer("ZXingReader", zxing(chemins), textes, noms);
}

}  // namespace
