// Arabic shaping and line order checked against two independent implementations on the shipped
// DejaVu Sans: HarfBuzz's hb-shape (which reads the font's own substitution tables) for the
// contextual forms and ligatures of words, and GNU FriBidi's command line (full bidirectional
// algorithm, its own joining and shaping) for the visual order of mixed lines. hb-shape applies
// no bidi, so it only sees single-direction runs; fribidi knows no font, so its code points go
// through the font's character map. Each test skips with a message when its tool is absent.
#include "arabe.h"
#include "ttf.h"

#include "outils_test.h"
#include "unicode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace quorix::pdf {
namespace {

using test::quote;
using test::run;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) detail::appendUtf8(out, c);
    return out;
}

std::string liste(const std::vector<int>& v) {
    std::ostringstream o;
    for (std::size_t i = 0; i < v.size(); ++i) o << (i ? " " : "") << v[i];
    return o.str();
}

class FormesOracles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::filesystem::exists(kDejaVu)) police_ = new Police(lireTtf(test::readFile(kDejaVu)));
    }
    static void TearDownTestSuite() {
        delete police_;
        police_ = nullptr;
    }
    void SetUp() override {
        if (!police_) GTEST_SKIP() << kDejaVu << " is not installed";
    }
    static const Police& police() { return *police_; }

    // Our glyphs, left to right, for a line: shaped, ordered, then the font's character map.
    static std::vector<int> nosGlyphes(const std::u32string& texte) {
        std::vector<int> g;
        for (const Signe& s : preparerArabe(utf8(texte)).signes) g.push_back(police().glyphe(s.cp));
        return g;
    }

    // Isolated presentation form → its base letter, from Python's Unicode database (the
    // "<isolated>" compatibility decompositions of U+FB50–U+FEFF); empty without Python.
    static const std::map<char32_t, char32_t>& isoles() {
        static const std::map<char32_t, char32_t> table = [] {
            std::map<char32_t, char32_t> t;
            const auto r = run("/usr/bin/python3 -c 'import unicodedata as u\n"
                               "for c in range(0xFB50, 0xFF00):\n"
                               " d = u.decomposition(chr(c)).split()\n"
                               " if len(d) == 2 and d[0] == \"<isolated>\": print(c, int(d[1], 16))'");
            std::istringstream in(r.out);
            unsigned long forme = 0, base = 0;
            while (in >> forme >> base) t[char32_t(forme)] = char32_t(base);
            return t;
        }();
        return table;
    }

private:
    static inline Police* police_ = nullptr;
};

// hb-shape's glyph numbers for a text in one direction (its output is already left to right).
std::vector<int> glyphesHarfBuzz(const std::u32string& texte, const char* direction) {
    const std::string octets = utf8(texte);
    const auto f = test::writeFile("hb-texte.txt", Bytes(octets.begin(), octets.end()));
    const auto r = run(std::string("hb-shape --no-glyph-names --no-positions --no-clusters --direction=") + direction +
                       " --text-file=" + quote(f) + " " + quote(kDejaVu));
    std::vector<int> g;
    const auto a = r.out.find('['), b = r.out.find(']');
    if (r.status != 0 || a == std::string::npos || b == std::string::npos) return g;
    std::istringstream in(r.out.substr(a + 1, b - a - 1));
    std::string champ;
    while (std::getline(in, champ, '|')) g.push_back(std::stoi(champ));
    return g;
}

TEST_F(FormesOracles, WordsTakeTheFormsAndLigaturesHarfBuzzFindsInTheFont) {
    if (!test::haveTool("hb-shape")) GTEST_SKIP() << "hb-shape (libharfbuzz-bin) is not installed";
    // One difference by design: for a letter that joins neither side we draw its isolated
    // presentation form (U+FExx) and HarfBuzz, reading the substitution tables, keeps the base
    // letter's glyph. There the base letter must be the isolated form's decomposition in the
    // Unicode database and both glyphs must have the same advance; any other difference is a
    // fault.
    if (isoles().empty()) GTEST_SKIP() << "Python's unicodedata is not available";
    const struct {
        const char* about;
        std::u32string texte;
    } cas[] = {
        {"lam alef: one ligature", U"لا"},
        {"lam alef with hamza above, below and madda", U"لألإلآ"},
        {"a joining letter before lam alef takes the final ligature", U"سلام"},
        {"beh beh: initial then final", U"بب"},
        {"beh beh beh: initial, medial, final", U"ببب"},
        {"a common word: meem hah initial forms, reh final, alef final", U"مرحبا"},
        {"a word with teh marbuta and a right-joining letter inside", U"مدرسة"},
        {"the name of the language", U"العربية"},
        {"hamza on the line between letters joins neither side", U"بءب"},
        {"hamza carriers: alef forms, waw and yeh with hamza", U"سأل سؤال سئل"},
        {"isolated hamza forms of a whole word", U"أإآؤئ"},
        {"tatweel joins both sides and stays itself", U"بـب"},
        {"tatweel after a right-joining letter", U"دـب"},
        {"a mark between two letters never breaks the join", U"بَب"},
        {"a mark between lam and alef follows the ligature", U"لَا"},
        {"several marks: shadda and fatha", U"محمّد"},
        {"a letter alone and alef maksura at the end", U"ب على"},
        {"kaf gaf-less word with heh in the three places", U"هههه"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.about);
        std::vector<char32_t> dessines;
        for (const Signe& x : preparerArabe(utf8(c.texte)).signes) dessines.push_back(x.cp);
        const std::vector<int> nous = nosGlyphes(c.texte);
        const std::vector<int> eux = glyphesHarfBuzz(c.texte, "rtl");
        ASSERT_FALSE(eux.empty()) << "hb-shape gave nothing";
        ASSERT_EQ(nous.size(), eux.size()) << "ours " << liste(nous) << " / hb-shape " << liste(eux);
        for (std::size_t i = 0; i < nous.size(); ++i) {
            EXPECT_NE(nous[i], 0) << "glyph " << i << " is missing from the font";
            if (nous[i] == eux[i]) continue;
            const auto base = isoles().find(dessines[i]);
            ASSERT_NE(base, isoles().end()) << "glyph " << i << ": ours " << nous[i] << " (U+" << std::hex
                                            << unsigned(dessines[i]) << std::dec << "), hb-shape " << eux[i];
            EXPECT_EQ(police().glyphe(base->second), eux[i]) << "glyph " << i;
            EXPECT_EQ(police().chasse(nous[i]), police().chasse(eux[i])) << "glyph " << i << ": advances differ";
        }
    }
}

