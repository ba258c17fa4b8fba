// The font reader, the subsetter and the embedding: refusals as a table, synthetic fonts for the
// cases a real font does not show (65,000 glyphs, a composite whose component is not asked
// for, competing character maps), and the shipped font read back by independent readers:
// fontTools for the subset, pdffonts, pdftotext and mutool for a document that draws with it.
#include "contenu.h"
#include "incorporation.h"
#include "page.h"
#include "ttf.h"

#include "outils_test.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace quorix::pdf {
namespace {

using test::quote;
using test::run;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuGras = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kPython = "/usr/bin/python3";

// Keeps the low 16 bits, so a negative number cast to unsigned comes out in two's complement: -400
// is written as 0xFE70.
void put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}
// No bounds check: the caller must know that four bytes exist at this position.
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// A one-point simple outline.
Bytes simple(int x) {
    // The result is 19 bytes long: 10 of header, 4 for end point and instruction count, 1 flag and
    // 4 of coordinates. Using x in the coordinates makes outlines for different x differ.
    Bytes g;
    put16(g, 1);
    for (int v : {x, 0, x, 0}) put16(g, std::uint32_t(v));
    put16(g, 0);  // end point of the contour
    put16(g, 0);  // no instructions
    // An on-curve point with neither of the short-coordinate flags, so each coordinate takes two
    // bytes.
    g.push_back(0x01);
    put16(g, std::uint32_t(x));
    put16(g, 0);
    return g;
}

// A composite outline made of `components`, each shifted by 0,0.
Bytes composite(const std::vector<int>& components) {
    Bytes g;
    // A contour count of -1, the negative value by which composants recognises a composite.
    put16(g, 0xFFFF);
    for (int v : {0, 0, 100, 100}) put16(g, std::uint32_t(v));
    for (std::size_t i = 0; i < components.size(); ++i) {
        const bool more = i + 1 < components.size();
        // 16-bit arguments, read as offsets, plus the "more components" bit on all but the last.
        // {7, 3} gives flags 0x0023 then 0x0003, and 8 bytes per record.
        put16(g, 0x0001 | 0x0002 | (more ? 0x0020 : 0));
        put16(g, std::uint32_t(components[i]));
        put16(g, 0), put16(g, 0);
    }
    return g;
}

// The description police() turns into a file. The defaults alone give a font of four empty glyphs
// with no character map, which lireTtf accepts, so a refusal test can break one thing at a time.
struct Synthetique {
    int glyphes = 4;
    std::map<int, Bytes> contours;  // glyph → outline (others empty)
    std::vector<std::array<std::uint32_t, 3>> groupes;  // cmap format 12 (start, end, first glyph)
    std::vector<std::array<std::uint32_t, 3>> segments;  // cmap format 4, (3,1) (start, end, delta)
    bool locaLongue = true;
    int unitsPerEm = 2048;
    // The explicit length is needed because the literal begins with a zero byte; without it the
    // string would be empty.
    std::string version = std::string("\0\1\0\0", 4);
};

Bytes table4(const std::vector<std::array<std::uint32_t, 3>>& segs0) {
    auto segs = segs0;
    // The closing segment the format requires. Its delta of 1 sends 0xFFFF to 0, the missing
    // glyph.
    segs.push_back({0xFFFF, 0xFFFF, 1});
    Bytes t;
    const std::uint32_t n = std::uint32_t(segs.size());
    // 16 covers the 14-byte header and the padding word, and each segment adds four 16-bit values:
    // 2 segments make 32 bytes. The segment count is written doubled, as lireFormat4 expects.
    put16(t, 4), put16(t, 16 + 8 * n), put16(t, 0), put16(t, 2 * n);
    put16(t, 2), put16(t, 0), put16(t, 2 * n - 2);
    for (auto& s : segs) put16(t, s[1]);
    // The padding word between the end codes and the start codes, which lireFormat4 steps over.
    put16(t, 0);
    for (auto& s : segs) put16(t, s[0]);
    for (auto& s : segs) put16(t, s[2] & 0xFFFF);
    // Zero range offsets select the delta branch of lireFormat4, so fonts built here do not reach
    // its glyph-array branch.
    for (std::size_t i = 0; i < segs.size(); ++i) put16(t, 0);
    return t;
}

