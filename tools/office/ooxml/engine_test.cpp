// The spreadsheet packages and the ZIP reader against independent readers and writers:
// Python's zipfile (archives both ways, crafted refusals), openpyxl (workbooks both ways)
// and LibreOffice (our workbook recalculated and converted to CSV).
#include "engine.h"

#include "sha256.h"
#include "zip.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quorix::office {
namespace {

namespace fs = std::filesystem;
using engine::EngineError;
using engine::Json;

const fs::path kOracle = fs::path(__FILE__).parent_path() / "zip_oracle.py";
// Debian's interpreter, which has openpyxl (a shim earlier on the PATH may not).
const std::string kPython = "/usr/bin/python3";

// The directory carries the process id, so test processes running side by side do not write over
// each other's files. It is created if absent, but the file itself is not.
fs::path scratch(const std::string& name) {
    const fs::path dir = fs::path(QUORIX_TEST_TMP) / ("ooxml-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// The status is the raw value of pclose, not an exit code: a command that exits with 1 gives 256
// on Linux. Compare it with 0 only; -1 stays when the pipe could not be opened.
struct Sortie {
    int status;
    std::string out;
};

// Standard error joins the output, so a failed check can print the reason. The redirection is
// appended at the end, so in a chain such as "cd x && y" it covers the last command only. The pipe
// is drained before pclose, because a child blocked on a full pipe would never exit.
Sortie run(const std::string& command) {
    Sortie r{-1, ""};
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 65536> buf;
        std::size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
        r.status = pclose(p);
    }
    return r;
}

// EXPECT, not ASSERT, because ASSERT needs a function returning void; after a failure the parse
// still runs, on whatever the command printed. As run merges standard error, the script must print
// nothing but its JSON there or on standard output.
Json oracle(const std::string& args) {
    const Sortie r = run(kPython + " " + kOracle.string() + " " + args);
    EXPECT_EQ(r.status, 0) << r.out;
    return Json::parse(r.out);
}

bool haveOpenpyxl() { return run(kPython + " -c 'import openpyxl'").status == 0; }

// A file that cannot be opened gives empty bytes and no error, so the failure appears in the check
// that uses them.
core::Bytes readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return core::Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& p, const core::Bytes& b) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before another process reads it.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

core::Bytes bytesOf(std::string_view s) { return core::Bytes(s.begin(), s.end()); }

std::string hexSha(const core::Bytes& b) {
    core::Sha256 h;
    h.update(b.data(), b.size());
    return core::toHex(h.finish());
}

// The code of the EngineError that `f` throws, or "" when it throws none.
template <class F>
std::string codeOf(F&& f) {
    // Only EngineError is turned into a code; another exception type leaves the function and fails
    // the test. The empty result therefore means that the call succeeded.
    try {
        f();
    } catch (const EngineError& e) {
        return e.code;
    }
    return "";
}

// ---- Pure functions: one table each ----------------------------------------------------

TEST(Ooxml, referencesAndDates) {
    // Column names have no zero digit: one letter covers 0 to 25, two letters cover the next 26 ×
    // 26 = 676 indexes, 26 to 701, and 702 opens the three-letter names.
    EXPECT_EQ(colName(0), "A");
    EXPECT_EQ(colName(25), "Z");
    EXPECT_EQ(colName(26), "AA");
    EXPECT_EQ(colName(701), "ZZ");
    EXPECT_EQ(colName(702), "AAA");
    EXPECT_EQ(colIndex("aa"), 26);
    // The row comes first in the call although the column comes first in the text: row 1, column 3
    // is D2.
    EXPECT_EQ(cellRef(1, 3), "D2");
    const auto b7 = parseRef("$B$7");
    ASSERT_TRUE(b7);
    EXPECT_EQ(b7->r, 6);
    EXPECT_EQ(b7->c, 1);
    ASSERT_TRUE(parseRef(" B0 "));
    // Row 0 parses and gives -1, so a successful parse does not prove that the row can be used as
    // an index.
    EXPECT_EQ(parseRef("B0")->r, -1);
    // In order: four letters, eight digits, digits before letters, nothing at all, text after the
    // row, and a doubled anchor.
    for (const char* bad : {"ABCD1", "A12345678", "1A", "", "A1B", "$$A1"}) EXPECT_FALSE(parseRef(bad)) << bad;

    // Day 1 is 1900-01-01; the format's 29 February 1900 (serial 60) reads as the 28th.
    struct D {
        double serial;
        const char* iso;
    };
    // Because 60 is taken by a day that never existed, serials from 61 on run one ahead of the
    // real day count: 1 March 1900 is day 31 + 28 + 1 = 60 but has serial 61.
    for (const D& d : {D{1, "1900-01-01"}, D{59, "1900-02-28"}, D{60, "1900-02-28"}, D{61, "1900-03-01"}, D{45000.75, "2023-03-15"},
                       D{46232, "2026-07-29"}})
        EXPECT_EQ(serialToIso(d.serial), d.iso) << d.serial;
    // The way back skips 60: 28 February gives 59 and the next day 61. Serial 60 is thus the one
    // that does not survive a round trip, since it reads as 28 February and returns as 59.
    EXPECT_EQ(dateToSerial("1900-03-01"), 61);
    EXPECT_EQ(dateToSerial("2026-07-29"), 46232);
    EXPECT_EQ(dateToSerial("1900-02-28"), 59);
    for (const char* bad : {"2026-02-29", "2026-13-01", "2026-7-29", "hier", "2024-02-30"}) EXPECT_FALSE(dateToSerial(bad)) << bad;
    EXPECT_EQ(dateToSerial("2024-02-29"), 45351);
}

TEST(Ooxml, escapingTokensAndNumbers) {
    EXPECT_EQ(xmlEsc("a&b<c>\"d'"), "a&amp;b&lt;c&gt;&quot;d&apos;");
    EXPECT_EQ(xmlEsc(std::string("\x01\x02\x0B\x0C\x1F", 5)), "");
    // Tab and line feed are control characters that XML 1.0 allows, so they must come through
    // unchanged.
    EXPECT_EQ(xmlEsc("l1\nl2\t"), "l1\nl2\t");
    // References first, &amp; last: "&amp;lt;" is the text "&lt;", not "<".
    EXPECT_EQ(xmlUnescape("&#233;&#xE9;&amp;lt;&lt;"), "\xC3\xA9\xC3\xA9&lt;<");

    // The declaration and the comment give no token, which leaves five: the opening a, the text
    // "t<", the CDATA text "<raw>", the self-closing br and the closing a. CDATA is a token of its
    // own, not joined to the text before it.
    const auto toks = xmlTokens("<?xml version=\"1.0\"?><!-- c --><a x:y='1 &amp; 2' b=\"q\">t&lt;<![CDATA[<raw>]]><br/></a>");
    ASSERT_EQ(toks.size(), 5u);
    EXPECT_EQ(toks[0].kind, XmlToken::Kind::Open);
    EXPECT_EQ(toks[0].name, "a");
    // The raw text keeps its references until attrsOf decodes them, and either quote character may
    // delimit a value.
    EXPECT_EQ(attrsOf(toks[0].raw), (std::map<std::string, std::string>{{"x:y", "1 & 2"}, {"b", "q"}}));
    EXPECT_EQ(toks[1].text, "t<");
    EXPECT_EQ(toks[2].text, "<raw>");
    EXPECT_EQ(toks[3].kind, XmlToken::Kind::Self);
    EXPECT_EQ(toks[4].kind, XmlToken::Kind::Close);
    EXPECT_EQ(local("x:sheet"), "sheet");
    // The pieces are joined in document order without a separator, and the unterminated tag ends
    // the walk without losing the text already found.
    EXPECT_EQ(textOf("<si><t>a</t><t>b</t></si><unterminated"), "ab");

    // The pairs sit on both sides of each switch: 1e20 is written in full and 1e21 with an
    // exponent, 0.000001 in full and 1e-7 with an exponent, whose digits are not padded with
    // zeros. 0.1 + 0.2 needs 17 digits to read back as the same double.
    for (auto [v, s] : std::initializer_list<std::pair<double, const char*>>{
             {0.1 + 0.2, "0.30000000000000004"}, {1e21, "1e+21"}, {1e20, "100000000000000000000"}, {1e-7, "1e-7"},
             {0.000001, "0.000001"}, {-2.5, "-2.5"}, {123456789012, "123456789012"}, {1.5e-10, "1.5e-10"}})
        EXPECT_EQ(shortestNumber(v), s) << s;
}

TEST(Ooxml, sharedFormulasAndDisplayKinds) {
    EXPECT_EQ(shiftFormula("A1*$B$1", 1, 0), "A2*$B$1");
    // LOG10 has the very shape of a reference, column LOG and row 10, so a shift by shape alone
    // would break the function name.
    EXPECT_EQ(shiftFormula("LOG10(A1)", 1, 1), "LOG10(B2)");
    EXPECT_EQ(shiftFormula("\"A1\"&A1", 2, 0), "\"A1\"&A3");
    EXPECT_EQ(shiftFormula("A1-B2", -1, 0), "A1-B1");  // A0 would leave the sheet
    // Each end of a range moves on its own, and so does each half of a reference: $A1 changes only
    // its row, A$3 only its column.
    EXPECT_EQ(shiftFormula("SUM($A1:A$3)", 1, 1), "SUM($A2:B$3)");

    const std::string money = "#,##0.00\\ \"€\"", pct = "0.0%", date = "dd/mm/yyyy", num2 = "0.00", entier = "#,##0", rien = "@";
    // A null code leaves the id alone to decide. Custom formats are numbered from 164 in this
    // format, and for those below the kind comes from the code text.
    EXPECT_EQ(displayKind(14, nullptr), "date");
    EXPECT_EQ(displayKind(3, nullptr), "int");
    EXPECT_EQ(displayKind(10, nullptr), "pct");
    EXPECT_EQ(displayKind(44, nullptr), "money");
    EXPECT_EQ(displayKind(0, nullptr), "");
    EXPECT_EQ(displayKind(164, &money), "money");
    EXPECT_EQ(displayKind(165, &pct), "pct");
    EXPECT_EQ(displayKind(166, &date), "date");
    EXPECT_EQ(displayKind(167, &num2), "num2");
    EXPECT_EQ(displayKind(168, &entier), "int");
    EXPECT_EQ(displayKind(169, &rien), "");

    const auto rows = parseCsv("a;\"b;c\";d\r\n\r\n1;2;3", ';');
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"a", "b;c", "d"}, {"1", "2", "3"}}));
    // A quote opens a quoted field only at its start; in the middle of a field it is an ordinary
    // character.
    EXPECT_EQ(parseCsv("x\"y", ',')[0][0], "x\"y");
    // Each line holds one comma and one semicolon, so this pins the tie: the semicolon wins.
    EXPECT_EQ(guessSep("a,b;c\n1,2;3"), ';');
    EXPECT_EQ(guessSep("a\tb\tc\n1\t2\t3"), '\t');
    // The guard applies to texts, so the number 5.0 is written bare. The space in front of "-2"
    // does not hide the sign, and that text gets its apostrophe too. An absent value leaves an
    // empty field before the separator.
    EXPECT_EQ(toCsv({{std::string("=1+1"), 5.0, std::string("a\"b")}, {std::monostate{}, std::string(" -2"), 0.5}}),
              "'=1+1;5;\"a\"\"b\"\r\n;' -2;0.5");
    // What toCsv writes, parseCsv reads back (the guard apart).
    EXPECT_EQ(parseCsv(toCsv({{std::string("l1\nl2"), std::string("x;y")}}), ';'), (std::vector<std::vector<std::string>>{{"l1\nl2", "x;y"}}));
}

