// Text of a page: the layout heuristics on hand-written content streams, and the text of files
// written by independent producers against pdftotext.
#include "texte.h"

#include "outils_test.h"
#include "page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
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
    // Maps 0001 to H, 0002 to é and the range 0010–0012 to a, b, c. Code 0099 lies in the
    // codespace but has no mapping, so a test can check that it adds nothing to the text.
    const std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                             "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                             "2 beginbfchar <0001> <0048> <0002> <00E9> endbfchar\n"
                             "1 beginbfrange <0010> <0012> <0061> endbfrange\n"
                             "endcmap CMapName currentdict /CMap defineresource pop end end";
    // The position in this list gives the object number: the first string becomes object 1, the
    // catalog. The references inside the strings (2 0 R, 5 0 R, 8 0 R…) depend on that order, so a
    // new object belongs at the end.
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
    std::string f = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objets.size(); ++i) {
        // Taken before the object is appended, so it is the byte offset of its "N 0 obj" line,
        // which the cross-reference table must hold.
        offsets.push_back(f.size());
        f += std::to_string(i + 1) + " 0 obj\n" + objets[i] + "\nendobj\n";
    }
    const std::size_t xref = f.size();
    f += "xref\n0 " + std::to_string(objets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : offsets) {
        char line[32];
        // A cross-reference entry is exactly 20 bytes: ten digits, a space, five digits, a space,
        // the letter, then a space and a line feed. Dropping the space before the line feed would
        // shift the entries that follow.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        f += line;
    }
    // Size is the eight objects plus the free entry 0. It is written by hand, so it has to follow
    // the length of objets.
    f += "trailer\n<< /Size 9 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return Bytes(f.begin(), f.end());
}

// Reads the first page only; a file that yields no page makes at() throw, which fails the test.
std::string texte(const Bytes& file) {
    auto doc = loadPdf(file);
    return extractPageText(*doc, doc->getPages().at(0));
}

TEST(Texte, RebuildsLinesAndSpaces) {
    struct Cas {
        const char* about;
        std::string content;
        std::string expected;
    };
    // Expected texts follow from the 0.6 unit line threshold. Baselines 100 and 100.5 share a
    // line, while 101.5 is 1 unit further and opens another; "un" and "deux" get no space because
    // both are shown in one text block. With a leading of 12, T* and the quote operator go from
    // 200 to 188 and then 176, and Td to 156. The inline image declares 2 bytes of pixels but
    // holds more, so its end has to be found at EI.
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
    // Hex codes 18 and 19 are 24 and 25. Differences starts at 24 and numbers the names that
    // follow in sequence, so they become eacute and egrave.
    EXPECT_EQ(texte(unePage("BT /F1 10 Tf 10 100 Td <1819> Tj ET", "<< /Differences [24 /eacute /egrave] >>")),
              "\xC3\xA9\xC3\xA8");
}

TEST(Texte, AgreesWithPdftotextOnProducersFiles) {
    // The first missing tool ends the whole test as skipped, not failed.
    for (const char* tool : {"ps2pdf", "rsvg-convert", "pdftotext"})
        if (!test::haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    const auto dir = test::scratchDir();
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before a converter opens it.
    std::ofstream(dir / "t.ps") << "%!PS\n/Helvetica findfont 14 scalefont setfont\n"
                                   "72 700 moveto (Premiere ligne du texte) show 72 680 moveto (Seconde ligne, avec virgule.) show showpage\n";
    std::ofstream(dir / "t.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='200'>"
                                    "<text x='20' y='50' font-size='20'>Bonjour cairo</text>"
                                    "<text x='20' y='100' font-size='20'>Deuxieme ligne</text></svg>";
    // Asserted rather than expected: the loop below has nothing to read if a conversion fails.
    ASSERT_EQ(run("ps2pdf " + quote(dir / "t.ps") + " " + quote(dir / "t-gs.pdf")).status, 0);
    ASSERT_EQ(run("rsvg-convert -f pdf -o " + quote(dir / "t-cairo.pdf") + " " + quote(dir / "t.svg")).status, 0);
    for (const char* name : {"t-gs.pdf", "t-cairo.pdf"}) {
        SCOPED_TRACE(name);
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        const std::string b = s.str();
        std::string oracle = run("pdftotext -enc UTF-8 " + quote(dir / name) + " -").out;
        // pdftotext ends each page with a form feed and separates blocks by blank lines.
        std::string cleaned;
        // Keeps a line feed only after some other character: "a\n\nb\n\f" becomes "a\nb\n", and
        // the last line feed then goes, leaving "a\nb" as extractPageText would write it.
        for (std::size_t i = 0; i < oracle.size(); ++i)
            if (oracle[i] != '\f' && !(oracle[i] == '\n' && (cleaned.empty() || cleaned.back() == '\n'))) cleaned += oracle[i];
        while (!cleaned.empty() && cleaned.back() == '\n') cleaned.pop_back();
        EXPECT_EQ(texte(Bytes(b.begin(), b.end())), cleaned);
    }
}

TEST(Images, JpegImagesComeOutByteForByte) {
    std::vector<std::uint8_t> pixels(24 * 16 * 3);
    // The product wraps modulo 256, which gives a varied but repeatable image.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7);
    Bytes jpeg;
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            // The encoder may call this many times with successive pieces, so each piece is
            // appended to what is already there.
            auto* out = static_cast<Bytes*>(ctx);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &jpeg, 24, 16, 3, pixels.data(), 90);
    Page page;
    // The same JPEG is placed twice at different sizes, and two entries are expected back:
    // identical bytes do not make one image.
    page.imageJpeg(jpeg, 24, 16, 50, 50, 240, 160).imageJpeg(jpeg, 24, 16, 50, 300, 48, 32);
    const Bytes file = buildPdf({page});
    auto doc = loadPdf(file);
    const auto images = collectImages(*doc, doc->getPages().at(0));
    ASSERT_EQ(images.size(), 2u);
    for (const ImageEntry& e : images) {
        // Decoding is expected to stop at the JPEG filter and name it in codec, so data can be
        // compared with the encoder's own bytes.
        const Decoded d = doc->decodeStream(e.stream);
        EXPECT_EQ(d.codec, "DCTDecode");
        EXPECT_EQ(d.data, jpeg) << e.name;
    }
    // The checks above have already run; only the comparison with the external tool is skipped.
    if (!test::haveTool("pdfimages")) GTEST_SKIP() << "pdfimages is not installed";
    const auto pdf = test::writeFile("images.pdf", file);
    const auto prefix = test::scratchDir() / "img";
    ASSERT_EQ(run("pdfimages -j " + quote(pdf) + " " + quote(prefix)).status, 0);
    // With -j, pdfimages writes JPEG streams as they are and numbers the files from 000, so this
    // one is compared with the first image collected.
    std::ifstream in(prefix.string() + "-000.jpg", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string oracle = s.str();
    EXPECT_EQ(Bytes(oracle.begin(), oracle.end()), doc->decodeStream(images[0].stream).data);
}

}  // namespace
}  // namespace quorix::pdf
