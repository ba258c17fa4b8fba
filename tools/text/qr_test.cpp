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
#include <limits>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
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
        {std::string(50, '9'), Niveau::H, 3, "50 digits: 3-H holds 58 digits (as bytes, 6-H)"},
        {"HTTPS://EXAMPLE.COM/ABC", Niveau::L, 1, "23 alphanumerics: 1-L holds 25 (as bytes, 2-L)"},
        {std::string(7089, '0'), Niveau::L, 40, "the most digits of all"},
        {std::string(4296, 'Z'), Niveau::L, 40, "the most alphanumerics of all"},
        // Bits: the designator 12; a byte segment 4 + 8 + 8 per byte; digits 4 + 10 + 10 per three.
        {"Tel. " + std::string(41, '5'), Niveau::L, 2, "5 bytes then 41 digits: 52 + 151 bits, 1-L holds 152"},
        {"\u00e9" + std::string(29, '1'), Niveau::L, 1, "designator, 2 bytes, 29 digits: 12 + 28 + 111 bits fit 1-L"},
        {"\u00e9" + std::string(30, '1'), Niveau::L, 2, "one digit more: 12 + 28 + 114 bits"},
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
    expectRefus(std::string(7090, '0'), Niveau::L, "tropLong", "Contenu trop long pour un QR code.");
    expectRefus(std::string(4297, 'Z'), Niveau::L, "tropLong", "Contenu trop long pour un QR code.");
    expectRefus(std::string(3058, '0'), Niveau::H, "tropLong", "Contenu trop long pour un QR code.");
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

// ---- Segments ------------------------------------------------------------------------------------

// The costs of a segment written out a second way: the 4-bit mode, the count field of the
// version's range, then ⌈10n/3⌉ bits for digits, ⌈11n/2⌉ for alphanumerics, 8n for bytes.
// Modes: 0 digits, 1 alphanumerics, 2 bytes.
int compteOracle(int mode, int version) {
    constexpr int longueurs[3][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}};
    return longueurs[mode][version <= 9 ? 0 : version <= 26 ? 1 : 2];
}
std::size_t bitsOracle(int mode, std::size_t n, int version) {
    const std::size_t donnees = mode == 0 ? (10 * n + 2) / 3 : mode == 1 ? (11 * n + 1) / 2 : 8 * n;
    return 4 + static_cast<std::size_t>(compteOracle(mode, version)) + donnees;
}
bool permisOracle(int mode, char c) {
    if (mode == 0) return c >= '0' && c <= '9';
    if (mode == 1) return std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:").find(c) != std::string_view::npos;
    return true;
}
int modeOracle(ModeQr m) { return m == ModeQr::Chiffres ? 0 : m == ModeQr::Alphanumerique ? 1 : 2; }

// The fewest bits of any cut of the text into segments: over every last segment [j, i) and
// every mode allowed on all of it.
std::size_t moinsDeBits(std::string_view t, int version) {
    std::vector<std::size_t> meilleur(t.size() + 1, std::numeric_limits<std::size_t>::max());
    meilleur[0] = 0;
    for (std::size_t i = 1; i <= t.size(); ++i)
        for (int mode = 0; mode < 3; ++mode)
            for (std::size_t j = i; j-- > 0 && permisOracle(mode, t[j]);)
                meilleur[i] = std::min(meilleur[i], meilleur[j] + bitsOracle(mode, i - j, version));
    return meilleur[t.size()];
}

// Text made of runs of digits, capitals and signs, lower-case letters and accented letters,
// of random lengths, so that the best cut has anything from one segment to dozens.
std::string texteMele(std::mt19937& alea, std::size_t longueurMin) {
    const std::array<std::string_view, 5> sortes = {"0123456789", "ABCXYZ $%*+-./:", "0123456789ABCDEF", "abcdefxyz_@!", "\u00e9"};
    std::string t;
    while (t.size() < longueurMin) {
        const std::string_view sorte = sortes[alea() % sortes.size()];
        const std::size_t n = 1 + alea() % 14;
        for (std::size_t k = 0; k < n; ++k) {
            if (sorte == "\u00e9") {
                t += sorte;
            } else {
                t += sorte[alea() % sorte.size()];
            }
        }
    }
    return t;
}

