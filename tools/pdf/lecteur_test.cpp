// The reader on small files written by hand, each showing one way real files differ from the
// simple case, and on hostile ones. Copies made by the importer are checked by qpdf and
// pdftotext where they are installed.
#include "lecteur.h"

#include "assemblage.h"
#include "flux.h"
#include "outils_test.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quorix::pdf {
namespace {

using test::quote;
using test::run;
using test::text;
using test::writeFile;

// Builds small PDF files as strings, loads them with `loadPdf` and checks what comes back: page
// list, sizes, content, decoded streams and error codes. `Fabrique` turns a list of object bodies
// into a complete file, and `troisPages` gives the three-page base that the variants alter, either
// in the object list before `build` or in the finished bytes afterwards. Edits of the second kind
// must keep byte offsets in step, since the tables locate objects by position. The later tests
// copy pages into new files, reload the result and compare it with the source. The checks by
// external tools come last, so the in-process ones run even where those tools are absent.
Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A file from its objects (numbered from 1 in order), with a correct classic table unless the
// caller changes it afterwards. `before` goes ahead of the header.
struct Fabrique {
    std::string before;
    // The object number is the index plus one: `objets[8]` is object 9. References are written by
    // hand in the bodies, so new objects go at the end; inserting one in the middle would shift
    // the target of every later reference.
    std::vector<std::string> objets;
    // Raw text for the trailer dictionary; the caller supplies its own leading space.
    std::string trailerExtra;

    // When `offsetsOut` is given, entry i - 1 receives the offset of object i, which
    // `fluxDeReferences` needs to write its own table.
    std::string build(std::vector<std::size_t>* offsetsOut = nullptr) const {
        return test::fichierDObjets(objets, trailerExtra, before, offsetsOut);
    }
};

// Length counts `data` alone. The line feed before `endstream` is outside it, so binary data may
// itself end in any byte.
std::string streamObj(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Three pages under one node that hands down MediaBox and Resources; page 1 links to page 3,
// page 2 is rotated by 450°, page 3 has its own box.
Fabrique troisPages() {
    // Numbering the variants rely on: 1 catalog, 2 page tree, 3 to 5 the pages, 6 the font, 7 the
    // content of page 1, 8 its link. The content of page 3 is object 9 and that of page 2 is
    // object 10, so contents are not in page order.
    Fabrique f;
    f.objets = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 300] "
        "/Resources << /Font << /F1 6 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /Contents 7 0 R /Annots [8 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /Rotate 450 /Contents 10 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Contents 9 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        streamObj("", "BT /F1 12 Tf 20 100 Td (Page un) Tj ET"),
        "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Border [0 0 0] /Dest [5 0 R /Fit] >>",
        streamObj("", "BT /F1 12 Tf 20 100 Td (Page trois) Tj ET"),
        streamObj("", "BT /F1 12 Tf 20 100 Td (Page deux) Tj ET"),
    };
    return f;
}

// `page` counts from 0, and `at` throws on a page that is not there instead of reading past the
// list.
std::string contenu(Document& doc, std::size_t page) { return text(doc.pageContent(doc.getPages().at(page))); }

TEST(Lecteur, FlattensThePageTreeWithInheritedAttributes) {
    auto doc = loadPdf(bytes(troisPages().build()));
    ASSERT_EQ(doc->getPages().size(), 3u);
    EXPECT_FALSE(doc->recovered());
    const PageSize p1 = doc->pageSize(doc->getPages()[0]);
    EXPECT_EQ(p1.w, 200);
    EXPECT_EQ(p1.h, 300);
    const PageSize p2 = doc->pageSize(doc->getPages()[1]);
    // 450 is reduced modulo 360 to 90. A quarter turn swaps the inherited 200 by 300 box to 300 by
    // 200, while `rawW` keeps the width before rotation.
    EXPECT_EQ(p2.rot, 90);
    EXPECT_EQ(p2.w, 300);
    EXPECT_EQ(p2.h, 200);
    EXPECT_EQ(p2.rawW, 200);
    const PageSize p3 = doc->pageSize(doc->getPages()[2]);
    EXPECT_EQ(p3.w, 400);
    EXPECT_EQ(p3.h, 500);
    EXPECT_NE(contenu(*doc, 2).find("(Page trois) Tj"), std::string::npos);
    EXPECT_TRUE(doc->pageAttr(doc->getPages()[0], "Resources").dict());
}

// One row per way a file departs from the simple case; each must still give the three pages
// in tree order with the right text.
struct Variante {
    const char* about;
    std::function<std::string()> make;
    // Whether the reader is expected to have rebuilt the object list by recovery. Checking it
    // separates a file read through its tables from one that merely ended up with the right pages.
    bool recovered;
};

std::string avecPrefixe() {
    Fabrique f = troisPages();
    // 900 letters and a line feed put the header at offset 901, still inside the 1,024-byte
    // window. The refusal test uses 1,100 letters to land beyond it.
    f.before = std::string(900, 'x') + "\n";
    return f.build();
}