Bytes table12(const std::vector<std::array<std::uint32_t, 3>>& groupes) {
    Bytes t;
    // The length counts the 16-byte header and 12 bytes per group, so one group gives 28.
    put16(t, 12), put16(t, 0), put32(t, 16 + 12 * std::uint32_t(groupes.size())), put32(t, 0);
    put32(t, std::uint32_t(groupes.size()));
    for (auto& g : groupes) put32(t, g[0]), put32(t, g[1]), put32(t, g[2]);
    return t;
}

// A small but complete TrueType file.
Bytes police(const Synthetique& s) {
    Bytes glyf, loca;
    // Runs once past the last glyph, because loca needs a closing offset: 4 glyphs take 5 entries.
    // The break then avoids adding an outline for a glyph that does not exist.
    for (int g = 0; g <= s.glyphes; ++g) {
        if (s.locaLongue) put32(loca, std::uint32_t(glyf.size()));
        else put16(loca, std::uint32_t(glyf.size() / 2));
        if (g == s.glyphes) break;
        const auto it = s.contours.find(g);
        if (it != s.contours.end()) glyf.insert(glyf.end(), it->second.begin(), it->second.end());
        // Keeps offsets even, so halving them for a short loca loses nothing. The padding byte
        // counts in the glyph's length as read back from loca.
        if (glyf.size() % 2) glyf.push_back(0);
    }
    Bytes head;
    put32(head, 0x00010000), put32(head, 0), put32(head, 0), put32(head, 0x5F0F3CF5);
    put16(head, 0), put16(head, std::uint32_t(s.unitsPerEm));
    for (int i = 0; i < 4; ++i) put32(head, 0);  // dates
    for (int v : {-100, -200, 1000, 1800}) put16(head, std::uint32_t(v));
    // These five fields bring head to 54 bytes, the least lireTtf accepts; the fourth, at offset
    // 50, tells the reader how to read loca.
    put16(head, 0), put16(head, 8), put16(head, 2), put16(head, s.locaLongue ? 1 : 0), put16(head, 0);
    Bytes hhea;
    put32(hhea, 0x00010000), put16(hhea, 1600), put16(hhea, std::uint32_t(-400)), put16(hhea, 0);
    // Twelve zero fields fill offsets 10 to 33, so that the metric count lands at 34, where
    // lireTtf reads it.
    for (int i = 0; i < 12; ++i) put16(hhea, 0);
    put16(hhea, std::uint32_t(s.glyphes));
    Bytes hmtx;
    // Each glyph has its own record, and neighbouring glyphs differ in width: glyph 0 is 100 wide
    // and glyph 3 is 103.
    for (int g = 0; g < s.glyphes; ++g) put16(hmtx, std::uint32_t(100 + g % 1000)), put16(hmtx, 0);
    Bytes maxp;
    put32(maxp, 0x00005000), put16(maxp, std::uint32_t(s.glyphes));
    Bytes cmap;
    {
        std::vector<std::pair<std::pair<int, int>, Bytes>> subs;
        // The (3,1) record goes before the (3,10) one, so a reader that took the first usable
        // subtable would pick the wrong one when both are present.
        if (!s.segments.empty()) subs.push_back({{3, 1}, table4(s.segments)});
        if (!s.groupes.empty()) subs.push_back({{3, 10}, table12(s.groupes)});
        put16(cmap, 0), put16(cmap, std::uint32_t(subs.size()));
        // Subtable offsets count from the start of cmap and begin after its records: with two
        // subtables, the first is at 20.
        std::uint32_t off = 4 + 8 * std::uint32_t(subs.size());
        for (auto& [id, data] : subs) put16(cmap, std::uint32_t(id.first)), put16(cmap, std::uint32_t(id.second)), put32(cmap, off), off += std::uint32_t(data.size());
        for (auto& sub : subs) cmap.insert(cmap.end(), sub.second.begin(), sub.second.end());
    }
    // Sorted by tag, and in a fixed order on which tests rely when they patch a record by index:
    // glyf is 1 and loca is 5.
    std::vector<std::pair<std::string, Bytes*>> tables{{"cmap", &cmap}, {"glyf", &glyf}, {"head", &head}, {"hhea", &hhea},
                                                        {"hmtx", &hmtx}, {"loca", &loca}, {"maxp", &maxp}};
    Bytes out(s.version.begin(), s.version.end());
    // Search fields for seven tables: the largest power of two is 4, hence 64, 2 and 48.
    put16(out, std::uint32_t(tables.size())), put16(out, 64), put16(out, 2), put16(out, 16 * 7 - 64);
    std::uint32_t off = 12 + 16 * std::uint32_t(tables.size());
    for (auto& [tag, data] : tables) {
        out.insert(out.end(), tag.begin(), tag.end());
        put32(out, sommeControle(*data)), put32(out, off), put32(out, std::uint32_t(data->size()));
        // Rounds up to a multiple of 4, in step with the padding below; otherwise the records
        // would point at the wrong bytes.
        off += std::uint32_t((data->size() + 3) / 4 * 4);
    }
    for (auto& t : tables) {
        out.insert(out.end(), t.second->begin(), t.second->end());
        while (out.size() % 4) out.push_back(0);
    }
    return out;
}