// ---- ZIP: Python's zipfile both ways ------------------------------------------------------

TEST(Zip, readsWhatPythonWrites) {
    const fs::path file = scratch("python.zip");
    // Stored and deflated entries, a folder, a comment of 65535 bytes at the end.
    const Json want = oracle("write-zip " + file.string());
    const auto entries = core::readZip(readBytes(file));
    Json got = Json::object();
    // One digest per name, so a lost entry, an extra one or a changed byte each make the two
    // objects differ.
    for (const auto& e : entries) got[e.name] = hexSha(e.data);
    EXPECT_EQ(got, want);
}

TEST(Zip, pythonReadsOurArchives) {
    // The 96 and 97 byte entries sit on either side of the size from which writeZip compresses;
    // the table of methods below depends on these exact lengths.
    std::string compressible(4000, 'a'), limite(96, 'b'), juste(97, 'c');
    core::Bytes aleatoire(3000);
    // The seed is fixed, so the noise is the same on every run.
    std::mt19937 gen(7);
    for (auto& b : aleatoire) b = std::uint8_t(gen());
    const std::vector<core::ZipEntry> entries = {{"a.txt", bytesOf(compressible)}, {"dossier/96.txt", bytesOf(limite)},
                                                  {"97.txt", bytesOf(juste)},       {"bruit.bin", aleatoire},
                                                  {"\xC3\xA9t\xC3\xA9.txt", {}}};
    struct W {
        const char* name;
        core::Bytes (*write)(const std::vector<core::ZipEntry>&);
        std::vector<int> methods;  // per entry, as Python reads them
    };
    // Method 0 is stored and 8 is deflated. writeZip stores the 96 byte entry and deflates the 97
    // byte one, while makeZip deflates both; the noise and the empty entry stay stored in each
    // case, as deflating them gains nothing.
    for (const W& w : {W{"writeZip", core::writeZip, {8, 0, 8, 0, 0}}, W{"makeZip", core::makeZip, {8, 8, 8, 0, 0}},
                       W{"storedZip", core::storedZip, {0, 0, 0, 0, 0}}}) {
        const fs::path file = scratch(std::string(w.name) + ".zip");
        writeBytes(file, w.write(entries));
        const Json read = oracle("zip-read " + file.string());
        ASSERT_EQ(read.size(), entries.size()) << w.name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            ASSERT_TRUE(read.contains(entries[i].name)) << w.name << " " << entries[i].name;
            EXPECT_EQ(read[entries[i].name][0], hexSha(entries[i].data)) << w.name << " " << entries[i].name;
            EXPECT_EQ(read[entries[i].name][1], w.methods[i]) << w.name << " " << entries[i].name;
        }
        // And our own reader gives the same bytes back.
        const auto back = core::readZip(readBytes(file));
        ASSERT_EQ(back.size(), entries.size());
        // Entries are compared by position, so the reader must also keep the order in which they
        // were written.
        for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(back[i].data, entries[i].data) << w.name;
    }
}

