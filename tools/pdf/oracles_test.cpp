// Files written by the writer and the composer, checked by independent readers: qpdf for the
// structure and the streams, poppler-utils (pdfinfo, pdftotext, pdfdetach, pdfimages) for what
// a reader of the file gets back.
#include "page.h"

#include "outils_test.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <sstream>

namespace quorix::pdf {
namespace {

using test::quote;
using test::run;
using test::writeFile;

// Fixture shared by the tests below. Each test builds a document, writes it to disk, has qpdf
// check its syntax and then compares what outside tools report with what was put in, so a mistake
// shared by the writer and its own parser cannot hide.
class Oracles : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp at the first missing tool and gtest then leaves the test body
    // out, so a machine without these programs reports skipped tests, not failures. xmllint is
    // optional and is looked up where it is used.
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdfinfo", "pdftotext", "pdfdetach", "pdfimages"})
            if (!test::haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }

    // Needs both a zero exit status and the sentence qpdf prints for a file without complaint.
    // These are EXPECT checks, so a test goes on to its other readings after a failure here.
    static void expectQpdfClean(const std::filesystem::path& file) {
        const test::Run r = run("qpdf --check " + quote(file));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("No syntax or stream encoding errors found"), std::string::npos) << r.out;
    }

    // Pages count from 1 here, as in pdftotext, while the page vectors count from 0. Giving the
    // same number to -f and -l limits the output to that page, and the final "-" sends it to
    // standard output.
    static std::string pageText(const std::filesystem::path& file, int page) {
        const std::string n = std::to_string(page);
        return run("pdftotext -enc UTF-8 -f " + n + " -l " + n + " " + quote(file) + " -").out;
    }
};

// Some literals are split because a hex escape swallows every hex digit after it: without the
// break, "\xA9" followed by "ans" would be read as \xA9a. The samples go beyond Latin-1 on
// purpose, with the euro sign, the œ ligature, Ÿ and curly quotes.
const char* const kAccented[] = {
    "Soci\xC3\xA9t\xC3\xA9 g\xC3\xA9n\xC3\xA9rale \xC3\xA0 Orl\xC3\xA9" "ans",
    "Total : 1\xC2\xA0" "234,56 \xE2\x82\xAC",
    "\xC5\x93uvre \xC2\xAB No\xC3\xABl \xC2\xBB \xE2\x80\x94 \xC3\xA7" "a co\xC3\xBBte",
    "\xC5\xB8 \xC5\x92 \xC3\x89t\xC3\xA9 \xE2\x80\x98guillemets\xE2\x80\x99 \xE2\x84\xA2",
};