TEST(QrSegments, CutHasTheFewestBitsOfAnyCut) {
    std::vector<std::string> textes = {
        "0", "A", "a", "01", "0123456789", "HELLO WORLD", "hello", "a1", "A1a", "abc123456def", "abc1234567def",
        "ABCDEFGHIJK1234567890abc", "https://quorix.app/ABCDEFGHIJKLMNOP", "12345678901234567890ABCDE",
        "ABCD1234567890123EFGH", "caf\u00e9 123456789012", "1.5 kg", "+33 6 12 34 56 78", "WIFI:T:WPA;S:Maison;P:1234567890;;",
        // Cuts that are a bit too long when a segment's last fraction of a bit is left uncounted.
        "AAAAA0000000000AAAaaaaaaaa", "AAA0000000000000AAAAaaaaaaaaaaa000000000000000",
    };
    std::mt19937 alea(31);
    for (int k = 0; k < 150; ++k) textes.push_back(texteMele(alea, 1 + alea() % 160));
    for (const std::string& t : textes)
        for (const int version : {1, 9, 10, 26, 27, 40}) {
            const auto segments = segmenter(t, version);
            // Contiguous, each byte allowed in its segment's mode, no two neighbours alike.
            std::size_t pos = 0, bits = 0;
            for (std::size_t i = 0; i < segments.size(); ++i) {
                const SegmentQr& s = segments[i];
                ASSERT_EQ(s.debut, pos) << t;
                ASSERT_GT(s.longueur, 0u) << t;
                for (std::size_t j = s.debut; j < s.debut + s.longueur; ++j)
                    ASSERT_TRUE(permisOracle(modeOracle(s.mode), t[j])) << t << " byte " << j;
                if (i > 0) {
                    EXPECT_NE(s.mode, segments[i - 1].mode) << t;
                }
                pos += s.longueur;
                bits += bitsOracle(modeOracle(s.mode), s.longueur, version);
            }
            ASSERT_EQ(pos, t.size()) << t;
            EXPECT_EQ(bits, moinsDeBits(t, version)) << t << " at version " << version;
            EXPECT_EQ(bitsSegments(segments, version), bits) << t << " at version " << version;
        }
}

TEST(QrSegments, CutFollowsTheVersionRange) {
    using M = ModeQr;
    struct Cas {
        std::string texte;
        int version;
        std::vector<SegmentQr> segments;
        const char* about;
    };
    const std::vector<Cas> cas = {
        {"", 1, {{M::Octets, 0, 0}}, "the empty text: one empty byte segment"},
        {"HELLO WORLD", 1, {{M::Alphanumerique, 0, 11}}, "alphanumerics"},
        {"31415926535", 27, {{M::Chiffres, 0, 11}}, "digits"},
        {"a1", 1, {{M::Octets, 0, 2}}, "a digit among bytes is a byte"},
        // Six digits cost 4 + 10 + 20 bits and the byte segment after them 12: 46 < 48 bits.
        // From version 10 the counts are 12 and 16 bits long: 56 > 48, so one segment stays.
        {"abc123456def", 1, {{M::Octets, 0, 3}, {M::Chiffres, 3, 6}, {M::Octets, 9, 3}}, "six digits among bytes, 1–9"},
        {"abc123456def", 10, {{M::Octets, 0, 12}}, "the same from version 10"},
        {"abc12345def", 1, {{M::Octets, 0, 11}}, "five digits are not worth a segment: 43 > 40 bits"},
        // At the end no byte segment follows: digits cost 4 + 10 + 14 against 32 bits.
        {"abc1234", 1, {{M::Octets, 0, 3}, {M::Chiffres, 3, 4}}, "four digits at the end"},
        // One segment of 4 + 9 + 66 bits; the last three digits apart would give 63 + 24.
        {"ABC123DEF456", 1, {{M::Alphanumerique, 0, 12}}, "short digit runs stay alphanumeric"},
        {"HTTPS://EXAMPLE.COM/" + std::string(30, '7'), 1,
         {{M::Alphanumerique, 0, 20}, {M::Chiffres, 20, 30}}, "a long digit run leaves the alphanumerics"},
    };
    for (const auto& c : cas) EXPECT_EQ(segmenter(c.texte, c.version), c.segments) << c.about;
    EXPECT_EQ(encoderQr("  HELLO WORLD\n", Niveau::Q).segments, (std::vector<SegmentQr>{{M::Alphanumerique, 0, 11}}))
        << "the trimmed text is cut";
}