TEST(Zip, craftedArchivesAreRefused) {
    struct C {
        const char* kind;
        const char* code;
    };
    for (const C& c : {C{"bomb", "archiveTropVolumineuse"}, C{"bombs", "archiveTropVolumineuse"}, C{"crc", "crcIncorrect"},
                       C{"dotdot", "nomEntreeDangereux"}, C{"absolute", "nomEntreeDangereux"}, C{"control", "nomEntreeDangereux"}}) {
        const fs::path file = scratch(std::string(c.kind) + ".zip");
        const Sortie made = run(kPython + " " + kOracle.string() + " crafted " + file.string() + " " + c.kind);
        ASSERT_EQ(made.status, 0) << made.out;
        const core::Bytes zip = readBytes(file);
        EXPECT_EQ(codeOf([&] { core::readZip(zip); }), c.code) << c.kind;
    }
    // The bounds are the caller's: the same small archive passes a loose bound and fails a tight one.
    const core::Bytes zip = core::writeZip({{"a.txt", bytesOf(std::string(5000, 'a'))}, {"b.txt", bytesOf(std::string(5000, 'b'))}});
    // The first bound is for one entry, the second for the sum, and both are inclusive. With two
    // entries of 5000 bytes, 4999 fails on the entry, 9999 fails on the total of 10000, and the
    // exact values pass.
    EXPECT_EQ(codeOf([&] { core::readZip(zip, {4999, 1 << 20}); }), "archiveTropVolumineuse");
    EXPECT_EQ(codeOf([&] { core::readZip(zip, {5000, 9999}); }), "archiveTropVolumineuse");
    EXPECT_EQ(codeOf([&] { core::readZip(zip, {5000, 10000}); }), "");
}