std::string startxrefFaux() {
    std::string s = troisPages().build();
    // `startxref` plus its line feed is 10 characters, so `at` is the first digit of the offset.
    // The search runs from the end because the keyword belongs to the file's tail.
    const std::size_t at = s.rfind("startxref\n") + 10;
    s.replace(at, s.find('\n', at) - at, "17");
    return s;
}

std::string tableEffacee() {
    std::string s = troisPages().build();
    const std::size_t at = s.find("xref\n");
    // Digits are overwritten one for one, so the file keeps its length and the trailer and
    // `startxref` stay where they were. Only the table's content is wrong: offsets, generations
    // and the section's counts all become nines.
    for (std::size_t i = at; i < s.find("trailer"); ++i)
        if (s[i] >= '0' && s[i] <= '9') s[i] = '9';
    return s;
}

std::string arbreDansLeDesordre() {
    // Objects written in the reverse of the tree's order, table lost: recovery must follow the
    // tree, not the file.
    Fabrique f = troisPages();
    // The tree now lists page 3 first, then pages 1 and 2, while the objects stay in file order 3,
    // 4, 5. Reading in file order would therefore give a different sequence.
    f.objets[1] = "<< /Type /Pages /Kids [5 0 R 3 0 R 4 0 R] /Count 3 /MediaBox [0 0 200 300] "
                  "/Resources << /Font << /F1 6 0 R >> >> >>";
    std::string s = f.build();
    // Erasing to the end takes the trailer and `startxref` along with the table, so nothing names
    // the catalog any more either.
    s.erase(s.find("xref\n"));
    return s;
}

std::string longueurFausse() {
    Fabrique f = troisPages();
    // The data is 41 bytes long. Trusting a Length of 31 would cut it after `(Page tr`, in the
    // middle of the string.
    f.objets[8] = "<< /Length 31 >>\nstream\nBT /F1 12 Tf 20 100 Td (Page trois) Tj ET\nendstream";
    return f.build();
}

std::string longueurIndirecte() {
    Fabrique f = troisPages();
    const std::string data = "BT /F1 12 Tf 20 100 Td (Page trois) Tj ET";
    f.objets[8] = "<< /Length 11 0 R >>\nstream\n" + data + "\nendstream";
    // This becomes object 11, the one Length refers to. It lies after the stream, so the length is
    // not yet known when the file is read from front to back.
    f.objets.push_back(std::to_string(data.size()));
    return f.build();
}

std::string miseAJourIncrementale() {
    // The text of page 3 is rewritten by a second revision; its stale version stays in the file.
    Fabrique f = troisPages();
    f.objets[8] = streamObj("", "BT /F1 12 Tf 20 100 Td (Ancien texte) Tj ET");
    std::string s = f.build();
    // Offset of the first revision's table, which becomes the Prev of the second. `stoul` stops at
    // the line feed after the digits.
    const std::size_t prev = std::stoul(s.substr(s.rfind("startxref\n") + 10));
    const std::size_t at = s.size();
    s += "9 0 obj\n" + streamObj("", "BT /F1 12 Tf 20 100 Td (Page trois) Tj ET") + "\nendobj\n";
    const std::size_t xref = s.size();
    char line[32];
    // A table entry is exactly 20 bytes: ten digits, a space, five digits, a space, the letter,
    // then a space and a line feed. The buffer of 32 leaves room for it and the final zero.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
    // The section `9 1` lists a single entry, for object 9. All other objects are found by
    // following Prev, and the newer entry must win over the one in the older table.
    s += "xref\n9 1\n" + std::string(line) + "trailer\n<< /Size 11 /Root 1 0 R /Prev " + std::to_string(prev) +
         " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return s;
}

// Big-endian field of a cross-reference stream row.
std::string be(std::uint64_t v, int width) {
    // Exactly `width` bytes, most significant first: `be(11, 4)` gives 00 00 00 0B. Higher bits
    // that do not fit are dropped.
    std::string s;
    for (int i = width - 1; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xFF));
    return s;
}