// Turns a refusal into its message so that cases can sit in a table. An accepted font gives a text
// that matches no message, and an exception of another type escapes and fails the test.
std::string refus(Bytes b) {
    try {
        lireTtf(std::move(b));
    } catch (const PdfError& e) {
        EXPECT_EQ(e.code, codes::kPolice);
        return e.what();
    }
    return "(accepted)";
}

TEST(Ttf, RefusesWhatItCannotEmbedWithItsMessage) {
    const Bytes bonne = police({});
    Bytes horsFichier = bonne;
    // After the 12-byte header and the 16-byte cmap record, byte 12 of the next record is the high
    // byte of the length.
    horsFichier[12 + 16 * 1 + 12] = 0x7F;  // the glyf record's length runs past the file
    Bytes sansLoca = bonne;
    // Renames the tag only. The record still points at valid data, so the missing-table check is
    // the one that has to refuse it.
    std::copy_n("locb", 4, sansLoca.begin() + 12 + 16 * 5);
    // 13 bytes: enough to pass the 12-byte minimum, too few to hold the first font's offset.
    Bytes recueilCourt{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0};
    // A full 16-byte header whose first font is said to start at 0x4000, far past the end.
    Bytes recueilHors{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0x40, 0};
    Synthetique cff;
    cff.version = "OTTO";
    Synthetique autre;
    autre.version = "wOFF";
    const struct {
        const char* about;
        Bytes octets;
        std::string message;
    } cas[] = {
        {"under 12 bytes", Bytes(11, 0), "Ce fichier est trop petit pour être une police."},
        {"a collection under 16 bytes", recueilCourt, "Recueil de polices tronqué."},
        {"a collection whose first font lies past its end", recueilHors, "Recueil de polices tronqué."},
        {"cubic outlines", police(cff),
         "Cette police est au format OpenType à contours cubiques (CFF), que ce moteur ne sait pas incorporer. Utilisez une police TrueType."},
        {"another format", police(autre), "Ce fichier n'est pas une police TrueType."},
        {"a table past the end of the file", horsFichier, "Table de polices tronquée."},
        {"a table record cut short", Bytes(bonne.begin(), bonne.begin() + 40), "Table de polices tronquée."},
        {"no loca", sansLoca, "Police incomplète : table « loca » absente."},
    };
    for (const auto& c : cas) EXPECT_EQ(refus(c.octets), c.message) << c.about;
}