TEST(Zip, entryNames) {
    // Two dots are refused only as a whole path segment, so "a..b" passes, as does a file name
    // that starts with a dot.
    for (const char* ok : {"a.txt", "xl/worksheets/sheet1.xml", "pieces/.env", "été/ü.txt", "a..b"}) EXPECT_TRUE(core::isSafeEntryName(ok)) << ok;
    for (const char* bad : {"", "/etc/passwd", "\\\\srv\\x", "C:x.txt", "a/../b", "..", "./a", "a//b", "a\\..\\b", "a\tb", "a\x7F"})
        EXPECT_FALSE(core::isSafeEntryName(bad)) << bad;
}

TEST(Zip, damagedContainers) {
    const core::Bytes zip = core::writeZip({{"a.txt", bytesOf(std::string(300, 'a'))}, {"b.txt", bytesOf("bb")}});
    EXPECT_EQ(codeOf([] { core::readZip(bytesOf("PK")); }), "zipTooSmall");
    EXPECT_EQ(codeOf([] { core::readZip(core::Bytes(100, 0)); }), "notZip");
    // The end record farther from the end than the longest comment allows: not found.
    core::Bytes loin = zip;
    // The comment length is a 16-bit field, so 65535 is the longest comment; 65536 added bytes put
    // the end record one byte out of reach.
    loin.insert(loin.end(), 65536, ' ');
    EXPECT_EQ(codeOf([&] { core::readZip(loin); }), "notZip");
    core::Bytes proche = zip;
    // The end record closes the archive and its last two bytes are the comment length. It must
    // match the 65535 bytes appended next, which makes this the farthest position still found.
    proche[proche.size() - 2] = 0xFF, proche[proche.size() - 1] = 0xFF;  // comment length 65535
    proche.insert(proche.end(), 65535, ' ');
    EXPECT_EQ(core::readZip(proche).size(), 2u);
    // ZIP64's marker in the directory offset.
    core::Bytes z64 = zip;
    // The end record is 22 bytes long without a comment, and the directory offset is the four
    // bytes at 16 within it.
    for (int i = 0; i < 4; ++i) z64[z64.size() - 22 + 16 + std::size_t(i)] = 0xFF;
    EXPECT_EQ(codeOf([&] { core::readZip(z64); }), "zip64Unsupported");
    // A directory announcing three entries holds two: those two.
    core::Bytes plus = zip;
    // The total entry count is at 10 in the end record, low byte first, so this turns 2 into 3.
    plus[plus.size() - 22 + 10] = 3;
    EXPECT_EQ(core::readZip(plus).size(), 2u);
    // Every truncated prefix and every single-byte change ends in a result or an EngineError.
    for (std::size_t n = 0; n < zip.size(); ++n) {
        const core::Bytes part(zip.begin(), zip.begin() + std::ptrdiff_t(n));
        try {
            core::readZip(part);
        } catch (const EngineError&) {
        }
        core::Bytes flipped = zip;
        // XOR with a non-zero constant changes the byte whatever its value, so no round of the
        // loop tests an intact archive.
        flipped[n] ^= 0xA5;
        try {
            core::readZip(flipped);
        } catch (const EngineError&) {
        }
    }
}