// fribidi's visual line (it shapes too, through the same presentation forms) as code points.
std::u32string visuelFribidi(const std::u32string& texte) {
    const std::string octets = utf8(texte);
    const auto f = test::writeFile("fribidi-texte.txt", Bytes(octets.begin(), octets.end()));
    const auto r = run("fribidi --nopad --nobreak " + quote(f));
    if (r.status != 0) return {};
    std::string ligne = r.out;
    while (!ligne.empty() && (ligne.back() == '\n' || ligne.back() == '\r')) ligne.pop_back();
    // A ligature keeps fribidi's string at its length: the letter it absorbed becomes U+FEFF.
    std::u32string visuel;
    for (char32_t c : detail::decodeUtf8(ligne))
        if (c != 0xFEFF) visuel += c;
    return visuel;
}

TEST_F(FormesOracles, MixedLinesComeOutInFriBidisVisualOrder) {
    if (!test::haveTool("fribidi")) GTEST_SKIP() << "fribidi (libfribidi-bin) is not installed";
    // `attendu`, where given, is what we draw on purpose instead of the full algorithm's answer
    // (a line takes the direction of its first strong character, and nothing else): the row
    // says why, and fribidi's answer is checked to differ, so that the row stays honest.
    const struct {
        const char* about;
        std::u32string texte;
        std::u32string attendu = {};
    } cas[] = {
        {"an Arabic line ending in a number draws the digits in order at the left", U"المجموع 123"},
        {"a number inside an Arabic line", U"بب 840 مم"},
        {"a decimal number keeps its separator", U"القيمة 0.023 مم"},
        {"two numbers and a slash read from the right", U"ب 840 / 35"},
        {"a Latin word inside an Arabic line", U"الكابل NYM مقطع"},
        {"several Latin words stay one phrase", U"ب Section de câble"},
        {"a percentage: the sign stays at the number's right as written (the full algorithm, "
         "in Arabic context, sends it to the left of the number)",
         U"الضريبة 20% فقط", U"\uFEC2\uFED8\uFED3 20% \uFE94\uFE92\uFEF3\uFEAE\uFEC0\uFEDF\uFE8D"},
        {"parentheses are mirrored around an Arabic word", U"ب (بب) ب"},
        {"parentheses around a number", U"القيمة (12) مم"},
        {"a left-to-right line keeps its order and mirrors the Arabic run in place", U"Facture 12 بب"},
        {"two Arabic words in a left-to-right line keep their reading order", U"Total بب بب"},
        {"lam alef and tatweel inside a mixed line", U"سلام ـ 2027"},
        {"a numbered heading: the number starts the line at its right end", U"1. الفرضيات المعتمدة"},
        {"a number then a Latin unit inside an Arabic line", U"تيار التشغيل 16 A، الجدول"},
        {"Arabic-Indic digits read left to right", U"العدد ١٢٣ فقط"},
        {"Arabic-Indic digits with the Arabic decimal separator", U"العدد ١٢٫٥ فقط"},
        {"Arabic-Indic digits with the Arabic thousands separator", U"العدد ١٢٬٥٠٠ فقط"},
        {"an Arabic-Indic product read from the right", U"ب ١٢ × ٣"},
        {"a number between Arabic words of a left-to-right line", U"Total بب 12 بب"},
        {"a mark inside a mixed line: it stays after its letter's sign in drawing order, as "
         "hb-shape orders it (above); fribidi moves it to the other side of the pair",
         U"بَب 12", U"12 \uFE90\u064E\uFE91"},
        {"a unit and a Greek letter: each left-reading piece is its own run, read from the right "
         "(the full algorithm makes one left-to-right phrase of \"mm² Ω\")",
         U"ب 1.5 mm² Ω", U"Ω mm² 1.5 \uFE8F"},
        {"a Latin word then a number: two runs, the number read first from the right (the full "
         "algorithm keeps \"NYM 2.5\" as one left-to-right phrase)",
         U"ب NYM 2.5", U"2.5 NYM \uFE8F"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.about);
        std::u32string nous;
        for (const Signe& s : preparerArabe(utf8(c.texte)).signes) nous += s.cp;
        const std::u32string eux = visuelFribidi(c.texte);
        ASSERT_FALSE(eux.empty()) << "fribidi gave nothing";
        if (!c.attendu.empty()) {
            EXPECT_EQ(utf8(nous), utf8(c.attendu));
            EXPECT_NE(utf8(eux), utf8(c.attendu)) << "fribidi now agrees: the row's reason is gone";
            continue;
        }
        EXPECT_EQ(utf8(nous), utf8(eux));
        // The same line as glyphs of the font: every drawn sign exists in it.
        for (char32_t cp : nous) EXPECT_TRUE(cp == U' ' || police().couvre(cp)) << "U+" << std::hex << unsigned(cp);
    }
}

}  // namespace
}  // namespace quorix::pdf
