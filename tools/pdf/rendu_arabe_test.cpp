// Arabic lines as they print: a line written with the shipped font through our shaping and
// embedding, and the same text laid out by Pango (HarfBuzz shaping, FriBidi order, the same
// DejaVu Sans file through fontconfig) in the same font at the same size, both rendered by
// poppler at 100 dpi. The two ink boxes must have the same size to within a few pixels, and the
// two inks, laid over each other at their boxes' corners, must nearly coincide: unjoined
// letters change the width, a mirrored word or a number drawn backwards changes the ink.
// Marks are left out: Pango places them with the font's positioning table, which we do not
// read (they sit at their own glyph's default place instead).
#include "contenu.h"
#include "incorporation.h"
#include "ttf.h"

#include "outils_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace quorix::pdf {
namespace {

using test::quote;
using test::run;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double kTaille = 20;  // points

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;  // grey, row by row
    bool encre(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && px[std::size_t(y * w + x)] < 128; }
};

// A binary PGM as pdftoppm -gray writes it: "P5\nW H\n255\n" then one byte per pixel.
Image lirePgm(const std::filesystem::path& p) {
    const Bytes b = test::readFile(p);
    std::istringstream in(std::string(b.begin(), b.end()));
    std::string magic;
    Image img;
    int max = 0;
    in >> magic >> img.w >> img.h >> max;
    in.get();
    const auto debut = std::size_t(in.tellg());
    if (magic != "P5" || b.size() < debut + std::size_t(img.w) * std::size_t(img.h)) return {};
    img.px.assign(b.begin() + std::ptrdiff_t(debut), b.end());
    return img;
}

struct Boite {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int largeur() const { return x1 - x0 + 1; }
    int hauteur() const { return y1 - y0 + 1; }
    bool vide() const { return x1 < 0; }
};

Boite boiteEncre(const Image& img) {
    Boite b;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.encre(x, y)) b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
    return b;
}

// The share of ink pixels, of either image, with no ink of the other image within one pixel
// of the same place, the two laid over each other at their boxes' top-left corners. The one
// pixel of slack absorbs anti-aliasing and the rounding of glyph positions.
double ecart(const Image& a, const Boite& ba, const Image& b, const Boite& bb) {
    auto proche = [](const Image& img, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.encre(x + dx, y + dy)) return true;
        return false;
    };
    int seules = 0, encre = 0;
    const int w = std::max(ba.largeur(), bb.largeur()), h = std::max(ba.hauteur(), bb.hauteur());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (a.encre(ba.x0 + x, ba.y0 + y)) ++encre, seules += !proche(b, bb.x0 + x, bb.y0 + y);
            if (b.encre(bb.x0 + x, bb.y0 + y)) ++encre, seules += !proche(a, ba.x0 + x, ba.y0 + y);
        }
    return encre ? double(seules) / encre : 1.0;
}

Image rendre(const std::filesystem::path& pdf) {
    const auto base = pdf.parent_path() / pdf.stem();
    const test::Run r = run("pdftoppm -r 100 -gray -f 1 -l 1 -singlefile " + quote(pdf) + " " + quote(base));
    if (r.status != 0) ADD_FAILURE() << r.out;
    return lirePgm(base.string() + ".pgm");
}

