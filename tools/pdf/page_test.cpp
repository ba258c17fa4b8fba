/*
 * Pins the page composer's exact output, mostly by comparing the content-stream lines a Page
 * collects in `ops` with literal PDF operators. The drawing tests call one operation and read
 * `ops` directly. The flow and table tests look for drawn strings across a list of pages, to learn
 * where a break fell and where writing ended. The document tests run buildPdf with a fixed clock
 * and random source, then search the file's bytes for whole objects. Expected coordinates are
 * already flipped to PDF space, and object numbers are written out, so a change in spacing, number
 * format or object order shows up here.
 */
#include "page.h"

#include "flux.h"
#include "outils_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quorix::pdf {
namespace {

using test::text;

// These are the UTF-8 bytes of U+00A0 and U+202F. They are joined to digits as separate strings
// because a hex escape has no length limit: in "\xA0000" the zeros would become part of the
// escape.
constexpr const char* kNbsp = "\xC2\xA0";
constexpr const char* kNarrowNbsp = "\xE2\x80\xAF";

// Counts the lines that contain the needle, not its occurrences, so a line holding it twice counts
// once. The match is on a substring: callers add a delimiter such as a trailing space or ") Tj" to
// avoid matching a longer number or text.
int countOps(const Page& p, const std::string& needle) {
    return static_cast<int>(std::count_if(p.ops.begin(), p.ops.end(),
                                          [&](const std::string& op) { return op.find(needle) != std::string::npos; }));
}

TEST(Colour, HexForms) {
    EXPECT_EQ(rgb("#abc"), rgb("#aabbcc"));
    EXPECT_EQ(rgb("abc"), rgb("#AABBCC"));
    // Rgb compares doubles exactly, so the parser has to divide by 255 just as here: 0x80 gives
    // 128 / 255, with no rounding to three decimals at this stage.
    EXPECT_EQ(rgb("#ff0080"), (Rgb{1, 0, 128 / 255.0}));
    // Wrong lengths (0, 1, 2 and 4 digits), non-hex characters at the start and at the end, and a
    // second "#", of which at most one is stripped: "##abc" leaves "#abc", which is not a valid
    // form.
    for (const char* bad : {"", "#", "#ab", "#abcd", "ggghhh", "#12345g", "##abc"}) EXPECT_EQ(rgb(bad), Rgb{}) << bad;
}

TEST(ComposerNumber, IntegerOrThreeDecimals) {
    // 0.0625 is stored exactly, so it is a true tie and shows the rounding away from zero in both
    // signs. -0.0 takes the integer path and loses its sign, while -0.0001 takes the decimal path
    // and keeps it. 4503599627370495.5 is the largest double that still has a fraction, since from
    // 2^52 upwards the spacing is at least 1.
    struct Case {
        double v;
        const char* expected;
    } cases[] = {{10, "10"}, {-0.0, "0"}, {0.5, "0.500"}, {841.89 - 100 - 8.2, "733.690"},
                 {0.0625, "0.063"}, {-0.0625, "-0.063"}, {1.0005, "1.000"}, {2.0005, "2.001"},
                 {0.0005, "0.001"}, {1234567.0625, "1234567.063"}, {4503599627370495.5, "4503599627370495.500"},
                 {5e-324, "0.000"}, {-0.0001, "-0.000"}, {std::nan(""), "0"}};
    // Each expectation is what the page's scripts print with toFixed(3), the exact decimal value
    // of the double deciding (1.0005 is stored a little below, 2.0005 a little above).
    for (const Case& c : cases) EXPECT_EQ(composerNumber(c.v), c.expected) << c.v;
    // 210 mm is slightly less than A4.w, which is rounded to 595.28, so the two are not
    // interchangeable in exact comparisons.
    EXPECT_DOUBLE_EQ(mm(210), 595.2755905530);
}

TEST(PageText, WritesOneBracketedLine) {
    Page p;
    p.text(50, 100, "Total (TTC)");
    // The given y is the top of the line, and the baseline lies 0.82 × size below it: 841.89 − 100
    // − 8.2 = 733.69. Parentheses delimit a PDF string, so those in the text are escaped.
    EXPECT_EQ(p.ops, (std::vector<std::string>{"q", "0.114 0.153 0.200 rg", "BT /F1 10 Tf", "1 0 0 1 50 733.690 Tm",
                                               "(Total \\(TTC\\)) Tj ET", "Q"}));
}

TEST(PageText, AlignmentFontsAndSpacing) {
    // The bold case is aligned with the bold width, 36.12, and the 0.5 of character spacing does
    // not enter the sum. In the last case the baseline drops with the size: 841.89 − 100 − 0.82 ×
    // 20 = 725.49.
    struct Case {
        TextOptions o;
        std::vector<std::string> expected;
        const char* about;
    } cases[] = {
        {{.bold = true, .width = 100, .align = Align::Right, .charSpace = 0.5},
         {"q", "0.114 0.153 0.200 rg", "BT /F2 10 Tf", "0.500 Tc", "1 0 0 1 113.880 733.690 Tm", "(Facture) Tj ET", "Q"},
         "right in bold: 50 + 100 - 36.12"},
        {{.width = 100, .align = Align::Center},
         {"q", "0.114 0.153 0.200 rg", "BT /F1 10 Tf", "1 0 0 1 83.050 733.690 Tm", "(Facture) Tj ET", "Q"},
         "centred: 50 + (100 - 33.9) / 2"},
        {{.size = 20, .font = FontStyle::SerifBold, .color = "#f00", .align = Align::Right},
         {"q", "1 0 0 rg", "BT /F8 20 Tf", "1 0 0 1 50 725.490 Tm", "(Facture) Tj ET", "Q"},
         "no width: alignment ignored; y is the top of a 20-point line"},
    };
    for (const Case& c : cases) {
        Page p;
        p.text(50, 100, "Facture", c.o);
        EXPECT_EQ(p.ops, c.expected) << c.about;
    }
    // An empty text must not leave even an empty q/Q pair.
    Page empty;
    empty.text(0, 0, "");
    EXPECT_TRUE(empty.ops.empty());
}

TEST(SplitLines, BreaksAtOrdinarySpacesOnly) {
    // At size 10 a digit is 5.56 wide, a comma or space 2.78. "200 000,00" measures 50.04, over
    // the limit of 40, so the ordinary space breaks there, and "000,00 €" then fits with 38.92.
    // With the no-break space the same 50.04 is a single word, left whole although too wide, and
    // only the euro sign moves down.
    struct Case {
        std::string text;
        double width;
        std::vector<std::string> lines;
        const char* about;
    } cases[] = {
        {std::string("200") + kNbsp + "000,00 \xE2\x82\xAC", 40, {std::string("200") + kNbsp + "000,00", "\xE2\x82\xAC"},
         "a no-break space keeps the amount whole"},
        {"200 000,00 \xE2\x82\xAC", 40, {"200", "000,00 \xE2\x82\xAC"}, "an ordinary space may split it"},
        {std::string("1") + kNarrowNbsp + "234" + kNarrowNbsp + "567", 10, {std::string("1") + kNarrowNbsp + "234" + kNarrowNbsp + "567"},
         "nor does the narrow no-break space split"},
        {"a\n\n  \nb", 100, {"a", "", "", "b"}, "blank blocks are empty lines"},
        {"a  \t b\r", 100, {"a b"}, "runs of white space become one space"},
        {"x supercalifragilistic y", 20, {"x", "supercalifragilistic", "y"}, "a long word stays alone, uncut"},
        {"", 100, {""}, "empty text is one empty line"},
    };
    for (const Case& c : cases) EXPECT_EQ(splitLines(c.text, c.width).lines, c.lines) << c.about;

    // The width is a limit, not a strict bound: a line exactly as wide fits.
    const double exact = textWidth("ab cd", 10);
    // No tolerance is applied here: splitLines has to measure a line to the same double as
    // textWidth, or this line would break in two.
    EXPECT_EQ(splitLines("ab cd", exact).lines.size(), 1u);
    EXPECT_EQ(splitLines("ab cd", exact - 0.001).lines.size(), 2u);
    // Bold measures wider.
    EXPECT_EQ(splitLines("mmm mmm", textWidth("mmm mmm", 10), {.bold = true}).lines.size(), 2u);

    const Lines l = splitLines("x", 10, {.size = 12, .bold = true});
    EXPECT_DOUBLE_EQ(l.lead, 12 * 1.42);
    EXPECT_EQ(l.font, FontStyle::Bold);
    EXPECT_TRUE(l.bold);
    // Weight follows the chosen font: Mono is not one of the bold styles.
    EXPECT_FALSE(splitLines("x", 10, {.font = FontStyle::Mono}).bold);
}

TEST(Wrap, AdvancesEveryLineAndDrawsTheNonEmpty) {
    Page p;
    const double y = p.wrap(10, 100, 200, "un\n\ndeux", {.lead = 12});
    // Three lines of 12 make 36, the blank one included. The second drawn line therefore starts at
    // y = 124, with its baseline at 841.89 − 124 − 8.2 = 709.69, as checked below.
    EXPECT_DOUBLE_EQ(y, 136);
    EXPECT_EQ(countOps(p, " Tj ET"), 2);
    EXPECT_EQ(countOps(p, "1 0 0 1 10 733.690 Tm"), 1);
    EXPECT_EQ(countOps(p, "1 0 0 1 10 709.690 Tm"), 1);
    EXPECT_DOUBLE_EQ(p.measure(200, "un\n\ndeux", {.lead = 12}), 36);
}

TEST(Shapes, RectLineImagePathRoundRect) {
    Page p;
    p.rect(10, 60, 100, 50, {.fill = "#fff", .stroke = "#000"});
    // The `re` operator takes the lower left corner, so both y and the height are subtracted:
    // 841.89 − 60 − 50 = 731.89.
    EXPECT_EQ(p.ops, (std::vector<std::string>{"q", "1 1 1 rg", "0 0 0 RG 0.700 w", "10 731.890 100 50 re", "B", "Q"}));
    p.ops.clear();
    p.rect(0, 0, 1, 1, {.fill = "#000"});
    p.rect(0, 0, 1, 1);
    // The filled rectangle takes five lines (q, colour, re, f, Q), indices 0 to 4. The plain one
    // sets no colour and relies on the default black stroke, so its S comes at index 7.
    EXPECT_EQ(p.ops[3], "f");
    EXPECT_EQ(p.ops[7], "S");

    p.ops.clear();
    p.line(0, 100, 100, 100, {.dash = 3});
    EXPECT_EQ(p.ops, (std::vector<std::string>{"q", "0.890 0.910 0.937 RG", "0.700 w", "[3 3] 0 d",
                                               "0 741.890 m 100 741.890 l S", "Q"}));

    p.ops.clear();
    p.path({});
    EXPECT_TRUE(p.ops.empty());
    p.path({{0, 0}, {10, 20}}, {.color = "#000", .lw = 2});
    EXPECT_EQ(p.ops, (std::vector<std::string>{"q", "0 0 0 RG 2 w", "0 841.890 m", "10 821.890 l", "S", "Q"}));

    p.ops.clear();
    // The radius becomes min(50, 100 / 2, 20 / 2) = 10. The 14 lines are q, the colour, a move,
    // four pairs of side and corner curve, h, S and Q.
    p.roundRect(0, 0, 100, 20, 50, {.stroke = "#000"});  // radius limited to half the height
    ASSERT_EQ(p.ops.size(), 14u);
    EXPECT_EQ(p.ops[1], "0 0 0 RG 0.800 w");
    EXPECT_EQ(p.ops[2], "10 841.890 m");
    EXPECT_EQ(p.ops[3], "90 841.890 l");
    // Corners are Bézier curves whose control points lie 0.5523 × radius from the tangent points:
    // 90 + 5.523 = 95.523, and 831.89 + 5.523 = 837.413.
    EXPECT_EQ(p.ops[4], "95.523 841.890 100 837.413 100 831.890 c");
    EXPECT_EQ(p.ops[10], "0 837.413 4.477 841.890 10 841.890 c");
    EXPECT_EQ(p.ops[11], "h");
    EXPECT_EQ(p.ops[12], "S");
}

TEST(Shapes, ImageJpegNamesImagesAndIgnoresInvalidCalls) {
    Page p;
    // Only the start and end markers of a JPEG: enough here because the bytes are never decoded.
    const Bytes jpeg{0xFF, 0xD8, 0xFF, 0xD9};
    p.imageJpeg({}, 10, 10, 0, 0, 10, 10);
    p.imageJpeg(jpeg, 0, 10, 0, 0, 10, 10);
    p.imageJpeg(jpeg, 10, 10, 0, 0, -1, 10);
    // NaN fails every ordered comparison, so the guard must ask whether a size is greater than
    // zero; asking whether it is zero or less would let NaN through.
    p.imageJpeg(jpeg, 10, 10, 0, 0, 10, std::nan(""));
    EXPECT_TRUE(p.ops.empty());
    EXPECT_TRUE(p.images.empty());
    p.imageJpeg(jpeg, 640, 480, 10, 40, 100, 50);
    p.imageJpeg(jpeg, 640, 480, 0, 0, 1, 1);
    // `cm` scales the unit square to the box and moves it to its lower left corner: 841.89 − 40 −
    // 50 = 751.89. The ignored calls used up no name, so the first image drawn is Im1.
    EXPECT_EQ(p.ops[0], "q 100 0 0 50 10 751.890 cm /Im1 Do Q");
    EXPECT_EQ(p.ops[1], "q 1 0 0 1 0 840.890 cm /Im2 Do Q");
    EXPECT_EQ(p.images[1].name, "Im2");
    EXPECT_EQ(p.images[0].width, 640);
}

// Which page of the list holds each drawn string.
std::vector<std::size_t> pagesOf(const std::vector<Page>& pages, const std::vector<std::string>& words) {
    std::vector<std::size_t> out;
    // Results follow the order of the words, then of the pages. A word never drawn adds nothing
    // and one drawn on two pages adds two entries, so comparing with the expected list also
    // catches lost and repeated lines. The whole string is matched: "Ligne 1" does not find "Ligne
    // 15".
    for (const std::string& w : words)
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (countOps(pages[i], "(" + w + ") Tj")) out.push_back(i);
    return out;
}

TEST(FlowText, KeepsTheFirstLineWithTheNext) {
    // 14.2 is the default lead at size 10. Two lines need 28.4, which does not fit in 20 but fits
    // in 30 and leaves 1.6, too little for a third line; three lines need 42.6, so a `veuve` of 3
    // moves the paragraph whole.
    const double lead = 14.2, bottom = 700;
    struct Case {
        std::string text;
        double room;  // space left above the bottom
        int veuve;
        std::vector<std::size_t> pages;
        double endY;
        const char* about;
    } cases[] = {
        {"l1\nl2\nl3", 20, 2, {1, 1, 1}, 72 + 3 * lead, "room for one line: the paragraph moves whole"},
        {"l1", 20, 2, {0}, bottom - 20 + lead, "a one-line paragraph needs one line of room"},
        {"l1\nl2\nl3", 30, 2, {0, 0, 1}, 72 + lead, "two lines fit, the third flows"},
        {"l1\nl2\nl3", 30, 3, {1, 1, 1}, 72 + 3 * lead, "a widow rule of three"},
        {"l1\nl2\nl3", 100, 2, {0, 0, 0}, bottom - 100 + 3 * lead, "everything fits"},
    };
    for (const Case& c : cases) {
        std::vector<Page> pages(1);
        int created = 0;
        // The frame holds a reference to `pages`, and the callback appends to that same vector,
        // which may reallocate it. flowText must therefore go back to the page by index after the
        // call, never through a Page reference kept from before.
        FlowFrame frame{pages, 0, 50, bottom - c.room, 400, bottom, [&] {
                            ++created;
                            pages.emplace_back(A4);
                            return 72.0;
                        }};
        const Position end = flowText(frame, c.text, {}, c.veuve);
        EXPECT_EQ(pagesOf(pages, {"l1", "l2", "l3"}), c.pages) << c.about;
        EXPECT_EQ(end.page, c.pages.back()) << c.about;
        EXPECT_NEAR(end.y, c.endY, 1e-9) << c.about;
        // The list starts with one page, so the index of the last page equals the number of
        // callback calls: no page is created without being written on.
        EXPECT_EQ(created, static_cast<int>(c.pages.back())) << c.about;
    }
}

TEST(FlowText, WithoutCallbackOrPages) {
    std::vector<Page> pages;
    // Index 5 points at nothing in an empty list; writing starts on the page that is added, index
    // 0. Only 10 points remain above the bottom and two lines need 28.4, so the text moves
    // straight to a second page.
    FlowFrame frame{pages, 5, 50, 800, 400, 810, {}};
    const Position end = flowText(frame, "a\nb", {});
    ASSERT_EQ(pages.size(), 2u);  // an A4 page given, then one appended
    EXPECT_EQ(end.page, 1u);
    EXPECT_NEAR(end.y, 60 + 2 * 14.2, 1e-9);
}

// The base table that the tests below adjust. The weights 3 and 1 split the width of 400 into 300
// and 100, and zero rows gives a table ready to receive its own.
TableOptions sampleTable(int rows) {
    TableOptions t;
    t.columns = {{"D\xC3\xA9signation", 3, Align::Left}, {"Montant", 1, Align::Right}};
    for (int i = 0; i < rows; ++i) t.rows.push_back({"Ligne " + std::to_string(i + 1), std::to_string(i * 10) + ",00"});
    t.x = 50;
    t.y = 100;
    t.width = 400;
    t.bottom = 300;
    t.onNewPage = [](Page&) { return 50.0; };
    return t;
}

TEST(DrawTable, RepeatsTheHeaderOnEachNewPage) {
    std::vector<Page> pages(1);
    const TableOptions t = sampleTable(20);
    const Position end = drawTable(pages, t);
    // Header 21.5 high, rows 9.5 × 1.42 + 12 = 25.49: page 1 from 121.5 holds 7 rows, page 2
    // from 50 + 21.5 holds 8, page 3 the last 5.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(end.page, 2u);
    // Both page breaks are close to the limit of 300: on page 1 the seventh row ends at 121.5 + 7
    // × 25.49 = 299.93, and on page 2 a ninth would end at 71.5 + 9 × 25.49 = 300.91. A small
    // change of lead or padding moves rows to another page.
    EXPECT_NEAR(end.y, 71.5 + 5 * 25.49, 1e-9);
    for (const Page& p : pages) {
        // Content lines are pure ASCII, so é is written as the octal escape of its WinAnsi code,
        // 0xE9.
        EXPECT_EQ(countOps(p, "(D\\351signation) Tj"), 1);
        EXPECT_EQ(countOps(p, "BT /F2 9.500 Tf"), 2);  // the two labels, in bold
    }
    EXPECT_EQ(pagesOf(pages, {"Ligne 7", "Ligne 8", "Ligne 15", "Ligne 16"}), (std::vector<std::size_t>{0, 1, 1, 2}));
    // The header band of page 2, and the column proportions 3:1 (labels at x + 6).
    EXPECT_EQ(countOps(pages[1], "50 770.390 400 21.500 re"), 1);
    EXPECT_EQ(countOps(pages[1], "1 0 0 1 56 "), 9);  // the first column at x + 6: label and 8 rows
    // Right-aligned amounts end at the column's end − 6 (all five amounts of page 3 are as wide).
    const double amountX = 50 + 300 + 6 + (100 - 12) - textWidth("190,00", 9.5);
    // The bold label "Montant" is wider than the amounts, so it starts further left and is not
    // counted.
    EXPECT_EQ(countOps(pages[2], "1 0 0 1 " + composerNumber(amountX) + " "), 5);
    // The header gets no rule in this colour, otherwise the count would be 6.
    EXPECT_EQ(countOps(pages[2], "0.890 0.910 0.937 RG"), 5);  // a rule under each row
}

TEST(DrawTable, TallRowMovesWholeAndAGiantRowLeavesNoEmptyPage) {
    std::vector<Page> pages(1);
    TableOptions t = sampleTable(0);
    t.rows = {{"court", "1"}, {std::string(60, 'x') + " " + std::string(60, 'y') + " z z z z z z z z z z z z", "2"}};
    t.bottom = 180;
    // The first column is 400 × 0.3 / 1.3 = 92.31 wide, 80.31 inside its padding. The long cell
    // wraps to four lines: the x's, the y's, eleven z's and the last z. The row is then 65.96 high
    // and would end at 212.95, past 180. Counted as one line it would have ended at 172.48 and
    // stayed, so the move proves that the wrapped height is used.
    t.columns[0].w = 0.3;  // a narrow column: the long cell wraps to many lines
    drawTable(pages, t);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pagesOf(pages, {"court"}), std::vector<std::size_t>{0});
    EXPECT_EQ(countOps(pages[1], "(" + std::string(60, 'y') + ") Tj"), 1);
    EXPECT_EQ(countOps(pages[1], "(D\\351signation) Tj"), 1);

