// Office packages: the spreadsheet half of the OOXML module (.xlsx read and written on the
// ZIP container of tools/core/zip.h), its XML escaping and tokenising, A1 references, the
// 1900 date serials and the CSV functions of tables.
//
// Everything here is pure: bytes and plain structs in, bytes and plain structs out.
//
// readXlsx(bytes) is safe for untrusted input: a bad archive gives the engine::EngineError of
// core::readZip (zipTooSmall, notZip, zip64Unsupported, archiveEntryUnreadable,
// compressionUnsupported, emptyArchive, archiveTropVolumineuse, crcIncorrect,
// nomEntreeDangereux), a package without "xl/workbook.xml" the code notWorkbook, one whose
// sheets cannot be found noReadableSheet; XML is walked forward once, never as a tree, and a
// malformed part only ends its own walk. Cells are bounded (kCellulesMax, and a cell reference
// beyond the sheet's grid is dropped) so a crafted sheet cannot claim the memory of a grid it
// does not hold: beyond the bound, the code classeurTropGrand.
//
// writeXlsx(book, creeLe) never fails on content: control characters are dropped, unreadable
// dates and non-finite numbers become text, over-long sheet names are cut. `creeLe` is the
// creation time written in the core properties ("2027-01-03T00:30:00Z").
#pragma once

#include <engine.h>  // tools/core's Json, beside this folder's "engine.h"

#include "flate.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorix::office {

// ---- Text and XML ---------------------------------------------------------------------

// The declaration that opens every written part, CR LF included.
extern const char* const kXmlDecl;

// Text safe for an XML text node or attribute: & < > " ' escaped, in that order, then the
// control characters XML 1.0 forbids (U+0000–U+0008, U+000B, U+000C, U+000E–U+001F) removed.
std::string xmlEsc(std::string_view text);
// Character references (decimal and hexadecimal) then &lt; &gt; &quot; &apos; and &amp; last.
std::string xmlUnescape(std::string_view text);

struct XmlToken {
    enum class Kind { Open, Self, Close, Text };
    Kind kind = Kind::Text;
    std::string name;  // prefix included ("x:c")
    std::string raw;   // the attributes' raw text (attrsOf reads it)
    std::string text;  // unescaped, for Text
};

// A single forward pass over `xml`: text before each "<" (whitespace too), comments skipped,
// CDATA as text, "<?" and "<!" skipped to the next ">", a ">" inside an attribute value not
// supported; an unterminated tag ends the stream. The view must outlive the reader.
class XmlReader {
public:
    explicit XmlReader(std::string_view xml) : xml_(xml) {}
    bool next(XmlToken& token);

private:
    std::string_view xml_;
    std::size_t at_ = 0;
};

std::vector<XmlToken> xmlTokens(std::string_view xml);
// Attribute name (prefix included) → unescaped value; names of letters, digits, _ : . -.
std::map<std::string, std::string> attrsOf(std::string_view raw);
// One attribute of a tag's raw text, or nullopt.
std::optional<std::string> attr(std::string_view raw, std::string_view name);
std::string_view local(std::string_view name);
std::string textOf(std::string_view xml);

// ---- References and dates ---------------------------------------------------------------

std::string colName(long long i);          // 0 → "A", 26 → "AA" (negative as 0)
long long colIndex(std::string_view letters);  // "A" → 0, "AA" → 26, no letter → -1
std::string cellRef(long long r, long long c);  // 0-based → "A1"
struct Ref {
    long long r = 0, c = 0;  // 0-based; "B0" gives r = -1
};
// Optional "$", one to three letters, optional "$", one to seven digits, trimmed; else nullopt.
std::optional<Ref> parseRef(std::string_view text);

// The ISO date ("YYYY-MM-DD", UTC) of a serial: day 1 is 1900-01-01 and the format's
// 29 February 1900, serial 60, reads as 1900-02-28; the time of day is dropped.
std::string serialToIso(double serial);
// The serial of an ISO date 'YYYY-MM-DD' (exactly that calendar day); nullopt for a text
// that is not a real date.
std::optional<double> dateToSerial(std::string_view iso);

// ---- Workbooks ----------------------------------------------------------------------------

// A cell's value: absent (a formula without its cached value), a number, a boolean or a text
// (also an error code and an ISO date, told apart by the type).
using Valeur = std::variant<std::monostate, double, bool, std::string>;

struct Cell {
    Valeur v;
    char t = 0;         // 'n', 's', 'b', 'e', 'd'; 0 in a cell given to the writer: from the value
    std::string f;      // formula, without "="
    int s = 0;          // style index
    std::string fmt;    // read cells: "date", "money", "pct", "int", "num2" or "" (none)
};

using Row = std::vector<std::optional<Cell>>;

struct ColRead {
    long long min = 1, max = 1;
    double w = 0;
};

struct Sheet {
    std::string name;
    std::vector<Row> rows;
    std::vector<std::optional<double>> widths;  // written: index 0 = column A; empty item → 12
    std::string freeze;                          // written: first unfrozen cell, "A2"
    std::vector<std::string> merges;             // "A1:C1"
    std::vector<ColRead> cols;                   // read
};

struct Workbook {
    std::string title;
    std::vector<Sheet> sheets;
};

// The written style sheet's indexes.
namespace S {
constexpr int PLAIN = 0, BOLD = 1, HEADER = 2, DATE = 3, MONEY = 4, NUM2 = 5, PCT = 6, INT = 7, TITLE = 8, WRAP = 9, MUTED = 10;
}

// The cells one workbook may hold when read: beyond, classeurTropGrand.
constexpr std::size_t kCellulesMax = std::size_t{4} << 20;

Workbook readXlsx(core::ByteView bytes);
core::Bytes writeXlsx(const Workbook& book, const std::string& creeLe);

// The shortest decimal text that reads back as the same double, in the exponent form
// "1e+21" from 1e21 up and below 1e-6 (the page's own number texts); "Infinity",
// "-Infinity" and "NaN" for the others.
std::string shortestNumber(double v);

// A shared formula moved by (dr, dc): references shift unless "$"-anchored; quoted texts and
// names such as LOG10 are left; a reference that would leave the sheet stays as it was.
std::string shiftFormula(std::string_view formula, long long dr, long long dc);

// The display kind of a number format: "date", "money", "pct", "int", "num2" or "".
std::string displayKind(int numFmtId, const std::string* customCode);

// ---- CSV of tables ------------------------------------------------------------------------

// RFC 4180 quoting; a leading U+FEFF dropped; blank lines removed.
std::vector<std::vector<std::string>> parseCsv(std::string_view text, char sep);
// ";", ",", '\t' or '|' from the first six lines.
char guessSep(std::string_view text);
// Rows joined by CR LF (no final line break, no byte-order mark), fields by `sep`: absent is
// empty, a number its shortest form, a text starting (after spaces, tabs, CR or LF) with
// = + - @ gets a leading apostrophe (not a text that is only a negative number, "-12,50":
// core::estAProtegerCommeFormule), a field holding a quote, CR, LF or the separator is quoted.
std::string toCsv(const std::vector<std::vector<Valeur>>& rows, char sep = ';');

// ---- The JSON shapes of the entries ---------------------------------------------------------

engine::Json workbookToJson(const Workbook& book);
// {title, sheets: [{name, rows, cols, freeze, merges}]}: a cell is a number, a boolean, a text,
// null or {v, t, f, s}. Safe for untrusted input: a bad shape gives EngineError("argument")
// naming the member.
Workbook workbookFromJson(const engine::Json& book);

}  // namespace quorix::office
