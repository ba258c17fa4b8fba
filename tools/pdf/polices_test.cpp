/*
 * Checks the font dictionary, the WinAnsi conversion and the Helvetica widths against fixed
 * expected values. Three of the tests are tables of cases run in one loop with EXPECT macros, so a
 * failing case does not stop the ones after it. Non-ASCII inputs are written as UTF-8 byte
 * escapes, which keeps their exact bytes independent of how the source is saved. No state passes
 * between tests, so they can run in any order.
 */
#include "polices.h"

#include <gtest/gtest.h>

namespace quorix::pdf {
namespace {

TEST(StdFont, KeysInOrder) {
    // Compares the serialized text, so a change in key order or spacing fails here too.
    EXPECT_EQ(serialize(stdFont("Helvetica-Bold")),
              "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    EXPECT_EQ(kStandardFonts.size(), 14u);
}

TEST(WinAnsi, BytesOfEachRange) {
    struct Case {
        const char* text;
        Bytes bytes;
        // Shown only when the case fails, to tell which row broke.
        const char* about;
    } cases[] = {
        {"Az~ ", {'A', 'z', '~', ' '}, "printable ASCII"},
        {"\xC3\xA9\xC3\xA0\xC3\xBF\xC2\xA0", {0xE9, 0xE0, 0xFF, 0xA0}, "Latin-1: é à ÿ and the no-break space"},
        {"\xE2\x82\xAC\xC5\x93\xC5\x92\xC5\xB8\xE2\x80\x94\xE2\x80\x99", {0x80, 0x9C, 0x8C, 0x9F, 0x97, 0x92},
         "€ œ Œ Ÿ — ’ at their WinAnsi codes"},
        {"a\nb\tc", {'a', 0x3F, 'b', 0x3F, 'c'}, "line feed and tab are not WinAnsi"},
        {"\xC2\x80\xC2\x9F\x7F", {0x3F, 0x3F, 0x3F}, "C1 controls and DEL are unmapped"},
        {"\xCF\x80\xE2\x88\x9A", {0x3F, 0x3F}, "π and √ print as ?"},
        {"\xF0\x9F\x98\x80", {0x3F, 0x3F}, "a character beyond U+FFFF is two UTF-16 units"},
        {"\xFF", {0x3F}, "ill-formed UTF-8"},
    };
    for (const Case& c : cases) EXPECT_EQ(winAnsiBytes(c.text), c.bytes) << c.about;
}

TEST(WinAnsi, Fits) {
    struct Case {
        const char* text;
        bool fits;
    } cases[] = {
        {"", true},
        {"Soci\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xC5\x93uvre \xE2\x80\x9C" "a\xE2\x80\x9D", true},
        {"200\xC2\xA0" "000,00", true},
        {"200\xE2\x80\xAF" "000,00", false},  // the narrow no-break space is not WinAnsi
        {"a\nb", false},
        {"a\tb", false},
        {"\xCF\x80", false},
    };
    // The text itself labels the case, since this table has no description column.
    for (const Case& c : cases) EXPECT_EQ(fitsWinAnsi(c.text), c.fits) << c.text;
}

TEST(WinAnsi, NamesTheLostCharactersOnce) {
    // π comes twice but is listed once, ² is left out because Latin-1 has it at 0xB2, and the
    // final line feed counts as lost.
    EXPECT_EQ(charsOutsideWinAnsi("\xCF\x80 r\xC2\xB2 \xE2\x89\x88 \xCF\x80\n"),
              (std::vector<std::string>{"\xCF\x80", "\xE2\x89\x88", "\n"}));
    EXPECT_TRUE(charsOutsideWinAnsi("D\xC3\xA9j\xC3\xA0 \xE2\x82\xAC").empty());
}

TEST(TextWidth, HelveticaMetrics) {
    struct Case {
        const char* text;
        bool bold;
        double width;  // at 10 points
        const char* about;
    } cases[] = {
        {"Facture", false, 33.9, "611 + 556 + 500 + 278 + 556 + 333 + 556"},
        {"Facture", true, 36.12, "611 + 556 + 556 + 333 + 611 + 389 + 556 in bold"},
        {"@", false, 10.15, "at sign"},
        {"@", true, 9.75, ""},
        {"'", false, 1.91, "0x27 is quotesingle"},
        {"'", true, 2.38, ""},
        {"`", false, 3.33, "0x60 is grave"},
        {"iW m", false, 2.22 + 9.44 + 2.78 + 8.33, ""},
        {"\xC3\xA9\xC3\x87", false, 5.56 + 7.22, "é as e, Ç as C"},
        {"\xC3\xA9\xC3\x87", true, 5.56 + 7.22, ""},
        {"\xC3\x9F\xC2\xB5", true, 7.22 + 6.11, "ß as B, µ as u"},
        {"\xE2\x82\xAC\xE2\x80\x94\xC5\x93\xC2\xA0", false, 5.56 + 10 + 9.44 + 2.78, "€ — œ no-break space"},
        {"\xCF\x80", false, 5.56, "outside WinAnsi: measured as ?"},
        {"\xCF\x80", true, 6.11, ""},
        {"\xF0\x9F\x98\x80", false, 11.12, "two UTF-16 units, two ?"},
        {"", false, 0, ""},
    };
    // The tolerance absorbs binary rounding in expected sums such as 2.22 + 9.44 + 2.78 + 8.33.
    for (const Case& c : cases) EXPECT_NEAR(textWidth(c.text, 10, c.bold), c.width, 1e-9) << c.about;
    // Leaves out the third argument, so the default regular weight is covered too.
    EXPECT_DOUBLE_EQ(textWidth("Facture", 10), 33.9);
}

}  // namespace
}  // namespace quorix::pdf