    // A row taller than any page: drawn on the next page, not pushed to a third one.
    std::vector<Page> more(1);
    TableOptions giant = sampleTable(0);
    std::string tall;
    for (int i = 0; i < 40; ++i) tall += "ligne\n";
    // Forty lines of 13.49 need more than the 228.5 available under a repeated header, so no page
    // can hold the row. It is drawn past the bottom of the second page, and "suite" then has to
    // start a third.
    giant.rows = {{tall, "1"}, {"suite", "2"}};
    drawTable(more, giant);
    ASSERT_EQ(more.size(), 3u);
    EXPECT_EQ(countOps(more[1], "(ligne) Tj"), 40);
    EXPECT_EQ(pagesOf(more, {"suite"}), std::vector<std::size_t>{2});

    // Default new pages take the current page's size; default start y is 60.
    std::vector<Page> land{Page(A4_PAYSAGE)};
    // Without `bottom` the limit is the page height, 595.28: 18 rows fit below 121.5, and the
    // other 12 go to the second page.
    TableOptions deflt = sampleTable(30);
    deflt.onNewPage = nullptr;
    deflt.bottom.reset();
    const Position end = drawTable(land, deflt);
    ASSERT_EQ(land.size(), 2u);
    EXPECT_EQ(land[1].w, A4_PAYSAGE.w);
    EXPECT_EQ(countOps(land[1], "50 " + composerNumber(A4_PAYSAGE.h - 60 - 21.5) + " 400 21.500 re"), 1);
    EXPECT_GT(end.y, 60);
}