// ---- Workbooks: openpyxl both ways, LibreOffice's recalculation -------------------------

Workbook sample() {
    // Three workbook tests below share this book and look cells up by fixed position, so moving a
    // row or a column here means changing them as well.
    Workbook book;
    book.title = "Ventes & essais";
    Sheet ventes;
    // A slash is not allowed in a sheet name; the tests expect the writer to put a space in its
    // place.
    ventes.name = "Q1/Q2";
    auto texte = [](std::string s, int style = 0) {
        Cell c;
        c.v = std::move(s);
        c.s = style;
        return std::optional<Cell>(c);
    };
    auto nombre = [](double v, int style = 0) {
        Cell c;
        c.v = v;
        c.s = style;
        return std::optional<Cell>(c);
    };
    auto date = [](std::string iso) {
        Cell c;
        c.v = std::move(iso);
        // A date is held as text, so without the type set here the writer would take it for an
        // ordinary string.
        c.t = 'd';
        return std::optional<Cell>(c);
    };
    // The value is left absent, so the file carries a formula without a cached result and the
    // reader of the file has to compute it.
    auto formule = [](std::string f, int style = 0) {
        Cell c;
        c.f = std::move(f);
        c.s = style;
        return std::optional<Cell>(c);
    };
    std::optional<Cell> vide;
    Cell enTeteVide;
    // A style without a value: the cell must still be written, and it comes back as an empty text
    // with this style.
    enTeteVide.s = S::HEADER;
    ventes.rows = {
        {texte("Produit", S::HEADER), texte("Prix", S::HEADER), texte("Quantité", S::HEADER), texte("Total", S::HEADER), enTeteVide},
        {texte("Café \"grain\" <bio>"), nombre(2.5, S::MONEY), nombre(4), formule("=B2*C2", S::MONEY), date("2026-07-29")},
        {texte("Thé"), nombre(0.1), nombre(3), formule("B3*C3"), date("1900-03-01")},
        {vide, vide, vide},
        {texte(std::string("bip\x07", 4)), nombre(1e21), nombre(-1e-7), formule("SUM(D2:D3)"), date("2026-02-30")},
    };
    Cell vrai;
    vrai.v = true;
    // Row index 3 already holds three empty cells, so the boolean lands in D4.
    ventes.rows[3].push_back(vrai);
    ventes.widths = {30.0, std::nullopt, 8.5};
    ventes.freeze = "B2";
    ventes.merges = {"A7:C7"};
    // An empty sixth row, so that the next one is row 7, where the merge above begins.
    ventes.rows.push_back({});
    ventes.rows.push_back({texte("fusion")});
    Sheet deux;  // no name: "Feuille2"
    deux.rows = {{vide, texte("texte")}};
    book.sheets = {ventes, deux};
    return book;
}