TEST(Ttf, ACollectionUsesItsFirstFont) {
    Synthetique s;
    s.groupes = {{'A', 'C', 1}};
    const Bytes f = police(s);
    Bytes ttc{'t', 't', 'c', 'f', 0, 1, 0, 0};
    // One font, placed right after this 16-byte header.
    put32(ttc, 1), put32(ttc, 16);
    // Table offsets of a collection count from the collection's start.
    Bytes corps = f;
    // The offset is at byte 8 of each of the seven records. Table checksums cover contents, not
    // positions, so they stay as they were.
    for (std::size_t i = 0; i < 7; ++i) {
        const std::size_t at = 12 + 16 * i + 8;
        const std::uint32_t o = get32(corps, at) + 16;
        for (int k = 0; k < 4; ++k) corps[at + std::size_t(k)] = std::uint8_t(o >> (24 - 8 * k));
    }
    ttc.insert(ttc.end(), corps.begin(), corps.end());
    const Police p = lireTtf(ttc);
    // The group maps 'A' to 1, and 'B' is one further.
    EXPECT_EQ(p.glyphe('B'), 2);
    EXPECT_EQ(p.unitsPerEm, 2048);
    EXPECT_EQ(p.ascent, 1600);
    EXPECT_EQ(p.descent, -400);
}

TEST(Ttf, TheFullUnicodeMapWinsOverTheBmpOne) {
    Synthetique s;
    s.glyphes = 10;
    s.segments = {{'A', 'B', std::uint32_t(1 - 'A')}};      // (3,1): A → 1, B → 2
    s.groupes = {{'A', 'B', 5}, {0x1F600, 0x1F600, 7}};       // (3,10): A → 5, B → 6, 😀 → 7
    const Police p = lireTtf(police(s));
    EXPECT_EQ(p.glyphe('A'), 5);
    EXPECT_EQ(p.glyphe(0x1F600), 7);
    // 'C' lies in neither map, so nothing is taken from a neighbouring range.
    EXPECT_FALSE(p.couvre('C'));

    // Without groups, police() writes only the (3,1) subtable, so this run goes through
    // lireFormat4.
    s.groupes.clear();
    const Police bmp = lireTtf(police(s));
    EXPECT_EQ(bmp.glyphe('A'), 1);
    EXPECT_EQ(bmp.glyphe('B'), 2);
    // A damaged group spanning more than 65,536 codes is skipped.
    s.groupes = {{0x10000, 0x30000, 1}, {'Z', 'Z', 3}};
    const Police g = lireTtf(police(s));
    // Found in the group after the damaged one, which shows that skipping a group does not end the
    // reading.
    EXPECT_EQ(g.glyphe('Z'), 3);
    // Had the group been read, this code would be glyph 2, which exists in the font; only the skip
    // explains its absence.
    EXPECT_FALSE(g.couvre(0x10001));
}

// The source uses a long loca and nearly the largest possible glyph count, so the test shows that
// the subset's numbering and formats come from what is kept, not from the source.
TEST(Ttf, ASubsetOfAHugeFontHasShortLocaAndSumsToTheMagicNumber) {
    Synthetique s;
    s.glyphes = 65000;
    std::vector<int> voulus;
    // Glyphs 1000, 2000 and so on up to 60000, each with an outline of its own.
    for (int i = 0; i < 60; ++i) {
        const int g = 1000 + i * 1000;
        s.contours[g] = simple(i);
        voulus.push_back(g);
    }
    const Police p = lireTtf(police(s));
    ASSERT_EQ(p.numGlyphes, 65000);
    const SousEnsemble sub = sousEnsemble(p, voulus);
    // The 60 requested glyphs and glyph 0, which was not asked for.
    EXPECT_EQ(sub.anciens.size(), 61u);
    EXPECT_EQ(sub.anciens.front(), 0);
    EXPECT_EQ(sub.rangs.at(1000), 1);
    EXPECT_EQ(sub.chasses[1], p.chasse(1000));
    EXPECT_EQ(sommeControle(sub.octets), 0xB1B0AFBAu);
    const Police relue = lireTtf(sub.octets);
    EXPECT_EQ(relue.numGlyphes, 61);
    // 60 outlines of 20 bytes make 1,200, far below the 0x1FFFE limit of short offsets.
    EXPECT_EQ(relue.formatLoca, 0);
    EXPECT_EQ(relue.numMetriques, 61);
    // With glyph 0 in front, old glyph 60000 is the 61st kept and so has number 60.
    EXPECT_EQ(relue.chasse(60), p.chasse(60000));
    ASSERT_TRUE(relue.zoneGlyphe(60));
    EXPECT_EQ(relue.zoneGlyphe(60)->longueur, 20u);  // 19 bytes padded to an even length
}