class RenduArabe : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << kDejaVu << " is not installed";
        for (const char* outil : {"pdftoppm", "pango-view", "fc-match"})
            if (!test::haveTool(outil)) GTEST_SKIP() << outil << " is not installed";
        // Pango must find the very file we embed.
        const std::string fichier = run("fc-match -f '%{file}' 'DejaVu Sans'").out;
        if (fichier != kDejaVu) GTEST_SKIP() << "fontconfig's DejaVu Sans is " << fichier;
        polices_ = std::make_shared<const PolicesLivrees>(lirePolicesLivrees(test::readFile(kDejaVu), {}));
    }

    // Our line alone on a page, at 20 points.
    Image nous(const std::string& texte, const std::string& nom) {
        EcritureLivree e(polices_);
        const std::size_t n = e.ligne(texte);
        PdfBuilder b;
        const Dict polices = e.incorporer(b);
        EXPECT_TRUE(e.manquants().empty());
        const double w = e.largeur(n, kTaille) + 40;
        const std::string contenu =
            "BT /" + e.alias(n) + " " + std::to_string(int(kTaille)) + " Tf 1 0 0 1 20 20 Tm " + e.montrer(n) + " Tj ET";
        const Ref page = b.add(Dict{{"Type", Name("Page")},
                                    {"MediaBox", Array{0, 0, w, 60}},
                                    {"Resources", Dict{{"Font", polices}}},
                                    {"Contents", b.addStream({}, bytesOf(contenu))}});
        return rendre(test::writeFile(nom + ".pdf", assemble(b, {page})));
    }

    // Pango's layout of the same text (its own bidi and shaping), as a PDF page.
    static Image pango(const std::string& texte, const std::string& nom) {
        const auto source = test::writeFile(nom + ".txt", Bytes(texte.begin(), texte.end()));
        const auto pdf = test::scratchDir() / (nom + ".pdf");
        const test::Run r = run("pango-view --no-display --hinting=none --margin=20 --font='DejaVu Sans " +
                                std::to_string(int(kTaille)) + "' --output=" + quote(pdf) + " " + quote(source));
        if (r.status != 0) ADD_FAILURE() << r.out;
        return rendre(pdf);
    }

    std::shared_ptr<const PolicesLivrees> polices_;
};

TEST_F(RenduArabe, LinesPrintAsPangoLaysThemOut) {
    const struct {
        const char* about;
        const char* texte;
    } cas[] = {
        {"joined letters and lam alef", "مرحبا بالعالم"},
        {"a greeting with two lam alef", "السلام عليكم"},
        {"an Arabic line ending in a number", "المجموع 123"},
        {"a Latin word inside an Arabic line", "مقطع الكابل NYM للتمديد"},
        {"a number inside an Arabic line", "مقطع 2.5 مم"},
        {"parentheses around a number", "القيمة (12) مم"},
        {"a left-to-right line with an Arabic word", "Facture 12 المجموع"},
    };
    int i = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.about);
        const std::string nom = "rendu-" + std::to_string(i++);
        const Image a = nous(c.texte, nom + "-nous"), b = pango(c.texte, nom + "-pango");
        ASSERT_FALSE(a.px.empty() || b.px.empty());
        const Boite ba = boiteEncre(a), bb = boiteEncre(b);
        ASSERT_FALSE(ba.vide() || bb.vide());
        // Pango rounds and kerns some advances a little differently: three pixels or 2 %.
        EXPECT_NEAR(ba.largeur(), bb.largeur(), std::max(3.0, 0.02 * bb.largeur())) << "ink widths, ours / Pango's";
        EXPECT_NEAR(ba.hauteur(), bb.hauteur(), 2) << "ink heights, ours / Pango's";
        // Measured: under 0.1 for Arabic alone, up to 0.25 where Latin letters add up
        // rounding; two words swapped give over 0.5.
        EXPECT_LT(ecart(a, ba, b, bb), 0.3) << "share of ink pixels without a counterpart";
    }
}

TEST_F(RenduArabe, TheComparisonSeesAWordOrderOrAJoinGoneWrong) {
    // The check above is only worth something if it fails on what it is meant to catch: two
    // words in the wrong order (same glyphs, same width) and letters that do not join.
    const Image reference = pango("مرحبا بالعالم", "temoin-pango");
    const Boite br = boiteEncre(reference);
    const Image inverse = nous("بالعالم مرحبا", "temoin-ordre");
    EXPECT_GT(ecart(inverse, boiteEncre(inverse), reference, br), 0.45);
    // Zero-width non-joiners between the letters of the reference keep Pango's letters apart.
    const Image detachees = pango("م\u200Cر\u200Cح\u200Cب\u200Cا ب\u200Cا\u200Cل\u200Cع\u200Cا\u200Cل\u200Cم", "temoin-joints");
    const Image ours = nous("مرحبا بالعالم", "temoin-nous");
    const Boite bd = boiteEncre(detachees), bo = boiteEncre(ours);
    EXPECT_GT(std::abs(bd.largeur() - bo.largeur()), 10);
}

}  // namespace
}  // namespace quorix::pdf
