/*
 * Pins down the written form of PDF values and files by comparing it with literals worked out in
 * advance. The first tests feed tables of cases to the formatting and text functions, with no
 * builder involved. The later ones number objects in a PdfBuilder, build a whole file as bytes and
 * turn it into a string, so that offsets and layout can be checked by position. Object numbers
 * follow the order of the reserve and add calls, so moving one of those calls in a test changes
 * the numbers its expectations rely on. Each test makes its own values and builder and shares no
 * state with the others.
 */
#include "objets.h"

#include "outils_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

namespace quorix::pdf {
namespace {

using test::text;

TEST(FormatNumber, WritesTheWritersRule) {
    // The tie cases need a value that binary holds exactly: 0.015625 is 1/64, so scaling by 100000
    // gives exactly 1562.5, which goes to 1563. A decimal such as 0.000005 is stored slightly off
    // and would not test the tie rule.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        const char* expected;
        const char* about;
    } cases[] = {
        {0, "0", "zero"},
        {-0.0, "0", "negative zero"},
        {-3, "-3", "negative integer"},
        {123456789, "123456789", "large integer, no exponent"},
        {12.5, "12.5", "trailing zeros removed"},
        {0.1 + 0.2, "0.3", "binary noise rounded away"},
        {-0.000001, "0", "-0 after rounding becomes 0"},
        {1.000004, "1", "rounds to an integer: the point goes too"},
        {1.000006, "1.00001", "five decimals"},
        {2.0 / 3.0, "0.66667", "rounded, not cut"},
        {595.28, "595.28", "A4 width"},
        {0.015625, "0.01563", "an exact tie goes away from zero"},
        {1e20, "100000000000000000000", "no exponent for large integers"},
        {1208925819614629174706176.0, "1208925819614629174706176", "2^80, exact"},
        {5e-324, "0", "the smallest subnormal"},
        {4503599627370495.5, "4503599627370495.5", "the last half-integers"},
        {-0.015625, "-0.01563", "also for negative numbers"},
        {std::nan(""), "0", "NaN"},
        {inf, "0", "infinity"},
        {-inf, "0", "minus infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.v), c.expected) << c.about;
    // 1e300 has 301 digits. The double nearest to it departs from a 1 followed by zeros only at
    // the 18th digit, so the comparison stops after 17.
    const std::string huge = formatNumber(1e300);
    EXPECT_EQ(huge.size(), 301u);
    EXPECT_EQ(huge.substr(0, 17), "10000000000000000");  // 1e300 is stored as 1000000000000000052504760…
}

// The space is escaped because 0x20 lies just below the printable range, not because it is a
// delimiter. An empty name still gives its slash.
TEST(FormatName, EscapesDelimitersAndOutsideBytes) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Type", "/Type"},
        {"A B", "/A#20B"},
        {"a#b", "/a#23b"},
        {"()<>[]{}/%", "/#28#29#3c#3e#5b#5d#7b#7d#2f#25"},
        {"application/pdf", "/application#2fpdf"},
        {"\xC3\xA9", "/#c3#a9"},  // é, byte by byte
        {"", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatName(c.name), c.expected) << c.name;
}

TEST(Serialize, WritesEachKind) {
    struct Case {
        Value v;
        const char* expected;
    } cases[] = {
        {nullptr, "null"},
        {true, "true"},
        {false, "false"},
        {Name("Page"), "/Page"},
        {PStr::fromText("Total"), "<546f74616c>"},
        {PStr(Bytes{0x00, 0xFF, 0x0A}), "<00ff0a>"},
        {PStr(), "<>"},
        {Array{}, "[]"},
        {Array{0, 0, 595.28, 841.89}, "[0 0 595.28 841.89]"},
        {Dict{}, "<< >>"},
        {Dict{{"Type", Name("Font")}, {"Size", 3}}, "<< /Type /Font /Size 3 >>"},
        {Ref{12, 0}, "12 0 R"},
        {Array{Dict{{"K", Array{Ref{1, 0}, true}}}}, "[<< /K [1 0 R true] >>]"},
        {PStream{Dict{{"Length", 99}, {"Filter", Name("FlateDecode")}}, Bytes{1, 2}},
         "<< /Length 2 /Filter /FlateDecode >>"},
    };
    // The stream case carries a stale Length of 99 with two bytes of data: the written 2 comes
    // from the data, yet keeps the key's first place, and no body follows.
    for (const Case& c : cases) EXPECT_EQ(serialize(c.v), c.expected);
}

TEST(Serialize, DictionaryKeepsInsertionOrderAndReplacesInPlace) {
    Dict d{{"Z", 1}, {"A", 2}};
    // Z is replaced where it stands while M, a new key, goes last. The calls chain because set
    // returns the dictionary.
    d.set("M", 3).set("Z", 4);
    EXPECT_EQ(serialize(d), "<< /Z 4 /A 2 /M 3 >>");
    EXPECT_TRUE(d.erase("A"));
    EXPECT_FALSE(d.erase("A"));
    EXPECT_EQ(serialize(d), "<< /Z 4 /M 3 >>");
}

TEST(Serialize, NestingBeyondEightyLevelsIsNull) {
    Value v = 1;
    // Each turn wraps the previous value in a one-element array, so the 1 ends up under 200
    // levels, far past the limit.
    for (int i = 0; i < 200; ++i) v = Array{v};
    std::string s = serialize(v);
    EXPECT_NE(s.find("null"), std::string::npos);
    EXPECT_EQ(s.find('1'), std::string::npos);
    // The outermost array counts as level 0, so levels 0 to 80 are written, which makes 81
    // brackets, and the array at level 81 becomes null.
    EXPECT_EQ(std::count(s.begin(), s.end(), '['), 81);
}

TEST(PStr, FromTextAndBack) {
    struct Case {
        const char* text;
        Bytes bytes;
        const char* about;
    } cases[] = {
        {"Total", {'T', 'o', 't', 'a', 'l'}, "printable ASCII stays one byte a character"},
        {"Soci\xC3\xA9t\xC3\xA9", {0xFE, 0xFF, 0, 'S', 0, 'o', 0, 'c', 0, 'i', 0, 0xE9, 0, 't', 0, 0xE9},
         "otherwise UTF-16BE after the mark"},
        {"a\nb", {0xFE, 0xFF, 0, 'a', 0, '\n', 0, 'b'}, "a control character is not printable ASCII"},
        {"\xF0\x9F\x98\x80", {0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}, "supplementary character as two surrogates"},
        {"", {}, "empty"},
    };
    // A single character outside printable ASCII moves the whole string to UTF-16BE, so seven
    // characters take 2 + 14 = 16 bytes. For U+1F600, subtracting 0x10000 leaves 0xF600: its top
    // ten bits, 0x3D, give D83D and its low ten, 0x200, give DE00.
    for (const Case& c : cases) {
        PStr s = PStr::fromText(c.text);
        EXPECT_EQ(s.bytes, c.bytes) << c.about;
        EXPECT_EQ(s.toText(), c.text) << c.about;
    }
}

TEST(PStr, ToTextReadsTheThreeForms) {
    struct Case {
        Bytes bytes;
        const char* text;
        const char* about;
    } cases[] = {
        {{0xFE, 0xFF, 0, 'A', 0x20, 0xAC, 0x42}, "A\xE2\x82\xAC", "UTF-16BE, trailing odd byte ignored"},
        {{0xFE, 0xFF, 0xD8, 0x00}, "\xEF\xBF\xBD", "a lone surrogate becomes U+FFFD"},
        {{0xEF, 0xBB, 0xBF, 0xC3, 0xA9}, "\xC3\xA9", "UTF-8 after its mark"},
        {{0xEF, 0xBB, 0xBF, 0xFF}, "\xEF\xBF\xBD", "ill-formed UTF-8 repaired"},
        {{'c', 0xE9, 0x80}, "c\xC3\xA9\xC2\x80", "otherwise one byte a character"},
    };
    // Only reading is checked here, since these bytes would not all come back from fromText: the
    // last case holds raw bytes above 0x7E, which fromText would write as UTF-16BE.
    for (const Case& c : cases) EXPECT_EQ(PStr(c.bytes).toText(), c.text) << c.about;
}

TEST(Bytes, BytesOfAndConcat) {
    EXPECT_EQ(bytesOf("q\n"), (Bytes{'q', '\n'}));
    EXPECT_EQ(bytesOf("\xC3\xA9t\xC3\xA9"), (Bytes{0xE9, 't', 0xE9}));   // Latin-1 text
    // The literal is split because "a" is itself a hex digit and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(bytesOf("\xFF" "a"), (Bytes{0xFF, 'a'}));                  // ill-formed byte kept
    EXPECT_EQ(bytesOf("\xE2\x82\xAC"), (Bytes{0xAC}));                   // low 8 bits of U+20AC
    Bytes a{1, 2}, b{}, c{3};
    // A braced list selects the overload taking views; the next call names the vector type to
    // reach the other one. The empty part adds nothing.
    EXPECT_EQ(concatBytes({a, b, c}), (Bytes{1, 2, 3}));
    EXPECT_EQ(concatBytes(std::vector<Bytes>{a, c}), (Bytes{1, 2, 3}));
}

// A small document checked by hand, byte for byte: object 2 is reserved and never set, so it
// is written nowhere and gets a free entry; the offsets are those of the bytes below.
TEST(PdfBuilder, WritesTheClassicLayoutByteForByte) {
    PdfBuilder b;
    // The catalogue's number is reserved first so that it is object 1, and its slot is filled once
    // the number of the page tree, 3, is known.
    const Ref cat = b.reserve();
    const Ref unused = b.reserve();
    const Ref pages = b.add(Dict{{"Type", Name("Pages")}, {"Count", 0}, {"Kids", Array{}}});
    b.set(cat, Dict{{"Type", Name("Catalog")}, {"Pages", pages}});
    b.addStream({}, bytesOf("abc"));
    EXPECT_EQ(unused.num, 2u);
    EXPECT_EQ(b.size(), 5u);

    const std::string id = "00112233445566778899aabbccddeeff";
    // The header is 9 bytes plus a 6-byte binary comment line, hence the first offset of 15.
    // Adding the object lengths gives 64, 116 and 168. Each table entry is exactly 20 bytes, so
    // the space before its newline matters.
    const std::string expected =
        std::string("%PDF-1.7\n\x25\xE2\xE3\xCF\xD3\n") +
        "1 0 obj\n<< /Type /Catalog /Pages 3 0 R >>\nendobj\n"          // at 15, 49 bytes
        "3 0 obj\n<< /Type /Pages /Count 0 /Kids [] >>\nendobj\n"       // at 64, 52 bytes
        "4 0 obj\n<< /Length 3 >>\nstream\nabc\nendstream\nendobj\n"    // at 116, 52 bytes
        "xref\n0 5\n"                                                   // at 168
        "0000000000 65535 f \n"
        "0000000015 00000 n \n"
        "0000000000 65535 f \n"
        "0000000064 00000 n \n"
        "0000000116 00000 n \n"
        "trailer\n<< /Size 5 /Root 1 0 R /ID [<" + id + "> <" + id + ">] >>\n"
        "startxref\n168\n%%EOF\n";
    EXPECT_EQ(text(b.build({cat, std::nullopt, id, {}})), expected);
}

// Every "n" entry of the table must point at the "N 0 obj" it names, whatever the content
// (binary stream bytes, escapes), and startxref at the table.
TEST(PdfBuilder, CrossReferenceOffsetsMatchTheBytes) {
    PdfBuilder b;
    const Ref info = b.add(Dict{{"Producer", PStr::fromText("Quorix \xC3\xA9t\xC3\xA9")}});
    b.reserve();
    Bytes binary(300);
    // 7 and 256 share no factor, so the first 256 of these 300 bytes take every byte value once,
    // line breaks included.
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<std::uint8_t>(i * 7);
    b.addStream(Dict{{"Length", 0}, {"Filter", Name("DCTDecode")}}, binary);
    const Ref root = b.add(Dict{{"Type", Name("Catalog")}});
    const std::string file = text(b.build({root, info, "", [](std::span<std::uint8_t> out) {
                                               for (auto& x : out) x = 0xAB;
                                           }}));

    // The search runs from the end because the file contains a binary body. The 10 added below is
    // the length of the keyword and its newline.
    const std::size_t sx = file.rfind("startxref\n");
    ASSERT_NE(sx, std::string::npos);
    const std::size_t xref = std::stoul(file.substr(sx + 10));
    ASSERT_EQ(file.compare(xref, 5, "xref\n"), 0);
    std::smatch m;
    // The iterators point into this string and the expression, so both must be named objects that
    // outlive the loop. Starting at the table keeps stream bytes out of the matches.
    std::string table = file.substr(xref);
    std::regex entry("(\\d{10}) (\\d{5}) ([nf]) \\n");
    int n = 0, used = 0;
    // The table is one section starting at 0, so the count of matches is the object number. It
    // advances in the loop header, so free entries skipped by continue are still counted.
    for (auto it = std::sregex_iterator(table.begin(), table.end(), entry); it != std::sregex_iterator(); ++it, ++n) {
        if ((*it)[3] == "f") continue;
        ++used;
        const std::size_t off = std::stoul((*it)[1]);
        const std::string head = std::to_string(n) + " 0 obj\n";
        EXPECT_EQ(file.compare(off, head.size(), head), 0) << "object " << n;
    }
    // Five entries cover slots 0 to 4; slot 0 and the reserved object 2 are free, which leaves
    // three in use.
    EXPECT_EQ(n, 5);
    EXPECT_EQ(used, 3);
    EXPECT_NE(file.find("/Info 1 0 R /ID [<abababababababababababababababab> <abababababababababababababababab>]"),
              std::string::npos);
    EXPECT_NE(file.find("<< /Length 300 /Filter /DCTDecode >>\nstream\n"), std::string::npos);
}

TEST(PdfBuilder, RandomIdentifierIs32HexDigits) {
    PdfBuilder b;
    const Ref root = b.add(Dict{{"Type", Name("Catalog")}});
    // With neither identifier nor source given, both builds draw from the default random source.
    // The expression's back-reference requires the two halves of one ID to be equal, while
    // separate builds must differ.
    const std::string f1 = text(b.build({root}));
    const std::string f2 = text(b.build({root}));
    std::smatch m1, m2;
    std::regex id("/ID \\[<([0-9a-f]{32})> <\\1>\\]");
    ASSERT_TRUE(std::regex_search(f1, m1, id));
    ASSERT_TRUE(std::regex_search(f2, m2, id));
    EXPECT_NE(m1[1], m2[1]);
}

TEST(PdfBuilder, GetDerefAndMisuse) {
    PdfBuilder b;
    const Ref unset = b.reserve();
    const Ref target = b.add(Name("X"));
    const Ref hop = b.add(target);

    EXPECT_TRUE(b.get(unset).isNull());
    EXPECT_TRUE(b.get(Ref{99, 0}).isNull());
    // The result refers to the argument itself, here a temporary, so it is usable only within this
    // expression.
    EXPECT_EQ(b.get(Value(5)), Value(5));  // not a reference: unchanged
    EXPECT_EQ(b.get(hop), Value(target));  // one step only
    EXPECT_EQ(b.deref(hop), Value(Name("X")));
    EXPECT_EQ(b.find(Ref{0, 0}), nullptr);

    // A cycle, and a chain of exactly 64 hops against one of 65.
    const Ref a = b.reserve();
    // The number of a must exist before c can point to it; setting a afterwards closes the loop.
    // Only the hop limit ends the walk.
    const Ref c = b.add(a);
    b.set(a, c);
    EXPECT_TRUE(b.deref(a).isNull());
    Ref last = b.add(7);
    // A reference to the slot holding 7 is one hop away; 62 more make 63, top64 makes 64, and the
    // reference added on top of it makes 65.
    for (int i = 0; i < 62; ++i) last = b.add(last);
    const Ref top64 = b.add(last);  // with the reference handed to deref: 64 hops to reach 7
    EXPECT_EQ(b.deref(top64), Value(7));
    EXPECT_TRUE(b.deref(b.add(top64)).isNull());

    EXPECT_THROW(b.set(Ref{1000, 0}, 1), PdfError);
    // Slot 0 exists in the builder but is never handed out, so it is refused like a number beyond
    // the end.
    EXPECT_THROW(b.set(Ref{0, 0}, 1), PdfError);
    EXPECT_THROW(b.build({Ref{1, 0}, std::nullopt, "not hex"}), PdfError);
    // These are valid hex digits, but an odd number of them cannot form whole bytes.
    EXPECT_THROW(b.build({Ref{1, 0}, std::nullopt, "abc"}), PdfError);
}

}  // namespace
}  // namespace quorix::pdf