TEST(Ttf, ACompositeBringsItsComponentRenumbered) {
    Synthetique s;
    s.glyphes = 10;
    s.contours[3] = simple(3);
    s.contours[7] = simple(7);
    // Lists the components in descending order, so that a result sorted by mistake would show.
    s.contours[5] = composite({7, 3});
    const Police p = lireTtf(police(s));
    EXPECT_EQ(composants(p, 5), (std::vector<int>{7, 3}));
    // 0 is kept in any case, while 99 and -1 are outside the font's ten glyphs and must be ignored
    // without an error. 3 and 7 come in only through the composite.
    const SousEnsemble sub = sousEnsemble(p, {5, 0, 99, -1});
    EXPECT_EQ(sub.anciens, (std::vector<int>{0, 3, 5, 7}));
    const Police relue = lireTtf(sub.octets);
    // The kept glyphs 0, 3, 5, 7 become 0, 1, 2, 3: the composite is now 2, and its components 7
    // and 3 are now 3 and 1, in the same drawing order.
    EXPECT_EQ(composants(relue, 2), (std::vector<int>{3, 1}));
}

// Nothing is asserted about accepted fonts beyond getting through both calls; what fails the test
// is a crash, an exception of another type, or another code.
TEST(Ttf, EveryTruncationOfAFontIsRefusedOrReadSafely) {
    Synthetique s;
    s.groupes = {{'A', 'C', 1}};
    s.contours[1] = composite({2});
    s.contours[2] = simple(2);
    const Bytes f = police(s);
    for (std::size_t n = 0; n < f.size(); ++n) {
        try {
            const Police p = lireTtf(Bytes(f.begin(), f.begin() + long(n)));
            // Reached for the two longest cuts only: maxp comes last, and its 6 bytes are padded
            // to 8, so losing one or two bytes removes padding. The composite makes sousEnsemble
            // follow a component here.
            sousEnsemble(p, {1, 2, 3});
        } catch (const PdfError& e) {
            EXPECT_EQ(e.code, codes::kPolice);
        }
    }
}

TEST(Ttf, TheSubsetTagAndNameFollowTheHash) {
    // FNV-1a 32 over the name's units then "65,66", and the six letters drawn from it.
    std::uint32_t h = 0x811C9DC5u;
    for (char c : std::string("Police65,66")) h = (h ^ std::uint8_t(c)) * 0x01000193u;
    std::string attendu;
    // Each letter is taken from h before h is reduced for the next one.
    for (int i = 0; i < 6; ++i) attendu += char('A' + h % 26), h = h / 26 + 7;
    EXPECT_EQ(etiquetteSousEnsemble("Police", {65, 66}), attendu);
    // Changing one number in the list has to change the tag, so that two subsets of one font can
    // be told apart by name.
    EXPECT_NE(etiquetteSousEnsemble("Police", {65, 67}), attendu);
}

// ---- The shipped font, read back by others ----------------------------------------------------

class Livree : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so tests of this fixture may
        // assume the regular font is there.
        if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << kDejaVu << " is not installed";
    }
    static Bytes lire(const char* p) { return test::readFile(p); }
};