std::string hybride() {
    // Objects 9 and 10 (contents of pages 3 and 2) live only in an object stream that the
    // classic table does not list; the trailer's XRefStm names the stream that finds them.
    // Content streams cannot live in an object stream, so the pages' Contents point to streams
    // 12 and 13 through arrays stored there.
    Fabrique f = troisPages();
    f.objets[8] = "null";
    f.objets[9] = "null";
    // Pairs of object number and offset: object 9 at 0, object 10 at 30, both counted from First.
    // This index is 10 characters long, which is the value First gets.
    std::string objstmData = "9 0 10 30 ";
    const std::string first = std::to_string(objstmData.size());
    std::string o9 = "[12 0 R]";
    std::string o10 = "[13 0 R]";
    // Padding `[12 0 R]` to 30 characters makes object 10 start at the offset announced in the
    // index.
    o9.resize(30, ' ');
    objstmData += o9 + o10;
    f.objets.push_back(streamObj("/Type /ObjStm /N 2 /First " + first, objstmData));  // 11
    f.objets.push_back(streamObj("", "BT /F1 12 Tf 20 100 Td (Page trois) Tj ET"));   // 12
    f.objets.push_back(streamObj("", "BT /F1 12 Tf 20 100 Td (Page deux) Tj ET"));    // 13
    std::string s = f.build();
    // Drop 9 and 10 from the classic table (as free entries), as a hybrid file does.
    const std::size_t table = s.find("xref\n0 ");
    std::size_t line9 = table;
    // Eleven lines are skipped: `xref`, the section line and entries 0 to 8. `line9` is then the
    // start of the entry for object 9.
    for (int i = 0; i < 2 + 9; ++i) line9 = s.find('\n', line9) + 1;
    // Two 20-byte entries are replaced by two of the same size, so nothing after them moves.
    s.replace(line9, 40, "0000000000 65535 f \n0000000000 65535 f \n");
    // The cross-reference stream, written just before the table, with type-2 rows for 9 and 10.
    std::string rows = be(2, 1) + be(11, 4) + be(0, 2) + be(2, 1) + be(11, 4) + be(1, 2);
    // With widths 1, 4 and 2 each row is 7 bytes: type 2, the object stream's number 11, then the
    // index inside it, 0 or 1. Index `[9 2]` says the two rows describe objects 9 and 10.
    const std::string xrefObj = "14 0 obj\n" + streamObj("/Type /XRef /Size 15 /W [1 4 2] /Index [9 2]", rows) + "\nendobj\n";
    // Inserting at `table` leaves the offsets of objects 1 to 13 valid, as they all lie before it.
    // The new object takes over the old table offset, which is why XRefStm gets `table`.
    s.insert(table, xrefObj);
    const std::size_t tr = s.find("trailer\n<< /Size 14");
    // The 19 characters replaced are `trailer` with its line feed and `<< /Size 14`. Size grows to
    // 15 for object 14, and the edit lies after the table, so the table does not move again.
    s.replace(tr, 19, "trailer\n<< /Size 15 /XRefStm " + std::to_string(table));
    const std::size_t sx = s.rfind("startxref\n") + 10;
    // The classic table was pushed back by the length of the inserted object, so `startxref` has
    // to follow it.
    s.replace(sx, s.find('\n', sx) - sx, std::to_string(table + xrefObj.size()));
    return s;
}

std::string fluxDeReferences() {
    // Only a cross-reference stream (no classic table), compressed with a PNG Up predictor.
    std::vector<std::size_t> offsets;
    Fabrique f = troisPages();
    std::string s = f.build(&offsets);
    s.erase(s.find("xref\n"));
    const std::size_t xref = s.size();
    std::string raw;
    // The first row is predicted from a row of zeros, so it is stored unchanged after its filter
    // byte.
    std::string prev(6, '\0');
    // Twelve rows for ten objects: the free entry 0, objects 1 to 10, and object 11, the
    // cross-reference stream itself, whose offset is `xref`.
    for (std::size_t i = 0; i <= offsets.size() + 1; ++i) {
        std::string row = i == 0                   ? be(0, 1) + be(0, 4) + be(255, 1)
                          : i <= offsets.size() ? be(1, 1) + be(offsets[i - 1], 4) + be(0, 1)
                                                : be(1, 1) + be(xref, 4) + be(0, 1);
        raw.push_back(2);  // Up
        // Up stores each byte as its difference from the byte above, modulo 256: 05 under 07 is
        // stored as FE. Each stored row is 7 bytes, but Columns stays 6 because the filter byte is
        // not counted.
        for (std::size_t k = 0; k < 6; ++k) raw.push_back(char(std::uint8_t(row[k]) - std::uint8_t(prev[k])));
        prev = row;
    }
    const Bytes z = deflate(bytes(raw));
    const std::string n = std::to_string(offsets.size() + 2);
    s += std::to_string(offsets.size() + 1) + " 0 obj\n" +
         streamObj("/Type /XRef /Size " + n + " /Root 1 0 R /W [1 4 1] /Filter /FlateDecode "
                   "/DecodeParms << /Predictor 12 /Columns 6 >>",
                   std::string(z.begin(), z.end())) +
         "\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return s;
}