// The characters of a mode one segment holds in a version: the data codewords' bits less
// the mode and count fields, digits by threes in 10 bits (one or two more in 4 or 7),
// alphanumerics by pairs in 11 (one more in 6).
int capaciteOracle(int mode, int version, Niveau niveau) {
    const int bits = 8 * codewordsDonnees(version, niveau) - 4 - compteOracle(mode, version);
    if (mode == 0) return 3 * (bits / 10) + (bits % 10 >= 7 ? 2 : bits % 10 >= 4 ? 1 : 0);
    return 2 * (bits / 11) + (bits % 11 >= 6 ? 1 : 0);
}

TEST(QrSegments, DigitAndAlphanumericCapacityOfEveryVersion) {
    // Values of the published capacity table, which the computation must give.
    struct Publie {
        int version;
        Niveau niveau;
        int chiffres, alphanumeriques;
    };
    const std::vector<Publie> publies = {
        {1, Niveau::L, 41, 25}, {1, Niveau::M, 34, 20}, {1, Niveau::Q, 27, 16}, {1, Niveau::H, 17, 10},
        {2, Niveau::H, 34, 20}, {3, Niveau::H, 58, 35}, {9, Niveau::L, 552, 335}, {10, Niveau::L, 652, 395},
        {26, Niveau::L, 3283, 1990}, {27, Niveau::L, 3517, 2132}, {40, Niveau::L, 7089, 4296},
        {40, Niveau::M, 5596, 3391}, {40, Niveau::Q, 3993, 2420}, {40, Niveau::H, 3057, 1852},
    };
    for (const auto& p : publies) {
        EXPECT_EQ(capaciteOracle(0, p.version, p.niveau), p.chiffres) << p.version << lettreNiveau(p.niveau);
        EXPECT_EQ(capaciteOracle(1, p.version, p.niveau), p.alphanumeriques) << p.version << lettreNiveau(p.niveau);
    }
    // Every version at every level: its full text takes it, one character more the next.
    for (int n = 0; n < 4; ++n) {
        const Niveau niveau = static_cast<Niveau>(n);
        for (int mode = 0; mode < 2; ++mode)
            for (int v = 1; v <= 40; ++v) {
                const std::string plein(static_cast<std::size_t>(capaciteOracle(mode, v, niveau)), mode == 0 ? '8' : 'Q');
                const std::string about = std::string(mode == 0 ? "digits" : "alphanumerics") + " " + std::to_string(v) + "-" + lettreNiveau(niveau);
                const QrCode qr = encoderQr(plein, niveau);
                EXPECT_EQ(qr.version, v) << about;
                ASSERT_EQ(qr.segments.size(), 1u) << about;
                EXPECT_EQ(qr.segments[0].mode, mode == 0 ? ModeQr::Chiffres : ModeQr::Alphanumerique) << about;
                if (v < 40) {
                    EXPECT_EQ(encoderQr(plein + plein[0], niveau).version, v + 1) << about << ", one more";
                } else {
                    expectRefus(plein + plein[0], niveau, "tropLong", "Contenu trop long pour un QR code.");
                }
            }
    }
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
    // Recorded from the encoder: the readers above prove a code readable, these prove it
    // unchanged (same modules, same mask, same PNG and SVG bytes). "HELLO WORLD" is one
    // alphanumeric segment, and the 500-byte text holds a run of capitals and signs long
    // enough for one; every other text here is written in bytes alone.
    struct Cas {
        std::string texte;
        Niveau niveau;
        OptionsQr options;
        int version, masque;
        std::uint64_t modules, png, svg;
    };
    const std::vector<Cas> cas = {
        {"HELLO WORLD", Niveau::Q, {}, 1, 0, 0x084d342a69849001ull, 0x21bcd780f7b9c570ull, 0xd4e9485ab1d49e9dull},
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
        {texteAleatoire(500, 4), Niveau::Q, {}, 21, 4, 0x18cb845d364b5ec3ull, 0x95433bcacd099ea1ull, 0xa0531e913b115b2bull},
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
    // The texts ZXingReader reads, in file order (one symbol per file). QR codes only, as
    // for zbarimg: a run of digits drawn as modules can pass for an interleaved 2 of 5.
    static std::vector<std::string> zxing(const std::string& chemins) {
        std::vector<std::string> textes;
        // One file prints no "File:" line, so the first "Text:" opens the output.
        const std::string s = "\n" + sortie("ZXingReader -format QRCode " + chemins + " 2>/dev/null");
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
        {"0123456789012345678901234567890123456789", Niveau::M, "digits only"},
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

// A text of n characters drawn from `alphabet`, with no space at either end (the encoder
// trims it).
std::string tirage(std::mt19937& alea, std::string_view alphabet, std::size_t n) {
    std::string t(n, ' ');
    for (auto& c : t) c = alphabet[alea() % alphabet.size()];
    if (!t.empty() && t.front() == ' ') t.front() = 'A';
    if (!t.empty() && t.back() == ' ') t.back() = 'Z';
    return t;
}
constexpr std::string_view kChiffres = "0123456789";
constexpr std::string_view kAlphanumeriques = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

TEST_F(QrReaders, EveryVersionAndLevelDecodes) {
    // The fullest text of each version in bytes, digits and alphanumerics, levels in turn,
    // read in one batch per reader; a wrong table entry, block split, reserved area or count
    // length makes a version unreadable.
    std::mt19937 alea(2024);
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.:/";
    std::string chemins;
    std::vector<std::string> textes, noms;
    for (int v = 1; v <= 40; ++v) {
        const Niveau niveau = static_cast<Niveau>(v % 4), niveauChiffres = static_cast<Niveau>((v + 1) % 4),
                     niveauAlpha = static_cast<Niveau>((v + 2) % 4);
        const std::vector<std::tuple<std::string, Niveau, ModeQr>> symboles = {
            {tirage(alea, alphabet, static_cast<std::size_t>(capaciteOctets(v, niveau))), niveau, ModeQr::Octets},
            {tirage(alea, kChiffres, static_cast<std::size_t>(capaciteOracle(0, v, niveauChiffres))), niveauChiffres, ModeQr::Chiffres},
            {tirage(alea, kAlphanumeriques, static_cast<std::size_t>(capaciteOracle(1, v, niveauAlpha))), niveauAlpha, ModeQr::Alphanumerique},
        };
        for (const auto& [texte, n, mode] : symboles) {
            const QrCode qr = encoderQr(texte, n);
            const std::string nom = "version " + std::to_string(v) + "-" + lettreNiveau(n) + " in " +
                                    (mode == ModeQr::Octets ? "bytes" : mode == ModeQr::Chiffres ? "digits" : "alphanumerics");
            ASSERT_EQ(qr.version, v) << nom;
            if (mode != ModeQr::Octets) {
                ASSERT_EQ(qr.segments, (std::vector<SegmentQr>{{mode, 0, texte.size()}})) << nom;
            }
            chemins += ecrirePng("v" + std::to_string(textes.size()) + ".png", qr) + " ";
            textes.push_back(texte);
            noms.push_back(nom);
        }
    }
    comparer("zbarimg", zbarLignes(chemins), textes, noms);
    if (zxing_) comparer("ZXingReader", zxing(chemins), textes, noms);
}

TEST_F(QrReaders, MixedSegmentsDecode) {
    using M = ModeQr;
    struct Cas {
        std::string texte;
        Niveau niveau;
        std::vector<ModeQr> modes;
    };
    const std::vector<Cas> cas = {
        {"HTTPS://EXAMPLE.COM/ABC", Niveau::L, {M::Alphanumerique}},
        {"31415926535897932384626433832795028841971693993751", Niveau::H, {M::Chiffres}},
        {"1", Niveau::H, {M::Chiffres}},
        {"42", Niveau::H, {M::Chiffres}},
        {"%", Niveau::H, {M::Alphanumerique}},
        {"abc123456def", Niveau::L, {M::Octets, M::Chiffres, M::Octets}},
        {"Commande 123456789012 du 17/05 : OK", Niveau::M, {M::Octets, M::Chiffres, M::Octets, M::Alphanumerique}},
        {"0123456789012345ABCDEFGHIJKLMNOP0123456789012345", Niveau::L, {M::Chiffres, M::Alphanumerique, M::Chiffres}},
        // With the UTF-8 designator ahead of all the segments.
        {"Caf\u00e9 : 0612345678901234 \u20ac", Niveau::Q, {M::Octets, M::Chiffres, M::Octets}},
        {"Gr\u00fc\u00dfe HTTPS://QUORIX.APP/ABCDEFGH", Niveau::M, {M::Octets, M::Alphanumerique}},
    };
    std::mt19937 alea(45);
    std::vector<std::pair<std::string, Niveau>> textes;
    for (const auto& c : cas) textes.emplace_back(c.texte, c.niveau);
    // Long mixed texts, with and without the designator, in the three version ranges.
    const std::vector<std::pair<std::size_t, Niveau>> longs = {{60, Niveau::H}, {200, Niveau::Q}, {400, Niveau::M},
        {700, Niveau::L}, {1100, Niveau::M}, {1600, Niveau::L}, {2200, Niveau::L}};
    for (const auto& [n, niveau] : longs) {
        std::string t = texteMele(alea, n);
        textes.emplace_back(t, niveau);
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }), t.end());
        textes.emplace_back(t, Niveau::L);
    }
    std::string chemins;
    std::vector<std::string> lus, noms;
    for (std::size_t i = 0; i < textes.size(); ++i) {
        const auto& [texte, niveau] = textes[i];
        const QrCode qr = encoderQr(texte, niveau);
        std::vector<ModeQr> modes;
        for (const SegmentQr& s : qr.segments) modes.push_back(s.mode);
        if (i < cas.size()) {
            EXPECT_EQ(modes, cas[i].modes) << texte;
        } else {
            EXPECT_GT(modes.size(), 2u) << texte.size() << " bytes at version " << qr.version;
        }
        // The smallest version: the fewest bits of any cut fit it and not the one before.
        const std::size_t designateur = qr.eci ? 12 : 0;
        EXPECT_EQ(bitsSegments(qr.segments, qr.version), moinsDeBits(texte, qr.version)) << texte.size() << " bytes";
        EXPECT_LE(moinsDeBits(texte, qr.version) + designateur, 8u * static_cast<std::size_t>(codewordsDonnees(qr.version, niveau)));
        if (qr.version > 1) {
            EXPECT_GT(moinsDeBits(texte, qr.version - 1) + designateur, 8u * static_cast<std::size_t>(codewordsDonnees(qr.version - 1, niveau)))
                << texte.size() << " bytes at version " << qr.version;
        }
        chemins += ecrirePng("m" + std::to_string(i) + ".png", qr) + " ";
        lus.push_back(texte);
        noms.push_back(std::to_string(texte.size()) + " bytes, " + std::to_string(modes.size()) + " segments, version " +
                       std::to_string(qr.version) + (qr.eci ? " with the designator" : ""));
    }
    comparer("zbarimg", zbarLignes(chemins), lus, noms);
    if (zxing_) comparer("ZXingReader", zxing(chemins), lus, noms);
}

