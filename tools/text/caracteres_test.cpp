/*
 * Tests strict UTF-8 reading and the character classes, first by direct calls and then through the
 * tools that read text. Bad sequences must give the code "utf8" and their byte offset, whether a
 * text is decoded or merely verified. The same code must come out of the registry, for a fixed bad
 * text and for random bytes. Letters and marks are compared with ICU code point by code point, and
 * white space with a written list.
 */
#include "caracteres.h"

#include "engine.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quorix::text {

// Declared outside the anonymous namespace: inside it, this would name a different function, local
// to this file.
void enregistrerFamille(engine::Registry& registry);  // written by quorix_family from the tool folders

namespace {

using engine::EngineError;
using engine::Json;

// ---- UTF-8 --------------------------------------------------------------------------------

TEST(Utf8, RefusesIllFormedTextWithItsOffset) {
    // The position is where the bad sequence starts, not where reading fails: E2 80 followed by
    // "a" breaks at byte 2 but is reported at 0. Offsets count bytes, so "été" takes 2 + 1 + 2 and
    // puts the truncated C3 at 5. The literal before "a" is split because the hexadecimal escape
    // would otherwise swallow the letter.
    struct Case {
        const char* about;
        std::string bytes;
        std::size_t position;
    } cases[] = {
        {"lone continuation byte", "ab\x80", 2},
        {"overlong slash", "\xC0\xAF", 0},
        {"overlong three-byte form", "x\xE0\x80\xAF", 1},
        {"UTF-16 surrogate", "\xED\xA0\x80", 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"truncated at the end", "été\xC3", 5},
        {"continuation missing inside", "\xE2\x80" "a", 0},
        {"byte 0xFF", "\xFF", 0},
        {"after a run of ASCII read eight bytes at a time", "abcdefghijklmnop\xE9t\xE9", 16},
    };
    // The check alone refuses exactly what the decoder refuses.
    const std::pair<const char*, void (*)(std::string_view)> lectures[] = {
        {"decoderUtf8", [](std::string_view s) { decoderUtf8(s); }}, {"verifierUtf8", verifierUtf8}};
    for (const auto& [nom, lire] : lectures)
        for (const auto& c : cases) {
            try {
                lire(c.bytes);
                ADD_FAILURE() << nom << ": " << c.about;
            } catch (const EngineError& e) {
                EXPECT_EQ(e.code, "utf8") << nom << ": " << c.about;
                EXPECT_EQ(e.values["position"], c.position) << nom << ": " << c.about;
            }
        }
    // The last four bytes are U+10FFFF, the highest code point accepted, one below the refused F4
    // 90 80 80.
    const std::string valide = "aé€😀\xF4\x8F\xBF\xBF";
    EXPECT_EQ(encoderUtf8(decoderUtf8(valide)), valide);
    // The text is 14 bytes long, so the ASCII run starts at an offset that is not a multiple of
    // eight and is followed by multi-byte characters again.
    EXPECT_NO_THROW(verifierUtf8(valide + "0123456789abcdef" + valide));
    // Three characters of one unit and two past U+FFFF of two units each: 7 in all.
    EXPECT_EQ(longueurUtf16(decoderUtf8(valide)), 1u + 1 + 1 + 2 + 2);
}

TEST(Utf8, EveryEngineRefusesBadTextThroughTheRegistry) {
    engine::Registry registry;
    enregistrerFamille(registry);
    const std::string mauvais = "caf\xE9";  // Latin-1
    // The comparison tool gets its bad text second, after a valid one, so checking only the first
    // argument would fail here.
    const std::pair<const char*, Json> appels[] = {
        {"word-count", {{"texte", mauvais}}},
        {"text-case", {{"texte", mauvais}, {"casse", "titre"}}},
        {"sort-lines", {{"texte", mauvais}, {"ordre", "longueur"}}},
        {"dedupe-lines", {{"texte", mauvais}, {"ignorerCasse", false}}},
        {"invisible-chars", {{"texte", mauvais}}},
        {"text-diff", {{"texteA", "a"}, {"texteB", mauvais}}},
    };
    for (const auto& [nom, args] : appels) {
        std::vector<engine::File> fichiers;
        const Json r = engine::runToJson(registry, nom, {args, {}}, fichiers);
        EXPECT_FALSE(r["ok"].get<bool>()) << nom;
        EXPECT_EQ(r["error"]["code"], "utf8") << nom;
    }
}

TEST(Utf8, RandomBytesGiveAResultOrAnErrorNeverACrash) {
    engine::Registry registry;
    enregistrerFamille(registry);
    // The fixed seed makes every run draw the same bytes, so a failure can be reproduced.
    std::mt19937 alea(5);
    // Mostly pieces of real sequences, such as C3 A9 for "é" and E2 80 8B for U+200B, so that
    // draws can form valid characters as well as broken ones. FF can never occur in UTF-8.
    const unsigned char choix[] = {'a', ' ', '\n', '\r', '.', '1', 0xC3, 0xA9, 0xE2, 0x80, 0x8B, 0xAF, 0xF0, 0x9F,
                                   0x98, 0xF3, 0xA0, 0x81, 0xD0, 0xBE, 0xED, 0xFF};
    for (int essai = 0; essai < 3000; ++essai) {
        std::string octets(alea() % 40, ' ');
        for (auto& o : octets) o = static_cast<char>(choix[alea() % sizeof choix]);
        // Cutting at half the byte length may split a character, which gives the comparison a
        // damaged second text. An empty draw is cut at 0, which substr allows.
        const std::pair<const char*, Json> appels[] = {
            {"word-count", {{"texte", octets}}},
            {"text-case", {{"texte", octets}, {"casse", "phrase"}}},
            {"sort-lines", {{"texte", octets}, {"ordre", "numerique"}}},
            {"dedupe-lines", {{"texte", octets}, {"minuscules", octets}}},
            {"invisible-chars", {{"texte", octets}}},
            {"text-diff", {{"texteA", octets}, {"texteB", octets.substr(octets.size() / 2)}}},
        };
        for (const auto& [nom, args] : appels) {
            std::vector<engine::File> fichiers;
            const Json r = engine::runToJson(registry, nom, {args, {}}, fichiers);
            // A success is accepted whatever its result, since a draw may be well-formed; a
            // failure must carry the code "utf8" and no other.
            if (!r["ok"].get<bool>()) {
                ASSERT_EQ(r["error"]["code"], "utf8") << nom << " " << r.dump(-1, ' ', true);
            }
        }
    }
}

// ---- Character classes ------------------------------------------------------------------------

TEST(Classes, LettersAndMarksAgreeWithIcu) {
    // The table is Unicode 15.0; a newer ICU may know letters assigned since.
    const UVersionInfo version = {15, 0, 0, 0};
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        UVersionInfo age;
        u_charAge(c, age);
        // Skips code points newer than the table: an age of 15.1 compares above 15.0. Unassigned
        // ones have age 0.0 and stay in, so the table must call them neither letter nor mark. ICU
        // must itself know Unicode 15.0 or later, or letters it lacks would look like errors.
        if (std::lexicographical_compare(version, version + 4, age, age + 4)) continue;
        const int t = u_charType(c);
        const bool lettre = t == U_UPPERCASE_LETTER || t == U_LOWERCASE_LETTER || t == U_TITLECASE_LETTER ||
                            t == U_MODIFIER_LETTER || t == U_OTHER_LETTER;
        const bool marque = t == U_NON_SPACING_MARK || t == U_COMBINING_SPACING_MARK || t == U_ENCLOSING_MARK;
        // An assertion stops at the first mismatch, where an expectation could report over a
        // million.
        ASSERT_EQ(estLettre(static_cast<char32_t>(c)), lettre) << std::hex << c;
        ASSERT_EQ(estMarque(static_cast<char32_t>(c)), marque) << std::hex << c;
    }
}

TEST(Classes, WhiteSpaceIsTheRegularExpressionSet) {
    const std::u32string espaces = U"\t\n\v\f\r \u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008"
                                   U"\u2009\u200A\u2028\u2029\u202F\u205F\u3000\uFEFF";
    std::size_t vus = 0;
    // Each character found must be in the list, and the count must equal the list's length. As the
    // list has no duplicates, the two checks together prove the sets equal below U+30000.
    for (char32_t c = 0; c < 0x30000; ++c)
        if (estEspace(c)) {
            EXPECT_NE(espaces.find(c), std::u32string::npos) << std::hex << static_cast<unsigned>(c);
            ++vus;
        }
    EXPECT_EQ(vus, espaces.size());
    EXPECT_FALSE(estEspace(0x180E)) << "no longer white space since Unicode 6.3";
    EXPECT_FALSE(estEspace(0x200B));
}

}  // namespace
}  // namespace quorix::text