TEST(Lecteur, ReadsFilesThatDepartFromTheSimpleCase) {
    const Variante cases[] = {
        {"garbage before the header, within the first 1,024 bytes", avecPrefixe, false},
        {"startxref points to a wrong offset", startxrefFaux, true},
        {"cross-reference table overwritten", tableEffacee, true},
        {"no table at all, objects in the reverse of the tree's order", arbreDansLeDesordre, true},
        {"a stream whose Length is short by ten bytes", longueurFausse, false},
        {"a stream whose Length is an indirect object", longueurIndirecte, false},
        {"an incremental update rewriting an object", miseAJourIncrementale, false},
        {"a hybrid file: classic table with XRefStm and an object stream", hybride, false},
        {"a compressed cross-reference stream with a PNG predictor", fluxDeReferences, false},
    };
    for (const Variante& c : cases) {
        SCOPED_TRACE(c.about);
        std::unique_ptr<Document> doc;
        ASSERT_NO_THROW(doc = loadPdf(bytes(c.make())));
        EXPECT_EQ(doc->recovered(), c.recovered);
        ASSERT_EQ(doc->getPages().size(), 3u);
        std::vector<std::string> textes;
        for (std::size_t i = 0; i < 3; ++i) textes.push_back(contenu(*doc, i));
        // The expected order is picked from the label: a row whose `about` contains "reverse" is
        // checked against the order 3, 1, 2. Rewording that label changes which pages are
        // compared.
        const bool reordered = std::string(c.about).find("reverse") != std::string::npos;
        EXPECT_NE(textes[reordered ? 1 : 0].find("(Page un) Tj"), std::string::npos) << textes[0];
        EXPECT_NE(textes[reordered ? 2 : 1].find("(Page deux) Tj"), std::string::npos) << textes[1];
        // Matching through `ET` and a line feed proves the stream arrived whole and nothing was
        // glued to its end, which is what the wrong and indirect Length rows are after.
        EXPECT_NE(textes[reordered ? 0 : 2].find("(Page trois) Tj ET\n"), std::string::npos) << textes[2];
        EXPECT_EQ(doc->pageSize(doc->getPages()[reordered ? 0 : 2]).w, 400);
    }
}