TEST(Dates, UtcFormats) {
    using std::chrono::milliseconds;
    using std::chrono::system_clock;
    // The time before the epoch needs rounding down: −1 ms belongs to the last second of 1969,
    // whereas truncation towards zero would give 1970 with a negative fraction. The PDF form drops
    // the milliseconds without rounding, as .789 shows.
    struct Case {
        long long ms;
        const char* pdf;
        const char* iso;
    } cases[] = {
        {0, "D:19700101000000Z", "1970-01-01T00:00:00.000Z"},
        {1709210096789, "D:20240229123456Z", "2024-02-29T12:34:56.789Z"},
        {1781517352123, "D:20260615095552Z", "2026-06-15T09:55:52.123Z"},
        {-1, "D:19691231235959Z", "1969-12-31T23:59:59.999Z"},
    };
    for (const Case& c : cases) {
        const system_clock::time_point t{milliseconds(c.ms)};
        EXPECT_EQ(pdfDate(t), c.pdf);
        EXPECT_EQ(isoDate(t), c.iso);
    }
}

// buildPdf reads the time and the random source while writing, so both are fixed to make the bytes
// repeatable. The instant is the third case of the date test, and the 0x5A bytes reappear in the
// file's /ID.
PdfOptions fixedOptions() {
    PdfOptions o;
    o.clock = [] { return std::chrono::system_clock::time_point{std::chrono::milliseconds(1781517352123)}; };
    o.random = [](std::span<std::uint8_t> out) { std::fill(out.begin(), out.end(), 0x5A); };
    return o;
}

