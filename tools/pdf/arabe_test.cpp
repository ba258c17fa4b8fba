// Arabic shaping and the visual order of a line: the worked cases as a table, and every letter's
// four forms checked against Python's Unicode database (the compatibility decompositions of
// the presentation forms), an oracle independent of our table.
#include "arabe.h"

#include "outils_test.h"
#include "unicode.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorix::pdf {
namespace {

std::u32string dessin(const std::vector<Signe>& s) {
    std::u32string out;
    for (const Signe& x : s) out += x.cp;
    return out;
}

std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) detail::appendUtf8(out, c);
    return out;
}

TEST(Arabe, ShapesAndOrdersTheWorkedCases) {
    const struct {
        const char* about;
        std::u32string texte;
        std::u32string logique;  // former
        std::u32string visuel;   // ordonner, left to right
    } cas[] = {
        {"lam alef is one ligature", U"لا", U"\uFEFB", U"\uFEFB"},
        {"two beh: initial then final; drawn final first", U"بب", U"\uFE91\uFE90", U"\uFE90\uFE91"},
        {"three beh: initial, medial, final", U"ببب", U"\uFE91\uFE92\uFE90", U"\uFE90\uFE92\uFE91"},
        {"a joining letter before lam alef takes the final ligature", U"بلا", U"\uFE91\uFEFC", U"\uFEFC\uFE91"},
        {"a mark between lam and alef follows the ligature", U"ل\u064Eا", U"\uFEFB\u064E", U"\u064E\uFEFB"},
        {"marks never break a join", U"ب\u064Eب", U"\uFE91\u064E\uFE90", U"\uFE90\u064E\uFE91"},
        {"alef joins only backwards", U"اب", U"\uFE8D\uFE8F", U"\uFE8F\uFE8D"},
        {"hamza joins neither side", U"بءب", U"\uFE8F\uFE80\uFE8F", U"\uFE8F\uFE80\uFE8F"},
        {"tatweel joins both sides and stays", U"بـب", U"\uFE91\u0640\uFE90", U"\uFE90\u0640\uFE91"},
        {"a letter without presentation forms stays isolated", U"\u063B", U"\u063B", U"\u063B"},
        {"an Arabic line ending in 123 draws the digits in reading order at the left", U"بب 123", U"\uFE91\uFE90 123",
         U"123 \uFE90\uFE91"},
        {"a number keeps its separators in a right-to-left line", U"ب 0.023", U"\uFE8F 0.023", U"0.023 \uFE8F"},
        {"Arabic-Indic digits read left to right, with the Arabic decimal separator", U"ب ١٢٫٥",
         U"\uFE8F ١٢٫٥", U"١٢٫٥ \uFE8F"},
        {"a Latin word in a right-to-left line reads left to right", U"ب mm", U"\uFE8F mm", U"mm \uFE8F"},
        {"a unit with a superscript and a Greek letter keeps its order", U"ب 1.5 mm² Ω", U"\uFE8F 1.5 mm² Ω",
         U"Ω mm² 1.5 \uFE8F"},
        {"brackets of a right-to-left line are mirrored", U"ب (ب)", U"\uFE8F (\uFE8F)", U"(\uFE8F) \uFE8F"},
        {"a left-to-right line keeps its order and mirrors each Arabic run in place", U"Facture 12 بب",
         U"Facture 12 \uFE91\uFE90", U"Facture 12 \uFE90\uFE91"},
        {"no strong character: left to right", U"1 + 2", U"1 + 2", U"1 + 2"},
        {"several Latin words in a right-to-left line stay one phrase", U"ب Section de câble", U"\uFE8F Section de câble",
         U"Section de câble \uFE8F"},
        {"numbers of a right-to-left line read from the right, each in its own order", U"ب 840 / 35",
         U"\uFE8F 840 / 35", U"35 / 840 \uFE8F"},
        {"two Arabic words of a left-to-right line keep their reading order", U"Total بب بب", U"Total \uFE91\uFE90 \uFE91\uFE90",
         U"Total \uFE90\uFE91 \uFE90\uFE91"},
    };
    // Each row runs both stages in turn, so a wrong shape shows in the first check and a wrong
    // order in the second. Take "ب 840 / 35": the slash has blanks beside it, so it stays a
    // neutral and joins neither number. Reversing the line gives "53 / 048" before the beh, and
    // turning each digit run back gives "35 / 840".
    for (const auto& c : cas) {
        // `ordonner` takes its vector by value, so `signes` is still in logical order after the
        // second check.
        const auto signes = former(utf8(c.texte));
        EXPECT_EQ(dessin(signes), c.logique) << c.about;
        EXPECT_EQ(dessin(ordonner(signes)), c.visuel) << c.about;
    }
    // The source list stays in logical order here, lam then alef. Only the `origines` map built by
    // `preparerArabe` holds a ligature's letters reversed.
    const auto la = former("لا");
    EXPECT_EQ(la[0].source, (std::vector<char32_t>{0x0644, 0x0627}));
}

