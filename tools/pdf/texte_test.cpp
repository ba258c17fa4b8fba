// Text of a page: the layout heuristics on hand-written content streams, and the text of files
// written by independent producers against pdftotext. Images of a page: samples to pixels, and
// the exported files read back by ImageMagick.
#include "texte.h"

#include "flate.h"
#include "outils_test.h"
#include "page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace quorix::pdf {
namespace {

using test::quote;
using test::run;

// A one-page file whose content is `content`, with F1 a simple font (its Encoding as given),
// F2 a Type0 font without ToUnicode and F3 a font with a two-byte ToUnicode map.
Bytes unePage(const std::string& content, const std::string& encoding = "/WinAnsiEncoding") {
    // Codes are two bytes wide: 0001 gives H, 0002 gives U+00E9, and the range 0010 to 0012 counts
    // up from U+0061, so 0011 is b. Code 0099 lies inside the code space but has no mapping; the
    // F3 case below ends with it and expects no character for it.
    const std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                             "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                             "2 beginbfchar <0001> <0048> <0002> <00E9> endbfchar\n"
                             "1 beginbfrange <0010> <0012> <0061> endbfrange\n"
                             "endcmap CMapName currentdict /CMap defineresource pop end end";
    // The references inside these strings follow the order of the list, counted from 1: the page
    // is 3, its content 4, the fonts 5 to 7 and the CMap 8. An entry inserted in the middle would
    // shift the later ones and leave the references pointing at the wrong objects. Each Length
    // counts the stream's bytes without the line feeds placed around them.
    const std::vector<std::string> objets = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding " + encoding + " >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /Y /Encoding /Identity-H /ToUnicode 8 0 R >>",
        "<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream",
    };
    const std::string f = test::fichierDObjets(objets);
    return Bytes(f.begin(), f.end());
}

// Extracts the first page only, which is enough for the one-page files built above and for the
// producers' files below.
std::string texte(const Bytes& file) {
    auto doc = loadPdf(file);
    return extractPageText(*doc, doc->getPages().at(0));
}