TEST(BuildPdf, ObjectOrderResourcesAndCompression) {
    // Expected numbering: fonts 1 to 8, page tree 9, content and page 10 and 11, then content,
    // image and page 12 to 14, catalogue 15, information 16. Pages name 9 as their parent, while
    // object 9 lists pages numbered after it, so its number has to be fixed before its content is
    // known.
    std::vector<Page> pages(2);
    pages[0].text(10, 10, "court");
    for (int i = 0; i < 40; ++i) pages[1].text(10, 10 + i * 12, "Ligne de texte " + std::to_string(i));
    pages[1].imageJpeg(Bytes{0xFF, 0xD8, 0xFF, 0xD9}, 2, 3, 0, 0, 20, 30);
    PdfOptions o = fixedOptions();
    o.title = "Titre \xC3\xA9";
    const Bytes file = buildPdf(pages, o);
    const std::string s = text(file);

    // rfind with position 0 can match only at offset 0, which makes this a test of the file's
    // beginning.
    EXPECT_EQ(s.rfind("%PDF-1.7\n", 0), 0u);
    EXPECT_NE(s.find("1 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"), std::string::npos);
    EXPECT_NE(s.find("8 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >>"), std::string::npos);
    const std::string fonts = "/Font << /F1 1 0 R /F2 2 0 R /F3 3 0 R /F4 4 0 R /F5 5 0 R /F6 6 0 R /F7 7 0 R /F8 8 0 R >>";
    // Page 1: a short content stream, left plain.
    EXPECT_NE(s.find("10 0 obj\n<< /Length "), std::string::npos);
    EXPECT_NE(s.find("11 0 obj\n<< /Type /Page /Parent 9 0 R /MediaBox [0 0 595.28 841.89] /Resources << " + fonts +
                     " /ProcSet [/PDF /Text] >> /Contents 10 0 R >>"),
              std::string::npos);
    // Page 2: over 800 bytes, deflated; its image named Im1.
    EXPECT_NE(s.find("12 0 obj\n<< /Filter /FlateDecode /Length "), std::string::npos);
    EXPECT_NE(s.find("13 0 obj\n<< /Type /XObject /Subtype /Image /Width 2 /Height 3 /ColorSpace /DeviceRGB "
                     "/BitsPerComponent 8 /Filter /DCTDecode /Length 4 >>\nstream\n\xFF\xD8\xFF\xD9\nendstream"),
              std::string::npos);
    EXPECT_NE(s.find("/ProcSet [/PDF /Text /ImageC] /XObject << /Im1 13 0 R >> >> /Contents 12 0 R >>"), std::string::npos);
    EXPECT_NE(s.find("9 0 obj\n<< /Type /Pages /Count 2 /Kids [11 0 R 14 0 R] >>"), std::string::npos);
    EXPECT_NE(s.find("15 0 obj\n<< /Type /Catalog /Pages 9 0 R >>"), std::string::npos);
    const std::string date = "<443a32303236303631353039353535325a>";  // D:20260615095552Z
    // Strings are written in hex. Plain ASCII goes in byte for byte, while the é makes the whole
    // title UTF-16BE behind the mark feff.
    EXPECT_NE(s.find("16 0 obj\n<< /Producer <51756f726978> /Creator <51756f726978> /Title <feff00540069007400720065002000e9> "
                     "/CreationDate " + date + " /ModDate " + date + " >>"),
              std::string::npos);
    EXPECT_NE(s.find("/Root 15 0 R /Info 16 0 R /ID [<5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a>"), std::string::npos);

    // The compressed content decodes to the page's lines joined by line feeds.
    const std::size_t start = s.find("stream\n", s.find("12 0 obj")) + 7;
    const std::size_t end = s.find("\nendstream", start);
    std::string joined;
    for (const std::string& op : pages[1].ops) joined += (joined.empty() ? "" : "\n") + op;
    // Offsets found in `s` are applied to `file`, which works only because text() gives one char
    // per byte. The line feed before "endstream" is left out, as it is not part of the compressed
    // data.
    EXPECT_EQ(text(inflate(Bytes(file.begin() + static_cast<long>(start), file.begin() + static_cast<long>(end)))), joined);

    // Same inputs, same bytes.
    EXPECT_EQ(buildPdf(pages, o), file);
}