TEST(Lecteur, RefusesWhatItCannotOpenWithTheUsersMessage) {
    struct Cas {
        const char* about;
        std::string file;
        const char* code;
        const char* message;
    };
    Fabrique tard = troisPages();
    tard.before = std::string(1100, 'x');
    Fabrique chiffre = troisPages();
    chiffre.trailerExtra = " /Encrypt << /Filter /Standard /V 2 /R 3 /O <00> /U <00> /P -4 >>";
    Fabrique sansPages = troisPages();
    sansPages.objets[0] = "<< /Type /Catalog >>";
    Fabrique boucle = troisPages();
    // The only kid of node 2 is node 2, so the tree holds no page at all. The walk has to stop and
    // then report the file as unreadable instead of returning an empty list.
    boucle.objets[1] = "<< /Type /Pages /Kids [2 0 R] /Count 1 >>";
    const Cas cases[] = {
        {"empty file", "", codes::kPasUnPdf, kPasUnPdf},
        {"a text file", "Bonjour, ceci n'est pas un PDF.\n", codes::kPasUnPdf, kPasUnPdf},
        {"header after the first 1,024 bytes", tard.build(), codes::kPasUnPdf, kPasUnPdf},
        {"encrypted, though its page tree is readable", chiffre.build(), codes::kProtege, kPdfProtege},
        {"no page tree", sansPages.build(), codes::kIllisible, kPdfIllisible},
        {"a page tree that is its own kid", boucle.build(), codes::kIllisible, kPdfIllisible},
        {"only a header", "%PDF-1.4\n", codes::kIllisible, kPdfIllisible},
        {"header then garbage", "%PDF-1.4\n" + std::string(5000, '('), codes::kIllisible, kPdfIllisible},
    };
    for (const Cas& c : cases) {
        SCOPED_TRACE(c.about);
        // Only `PdfError` is caught, so any other exception fails the test. Both the code and the
        // text are compared, since callers may rely on either.
        try {
            loadPdf(bytes(c.file));
            ADD_FAILURE() << "opened";
        } catch (const PdfError& e) {
            EXPECT_EQ(e.code, c.code);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Lecteur, EndsOnCyclesAndBoundsNesting) {
    // A /Prev that points to itself, a page-tree loop below a real page, an object stream that
    // lists itself, a 100,000-level array and a 200-level page tree.
    Fabrique f = troisPages();
    // Node 11 leads back to itself and to the root, and node 14 starts the deep tree. The expected
    // count of 3 means that pages 3, 4 and 5 are listed once each and that the page at the bottom
    // of node 14 is not listed.
    f.objets[1] = "<< /Type /Pages /Kids [3 0 R 11 0 R 4 0 R 14 0 R 5 0 R] /MediaBox [0 0 200 300] "
                  "/Resources << /Font << /F1 6 0 R >> >> >>";
    f.objets.push_back("<< /Type /Pages /Kids [11 0 R 2 0 R] >>");  // 11
    f.objets.push_back(std::string(100000, '[') + std::string(100000, ']'));  // 12
    // `13 0 ` is 5 characters, hence First 5. The stream is object 13 and claims to contain object
    // 13; the file's entry must win, so it still reads as a stream.
    f.objets.push_back(streamObj("/Type /ObjStm /N 1 /First 5", "13 0 << /Self 13 0 R >>"));  // 13
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<< /Type /Pages /Kids [";
    deep += "<< /Type /Page >>";
    for (int i = 0; i < 200; ++i) deep += "] >>";
    f.objets.push_back(deep);  // 14
    std::string s = f.build();
    const std::size_t xref = std::stoul(s.substr(s.rfind("startxref\n") + 10));
    // The key goes into the trailer, after the table, so the offset it names stays correct and the
    // table becomes its own predecessor.
    s.insert(s.rfind(" >>\nstartxref"), " /Prev " + std::to_string(xref));
    auto doc = loadPdf(bytes(s));
    EXPECT_EQ(doc->getPages().size(), 3u);
    EXPECT_TRUE(doc->objet(12).array());
    EXPECT_TRUE(doc->objet(13).stream());
    // A reference chain longer than 64 hops resolves to null.
    Fabrique chain = troisPages();
    // The object being added has number size + 1 and refers to the next one. Objects 11 to 80 thus
    // form the chain and object 81 holds 42. From 11 there are 70 references to follow, over the
    // limit; from 71 there are 10, under it.
    for (int i = 0; i < 70; ++i) chain.objets.push_back(std::to_string(chain.objets.size() + 2) + " 0 R");
    chain.objets.push_back("42");
    auto d2 = loadPdf(bytes(chain.build()));
    EXPECT_TRUE(d2->resolve(Ref{11, 0}).isNull());
    EXPECT_EQ(*d2->resolve(Ref{71, 0}).number(), 42);
}

TEST(Lecteur, SurvivesEveryTruncationAndCorruption) {
    // Every prefix of a few files, and every single byte flipped in one: each either opens or
    // gives a PdfError; nothing else escapes (the sanitiser builds catch the rest).
    for (const std::string& full : {troisPages().build(), hybride(), fluxDeReferences()}) {
        // `n` runs from the empty file to the complete one. Pages are also measured and decoded,
        // because damage can surface only when a stream is read and not while loading.
        for (std::size_t n = 0; n <= full.size(); ++n) {
            try {
                auto doc = loadPdf(bytes(full.substr(0, n)));
                for (const PageRecord& p : doc->getPages()) {
                    doc->pageSize(p);
                    doc->pageContent(p);
                }
            } catch (const PdfError&) {
            }
        }
    }
    const std::string base = hybride();
    for (std::size_t i = 0; i < base.size(); ++i) {
        std::string s = base;
        // The exclusive or with a nonzero constant always changes the byte, and the length stays
        // the same: `0` (0x30) becomes `j` (0x6A).
        s[i] = char(s[i] ^ 0x5A);
        try {
            auto doc = loadPdf(bytes(s));
            for (const PageRecord& p : doc->getPages()) doc->pageContent(p);
        } catch (const PdfError&) {
        }
    }
}

// Compresses with zlib directly instead of the project's `deflate`, so the decoder is tested
// against data from an independent encoder. `size` goes in as the worst-case capacity and comes
// out as the bytes written, hence the final `resize`. The check is an `EXPECT` because a fatal
// `ASSERT` cannot be used in a function that returns a value.
Bytes zlibCompress(const Bytes& in) {
    uLongf size = compressBound(uLong(in.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, in.data(), uLong(in.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

TEST(Lecteur, DecodesTheFiltersAndRefusesBombs) {
    auto doc = loadPdf(bytes(troisPages().build()));
    struct Cas {
        const char* about;
        Dict dict;
        std::string raw;
        std::string expected;
        std::string codec;
    };
    // The run of 3,000 identical letters brings long overlapping back-references, and the sentence
    // after it brings mostly literals.
    const Bytes phrase = bytes(std::string(3000, 'a') + "Le renard brun saute par-dessus le chien paresseux.");
    const Bytes z = zlibCompress(phrase);
    // Worked rows: in ASCII85 `z` stands for four zero bytes and the three characters `@:B` give
    // two; a lone hex digit 6 reads as 60, the backquote. In RunLength, 2 copies three bytes, FE
    // (254) repeats the next one 257 - 254 = 3 times and 80 ends the data. Literals such as "\x02"
    // "abc" are split because a hex escape would otherwise swallow the letters a to f.
    const Cas cases[] = {
        {"ASCII85", Dict{{"Filter", Name("ASCII85Decode")}}, "87cURD]j7BEbo7~>", "Hello world", ""},
        {"ASCII85 with z and a short group", Dict{{"Filter", Name("A85")}}, "z@:B~>", std::string("\0\0\0\0ab", 6), ""},
        {"ASCIIHex, odd digit", Dict{{"Filter", Name("AHx")}}, "48 65 6c6C 6>", "Hell`", ""},
        {"RunLength", Dict{{"Filter", Name("RunLengthDecode")}}, std::string("\x02" "abc" "\xFE" "z" "\x80", 7), "abczzz", ""},
        {"LZW, the classic example", Dict{{"Filter", Name("LZWDecode")}},
         std::string("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01", 9), "-----A---B", ""},
        {"Flate by the system zlib", Dict{{"Filter", Name("FlateDecode")}}, std::string(z.begin(), z.end()),
         text(phrase), ""},
        {"hex then a JPEG: stops at the image codec", Dict{{"Filter", Array{Name("AHx"), Name("DCTDecode")}}},
         "FFD8FF>", "\xFF\xD8\xFF", "DCTDecode"},
        {"Crypt is the identity", Dict{{"Filter", Name("Crypt")}}, "abc", "abc", ""},
    };
    for (const Cas& c : cases) {
        SCOPED_TRACE(c.about);
        Decoded d = doc->decodeStream(PStream{c.dict, bytes(c.raw)});
        EXPECT_EQ(text(d.data), c.expected);
        // `codec` is empty when the whole filter chain was undone. Otherwise it names the image
        // filter where decoding stopped, and `data` is still encoded with it.
        EXPECT_EQ(d.codec, c.codec);
    }

    try {
        doc->decodeStream(PStream{Dict{{"Filter", Name("Brotli")}}, bytes("x")});
        ADD_FAILURE();
    } catch (const PdfError& e) {
        EXPECT_EQ(e.code, codes::kFiltreInconnu);
        EXPECT_STREQ(e.what(), "Filtre inconnu : Brotli.");
        EXPECT_EQ(e.valeurs, (PdfError::Valeurs{{"filtre", "Brotli"}}));
    }
    try {
        // `streamBytes` promises fully decoded bytes, so an image codec is an error here, whereas
        // `decodeStream` hands the encoded data back with the codec's name.
        doc->streamBytes(PStream{Dict{{"Filter", Name("JPXDecode")}}, bytes("x")});
        ADD_FAILURE();
    } catch (const PdfError& e) {
        EXPECT_EQ(e.code, codes::kFiltreNonPris);
        EXPECT_STREQ(e.what(), "Filtre non pris en charge : JPXDecode.");
        EXPECT_EQ(e.valeurs, (PdfError::Valeurs{{"filtre", "JPXDecode"}}));
    }
    try {
        doc->decodeStream(PStream{Dict{{"Filter", Name("FlateDecode")}}, bytes("pas du tout compressé")});
        ADD_FAILURE();
    } catch (const PdfError& e) {
        EXPECT_EQ(e.code, codes::kFluxIllisible);
        EXPECT_STREQ(e.what(), "Flux compressé illisible.");
    }

    // 64 MiB of zeros compressed twice: a few hundred bytes that would expand 100,000-fold.
    const Bytes bomb = zlibCompress(zlibCompress(Bytes(std::size_t{64} << 20, 0)));
    // Under 100,000 bytes for 67,108,864 of output is a ratio above 670, so the refusal below
    // cannot be put down to a large input.
    ASSERT_LT(bomb.size(), 100000u);
    try {
        doc->decodeStream(PStream{Dict{{"Filter", Array{Name("FlateDecode"), Name("FlateDecode")}}}, bomb});
        ADD_FAILURE() << "the bomb was decoded";
    } catch (const PdfError& e) {
        EXPECT_EQ(e.code, codes::kFluxTropGrand);
        EXPECT_STREQ(e.what(), kFluxTropGrand);
    }
    // The same bomb as a page's content: the page is listed, its content refused.
    Fabrique f = troisPages();
    // Object 7 is the content of page 1 alone. Loading does not decode it, so the damage stays
    // limited to that page.
    f.objets[6] = "<< /Length " + std::to_string(bomb.size()) + " /Filter [/FlateDecode /FlateDecode] >>\nstream\n" +
                  text(bomb) + "\nendstream";
    auto piege = loadPdf(bytes(f.build()));
    EXPECT_EQ(piege->getPages().size(), 3u);
    EXPECT_THROW(piege->pageContent(piege->getPages()[0]), PdfError);
}

// ---- Import ---------------------------------------------------------------------------------

class Import : public ::testing::Test {
protected:
    // Both tools are required, so a machine with only one of them skips the external checks
    // altogether.
    static bool haveOracles() { return test::haveTool("qpdf") && test::haveTool("pdftotext"); }
    static void expectQpdfClean(const std::filesystem::path& file) {
        // qpdf exits with a nonzero status for warnings as well as errors, so 0 means it had
        // nothing to report. Its output is shown on failure.
        const test::Run r = run("qpdf --check " + quote(file));
        EXPECT_EQ(r.status, 0) << r.out;
    }
};

TEST_F(Import, PagesCopiedOutOfOrderKeepTheirLinksAndInheritedAttributes) {
    auto doc = loadPdf(bytes(troisPages().build()));
    Assemblage a = openBuild({{doc.get(), 2, {}}, {doc.get(), 0, {}}});
    // A copied content stream is a window into the source file: copying pages copies no data.
    const Value& contenu = a.builder->deref(*a.builder->find(a.refs[0])->dict()->get("Contents"));
    ASSERT_TRUE(contenu.stream());
    const ByteView fichier(doc->bytes());
    // The copied stream must lie within the source's own buffer. The source document therefore has
    // to outlive the builder, at least until `assemble` has written the bytes out.
    EXPECT_GE(contenu.stream()->data.data(), fichier.data());
    EXPECT_LE(contenu.stream()->data.end(), fichier.data() + fichier.size());
    const Bytes out = assemble(*a.builder, a.refs);

    auto copie = loadPdf(out);
    ASSERT_EQ(copie->getPages().size(), 2u);
    const PageRecord& trois = copie->getPages()[0];
    const PageRecord& un = copie->getPages()[1];
    // Inherited attributes are the page's own now.
    EXPECT_TRUE(un.dict.has("MediaBox"));
    EXPECT_TRUE(un.dict.has("Resources"));
    EXPECT_EQ(copie->pageSize(un).w, 200);
    EXPECT_EQ(copie->pageSize(trois).w, 400);
    // The link of page 1 reaches the copied page 3, and no hidden third page was dragged in.
    const Value& annot = copie->resolve((*copie->pageAttr(un, "Annots").array())[0]);
    const Value& dest = copie->get(annot, "Dest");
    ASSERT_TRUE(dest.array());
    // The destination must name the very object listed in the new page tree, not a second copy of
    // page 3 made while following the link.
    EXPECT_EQ(*(*dest.array())[0].ref(), *trois.ref);
    int pagesInFile = 0;
    // Goes through every object in the table and not just the page tree, since a page dragged in
    // by a reference would be in the file without being listed.
    for (const auto& [num, e] : copie->xref())
        if (const Dict* d = copie->objet(num).dict())
            if (d->get("Type") && d->get("Type")->isName("Page")) ++pagesInFile;
    EXPECT_EQ(pagesInFile, 2);
    // The font both pages share is copied once.
    const Value& f3 = copie->resolve(*copie->get(copie->pageAttr(trois, "Resources"), "Font").dict()->get("F1"));
    const Value* f1 = copie->get(copie->pageAttr(un, "Resources"), "Font").dict()->get("F1");
    EXPECT_EQ(*copie->get(copie->pageAttr(trois, "Resources"), "Font").dict()->get("F1"), *f1);
    EXPECT_TRUE(f3.dict());

    if (!haveOracles()) GTEST_SKIP() << "qpdf or pdftotext is not installed";
    const auto file = writeFile("import-31.pdf", out);
    expectQpdfClean(file);
    EXPECT_EQ(run("pdftotext -f 1 -l 1 " + quote(file) + " -").out.find("Page trois"), 0u);
    EXPECT_EQ(run("pdftotext -f 2 -l 2 " + quote(file) + " -").out.find("Page un"), 0u);
}

// Links to pages outside the selection: the link stays, without its target, and the page it
// named is not carried along hidden (content included) in a file meant to hold the selection.
TEST_F(Import, LinksToPagesLeftOutDoNotBringThemIn) {
    Fabrique f = troisPages();
    // Page 1 now has two links: object 8 aims at page 3 through Dest, object 11 at page 2 through
    // a GoTo action. Each form of target is thus tested both kept and dropped.
    f.objets[2] = "<< /Type /Page /Parent 2 0 R /Contents 7 0 R /Annots [8 0 R 11 0 R] >>";
    f.objets.push_back("<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /GoTo /D [4 0 R /XYZ 0 50 0] >> >>");
    auto doc = loadPdf(bytes(f.build()));
    struct Cas {
        std::vector<std::size_t> pages;
        bool lienVersTrois, actionVersDeux;  // each target kept
    } cas[] = {{{0}, false, false}, {{0, 2}, true, false}, {{1, 0}, false, true}};
    for (const Cas& c : cas) {
        std::vector<PageSource> sel;
        for (std::size_t p : c.pages) sel.push_back({doc.get(), p, {}});
        Assemblage a = openBuild(sel);
        const Bytes out = assemble(*a.builder, a.refs);
        auto copie = loadPdf(out);
        const std::vector<PageRecord>& pages = copie->getPages();
        ASSERT_EQ(pages.size(), c.pages.size());
        int pagesInFile = 0;
        for (const auto& [num, e] : copie->xref())
            if (const Dict* d = copie->objet(num).dict())
                if (d->get("Type") && d->get("Type")->isName("Page")) ++pagesInFile;
        EXPECT_EQ(pagesInFile, int(c.pages.size()));
        const std::string octets = text(out);
        // Searching the raw output works because the source contents are unfiltered and are copied
        // as they stand.
        EXPECT_EQ(octets.find("Page trois") != std::string::npos, c.lienVersTrois);
        EXPECT_EQ(octets.find("Page deux") != std::string::npos, c.actionVersDeux);

        // Page 1 comes first in the output unless the selection is `{1, 0}`, where it is second.
        const PageRecord& un = pages[c.pages[0] == 0 ? 0 : 1];
        const Array& annots = *copie->pageAttr(un, "Annots").array();
        ASSERT_EQ(annots.size(), 2u);
        const Array& dest = *copie->get(annots[0], "Dest").array();
        const Array& action = *copie->get(copie->get(annots[1], "A"), "D").array();
        // A dropped target becomes null in its place, so the arrays keep their 2 and 5 elements
        // and the view settings after it stay at their positions.
        ASSERT_EQ(dest.size(), 2u);
        ASSERT_EQ(action.size(), 5u);
        EXPECT_EQ(action[1], Value(Name("XYZ")));
        if (c.lienVersTrois) EXPECT_EQ(*dest[0].ref(), *pages[1].ref);
        else EXPECT_TRUE(dest[0].isNull());
        if (c.actionVersDeux) EXPECT_EQ(*action[0].ref(), *pages[0].ref);
        else EXPECT_TRUE(action[0].isNull());
        if (haveOracles()) expectQpdfClean(writeFile("liens-hors-selection.pdf", out));
    }
}

TEST_F(Import, MergeAndExtractThroughTheWholeFileOperations) {
    const Bytes a = bytes(troisPages().build());
    const Bytes b = bytes(hybride());
    const Bytes merged = fusionnerPdf({a, b, a});
    const std::vector<PageInfo> pages = listerPages(merged);
    ASSERT_EQ(pages.size(), 9u);
    // Three files of three pages: index 4 is page 2 of the hybrid file, index 8 is page 3 of the
    // last copy. Their rotation and width show that attributes survive the merge.
    EXPECT_EQ(pages[4].rot, 90);
    EXPECT_EQ(pages[8].w, 400);

    // Pages come out in the order asked for, so merged page 9 is first and pages 2 and 3 follow.
    const Bytes extrait = extrairePages(merged, "9, 2-3");
    auto doc = loadPdf(extrait);
    ASSERT_EQ(doc->getPages().size(), 3u);
    EXPECT_NE(contenu(*doc, 0).find("Page trois"), std::string::npos);
    EXPECT_NE(contenu(*doc, 1).find("Page deux"), std::string::npos);

    struct Plage {
        const char* texte;
        std::vector<std::size_t> pages;
    };
    // Input counts from 1 and results from 0. Open ends reach the first or last page, reversed
    // bounds are put in ascending order, and a page already chosen is not repeated: `3,1-4` gives
    // 2, 0, 1, 3. Bounds past the end are clipped, even those too large for an integer. The bytes
    // E2 80 93 are an en dash, accepted like the hyphen and the colon.
    for (const Plage& p : {Plage{"1-3,5", {0, 1, 2, 4}}, Plage{"8-", {7, 8}}, Plage{"-2", {0, 1}}, Plage{" 4 ", {3}},
                           Plage{"5-3", {2, 3, 4}}, Plage{"2 \xE2\x80\x93 3; 9 : 8", {1, 2, 7, 8}},
                           Plage{"3,1-4", {2, 0, 1, 3}}, Plage{"-", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                           Plage{"8-12, 99", {7, 8}}, Plage{"1,,2", {0, 1}}, Plage{"1-99999999999999999999", {0, 1, 2, 3, 4, 5, 6, 7, 8}}})
        EXPECT_EQ(parseRanges(p.texte, 9), p.pages) << p.texte;
    struct Erreur {
        const char* texte;
        const char* code;
        const char* message;
    };
    // Page 0 is a mistake in the input and is rejected even inside `0-3`. Pages past the end count
    // as an error only when nothing valid is left, as with `10, 12-14` for 9 pages.
    for (const Erreur& e : {Erreur{"", codes::kSelectionVide, "Indiquez au moins une page."},
                            Erreur{" ,; ", codes::kSelectionVide, "Indiquez au moins une page."},
                            Erreur{"0", codes::kPlageIncomprise, "Plage incomprise : « 0 »."},
                            Erreur{"2,a", codes::kPlageIncomprise, "Plage incomprise : « a »."},
                            Erreur{"1-2-3", codes::kPlageIncomprise, "Plage incomprise : « 1-2-3 »."},
                            Erreur{"0-3", codes::kPlageIncomprise, "Plage incomprise : « 0-3 »."},
                            Erreur{"10-", codes::kHorsDocument, "Aucune page valide dans cette sélection (le document en compte 9)."},
                            Erreur{"10, 12-14", codes::kHorsDocument,
                                   "Aucune page valide dans cette sélection (le document en compte 9)."}}) {
        try {
            parseRanges(e.texte, 9);
            ADD_FAILURE() << e.texte;
        } catch (const PdfError& x) {
            EXPECT_EQ(x.code, e.code) << e.texte;
            EXPECT_STREQ(x.what(), e.message) << e.texte;
        }
    }

    if (!haveOracles()) GTEST_SKIP() << "qpdf or pdftotext is not installed";
    const auto file = writeFile("fusion.pdf", merged);
    expectQpdfClean(file);
    EXPECT_EQ(run("qpdf --show-npages " + quote(file)).out, "9\n");
}

}  // namespace
}  // namespace quorix::pdf