// The code points probe the ranges of `estRtl`: U+05D0 lies in the first, U+FEFB near the end of
// the last, and U+FEFF just past its end at U+FEFC.
TEST(Arabe, RightToLeftTests) {
    EXPECT_TRUE(estRtl(0x0627));
    EXPECT_TRUE(estRtl(0xFEFB));
    EXPECT_TRUE(estRtl(0x05D0));
    EXPECT_FALSE(estRtl('A'));
    EXPECT_FALSE(estRtl(0xFEFF));
    EXPECT_TRUE(contientRtl("Total مجموع"));
    EXPECT_FALSE(contientRtl("Total 12 €"));
    // Shaping gives ligature, space, 5, and the right-to-left order turns this into 5, space,
    // ligature. Only signs that differ from their source enter `origines`, so the ligature has an
    // entry with two letters and the digit has none.
    const TexteArabe t = preparerArabe("لا 5");
    EXPECT_EQ(t.texte, "5 \uFEFB");
    EXPECT_EQ(t.origines.at(0xFEFB).size(), 2u);
    EXPECT_FALSE(t.origines.count('5'));
}

// The range stops at U+FEF4, before the lam-alef ligatures, so each code point decomposes to a
// single base letter. The expected values come from Python and the test is skipped where it is not
// installed.
TEST(Arabe, EveryFormMatchesTheUnicodeDatabase) {
    const char* python = "/usr/bin/python3";
    if (!std::filesystem::exists(python)) GTEST_SKIP() << "python3 is not installed";
    // Each presentation form of U+FE80–U+FEF4 as "<form> base form-code" from unicodedata.
    const test::Run r = test::run(std::string(python) +
                                  " -c \"import unicodedata as u\n"
                                  "for c in range(0xFE80, 0xFEF5):\n"
                                  "  d = u.decomposition(chr(c)).split()\n"
                                  "  if len(d) == 2: print(d[0][1:-1], d[1], '%04X' % c)\"");
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream in(r.out);
    std::string forme, base, code;
    int vus = 0;
    // Beh joins on both sides, so placing it before or after a letter asks for a join there
    // without changing the letter under test.
    const char32_t beh = 0x0628;
    while (in >> forme >> base >> code) {
        const char32_t l = char32_t(std::stoul(base, nullptr, 16)), attendu = char32_t(std::stoul(code, nullptr, 16));
        // The context that asks for each form: alone, after a beh, before a beh, between two.
        std::u32string texte;
        // Index of the tested letter in the output. It equals its index in the input because no
        // context puts an alef after a lam, so no two letters merge into one sign.
        std::size_t i = 0;
        if (forme == "isolated") texte = {l};
        else if (forme == "final") texte = {beh, l}, i = 1;
        else if (forme == "initial") texte = {l, beh};
        else if (forme == "medial") texte = {beh, l, beh}, i = 1;
        else continue;
        const auto signes = former(utf8(texte));
        // An assertion rather than an expectation: the next line indexes the vector and must not
        // run when it is too short.
        ASSERT_GT(signes.size(), i);
        EXPECT_EQ(signes[i].cp, attendu) << forme << " " << base;
        ++vus;
    }
    // The count also catches a script that printed too little, since an empty output would pass
    // the loop without testing anything. 1 + 24 + 92 = 117, which is the whole range from U+FE80
    // to U+FEF4.
    EXPECT_EQ(vus, 117);  // hamza alone, 12 right-joining letters × 2, 23 dual-joining × 4
}

}  // namespace
}  // namespace quorix::pdf