TEST(Xlsx, openpyxlReadsWhatWeWrite) {
    if (!haveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const fs::path file = scratch("nous.xlsx");
    writeBytes(file, writeXlsx(sample(), "2027-01-03T00:30:00Z"));
    const Json r = oracle("xlsx-read " + file.string());
    EXPECT_EQ(r["title"], "Ventes & essais");
    EXPECT_EQ(r["creator"], "Quorix");
    ASSERT_EQ(r["sheets"].size(), 2u);
    const Json& s = r["sheets"][0];
    EXPECT_EQ(s["name"], "Q1 Q2");
    EXPECT_EQ(r["sheets"][1]["name"], "Feuille2");
    // The first cell of that row is empty and is skipped, yet the text must keep its own column.
    EXPECT_EQ(r["sheets"][1]["cells"]["B1"], Json::array({"texte", "s"}));
    const Json& c = s["cells"];
    EXPECT_EQ(c["A2"], Json::array({"Café \"grain\" <bio>", "s"}));
    EXPECT_EQ(c["B2"], Json::array({2.5, "n"}));
    // The sample gives this formula with "=" and the next one without; both must come out with
    // exactly one.
    EXPECT_EQ(c["D2"], Json::array({"=B2*C2", "f"}));
    EXPECT_EQ(c["D3"], Json::array({"=B3*C3", "f"}));
    EXPECT_EQ(c["E2"], Json::array({"2026-07-29", "d"}));
    EXPECT_EQ(c["E3"], Json::array({"1900-03-01", "d"}));
    EXPECT_EQ(c["A5"], Json::array({"bip", "s"}));  // the control character dropped
    EXPECT_EQ(c["B5"], Json::array({1e21, "n"}));
    EXPECT_EQ(c["C5"], Json::array({-1e-7, "n"}));
    EXPECT_EQ(c["E5"], Json::array({"2026-02-30", "s"}));  // not a date: text
    EXPECT_EQ(c["D4"], Json::array({true, "b"}));
    EXPECT_EQ(c["A7"], Json::array({"fusion", "s"}));
    EXPECT_EQ(c["E1"], Json::array({"", "s"}));  // a styled empty header cell: an empty text
    EXPECT_EQ(s["formats"]["B2"], "#,##0.00\\ \"€\"");
    EXPECT_EQ(s["formats"]["E2"], "mm-dd-yy");  // built-in format 14
    EXPECT_EQ(s["merges"], Json::array({"A7:C7"}));
    EXPECT_EQ(s["freeze"], "B2");
    EXPECT_EQ(s["widths"]["A"], 30);
    EXPECT_EQ(s["widths"]["B"], 12);
    EXPECT_EQ(s["widths"]["C"], 8.5);
    EXPECT_EQ(s["bold"], Json::array({"A1", "B1", "C1", "D1", "E1"}));
}

TEST(Xlsx, libreOfficeRecalculatesWhatWeWrite) {
    if (run("command -v soffice").status != 0) GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path file = scratch("calcul.xlsx");
    writeBytes(file, writeXlsx(sample(), "2027-01-03T00:30:00Z"));
    // The converter writes its result into the current directory, hence the change of directory
    // before it runs.
    const fs::path dir = file.parent_path();
    // A private profile, so the run neither needs nor touches the user's own; comma separators,
    // UTF-8, the values as shown (the formulas recalculated at load: no cached value is written).
    const Sortie r = run("cd " + dir.string() + " && soffice -env:UserInstallation=file://" + (dir / "profil").string() +
                      " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,false,false' calcul.xlsx");
    const fs::path csv = dir / "calcul.csv";
    ASSERT_TRUE(fs::exists(csv)) << r.out;
    std::ifstream in(csv);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A blank line parses to no row at all, so an empty one is pushed in its place to keep
        // rows[n] on sheet row n + 1. Parsing line by line works because no cell of the sample
        // holds a line break.
        rows.push_back(parseCsv(line, ',').empty() ? std::vector<std::string>{} : parseCsv(line, ',')[0]);
    }
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0][0], "Produit");
    EXPECT_EQ(rows[1][0], "Café \"grain\" <bio>");
    // B2*C2, 0.1 × 3 and their sum, computed by LibreOffice at load.
    EXPECT_NEAR(std::stod(rows[1][3]), 10, 1e-12);
    EXPECT_NEAR(std::stod(rows[2][3]), 0.3, 1e-12);
    EXPECT_NEAR(std::stod(rows[4][3]), 10.3, 1e-12);
    EXPECT_EQ(rows[3][3], "TRUE");
}