TEST(BuildPdf, AttachmentsAndPdfa3) {
    PdfOptions o = fixedOptions();
    o.pdfa3 = true;
    // The characters <, > and & are there to check their escaping in the XMP packet.
    o.title = "Facture <F-1> & co";
    o.facturx = FacturX{"factur-x.xml", "EN 16931"};
    o.attachments.push_back({"factur-x.xml", utf8Bytes("<x/>"), "text/xml", "Facture", "Alternative"});
    // Empty strings replace the struct's own defaults, so buildPdf itself has to supply the MIME
    // type, description and relationship.
    o.attachments.push_back({"b.bin", Bytes{1, 2, 3}, "", "", ""});
    const std::string s = text(buildPdf({Page()}, o));

    // A slash would begin a new PDF name, so the one in the MIME type is written #2f.
    EXPECT_NE(s.find("<< /Type /EmbeddedFile /Subtype /text#2fxml /Params << /Size 4 /ModDate "), std::string::npos);
    EXPECT_NE(s.find("/Subtype /application#2foctet-stream /Params << /Size 3"), std::string::npos);
    // Each attachment takes two objects, the embedded stream and then its file specification: 12
    // and 13 for the first, 14 and 15 for the second. The name tree and AF refer to the
    // specifications.
    EXPECT_NE(s.find("/AFRelationship /Alternative /EF << /F 12 0 R /UF 12 0 R >>"), std::string::npos);
    EXPECT_NE(s.find("/Desc <622e62696e> /AFRelationship /Data"), std::string::npos);  // desc defaults to the name
    // The name tree sorted (b.bin before factur-x.xml), AF in the caller's order.
    EXPECT_NE(s.find("/Names << /EmbeddedFiles << /Names [<622e62696e> 15 0 R <6661637475722d782e786d6c> 13 0 R] >> >> "
                     "/AF [13 0 R 15 0 R] /PageMode /UseAttachments /Metadata 16 0 R /OutputIntents [<< /Type /OutputIntent "
                     "/S /GTS_PDFA1 /OutputConditionIdentifier <73524742204945433631393636"),
              std::string::npos);
    EXPECT_NE(s.find("/MarkInfo << /Marked true >> /Lang <66722d4652> >>"), std::string::npos);

    const std::string xmp = xmpPacket(o, o.clock());
    // The packet must be stored uncompressed and identical to what xmpPacket returns for the same
    // time, with its size in bytes as /Length.
    EXPECT_NE(s.find("<< /Type /Metadata /Subtype /XML /Length " + std::to_string(xmp.size()) + " >>\nstream\n" + xmp),
              std::string::npos);
    EXPECT_EQ(xmp.rfind("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>", 0), 0u);
    for (const char* part :
         {"<rdf:li xml:lang=\"x-default\">Facture &lt;F-1&gt; &amp; co</rdf:li>", "<rdf:li>Quorix</rdf:li>",
          "<pdf:Producer>Quorix</pdf:Producer>", "<xmp:CreateDate>2026-06-15T09:55:52.123Z</xmp:CreateDate>",
          "<pdfaid:part>3</pdfaid:part>", "<pdfaid:conformance>B</pdfaid:conformance>",
          "<fx:DocumentFileName>factur-x.xml</fx:DocumentFileName>", "<fx:ConformanceLevel>EN 16931</fx:ConformanceLevel>",
          "<?xpacket end=\"w\"?>"})
        EXPECT_NE(xmp.find(part), std::string::npos) << part;
    PdfOptions plain = o;
    plain.facturx.reset();
    // Without `facturx` even the declaration of the fx prefix has to disappear, not just the
    // properties.
    EXPECT_EQ(xmpPacket(plain, o.clock()).find("fx:"), std::string::npos);
}

}  // namespace
}  // namespace quorix::pdf