TEST_F(QrReaders, LargestSymbolsAtEveryLevel) {
    // Version 40 at each level, mixing ASCII and UTF-8 up to the last byte that fits, then
    // the most digits and the most alphanumerics; one character more is refused.
    std::mt19937 alea(40);
    std::string chemins;
    std::vector<std::string> textes, noms;
    for (int n = 0; n < 4; ++n) {
        const Niveau niveau = static_cast<Niveau>(n);
        std::string texte = "\u00e9\u00e8\u00fc \u0645\u0631\u062d\u0628\u0627 \U0001F600 ";
        while (texte.size() < static_cast<std::size_t>(capaciteOctets(40, niveau, true))) texte += static_cast<char>('a' + texte.size() % 26);
        const std::vector<std::pair<std::string, const char*>> symboles = {
            {texte, "UTF-8"},
            {tirage(alea, kChiffres, static_cast<std::size_t>(capaciteOracle(0, 40, niveau))), "digits"},
            {tirage(alea, kAlphanumeriques, static_cast<std::size_t>(capaciteOracle(1, 40, niveau))), "alphanumerics"},
        };
        for (const auto& [t, sorte] : symboles) {
            const QrCode qr = encoderQr(t, niveau);
            ASSERT_EQ(qr.version, 40) << sorte;
            EXPECT_THROW(encoderQr(t + "1", niveau), EngineError) << sorte;
            chemins += ecrirePng(std::string("l") + lettreNiveau(niveau) + sorte + ".png", qr) + " ";
            textes.push_back(t);
            noms.push_back(std::string("version 40-") + lettreNiveau(niveau) + " " + sorte);
        }
    }
    comparer("zbarimg", zbarLignes(chemins), textes, noms);
    if (zxing_) comparer("ZXingReader", zxing(chemins), textes, noms);
}

}  // namespace