TEST(Xlsx, readsWhatOpenpyxlWrites) {
    if (!haveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const fs::path file = scratch("openpyxl.xlsx");
    const Sortie made = run(kPython + " " + kOracle.string() + " xlsx-write " + file.string());
    ASSERT_EQ(made.status, 0) << made.out;
    const Workbook book = readXlsx(readBytes(file));
    ASSERT_EQ(book.sheets.size(), 2u);
    const Sheet& s = book.sheets[0];
    EXPECT_EQ(s.name, "Ventes");
    // A position outside the rows, or one without a cell, gives a shared empty cell, so a missing
    // value fails its check instead of reading out of bounds. The cast to an unsigned type makes a
    // negative index huge, which the same test catches. The reference must be valid, as the result
    // of parseRef is not checked.
    auto cell = [&](const char* ref) -> const Cell& {
        static const Cell vide;
        const Ref p = *parseRef(ref);
        if (std::size_t(p.r) >= s.rows.size() || std::size_t(p.c) >= s.rows[std::size_t(p.r)].size() || !s.rows[std::size_t(p.r)][std::size_t(p.c)])
            return vide;
        return *s.rows[std::size_t(p.r)][std::size_t(p.c)];
    };
    EXPECT_EQ(std::get<std::string>(cell("C1").v), "Quantité");
    EXPECT_EQ(std::get<double>(cell("B3").v), 3.25);
    EXPECT_EQ(cell("D2").f, "B2*C2");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(cell("D2").v));  // no cached value
    EXPECT_EQ(cell("E2").t, 'd');
    EXPECT_EQ(std::get<std::string>(cell("E2").v), "2026-07-29");
    EXPECT_EQ(std::get<std::string>(cell("E3").v), "1900-03-01");
    EXPECT_EQ(std::get<std::string>(cell("E4").v), "2023-03-15");  // 45000.75, its time dropped
    EXPECT_EQ(std::get<bool>(cell("A4").v), true);
    EXPECT_EQ(std::get<double>(cell("D4").v), 1e21);
    EXPECT_EQ(cell("F5").fmt, "money");
    EXPECT_EQ(s.merges, std::vector<std::string>{"A6:C6"});
    EXPECT_EQ(std::get<std::string>(book.sheets[1].rows[1][1]->v), "texte & <balises>");
}

