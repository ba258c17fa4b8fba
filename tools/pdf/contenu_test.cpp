/*
 * Checks the page-level writer and the Flate codec against results worked out by other means. Page
 * frames are compared with exact operators and then with a small geometric model, in which
 * `applyCm` takes an upright point to the raw page and `shown` turns it as a reader would. The
 * overlay tests share a fixture with one page whose resources and content are separate indirect
 * objects. The codec tests use the system zlib on the opposite side of each exchange, so a mistake
 * shared by both directions of the project's codec cannot cancel out.
 */
#include "contenu.h"

#include "flux.h"
#include "polices.h"
#include "outils_test.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <sstream>

namespace quorix::pdf {
namespace {

using test::text;

// The input is UTF-8 and the output holds WinAnsi codes, so the two bytes C3 A9 become the single
// code 233, written in octal as 351 (3×64 + 5×8 + 1). The expected literals double each backslash
// for C++.
TEST(PdfString, EscapesAndOctal) {
    struct Case {
        const char* text;
        const char* literal;
        const char* about;
    } cases[] = {
        // Ten characters: ( \( \351 \) ).
        {"(\xC3\xA9)", "(\\(\\351\\))", "parentheses escaped, é as octal"},
        {"a\\b", "(a\\\\b)", "backslash doubled"},
        {"\xE2\x82\xAC 12", "(\\200 12)", "euro sign is WinAnsi 0x80"},
        {"line\nfeed", "(line?feed)", "a line feed is not WinAnsi: it prints as ?"},
        {"\xCF\x80", "(?)", "outside WinAnsi"},
        {"", "()", "empty"},
    };
    for (const Case& c : cases) EXPECT_EQ(pdfString(c.text), c.literal) << c.about;
    EXPECT_EQ(pdfString("(\xC3\xA9)").size(), 10u);
}

// Applies the cm operators of a frame to a point of the upright frame: the raw page's point.
std::array<double, 2> applyCm(const std::string& cm, double x, double y) {
    // Each pass reads six numbers and one operator word. The loop ends when extraction fails at
    // the end of the string, so a frame with a shift alone gives one matrix and a rotated one
    // gives two.
    std::istringstream in(cm);
    std::vector<std::array<double, 6>> ms;
    std::array<double, 6> m;
    std::string op;
    while (in >> m[0] >> m[1] >> m[2] >> m[3] >> m[4] >> m[5] >> op) ms.push_back(m);
    // The last matrix set applies first to what is drawn.
    for (auto it = ms.rbegin(); it != ms.rend(); ++it) {
        const auto& a = *it;
        // Both results come from the old x and y before either is replaced. For rotation 90, the
        // point (400, 0) goes through the rotation to (600, 400), then through the shift to (610,
        // 420).
        const double nx = a[0] * x + a[2] * y + a[4], ny = a[1] * x + a[3] * y + a[5];
        x = nx, y = ny;
    }
    return {x, y};
}

// Where the reader sees a raw point of a page of raw size w × h shown with a clockwise Rotate.
std::array<double, 2> shown(int rot, double w, double h, double x, double y) {
    // Takes coordinates measured from the media box's lower-left corner. A clockwise quarter turn
    // sends the raw origin (0, 0) to (0, w), the top-left corner of what the reader sees.
    switch (rot) {
        case 90: return {y, w - x};
        case 180: return {w - x, h - y};
        case 270: return {h - y, x};
        default: return {x, y};
    }
}

TEST(ViewerFrame, DrawsUprightForEachRotation) {
    struct Case {
        int rot;
        double W, H;
        const char* cm;
    } cases[] = {
        {0, 600, 800, "1 0 0 1 10 20 cm"},
        {90, 800, 600, "1 0 0 1 10 20 cm 0 1 -1 0 600 0 cm"},
        {180, 600, 800, "1 0 0 1 10 20 cm -1 0 0 -1 600 800 cm"},
        {270, 800, 600, "1 0 0 1 10 20 cm 0 -1 1 0 0 800 cm"},
        {45, 600, 800, "1 0 0 1 10 20 cm"},
    };
    for (const Case& c : cases) {
        PageSize size;
        size.rawW = 600, size.rawH = 800;
        // With the corners swapped, the shift must use the smaller number of each pair, 10 and 20.
        // The raw size is set by hand above because nothing here derives it from the box.
        size.box = {610, 820, 10, 20};  // corners in either order
        size.rot = c.rot;
        const ViewerFrame f = viewerFrame(size);
        EXPECT_EQ(f.W, c.W) << c.rot;
        EXPECT_EQ(f.H, c.H) << c.rot;
        EXPECT_EQ(f.cm, c.cm) << c.rot;
        // A rotation of 45 gets the shift alone, so the geometric check, which knows quarter turns
        // only, does not apply to it.
        if (c.rot % 90) continue;
        // The independent check: the upright frame's bottom-centre and top-left corners reach
        // the bottom-centre and top-left of what the reader sees.
        for (auto [ux, uy] : {std::array<double, 2>{f.W / 2, 0}, std::array<double, 2>{0, f.H}}) {
            auto raw = applyCm(f.cm, ux, uy);
            // Removing the box corner (10, 20) gives the page-relative point `shown` expects. For
            // rotation 90, (610, 420) becomes (600, 400) and is seen at (400, 0), the bottom
            // centre of an 800 × 600 view.
            auto seen = shown(c.rot, 600, 800, raw[0] - 10, raw[1] - 20);
            EXPECT_NEAR(seen[0], ux, 1e-9) << c.rot;
            EXPECT_NEAR(seen[1], uy, 1e-9) << c.rot;
        }
    }
    PageSize odd;
    // -90 reduces to 270, and the NaN corner counts as 0 in the shift. The 841.89 in the matrix is
    // the default `rawH`, not the 842 of the box, which shows that the size is read from the raw
    // fields.
    odd.rot = -90;
    odd.box = {std::nan(""), 0, 595, 842};
    EXPECT_EQ(viewerFrame(odd).cm, "1 0 0 1 0 0 cm 0 -1 1 0 0 841.89 cm");
}

// Objects are added in a fixed order, so the font is number 1, as the serialized text in the first
// test relies on. The page points to its resources by reference, which lets that test tell a
// copied dictionary from one changed in place.
struct OverlayFixture : ::testing::Test {
    PdfBuilder b;
    Ref font, sharedRes, oldContent, page;
    void SetUp() override {
        font = b.add(stdFont("Times-Roman"));
        sharedRes = b.add(Dict{{"Font", Dict{{"F1", font}}}});
        oldContent = b.addStream({}, bytesOf("0 0 m 10 10 l S"));
        page = b.add(Dict{{"Type", Name("Page")}, {"Resources", sharedRes}, {"Contents", oldContent}});
    }
    std::string streamText(const Value& v) { return text(b.deref(v).stream()->data); }
};

TEST_F(OverlayFixture, AboveIsolatesTheOldContentAndAddsResourcesAsNewObjects) {
    overlay(b, page, "BT /FQ 9 Tf ET", {{"Font", {{"FQ", stdFont("Helvetica")}}}});
    const Dict& d = *b.find(page)->dict();
    const Array& contents = *d.get("Contents")->array();
    // This assertion must stop the test on failure, because the lines after it index the array up
    // to 3.
    ASSERT_EQ(contents.size(), 4u);
    EXPECT_EQ(streamText(contents[0]), "q\n");
    EXPECT_EQ(contents[1], Value(oldContent));
    EXPECT_EQ(streamText(contents[2]), "Q\n");
    EXPECT_EQ(streamText(contents[3]), "BT /FQ 9 Tf ET");

    // `dict()` is called on the stored value without `deref`, so this also proves that Resources
    // was written back as a direct dictionary.
    const Dict& fonts = *d.get("Resources")->dict()->get("Font")->dict();
    EXPECT_EQ(*fonts.get("F1"), Value(font));
    ASSERT_TRUE(fonts.get("FQ")->ref());
    EXPECT_EQ(b.deref(*fonts.get("FQ")), Value(stdFont("Helvetica")));
    // The shared resources stay as they were for the other pages.
    EXPECT_EQ(serialize(*b.find(sharedRes)), "<< /Font << /F1 1 0 R >> >>");
}

TEST_F(OverlayFixture, BelowPutsTheNewContentFirst) {
    overlay(b, page, "watermark", {}, true);
    overlay(b, page, "number");  // the array grows, old content stays in order
    const Array& contents = *b.find(page)->dict()->get("Contents")->array();
    std::vector<std::string> texts;
    for (const Value& v : contents) texts.push_back(streamText(v));
    // The first overlay leaves watermark, q, old content, Q. The second wraps those four in its
    // own q and Q and appends the new text, which makes seven streams.
    EXPECT_EQ(texts, (std::vector<std::string>{"q\n", "watermark", "q\n", "0 0 m 10 10 l S", "Q\n", "Q\n", "number"}));
}

TEST_F(OverlayFixture, NothingHappensWithoutAPageDictionary) {
    const std::uint32_t before = b.size();
    overlay(b, Ref{999, 0}, "x");
    overlay(b, b.reserve(), "x");
    overlay(b, oldContent, "x");  // a stream, not a dictionary
    // `before` was taken ahead of the calls, so the one extra object is the slot reserved for the
    // second call. An overlay that added its streams before checking the page would raise the
    // count further.
    EXPECT_EQ(b.size(), before + 1);  // only the reserve above
}

TEST(Assemble, PageTreeCatalogueAndInfo) {
    PdfBuilder b;
    const Ref p1 = b.add(Dict{{"Type", Name("Page")}, {"MediaBox", Array{0, 0, 100, 100}}});
    const Ref p2 = b.add(Dict{{"Type", Name("Page")}, {"MediaBox", Array{0, 0, 100, 100}}});
    std::vector<Ref> seen;
    // The callback edits the catalogue it is given. Finding PageMode in the finished file proves
    // that it ran before the catalogue was serialized.
    b.onAssemble = [&](PdfBuilder&, Dict& catalogue, const std::vector<Ref>& refs) {
        seen = refs;
        catalogue.set("PageMode", Name("UseOutlines"));
    };
    // The pages are passed in reverse order of creation, so Kids must follow the argument and not
    // the object numbers. The fill callback replaces random bytes, which makes the file identifier
    // predictable.
    const std::string file = text(assemble(b, {p2, p1}, Dict{{"Title", PStr::fromText("T")}, {"Producer", PStr::fromText("X")}},
                                           [](std::span<std::uint8_t> out) { std::fill(out.begin(), out.end(), 0); }));
    EXPECT_EQ(seen, (std::vector<Ref>{p2, p1}));
    EXPECT_EQ(serialize(*b.find(p1)), "<< /Type /Page /MediaBox [0 0 100 100] /Parent 3 0 R >>");
    EXPECT_NE(file.find("3 0 obj\n<< /Type /Pages /Count 2 /Kids [2 0 R 1 0 R] >>"), std::string::npos);
    EXPECT_NE(file.find("4 0 obj\n<< /Type /Catalog /Pages 3 0 R /PageMode /UseOutlines >>"), std::string::npos);
    // A key of the caller's information replaces the default and keeps its place.
    EXPECT_NE(file.find("5 0 obj\n<< /Producer <58> /Title <54> >>"), std::string::npos);
    EXPECT_NE(file.find("/Root 4 0 R /Info 5 0 R /ID [<00000000000000000000000000000000>"), std::string::npos);
}

// The system zlib writes the streams: it is the oracle, our inflate the reader.
Bytes zlibCompress(const std::string& s, int windowBits) {
    // A window size of 15 writes the zlib header and checksum; the negative value -15 writes bare
    // deflate data. `zlibUncompress` follows the same convention.
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    Bytes out(compressBound(s.size()) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
    z.avail_in = static_cast<uInt>(s.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    ::deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string zlibUncompress(const Bytes& data, int windowBits) {
    z_stream z{};
    inflateInit2(&z, windowBits);
    std::string out(1 << 20, '\0');
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = ::inflate(&z, Z_FINISH);
    // Anything but a complete stream gives an empty string, so a damaged or unfinished result
    // fails the comparison. The output buffer limits a test text to 1 MiB.
    out.resize(rc == Z_STREAM_END ? z.total_out : 0);
    inflateEnd(&z);
    return out;
}

TEST(Inflate, ReadsZlibRawAndShiftedRawStreams) {
    std::string original;
    for (int i = 0; i < 200; ++i) original += "BT /F1 10 Tf (ligne " + std::to_string(i) + ") Tj ET\n";
    // The stray bytes put before the raw data below are 0xFF, which fits neither format: its low
    // four bits are not zlib's method 8, and its bits 1 and 2 give the reserved block type 3. The
    // decoder therefore has to move on to the attempt that skips them.
    const Bytes zlib = zlibCompress(original, 15), raw = zlibCompress(original, -15);
    struct Case {
        Bytes data;
        const char* about;
    } cases[] = {
        {zlib, "zlib"},
        {raw, "raw deflate"},
        {concatBytes({Bytes{0xFF}, raw}), "raw deflate after one stray byte"},
        {concatBytes({Bytes{0xFF, 0xFF}, raw}), "raw deflate after two stray bytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(inflate(c.data)), original) << c.about;
}

TEST(Inflate, TruncatedGivesWhatItProducedAndGarbageFails) {
    std::string original;
    // 10007 is prime, so the 2000 numbers are distinct and the text compresses poorly. Half of its
    // stream then still carries real output.
    for (int i = 0; i < 2000; ++i) original += std::to_string(i * 7919 % 10007) + " ";
    Bytes zlib = zlibCompress(original, 15);
    zlib.resize(zlib.size() / 2);
    const std::string partial = text(inflate(zlib));
    EXPECT_FALSE(partial.empty());
    EXPECT_LT(partial.size(), original.size());
    EXPECT_EQ(original.compare(0, partial.size(), partial), 0);

    EXPECT_TRUE(inflate(Bytes{}).empty());
    // In the last case 0x06, 0x07 and 0x0E each have block type 3 in bits 1 and 2, so raw decoding
    // fails at once from byte 0, 1 or 2 and leaves no partial output to return.
    for (const Bytes& bad : {Bytes{0xFF}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Bytes{0x06, 0x07, 0x0E, 0x41, 0x42}}) {
        try {
            inflate(bad);
            ADD_FAILURE() << "no error";
        } catch (const PdfError& e) {
            EXPECT_STREQ(e.what(), "Flux compress\xC3\xA9 illisible.");
        }
    }
}

TEST(Deflate, WrappersAreReadByTheSystemZlib) {
    const std::string original(5000, 'a');
    EXPECT_EQ(zlibUncompress(deflate(bytesOf(original)), 15), original);
    EXPECT_EQ(zlibUncompress(deflateRaw(bytesOf(original)), -15), original);
}

}  // namespace
}  // namespace quorix::pdf