TEST_F(Oracles, TextDocumentReadsBackWithItsInformation) {
    std::vector<Page> pages{Page(A4), Page(A4), Page(A4_PAYSAGE)};
    double y = mm(20);
    for (const char* line : kAccented) {
        pages[0].text(mm(20), y, line, {.size = 12});
        y += 20;
    }
    // Starts below the accented lines: four steps of 20 have moved y down by 80.
    pages[0].wrap(mm(20), y, 200, "Un paragraphe assez long pour tenir sur plusieurs lignes dans une colonne "
                                  "\xC3\xA9troite, avec des accents \xC3\xA0 chaque ligne.");
    // The last line sits at 50 + 49 × 14 = 736, still inside the 841.89 points of an A4 page, so
    // all fifty lines belong to page 2.
    for (int i = 0; i < 50; ++i) pages[1].text(50, 50 + i * 14, "Ligne num\xC3\xA9ro " + std::to_string(i + 1), {.font = FontStyle::Serif});
    pages[2].text(50, 50, "Paysage", {.size = 20, .font = FontStyle::MonoBold});
    // No assertion looks at these shapes. They put filled, stroked, dashed and open paths beside
    // the text, in a page that must still pass qpdf and give its word back.
    pages[2].rect(40, 40, 300, 40, {.stroke = "#16a07d"}).roundRect(40, 100, 300, 60, 8, {.fill = "#eef2f7", .stroke = "#000"});
    pages[2].line(40, 200, 400, 200, {.dash = 2}).path({{40, 220}, {100, 260}, {160, 220}});

    PdfOptions o;
    o.title = "Relev\xC3\xA9 de test";
    o.author = "Quorix tests";
    const auto file = writeFile("texte.pdf", buildPdf(pages, o));
    expectQpdfClean(file);

    // With a page range pdfinfo prints one numbered size line per page, which the "Page 1 size"
    // and "Page 3 size" patterns below rely on.
    const std::string info = run("pdfinfo -f 1 -l 3 " + quote(file)).out;
    EXPECT_TRUE(std::regex_search(info, std::regex("Producer: +Quorix\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Creator: +Quorix\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Relev\xC3\xA9 de test\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +3\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Page +1 size: +595\\.28 x 841\\.89 pts \\(A4\\)"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Page +3 size: +841\\.89 x 595\\.28 pts"))) << info;
    // Only the presence of a date is checked, as no fixed date was given in the options.
    EXPECT_TRUE(std::regex_search(info, std::regex("CreationDate: +\\w"))) << info;

    // pdftotext gives a no-break space back as a plain space.
    const std::string first = pageText(file, 1);
    for (std::string line : kAccented) {
        // Each pass replaces the two bytes of a no-break space by one plain space, so the search
        // finds one fewer each time and the loop ends. It works on a copy, leaving the table of
        // samples untouched.
        for (std::size_t at; (at = line.find("\xC2\xA0")) != std::string::npos;) line.replace(at, 2, " ");
        EXPECT_NE(first.find(line), std::string::npos) << line << "\n---\n" << first;
    }
    // One word is enough: the wrapping may break the paragraph at its spaces, so a longer phrase
    // could be split across lines.
    EXPECT_NE(first.find("\xC3\xA9troite"), std::string::npos) << first;
    // Page 2's content is over 800 bytes: deflated, and still read back.
    const std::string second = pageText(file, 2);
    // The newline after the 1 matters: without it, "Ligne numéro 10" would satisfy the search even
    // if the first line were lost.
    EXPECT_NE(second.find("Ligne num\xC3\xA9ro 1\n"), std::string::npos) << second;
    EXPECT_NE(second.find("Ligne num\xC3\xA9ro 50"), std::string::npos) << second;
    EXPECT_NE(pageText(file, 3).find("Paysage"), std::string::npos);
}

TEST_F(Oracles, AttachmentsAreListedAndExtractedIntact) {
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<facture n=\"F-1\">\xC3\xA9t\xC3\xA9</facture>\n";
    Bytes binary(3000);
    // 131 is odd, so the pattern runs through all 256 byte values before repeating (7, 138, 13…).
    // Zeros, line ends and high bytes are all present, and a text conversion on the way would
    // show.
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<std::uint8_t>(i * 131 + 7);
    PdfOptions o;
    o.pdfa3 = true;
    // If these angle brackets and the ampersand reached the XMP packet unescaped, the xmllint step
    // below would reject it.
    o.title = "Facture F-1 <test> & co";
    o.facturx = FacturX{"factur-x.xml", "EN 16931"};
    o.attachments.push_back({"factur-x.xml", utf8Bytes(xml), "text/xml", "Factur-X", "Alternative"});
    // Added last but expected first in the listing, which tells sorted names from insertion order.
    // The fields after the data keep their defaults.
    o.attachments.push_back({"annexe.bin", binary});
    Page page;
    page.text(50, 50, "Facture F-1");
    const auto file = writeFile("pieces-jointes.pdf", buildPdf({page}, o));
    expectQpdfClean(file);

    const std::string list = run("pdfdetach -list " + quote(file)).out;
    EXPECT_NE(list.find("2 embedded files"), std::string::npos) << list;
    EXPECT_NE(list.find("1: annexe.bin"), std::string::npos) << list;  // the name tree's order
    EXPECT_NE(list.find("2: factur-x.xml"), std::string::npos) << list;

    // Both pairs must have the same type to form one list, hence the binary attachment is turned
    // into a string as well.
    for (const auto& [name, expected] : {std::pair{"factur-x.xml", xml}, std::pair{"annexe.bin", test::text(binary)}}) {
        const auto out = test::scratchDir() / (std::string("extrait-") + name);
        ASSERT_EQ(run(std::string("pdfdetach -savefile ") + name + " -o " + quote(out) + " " + quote(file)).status, 0);
        const std::string got = test::text(test::readFile(out));
        // Compared through EXPECT_TRUE so that a failure prints the two sizes, not thousands of
        // raw bytes.
        EXPECT_TRUE(got == expected) << name << ": " << got.size() << " bytes instead of " << expected.size();
    }

    // The XMP packet is well-formed XML carrying the PDF/A and Factur-X identification.
    const std::string meta = run("pdfinfo -meta " + quote(file)).out;
    EXPECT_NE(meta.find("<pdfaid:part>3</pdfaid:part>"), std::string::npos) << meta;
    EXPECT_NE(meta.find("<fx:DocumentFileName>factur-x.xml</fx:DocumentFileName>"), std::string::npos) << meta;
    if (test::haveTool("xmllint")) {
        // Cuts the packet out of the tool's output, from its opening processing instruction to the
        // last "?>". The + 2 below keeps those two closing characters.
        const std::size_t start = meta.find("<?xpacket"), end = meta.rfind("?>");
        ASSERT_NE(start, std::string::npos);
        const auto xmp = writeFile("xmp.xml", utf8Bytes(meta.substr(start, end + 2 - start)));
        const test::Run lint = run("xmllint --noout " + quote(xmp));
        EXPECT_EQ(lint.status, 0) << lint.out;
    }
}

TEST_F(Oracles, ThreePageTableRepeatsItsHeader) {
    // Starts with a single page: drawTable appends the others to this vector as the rows overflow.
    std::vector<Page> pages(1);
    pages[0].text(mm(18), mm(18), "Relev\xC3\xA9 des op\xC3\xA9rations", {.size = 14, .bold = true});
    TableOptions t;
    t.columns = {{"D\xC3\xA9signation", 3}, {"Quantit\xC3\xA9", 1, Align::Right}, {"Montant", 1.4, Align::Right}};
    for (int i = 1; i <= 60; ++i)
        t.rows.push_back({"Ligne " + std::to_string(i), std::to_string(i % 7 + 1), std::to_string(i * 10) + ",00\xC2\xA0\xE2\x82\xAC"});
    t.x = mm(18);
    t.y = 100;
    t.width = A4.w - 2 * mm(18);
    t.bottom = A4.h - mm(20);
    const Position end = drawTable(pages, t);
    ASSERT_EQ(pages.size(), 3u);  // 26 rows, then 27, then 7
    // Position counts pages from 0, so 2 is the third page.
    EXPECT_EQ(end.page, 2u);

    const auto file = writeFile("tableau.pdf", buildPdf(pages));
    expectQpdfClean(file);
    EXPECT_TRUE(std::regex_search(run("pdfinfo " + quote(file)).out, std::regex("Pages: +3\n")));
    // The rows on either side of each page break: page 1 ends at 26, page 2 holds 27 to 53, page 3
    // the rest. A row lost, repeated or moved across a break fails one of these. Two-digit numbers
    // keep a label from matching as the start of another.
    struct Expect {
        int page;
        const char* present;
        const char* absent;
    } expects[] = {{1, "Ligne 26", "Ligne 27"}, {2, "Ligne 27", "Ligne 54"}, {2, "Ligne 53", "Ligne 26"}, {3, "Ligne 60", "Ligne 53"}};
    for (const Expect& e : expects) {
        const std::string txt = pageText(file, e.page);
        EXPECT_NE(txt.find("D\xC3\xA9signation"), std::string::npos) << e.page << "\n" << txt;
        EXPECT_NE(txt.find("Quantit\xC3\xA9"), std::string::npos) << e.page;
        EXPECT_NE(txt.find("Montant"), std::string::npos) << e.page;
        EXPECT_NE(txt.find(e.present), std::string::npos) << e.page << "\n" << txt;
        EXPECT_EQ(txt.find(e.absent), std::string::npos) << e.page << "\n" << txt;
    }
    EXPECT_NE(pageText(file, 3).find("600,00 \xE2\x82\xAC"), std::string::npos);  // no-break space read as a space
}

TEST_F(Oracles, JpegImagesAreEmbeddedAsTheyAre) {
    std::vector<std::uint8_t> rgbPixels(16 * 8 * 3);
    for (std::size_t i = 0; i < rgbPixels.size(); ++i) rgbPixels[i] = static_cast<std::uint8_t>(i * 5);
    Bytes jpeg;
    // stb hands the file over in several pieces, so the callback appends to the vector passed as
    // context and must not overwrite it.
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<Bytes*>(ctx);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &jpeg, 16, 8, 3, rgbPixels.data(), 90);
    ASSERT_GT(jpeg.size(), 100u);

    Page page;
    // The same picture is placed twice at different sizes; pdfimages lists one line for each use,
    // hence the two expected below.
    page.imageJpeg(jpeg, 16, 8, 50, 50, 160, 80).imageJpeg(jpeg, 16, 8, 50, 200, 32, 16);
    page.text(50, 300, "Deux images");
    const auto file = writeFile("images.pdf", buildPdf({page}));
    expectQpdfClean(file);
    const std::string list = run("pdfimages -list " + quote(file)).out;
    std::istringstream lines(list);
    std::string line;
    int images = 0;
    // Matches a line for page 1 with 16 × 8 pixels, three RGB components of 8 bits and "jpeg" as
    // the stored encoding.
    while (std::getline(lines, line))
        if (std::regex_search(line, std::regex("^ +1 +\\d+ image +16 +8 +rgb +3 +8 +jpeg"))) ++images;
    EXPECT_EQ(images, 2) << list;
    // Finding the exact JPEG bytes in the output proves they were neither re-encoded nor wrapped
    // in another filter.
    const Bytes written = buildPdf({page});
    EXPECT_NE(std::search(written.begin(), written.end(), jpeg.begin(), jpeg.end()), written.end());
}

// A page shown rotated by 90: a number put at the bottom of the upright frame is read at the
// bottom of what the reader sees; overlay keeps the old text and adds its font as a new object.
TEST_F(Oracles, OverlayOnARotatedPageDrawsUpright) {
    PdfBuilder b;
    const Ref font = b.add(stdFont("Times-Roman"));
    const Ref content = b.addStream({}, bytesOf("BT /F1 12 Tf 100 700 Td (Ancien texte) Tj ET"));
    Dict page{{"Type", Name("Page")},
              {"MediaBox", Array{0, 0, 595.28, 841.89}},
              {"Rotate", 90},
              {"Resources", Dict{{"Font", Dict{{"F1", font}}}}},
              {"Contents", content}};
    const Ref pageRef = b.add(page);

    PageSize size;
    // The size as the reader sees it: the MediaBox sides are swapped because of the quarter turn.
    size.w = 841.89, size.h = 595.28, size.rot = 90;
    const ViewerFrame frame = viewerFrame(size);
    const std::string label = "Page 1 sur 1";
    const double x = (frame.W - textWidth(label, 10)) / 2;
    overlay(b, pageRef, frame.cm + "\nBT /FQ 10 Tf 1 0 0 1 " + formatNumber(x) + " 20 Tm " + pdfString(label) + " Tj ET",
            {{"Font", {{"FQ", stdFont("Helvetica")}}}});
    // A pale square in the page's own coordinates, without the frame's matrix. Grey 0.9 renders
    // near 230, above the threshold of 128 used below, so it cannot be taken for ink.
    overlay(b, pageRef, "q 0.9 g 0 0 100 100 re f Q", {}, true);
    const auto file = writeFile("rotation.pdf", assemble(b, {pageRef}));
    expectQpdfClean(file);

    // The renderer shows the page as the reader sees it: landscape, the label in the bottom band,
    // centred across the width.
    const auto image = test::scratchDir() / "rotation";
    // At 72 dpi one pixel is one point, so pixel distances compare directly with page measures.
    // -singlefile leaves the page number out of the name, giving rotation.pgm.
    ASSERT_EQ(run("pdftoppm -r 72 -gray -singlefile " + quote(file) + " " + quote(image)).status, 0);
    std::ifstream in(image.string() + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    // Takes exactly the one whitespace byte that ends the PGM header; the pixels start right after
    // it, and skipping more could eat image data.
    in.get();
    ASSERT_EQ(magic, "P5");
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    EXPECT_NEAR(width, 841.89, 1);  // landscape, as shown
    EXPECT_NEAR(height, 595.28, 1);
    // An inverted box: maxX still at -1 after the scan means no dark pixel was found.
    int minX = width, maxX = -1, minY = height, maxY = -1;
    // Scans the lowest 15 % only. The old text, at x = 100 before the turn, shows about 100 pixels
    // from the top, so the label is the only ink expected here.
    for (int y = height * 85 / 100; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[static_cast<std::size_t>(y) * width + x] < 128)
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    ASSERT_GE(maxX, 0) << "nothing drawn in the bottom band";
    EXPECT_NEAR((minX + maxX) / 2.0, width / 2.0, 6);
    EXPECT_NEAR(maxX - minX, textWidth(label, 10), 6);
    // The tolerance leaves room for the tail of the "g", which drops a little below the baseline.
    EXPECT_NEAR(maxY, height - 20, 4);  // the baseline, 20 points above the bottom edge

    const std::string words = run("pdftotext " + quote(file) + " -").out;
    EXPECT_NE(words.find("Page 1 sur 1"), std::string::npos) << words;
    EXPECT_NE(words.find("Ancien texte"), std::string::npos) << words;
    EXPECT_TRUE(std::regex_search(run("pdfinfo " + quote(file)).out, std::regex("Producer: +Quorix\n")));
}

// Odd input never breaks the file: random bytes (ill-formed UTF-8, controls, parentheses,
// backslashes) as texts, names and titles, and non-finite or negative geometry.
TEST_F(Oracles, OddInputStillGivesAValidFile) {
    // A fixed seed makes each run draw the same bytes, so a failure can be reproduced. Adding or
    // moving a randomText call changes all the texts drawn after it.
    std::mt19937 rng(20261215);
    auto randomText = [&rng](std::size_t maxLen) {
        std::string t(rng() % (maxLen + 1), '\0');
        for (char& c : t) {
            const unsigned r = rng() % 10;
            // Three draws in ten pick from the literal, whose tenth element is its terminating
            // zero byte; three give printable ASCII (0x20 + 94 = 0x7E at most); the other four
            // give any byte. The two halves of the no-break space are picked separately, which
            // often yields ill-formed UTF-8.
            c = static_cast<char>(r < 3 ? "()\\\n \t\r\xC2\xA0"[rng() % 10] : r < 6 ? 0x20 + rng() % 95 : rng() % 256);
        }
        return t;
    };
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    std::vector<Page> pages(1);
    for (int i = 0; i < 40; ++i) {
        Page& p = pages.back();
        // The size is NaN whenever i is a multiple of 3; the wrap width below is NaN for even i.
        // Valid and broken values thus alternate on one page.
        p.text(i, i * 10, randomText(60), {.size = i % 3 ? 9.0 : nan, .width = 100, .align = Align::Center});
        p.wrap(20, 400, i % 2 ? 80 : nan, randomText(200));
        p.rect(nan, inf, -5, 10, {.fill = randomText(7), .stroke = "#abc"});
        p.line(-inf, 0, inf, nan, {.dash = nan});
        p.roundRect(10, 10, -20, 30, -4, {.fill = "#fff"});
        p.path({{nan, 1}, {2, inf}});
        // Only the two bytes of a JPEG start marker, with a negative pixel width.
        p.imageJpeg(Bytes{0xFF, 0xD8}, -1, 5, 0, 0, 10, 10);
    }
    FlowFrame frame{pages, 0, 40, 700, 300, 800, {}};
    flowText(frame, randomText(3000), {}, -3);
    TableOptions t;
    // Negative, NaN and zero in the place where the table test above gives 3, 1 and 1.4.
    t.columns = {{randomText(20), -1}, {randomText(20), nan}, {"", 0}};
    for (int i = 0; i < 80; ++i) t.rows.push_back({randomText(80), randomText(30)});  // short rows
    t.width = 400;
    t.y = 100;
    t.bottom = 800;
    drawTable(pages, t);

    // Checked once all drawing is done, pages added by the text flow and the table included. Even
    // a raw tab or line end inside an operator fails, so random text must have been escaped or
    // encoded before it got there.
    for (const Page& p : pages)
        for (const std::string& op : p.ops)
            for (unsigned char c : op) ASSERT_TRUE(c >= 0x20 && c <= 0x7E) << "non-ASCII content: " << op;

    PdfOptions o;
    o.title = randomText(40);
    o.author = randomText(40);
    o.pdfa3 = true;
    o.facturx = FacturX{randomText(20), randomText(10)};
    o.attachments.push_back({randomText(30), utf8Bytes(randomText(100)), randomText(15), randomText(10), randomText(8)});
    const auto file = writeFile("bizarre.pdf", buildPdf(pages, o));
    expectQpdfClean(file);
    // Only the exit status counts: random text has no expected reading, so the output is thrown
    // away.
    EXPECT_EQ(run("pdftotext " + quote(file) + " /dev/null").status, 0);
}

}  // namespace
}  // namespace quorix::pdf