TEST_F(Livree, FontToolsReadsTheSubsetWithTheSameGlyphsWidthsAndChecksums) {
    if (!std::filesystem::exists(kPython) || run(std::string(kPython) + " -c 'import fontTools'").status != 0)
        GTEST_SKIP() << "fontTools is not installed";
    const Police p = lireTtf(lire(kDejaVu));
    std::vector<int> glyphes;
    for (char32_t c : std::u32string(U"Aé ΔρΩ≤→لا بب"))
        if (p.glyphe(c)) glyphes.push_back(p.glyphe(c));
    // The lam-alef ligature is added by its own code point, since the loop above looks up letters
    // one by one, without shaping.
    glyphes.push_back(p.glyphe(0xFEFB));
    const SousEnsemble sub = sousEnsemble(p, glyphes);
    const auto fichier = test::writeFile("sous-ensemble.ttf", sub.octets);
    // fontTools checks every table checksum (checkChecksums=2 raises on a mismatch), and the
    // whole-file sum is recomputed independently.
    const std::string script =
        "import sys, struct\n"
        "from fontTools.ttLib import TTFont\n"
        "f = TTFont(sys.argv[1], checkChecksums=2)\n"
        "print('glyphs', f['maxp'].numGlyphs, len(f.getGlyphOrder()))\n"
        "print('widths', ' '.join(str(f['hmtx'][g][0]) for g in f.getGlyphOrder()))\n"
        "print('loca', f['head'].indexToLocFormat)\n"
        "d = open(sys.argv[1], 'rb').read() + b'\\0\\0\\0'\n"
        "print('sum', hex(sum(struct.unpack('>%dI' % (len(d) // 4), d[:len(d) // 4 * 4])) & 0xFFFFFFFF))\n"
        "for g in f.getGlyphOrder():\n"
        "    gl = f['glyf'][g]\n"
        "    if gl.isComposite(): print('composite', g, ' '.join(c.glyphName for c in gl.components))\n";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(test::scratchDir() / "lire.py") << script;
    const test::Run r = run(std::string(kPython) + " " + quote(test::scratchDir() / "lire.py") + " " + quote(fichier));
    ASSERT_EQ(r.status, 0) << r.out;
    std::string widths;
    for (int c : sub.chasses) widths += (widths.empty() ? "" : " ") + std::to_string(c);
    // The count is expected twice: once from maxp and once from fontTools' own glyph list.
    EXPECT_NE(r.out.find("glyphs " + std::to_string(sub.anciens.size()) + " " + std::to_string(sub.anciens.size())), std::string::npos) << r.out;
    // The newline at the end makes the whole list match; a longer list with the same beginning
    // would fail.
    EXPECT_NE(r.out.find("widths " + widths + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("loca 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sum 0xb1b0afba"), std::string::npos) << r.out;
    // "é" is drawn from "e" and an accent in this font: both came along.
    EXPECT_GT(sub.anciens.size(), glyphes.size() + 1);
}

TEST_F(Livree, ADocumentInArabicAndGreekEmbedsSubsetsThatReadersCopyBack) {
    for (const char* tool : {"pdffonts", "pdftotext", "qpdf"})
        if (!test::haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    auto polices = std::make_shared<const PolicesLivrees>(lirePolicesLivrees(lire(kDejaVu), lire(kDejaVuGras)));
    Page page(A4);
    page.polices = polices;
    page.text(50, 50, "Plain Latin stays in Helvetica");
    page.text(50, 80, "ΔU = k × ρ × L × I / S, cos φ ≤ 1 → Ω");
    page.text(50, 110, "مرحبا بالعالم 123", {.size = 14, .width = 495, .align = Align::Right});
    // The bold line is what brings in the second embedded font expected below.
    page.text(50, 140, "السلام عليكم", {.bold = true});
    const Bytes pdf = buildPdf({page});
    const auto fichier = test::writeFile("arabe-grec.pdf", pdf);

    const test::Run check = run("qpdf --check " + quote(fichier));
    EXPECT_EQ(check.status, 0) << check.out;
    const test::Run fonts = run("pdffonts " + quote(fichier));
    ASSERT_EQ(fonts.status, 0) << fonts.out;
    // Two embedded CID subsets (regular, bold) with their ToUnicode: emb, sub and uni all "yes".
    const std::regex embarquee(R"([A-Z]{6}\+DejaVuSans(Bold)?\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes)");
    const auto lignes = std::distance(std::sregex_iterator(fonts.out.begin(), fonts.out.end(), embarquee), std::sregex_iterator());
    EXPECT_EQ(lignes, 2) << fonts.out;
    // The space after the name keeps names such as Helvetica-Bold from matching. Finding it shows
    // that the Latin line did not go through the embedded fonts.
    EXPECT_NE(fonts.out.find("Helvetica "), std::string::npos) << fonts.out;

    const std::string texte = run("pdftotext -enc UTF-8 " + quote(fichier) + " -").out;
    EXPECT_NE(texte.find("Plain Latin stays in Helvetica"), std::string::npos) << texte;
    EXPECT_NE(texte.find("ΔU = k × ρ × L × I / S, cos φ ≤ 1 → Ω"), std::string::npos) << texte;
    // The shaped forms and the lam-alef ligature copy as the letters they stand for, in
    // reading order.
    EXPECT_NE(texte.find("مرحبا بالعالم"), std::string::npos) << texte;
    // Looked for apart from the words, so the test does not depend on where the extractor puts
    // digits in a right-to-left line.
    EXPECT_NE(texte.find("123"), std::string::npos) << texte;
    EXPECT_NE(texte.find("السلام عليكم"), std::string::npos) << texte;
    // The page contains no question mark, so one in the output would stand for a character that
    // was lost.
    EXPECT_EQ(texte.find('?'), std::string::npos) << texte;

    if (test::haveTool("mutool")) {
        // Rendered, the shaped line leaves ink: its glyphs are not empty boxes or blanks.
        const auto png = test::scratchDir() / "arabe.pgm";
        // At 72 dots per inch one pixel is one point, so page positions can be used directly as
        // pixel rows below.
        const test::Run r = run("mutool draw -q -r 72 -c gray -o " + quote(png) + " " + quote(fichier) + " 1");
        ASSERT_EQ(r.status, 0) << r.out;
        const Bytes img = test::readFile(png);
        // A binary PGM: header "P5\nW H\n255\n", then one byte per pixel; count the dark pixels
        // of the band where the Arabic line is (y 110–128 from the top).
        std::istringstream in(std::string(img.begin(), img.end()));
        std::string magic;
        int w = 0, h = 0, max = 0;
        in >> magic >> w >> h >> max;
        // Takes the single whitespace byte after the maximum value; the position that follows is
        // the first pixel.
        in.get();
        const std::size_t debut = static_cast<std::size_t>(in.tellg());
        int encre = 0;
        for (int y = 110; y < 128 && y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (img[debut + std::size_t(y * w + x)] < 128) ++encre;
        // A low threshold on purpose loose: it tells drawn glyphs from a blank band and says
        // nothing about their shapes.
        EXPECT_GT(encre, 100);
    }
}

TEST_F(Livree, TheObjectWriterWritesLinesWithTheShippedFonts) {
    if (!test::haveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    EcritureLivree e(std::make_shared<const PolicesLivrees>(lirePolicesLivrees(lire(kDejaVu), lire(kDejaVuGras))));
    // WinAnsi text goes through as well (a document that must embed all its fonts).
    const std::size_t latin = e.ligne("Total : 12 €"), grec = e.ligne("Σ = α + β"), arabe = e.ligne("المجموع", true);
    EXPECT_GT(e.largeur(grec, 12), 0);
    PdfBuilder b;
    const Dict polices = e.incorporer(b);
    // Two lines without the bold flag and one with it are expected to need exactly these two font
    // resources.
    EXPECT_TRUE(polices.has("U1") && polices.has("U2"));
    // Each number returned by ligne links a line to its font alias and its encoded string, so the
    // two must come from the same line.
    const std::string contenu = "BT /" + e.alias(latin) + " 12 Tf 1 0 0 1 50 720 Tm " + e.montrer(latin) + " Tj ET\n" +
                                "BT /" + e.alias(grec) + " 12 Tf 1 0 0 1 50 700 Tm " + e.montrer(grec) + " Tj ET\n" +
                                "BT /" + e.alias(arabe) + " 12 Tf 1 0 0 1 50 680 Tm " + e.montrer(arabe) + " Tj ET";
    const Ref page = b.add(Dict{{"Type", Name("Page")},
                                {"MediaBox", Array{0, 0, 595, 842}},
                                {"Resources", Dict{{"Font", polices}}},
                                {"Contents", b.addStream({}, bytesOf(contenu))}});
    const auto fichier = test::writeFile("ecriture.pdf", assemble(b, {page}));
    // In content-stream order: poppler's reading-order mode, unsure of a page with one line
    // of each direction, drops the spaces of the Greek line (the raw mode and mutool keep them).
    const std::string texte = run("pdftotext -raw -enc UTF-8 " + quote(fichier) + " -").out;
    EXPECT_NE(texte.find("Total : 12 €"), std::string::npos) << texte;
    EXPECT_NE(texte.find("Σ = α + β"), std::string::npos) << texte;
    EXPECT_NE(texte.find("المجموع"), std::string::npos) << texte;
    EXPECT_TRUE(e.manquants().empty());
}

TEST_F(Livree, MissingCharactersAreReportedAndTheSpaceNeverIs) {
    const Police p = lireTtf(lire(kDejaVu));
    PdfBuilder b;
    const PoliceIncorporee f = incorporerPolice(b, p, "a b\xE4\xB8\xAD", "Ma Police!");  // 中 is not in the font
    EXPECT_EQ(f.manquants, (std::vector<std::string>{"\xE4\xB8\xAD"}));
    // The first six characters are the subset tag. The space and the exclamation mark of "Ma
    // Police!" are dropped from the font name.
    EXPECT_EQ(f.nom.substr(6), "+MaPolice");
    // Four hexadecimal digits per character. Writing "000" before the number works because so few
    // glyphs are kept that new numbers have one digit; the missing character is written as glyph
    // 0.
    EXPECT_EQ(f.ecrire("ab\xE4\xB8\xAD"), "000" + std::to_string(f.nouveaux.at('a')) + "000" + std::to_string(f.nouveaux.at('b')) + "0000");
    // Font units scale by size over em: an advance of half an em at size 10 gives 5.
    EXPECT_NEAR(f.largeur("a", 10), p.chasse(p.glyphe('a')) * 10.0 / p.unitsPerEm, 1e-9);
}

TEST_F(Livree, TheLigatureCopiesAsItsTwoLetters) {
    const Police p = lireTtf(lire(kDejaVu));
    const TexteArabe la = preparerArabe("لا");
    // The sign stands for lam then alef; the copy table lists them in drawing order, which a
    // reader reverses with the rest of the right-to-left run (pdftotext above reads "السلام").
    ASSERT_EQ(la.signes.size(), 1u);
    EXPECT_EQ(la.signes[0].source, (std::vector<char32_t>{0x0644, 0x0627}));
    PdfBuilder b;
    // The origins go along with the drawn text, because the ligature's code point alone does not
    // list the letters it came from.
    const PoliceIncorporee f = incorporerPolice(b, p, la.texte, "Police", la.origines);
    const Value& font = b.get(f.ref);
    const Value& tu = b.get(*font.dict()->get("ToUnicode"));
    const std::string cmap = test::text(tu.stream()->data.view());
    char ligne[32];
    // The key is the glyph's new number in four hexadecimal digits; the value is alef (0627) then
    // lam (0644), the reverse of source.
    std::snprintf(ligne, sizeof ligne, "<%04x> <06270644>", f.nouveaux.at(0xFEFB));
    EXPECT_NE(cmap.find(ligne), std::string::npos) << cmap;
    EXPECT_NE(cmap.find("1 beginbfchar\n"), std::string::npos) << cmap;
    const Value& descendante = b.get(font.dict()->get("DescendantFonts")->array()->at(0));
    // The widths array gives a first glyph number, then a list of widths for consecutive numbers.
    const Array& w = *descendante.dict()->get("W")->array();
    EXPECT_EQ(*w[0].number(), 0);
    EXPECT_EQ(w[1].array()->size(), 2u);  // glyph 0 and the ligature
}

TEST_F(Livree, AFontWithoutPresentationFormsGetsPlainLetters) {
    // A font with the letters but not their presentation forms: the shipped font with
    // U+FE70–U+FEFF taken out of its character map.
    Police p = lireTtf(lire(kDejaVu));
    // Editing the map is enough, since glyphe looks nowhere else. erase returns the next valid
    // iterator, so the loop must not advance the erased one.
    for (auto it = p.cmap.begin(); it != p.cmap.end();)
        it = it->first >= 0xFE70 && it->first <= 0xFEFF ? p.cmap.erase(it) : std::next(it);
    const TexteArabe t = preparerLigne("بب", p);
    EXPECT_EQ(t.texte, "بب");  // unshaped, in drawing order
    // Read again from the file, because p has lost its presentation forms.
    const Police complete = lireTtf(lire(kDejaVu));
    // The final form comes before the initial one because the text is in drawing order, left to
    // right, while the word is read from the right.
    EXPECT_EQ(preparerLigne("بب", complete).texte, "\uFE90\uFE91");
}

}  // namespace
}  // namespace quorix::pdf