TEST(Texte, RebuildsLinesAndSpaces) {
    struct Cas {
        const char* about;
        std::string content;
        // Exact UTF-8 bytes, compared whole: lines are separated by a line feed, with none after
        // the last one.
        std::string expected;
    };
    // The baselines case moves by 0.5 and then by 1, on either side of the 0.6 threshold; "un" and
    // "deux" join without a space because they share one text block. With TL at 12, the line case
    // goes from 200 to 188 by T*, to 176 by the quote operator and to 156 by Td. In the inline
    // image case the x must vanish with the image data. "H\xC3\xA9" and "abc" are separate
    // literals because a hex escape would otherwise swallow the letters that follow as more hex
    // digits.
    const Cas cases[] = {
        {"one word per text block on one baseline",
         "BT /F1 10 Tf 10 100 Td (Bonjour) Tj ET BT /F1 10 Tf 60 100 Td (le) Tj ET BT /F1 10 Tf 80 100 Td (monde) Tj ET",
         "Bonjour le monde"},
        {"kerning of -250 makes a space, -100 none", "BT /F1 10 Tf 10 100 Td [(ab) -250 (cd) -100 (ef)] TJ ET", "ab cdef"},
        {"baselines 0.5 apart stay on one line, 1 apart make two",
         "BT /F1 10 Tf 1 0 0 1 10 100 Tm (un) Tj 1 0 0 1 30 100.5 Tm (deux) Tj 1 0 0 1 60 101.5 Tm (trois) Tj ET",
         "undeux\ntrois"},
        {"Td, T* and the quote operators", "BT /F1 10 Tf 12 TL 10 200 Td (a) Tj T* (b) Tj (c) ' 0 -20 Td (d) Tj ET",
         "a\nb\nc\nd"},
        {"a Type0 font without ToUnicode gives nothing", "BT /F2 10 Tf 10 100 Td <00410042> Tj ET", ""},
        {"a two-byte ToUnicode map with a range", "BT /F3 10 Tf 10 100 Td <000100020010001100120099> Tj ET",
         "H\xC3\xA9" "abc"},
        {"WinAnsi bytes", "BT /F1 10 Tf 10 100 Td (\\351t\\351 \\200) Tj ET", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
        {"an inline image holding operator bytes", "BT /F1 10 Tf 10 100 Td (avant) Tj ET BI /W 2 /H 1 /BPC 8 /CS /G ID "
                                                   "Tj ET BT (x) Tj\nEI BT /F1 10 Tf 10 50 Td (apr\\350s) Tj ET",
         "avant\napr\xC3\xA8s"},
    };
    for (const Cas& c : cases) EXPECT_EQ(texte(unePage(c.content)), c.expected) << c.about;
    // Differences starts numbering at 24, so eacute is code 24 (0x18) and egrave code 25 (0x19),
    // the two bytes of the hex string <1819>.
    EXPECT_EQ(texte(unePage("BT /F1 10 Tf 10 100 Td <1819> Tj ET", "<< /Differences [24 /eacute /egrave] >>")),
              "\xC3\xA9\xC3\xA8");
}

TEST(Texte, AgreesWithPdftotextOnProducersFiles) {
    // The three programs are needed together: two write the files and the third gives the
    // reference text. GTEST_SKIP leaves the test at the first one missing.
    for (const char* tool : {"ps2pdf", "rsvg-convert", "pdftotext"})
        if (!test::haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    const auto dir = test::scratchDir();
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before ps2pdf opens it. The two baselines are 20 units apart, well over the line
    // threshold.
    std::ofstream(dir / "t.ps") << "%!PS\n/Helvetica findfont 14 scalefont setfont\n"
                                   "72 700 moveto (Premiere ligne du texte) show 72 680 moveto (Seconde ligne, avec virgule.) show showpage\n";
    std::ofstream(dir / "t.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='200'>"
                                    "<text x='20' y='50' font-size='20'>Bonjour cairo</text>"
                                    "<text x='20' y='100' font-size='20'>Deuxieme ligne</text></svg>";
    // ASSERT rather than EXPECT: without the converted file the comparison below would have
    // nothing to read.
    ASSERT_EQ(run("ps2pdf " + quote(dir / "t.ps") + " " + quote(dir / "t-gs.pdf")).status, 0);
    ASSERT_EQ(run("rsvg-convert -f pdf -o " + quote(dir / "t-cairo.pdf") + " " + quote(dir / "t.svg")).status, 0);
    for (const char* name : {"t-gs.pdf", "t-cairo.pdf"}) {
        SCOPED_TRACE(name);
        std::string oracle = run("pdftotext -enc UTF-8 " + quote(dir / name) + " -").out;
        // pdftotext ends each page with a form feed and separates blocks by blank lines.
        std::string cleaned;
        // A line feed is kept only after a character that is not itself a line feed, so
        // "a\n\nb\n\f" becomes "a\nb\n"; the loop after it then removes the last line feed, giving
        // "a\nb", the form extractPageText returns.
        for (std::size_t i = 0; i < oracle.size(); ++i)
            if (oracle[i] != '\f' && !(oracle[i] == '\n' && (cleaned.empty() || cleaned.back() == '\n'))) cleaned += oracle[i];
        while (!cleaned.empty() && cleaned.back() == '\n') cleaned.pop_back();
        EXPECT_EQ(texte(test::readFile(dir / name)), cleaned);
    }
}

// A small colour JPEG written by stb, an encoder independent of ours (we have none).
Bytes jpegDe(int w, int h) {
    std::vector<std::uint8_t> pixels(std::size_t(w * h * 3));
    // The values wrap modulo 256 (index 37 gives 259, stored as 3), which gives a varied picture
    // without a fixture file, identical on each run.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7);
    Bytes jpeg;
    // stb may hand over the file in several pieces, so the callback appends to the buffer instead
    // of assigning it. The lambda captures nothing, as it must to convert to a plain function
    // pointer; the buffer reaches it through the context argument.
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<Bytes*>(ctx);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &jpeg, w, h, 3, pixels.data(), 90);
    return jpeg;
}

TEST(Images, JpegImagesComeOutByteForByte) {
    const Bytes jpeg = jpegDe(24, 16);
    Page page;
    // The same bytes are placed twice at different sizes, and two entries are expected from
    // collectImages.
    page.imageJpeg(jpeg, 24, 16, 50, 50, 240, 160).imageJpeg(jpeg, 24, 16, 50, 300, 48, 32);
    const Bytes file = buildPdf({page});
    auto doc = loadPdf(file);
    const auto images = collectImages(*doc, doc->getPages().at(0));
    ASSERT_EQ(images.size(), 2u);
    for (const ImageEntry& e : images) {
        // Decoding stops at the JPEG layer: the codec names the filter left in place and the data
        // is still the encoded file, hence the comparison with the original bytes rather than with
        // pixels.
        const Decoded d = doc->decodeStream(e.stream);
        EXPECT_EQ(d.codec, "DCTDecode");
        EXPECT_EQ(d.data, jpeg) << e.name;
    }
    // Placed after the checks that need no outside tool, so those still run where pdfimages is
    // absent.
    if (!test::haveTool("pdfimages")) GTEST_SKIP() << "pdfimages is not installed";
    const auto pdf = test::writeFile("images.pdf", file);
    const auto prefix = test::scratchDir() / "img";
    ASSERT_EQ(run("pdfimages -j " + quote(pdf) + " " + quote(prefix)).status, 0);
    // With -j, pdfimages writes JPEG streams unchanged and numbers its files from 000. Both images
    // hold the same bytes, so the order in which each side lists them does not matter.
    EXPECT_EQ(test::readFile(prefix.string() + "-000.jpg"), doc->decodeStream(images[0].stream).data);
}

// Opaque pixels from R G B triples.
Bytes rgb(std::initializer_list<int> triples) {
    Bytes out;
    int k = 0;
    for (int v : triples) {
        out.push_back(std::uint8_t(v));
        // The alpha byte follows each third value: 1 2 3 4 5 6 becomes 1 2 3 255 4 5 6 255. The
        // number of values must be a multiple of 3, or the last pixel is left incomplete.
        if (++k % 3 == 0) out.push_back(255);
    }
    return out;
}

// Takes ints so that the tables can mix decimal, hexadecimal and binary literals without a cast;
// only the low 8 bits of each are kept.
Bytes octets(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v) b.push_back(std::uint8_t(x));
    return b;
}

PStr chaine(std::initializer_list<int> v) { return PStr(octets(v)); }

TEST(Images, SamplesToRgba) {
    struct Cas {
        const char* about;
        Dict dict;
        Bytes samples;
        std::optional<Bytes> expected;  // nothing: the image is not understood
    };
    auto image = [](int w, int h, int bits, Value cs) {
        Dict d{{"Type", Name("XObject")}, {"Subtype", Name("Image")}, {"Width", w}, {"Height", h}, {"BitsPerComponent", bits}};
        // A null colour space leaves the key out altogether, which is how the case without a
        // colour space reaches the gray default.
        if (!cs.isNull()) d.set("ColorSpace", std::move(cs));
        return d;
    };
    // Neither ColorSpace nor BitsPerComponent is set: a mask has one bit per pixel by definition.
    // Decode is left out when not given, so the default and an explicit [0 1] are tested apart.
    auto masque = [](int w, int h, std::optional<Array> decode) {
        Dict d{{"Subtype", Name("Image")}, {"Width", w}, {"Height", h}, {"ImageMask", true}};
        if (decode) d.set("Decode", *decode);
        return d;
    };
    auto icc = [](std::optional<int> n) {
        Dict d;
        if (n) d.set("N", *n);
        // The body is not a real profile, so the expected pixels can only come from the component
        // count N, or from its absence.
        return Value(Array{Name("ICCBased"), PStream{d, bytesOf("profile")}});
    };
    // The 2 is the highest index, not the number of entries: three entries of three bytes, red,
    // green and (10, 20, 30). Index 3 is therefore the first one out of range.
    const Value rgbPalette = Array{Name("Indexed"), Name("DeviceRGB"), 2, chaine({255, 0, 0, 0, 255, 0, 10, 20, 30})};
    // Some results worked out: CMYK 128 0 0 128 gives R = 255 − min(255, 256) = 0 and G = B = 255
    // − 128 = 127. A row of three 4-bit samples takes 12 bits, hence two bytes: 0x0F 0x80 reads 0,
    // 15, 8, scaled by 17 to 0, 255, 136, and the last half byte is padding. 0x1B is 00 01 10 11
    // in 2-bit samples. The DeviceN case keeps 255 − 55 = 200 and ignores the second ink, while
    // Separation keeps its 66 unchanged. A 2 × 2 RGB picture needs 12 bytes, so 11 are refused.
    const std::vector<Cas> cases = {
        {"8-bit CMYK: pure black, then cyan, then 50% cyan + 50% black",
         image(3, 1, 8, Name("DeviceCMYK")), octets({0, 0, 0, 255, 255, 0, 0, 0, 128, 0, 0, 128}),
         rgb({0, 0, 0, 0, 255, 255, 0, 127, 127})},
        {"8-bit RGB, rows one after the other", image(2, 2, 8, Name("DeviceRGB")),
         octets({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), rgb({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
        {"no colour space is gray", image(2, 1, 8, Value()), octets({0, 200}), rgb({0, 0, 0, 200, 200, 200})},
        {"4-bit gray scaled by 17, each row padded to a whole byte", image(3, 2, 4, Name("DeviceGray")),
         octets({0x0F, 0x80, 0xF0, 0x00}), rgb({0, 0, 0, 255, 255, 255, 136, 136, 136, 255, 255, 255, 0, 0, 0, 0, 0, 0})},
        {"2-bit gray scaled by 85", image(4, 1, 2, Name("G")), octets({0x1B}),
         rgb({0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255})},
        {"1-bit RGB, 3 bits a pixel across byte boundaries", image(3, 1, 1, Name("RGB")), octets({0b10001011, 0b10000000}),
         rgb({255, 0, 0, 0, 255, 0, 255, 255, 255})},
        {"Indexed over RGB with the palette as a string", image(3, 1, 8, rgbPalette), octets({2, 0, 1}),
         rgb({10, 20, 30, 255, 0, 0, 0, 255, 0})},
        {"2-bit Indexed over RGB", image(3, 1, 2, rgbPalette), octets({0b10000100}),
         rgb({10, 20, 30, 255, 0, 0, 0, 255, 0})},
        {"Indexed over CMYK converts each entry",
         image(2, 1, 8, Array{Name("I"), Name("DeviceCMYK"), 1, chaine({0, 0, 0, 0, 0, 255, 0, 0})}), octets({1, 0}),
         rgb({255, 0, 255, 255, 255, 255})},
        {"Indexed over a gray ICC profile reads one byte an entry",
         image(2, 1, 8, Array{Name("Indexed"), icc(1), 1, chaine({40, 90})}), octets({1, 0}), rgb({90, 90, 90, 40, 40, 40})},
        {"Indexed with a stream palette is not read",
         image(1, 1, 8, Array{Name("Indexed"), Name("DeviceRGB"), 0, PStream{Dict{}, octets({1, 2, 3})}}), octets({0}),
         std::nullopt},
        {"an index beyond the palette", image(1, 1, 8, rgbPalette), octets({3}), std::nullopt},
        {"ICCBased N=4 is CMYK", image(1, 1, 8, icc(4)), octets({0, 255, 0, 0}), rgb({255, 0, 255})},
        {"ICCBased without N is RGB", image(1, 1, 8, icc(std::nullopt)), octets({7, 8, 9}), rgb({7, 8, 9})},
        {"ICCBased N=1 is gray", image(1, 1, 8, icc(1)), octets({77}), rgb({77, 77, 77})},
        {"CalRGB and Lab are read as RGB", image(1, 1, 8, Array{Name("Lab"), Dict{}}), octets({50, 60, 70}), rgb({50, 60, 70})},
        {"CalGray", image(1, 1, 8, Array{Name("CalGray"), Dict{}}), octets({33}), rgb({33, 33, 33})},
        {"Separation is one gray component",
         image(1, 1, 8, Array{Name("Separation"), Name("Spot"), Name("DeviceCMYK"), Dict{}}), octets({66}), rgb({66, 66, 66})},
        {"DeviceN of two inks: the first ink, inverted",
         image(1, 1, 8, Array{Name("DeviceN"), Array{Name("A"), Name("B")}, Name("DeviceCMYK"), Dict{}}), octets({55, 200}),
         rgb({200, 200, 200})},
        {"image mask, default Decode: 0 paints black", masque(3, 2, std::nullopt), octets({0b10100000, 0b01000000}),
         rgb({255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0})},
        {"image mask, Decode [1 0]: 1 paints black", masque(3, 2, Array{1, 0}), octets({0b10100000, 0b01000000}),
         rgb({0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255})},
        {"image mask, Decode [0 1] as written", masque(2, 1, Array{0, 1}), octets({0b01000000}), rgb({0, 0, 0, 255, 255, 255})},
        {"data one byte short", image(2, 2, 8, Name("DeviceRGB")), Bytes(11, 0), std::nullopt},
        {"longer data is read up to what is needed", image(1, 1, 8, Name("DeviceGray")), octets({9, 1, 2}), rgb({9, 9, 9})},
        {"unknown colour space name", image(1, 1, 8, Name("DeviceFoo")), octets({0}), std::nullopt},
        {"Pattern colour space", image(1, 1, 8, Array{Name("Pattern")}), octets({0}), std::nullopt},
        {"16 bits per component", image(1, 1, 16, Name("DeviceGray")), octets({0, 0}), std::nullopt},
        {"3 bits per component", image(8, 1, 3, Name("DeviceGray")), octets({0, 0, 0}), std::nullopt},
        {"no BitsPerComponent", Dict{{"Width", 1}, {"Height", 1}}, octets({0}), std::nullopt},
        {"zero width", image(0, 1, 8, Name("DeviceGray")), octets({0}), std::nullopt},
        {"negative height", image(1, -1, 8, Name("DeviceGray")), octets({0}), std::nullopt},
        {"fractional width", Dict{{"Width", 1.5}, {"Height", 1}, {"BitsPerComponent", 8}}, octets({0, 0}), std::nullopt},
        // A hostile 1-bit picture claiming 2^40 pixels from a few bytes must be refused before
        // any allocation, and whatever the data says.
        {"2^20 × 2^20 pixels", masque(1 << 20, 1 << 20, std::nullopt), Bytes(64, 0), std::nullopt},
    };
    // The cases hold their colour spaces and palettes directly, with no reference into this file;
    // it only supplies the Document that the function takes.
    auto doc = loadPdf(unePage(""));
    for (const Cas& c : cases) {
        // The stream's own body stays empty because the samples are passed separately, already
        // decoded; only its dictionary matters here.
        const auto got = samplesToRgba(*doc, PStream{c.dict, {}}, c.samples);
        if (!c.expected) {
            EXPECT_FALSE(got.has_value()) << c.about;
            continue;
        }
        // Must stop the test here, since the lines below dereference the result.
        ASSERT_TRUE(got.has_value()) << c.about;
        EXPECT_EQ(got->data, *c.expected) << c.about;
        EXPECT_EQ(std::size_t(got->width) * got->height * 4, got->data.size()) << c.about;
    }
}

// Decodes a PNG with ImageMagick to R G B triples.
std::optional<Bytes> pixelsPng(const Bytes& png, const std::string& nom) {
    const auto fichier = test::writeFile(nom, png);
    const auto brut = test::scratchDir() / (nom + ".rgb");
    // The output is raw, three bytes per pixel with no header. Alpha is not part of it, so this
    // check says nothing about opacity. A failed command gives nothing, which compares unequal to
    // the expected bytes and fails the caller's check.
    if (run("stream -map rgb -storage-type char " + quote(fichier) + " " + quote(brut)).status != 0) return std::nullopt;
    return test::readFile(brut);
}

TEST(Images, ExportedFilesOfAPage) {
    PdfBuilder b;
    // Numbers are reserved before the contents are known because the page names its parent and the
    // parent lists the page.
    const Ref catalogue = b.reserve(), pages = b.reserve(), page = b.reserve();
    auto img = [](int w, int h, int bits, Value cs) {
        return Dict{{"Type", Name("XObject")}, {"Subtype", Name("Image")}, {"Width", w}, {"Height", h},
                    {"BitsPerComponent", bits}, {"ColorSpace", std::move(cs)}};
    };
    // The soft mask is also listed among the page's resources, as some producers do: it must
    // still not come out.
    const Bytes alpha = octets({0, 255, 128, 64, 32, 16});
    Dict d = img(3, 2, 8, Name("DeviceGray"));
    const Ref smask = b.addStream(d, alpha);
    const Bytes couleurs = octets({255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    // Assigning a fresh dictionary each time the variable is reused keeps a Filter or SMask from
    // one image out of the next.
    d = img(3, 2, 8, Name("DeviceRGB"));
    d.set("Filter", Name("FlateDecode"));
    d.set("SMask", smask);
    const Ref rgbImg = b.addStream(d, core::deflate(couleurs));
    const Bytes jpeg = jpegDe(8, 8);
    d = img(8, 8, 8, Name("DeviceRGB"));
    d.set("Filter", Name("DCTDecode"));
    const Ref photo = b.addStream(d, jpeg);
    // Behind the form: a 4-bit gray image under a name the page already uses, a fax image, an
    // Indexed image with a stream palette and a damaged Flate stream.
    const Ref gris = b.addStream(img(3, 1, 4, Name("DeviceGray")), octets({0x0F, 0x80}));
    d = img(8, 8, 1, Name("DeviceGray"));
    d.set("Filter", Name("CCITTFaxDecode"));
    const Ref fax = b.addStream(d, octets({0, 1, 2}));
    // The palette is a stream reached by reference, the form samplesToRgba does not read, so this
    // image ends up under formatNonReconnu.
    const Ref lut = b.addStream(Dict{}, octets({0, 0, 0}));
    const Ref indexe = b.addStream(img(1, 1, 8, Array{Name("Indexed"), Name("DeviceRGB"), 0, lut}), octets({0}));
    d = img(1, 1, 8, Name("DeviceGray"));
    d.set("Filter", Name("FlateDecode"));
    // Sixteen 0xFF bytes do not form a valid zlib header, so the decoding itself fails and the
    // image counts as illisibles, not as an unknown format.
    const Ref abime = b.addStream(d, Bytes(16, 0xFF));
    // The form has its own resources, where Im1 is the gray image and not the page's colour one.
    // The two must come out as separate files, the second with a suffix.
    const Ref form = b.addStream(
        Dict{{"Type", Name("XObject")}, {"Subtype", Name("Form")}, {"BBox", Array{0, 0, 10, 10}},
             {"Resources", Dict{{"XObject", Dict{{"Im1", gris}, {"Fax", fax}, {"Pal", indexe}, {"Bad", abime}}}}}},
        bytesOf("/Im1 Do /Fax Do /Pal Do /Bad Do"));
    const Ref contenu = b.addStream(Dict{}, bytesOf("q 30 0 0 20 10 10 cm /Im1 Do Q /Photo.jpg Do /Fx Do"));
    b.set(page, Dict{{"Type", Name("Page")}, {"Parent", pages}, {"MediaBox", Array{0, 0, 200, 200}}, {"Contents", contenu},
                     {"Resources", Dict{{"XObject", Dict{{"Im1", rgbImg}, {"Msk", smask}, {"Photo.jpg", photo}, {"Fx", form}}}}}});
    b.set(pages, Dict{{"Type", Name("Pages")}, {"Kids", Array{page}}, {"Count", 1}});
    b.set(catalogue, Dict{{"Type", Name("Catalog")}, {"Pages", pages}});
    auto doc = loadPdf(b.build({catalogue, std::nullopt, "0123456789abcdef"}));

    ExportStats stats;
    // The page index only serves to build the names: 2 gives "page3" although the file has a
    // single page.
    const auto fichiers = exporterImages(*doc, doc->getPages().at(0), 2, &stats);
    // The pointers refer to elements of the vector above, which must stay alive and unchanged
    // while the map is used.
    std::map<std::string, const ImageFichier*> parNom;
    for (const ImageFichier& f : fichiers) parNom[f.nom] = &f;
    ASSERT_EQ(parNom.size(), 3u);
    // Checked with ASSERT because operator[] on a missing name would insert a null pointer, which
    // the lines below would dereference.
    ASSERT_TRUE(parNom.count("page3-Im1.png") && parNom.count("page3-Im1-2.png") && parNom.count("page3-Photo_jpg.jpg"));
    EXPECT_EQ(stats.ecrites, 3u);
    EXPECT_EQ(stats.codecNonPrisEnCharge, 1u);
    EXPECT_EQ(stats.formatNonReconnu, 1u);
    EXPECT_EQ(stats.illisibles, 1u);
    // Three written and three skipped make six, while the file holds seven image objects: the soft
    // mask is not counted at all. The sum also includes horsVolume, so it shows that nothing went
    // over the budget.
    EXPECT_EQ(stats.ignorees(), 3u);

    const ImageFichier& jpg = *parNom["page3-Photo_jpg.jpg"];
    EXPECT_EQ(jpg.mime, "image/jpeg");
    EXPECT_EQ(jpg.octets, jpeg);
    EXPECT_EQ(jpg.largeur, 8);
    EXPECT_EQ(jpg.hauteur, 8);
    // The page's own image keeps the plain name and the form's takes "-2"; the pixel comparisons
    // below would fail if they were swapped.
    const ImageFichier& couleur = *parNom["page3-Im1.png"];
    EXPECT_EQ(couleur.mime, "image/png");
    EXPECT_EQ(couleur.largeur, 3);
    EXPECT_EQ(couleur.hauteur, 2);

    if (!test::haveTool("stream")) GTEST_SKIP() << "ImageMagick is not installed";
    // The colours must match the stored samples exactly: the soft mask attached to this image is
    // neither blended in nor written.
    EXPECT_EQ(pixelsPng(couleur.octets, "export-rgb.png"), couleurs);
    // The bytes 0x0F 0x80 hold the samples 0, 15 and 8, which become 0, 255 and 136, each repeated
    // for R, G and B.
    EXPECT_EQ(pixelsPng(parNom["page3-Im1-2.png"]->octets, "export-gris.png"), octets({0, 0, 0, 255, 255, 255, 136, 136, 136}));
}

}  // namespace
}  // namespace quorix::pdf