TEST(Xlsx, roundTripAndRefusals) {
    const Workbook back = readXlsx(writeXlsx(sample(), "2027-01-03T00:30:00Z"));
    ASSERT_EQ(back.sheets.size(), 2u);
    const Sheet& s = back.sheets[0];
    EXPECT_EQ(s.rows[1][3]->f, "B2*C2");
    EXPECT_EQ(s.rows[1][3]->fmt, "money");
    // The date is stored as a serial with a date style, and that style is what makes the reader
    // return ISO text and not a number.
    EXPECT_EQ(std::get<std::string>(s.rows[1][4]->v), "2026-07-29");
    EXPECT_EQ(s.rows[1][4]->fmt, "date");
    EXPECT_EQ(std::get<std::string>(s.rows[0][4]->v), "");  // the styled empty header cell
    EXPECT_EQ(s.rows[0][4]->s, S::HEADER);
    ASSERT_EQ(s.cols.size(), 3u);
    EXPECT_EQ(s.cols[2].w, 8.5);

    EXPECT_EQ(codeOf([] { readXlsx(core::writeZip({{"word/document.xml", bytesOf("<w/>")}})); }), "notWorkbook");
    EXPECT_EQ(codeOf([] { readXlsx(core::writeZip({{"xl/workbook.xml", bytesOf("<workbook><sheets/></workbook>")}})); }), "noReadableSheet");
    // A cell reference far beyond the grid claims no memory: it is dropped.
    const core::Bytes loin = core::writeZip({{"xl/workbook.xml", bytesOf("<workbook><sheets><sheet name=\"a\"/></sheets></workbook>")},
                                             {"xl/worksheets/sheet1.xml", bytesOf("<sheetData><row><c r=\"XFD9999999\"><v>1</v></c><c r=\"B2\"><v>2</v></c></row></sheetData>")}});
    // The package has no relationships part, and the sheet is still found under its usual name,
    // sheet1.xml.
    const Workbook b = readXlsx(loin);
    // Column XFD is the last one of the grid, so it is the row that puts the first cell outside.
    // The rows then reach only as far as B2, which has no row number of its own and is placed by
    // its reference.
    ASSERT_EQ(b.sheets[0].rows.size(), 2u);
    EXPECT_EQ(std::get<double>(b.sheets[0].rows[1][1]->v), 2);
}

}  // namespace
}  // namespace quorix::office
