// Shared groundwork of the finance tools: reading a call's figures, amounts brought to the
// cent, and the exports of a table (a CSV a European spreadsheet opens with a double click,
// and a paginated A4 PDF).
//
// Every engine of the family follows one contract: figures in, figures out. An engine never
// words a sentence; the page words its results in its own language and hands the formatted
// table back for export.
//
// A required figure that is absent, null, zero or negative where the tool needs a positive
// one stops the calculation with EngineError code "incomplet" (values `incomplet: true` and
// `champ`): the page shows its fill-in sentence and nothing else. A text where a number is
// expected, or a non-finite number, gives "argument" (values `champ`); a magnitude above the
// family's bounds gives "horsLimites" (values `champ`). No input crashes, hangs or returns NaN.
#pragma once

#include <engine.h>

#include <optional>
#include <string>
#include <vector>

namespace quorix::pdf {
struct PolicesLivrees;
}

namespace quorix::finance {

using engine::Json;

// Any amount typed by a person stays below this; beyond it a double stops counting cents
// exactly through a schedule's sums.
constexpr double kMontantMax = 1e12;
// A rate in percent a year, at most: beyond it nothing is a loan any more.
constexpr double kTauxMax = 1000;
// Periods of a schedule, at most: 100 years of weekly payments.
constexpr int kPeriodesMax = 5200;

// The nearest cent, halves toward +∞ (the site's money rounding).
double cents(double v);

[[noreturn]] void refuserIncomplet(const std::string& champ);
[[noreturn]] void refuserHorsLimites(const std::string& champ);

// A figure of the call: `fallback` when absent or null; a text or a non-finite number gives
// "argument"; a magnitude above `max` gives "horsLimites".
double figure(const Json& args, const char* champ, double fallback, double max = kMontantMax);
// One of the allowed words, else "argument" naming the field.
std::string choix(const Json& args, const char* champ, const std::vector<std::string>& permis);

// ---- Exported tables ----------------------------------------------------------------------

// A cell: the text shown (already formatted in the page's locale) and, for a figure, its raw
// number, which the CSV writes as a number (never guarded as a formula, never split by a
// thousands separator).
struct Cellule {
    std::string texte;
    std::optional<double> nombre;
    int decimales = 2;  // places the CSV writes the number with
};

// A column; the emphasis of a column ("hi") is the screen's alone, the PDF keeps one weight.
struct Colonne {
    std::string label;
    bool numerique = false;  // "n": aligned to the end side
    double w = 1;            // width weight in the PDF
};

// What a page hands over at click time: the table and its frame.
struct Export {
    std::vector<Colonne> columns;
    std::vector<std::vector<Cellule>> rows;
    std::vector<Cellule> foot;  // empty: no foot
    std::string title, subtitle;
    std::vector<std::pair<std::string, std::string>> meta;
    bool landscape = false;
    std::vector<std::string> notes;
    std::string base = "tableau";
    std::string mention;
    std::string locale = "fr";  // the page's locale: the footer's words and long date
    int annee = 1970, mois = 1, jour = 1;  // the user's local date
};

// Reads an export request from the pages' JSON shape: {columns: [{label, align: "n"?, hi?, w?}],
// rows: [[cell…]…], foot?: [cell…], title, subtitle?, meta?: [[label, value]…], landscape?,
// notes?: [text…], base?, mention?, locale?, date: "YYYY-MM-DD"}, a cell being a text or
// {t: text, v: number, d?: decimals}. Safe for untrusted input: a malformed request gives
// "argument" (values `champ`); no rows gives "exportVide"; more than 20 000 rows or 40
// columns "horsLimites".
Export lireExport(const Json& args);

// The CSV of the table: header labels, rows, then the foot; ";" between cells, CR LF after
// every line, a byte-order mark first. Numbers are written as numbers with a decimal comma;
// a text starting (after blanks) with "=", "+", "-" or "@" gets a leading apostrophe; a cell
// holding ";", a double quote or a line break is quoted.
std::string toCsv(const Export& e);

// Text the standard PDF fonts can print: thin, narrow and figure spaces become no-break
// spaces; zero-width characters, direction marks and soft hyphens are removed; the
// non-breaking hyphen becomes "-".
std::string pdfSafe(const std::string& text);

// True when the export needs the shipped fonts: a text leaves WinAnsi (Arabic, Greek, other
// scripts), or the page is Arabic (its footer is worded in Arabic).
bool besoinPolices(const Export& e);

// The table as a paginated A4 document (landscape when asked): title, subtitle, the meta
// grid, the table with its header repeated on every page, the foot in the accent colour,
// the notes, and on every page the caution, "Page n / total" and the date.
// `polices`: the shipped fonts, used only when `besoinPolices`; lines outside WinAnsi are then
// written with their embedded subsets (the rest keeps the standard fonts), and an Arabic page's
// document is laid out right to left (title, meta, notes and caution on the right, columns read
// from the right) with its footer in Arabic. Without them the standard fonts print "?" for
// what they lack, and an Arabic page's footer stays in English.
std::vector<std::uint8_t> pdfTable(const Export& e, const std::string& id = "", const pdf::PolicesLivrees* polices = nullptr);

// The characters of the export that the PDF cannot print (they come out as "?"), each once:
// without `polices`, everything outside WinAnsi; with them, only what no shipped font draws.
std::vector<std::string> nonImprimables(const Export& e, const pdf::PolicesLivrees* polices = nullptr);

// "{base}-{YYYY-MM-DD}.pdf" / ".csv", the base made safe for a file name.
std::string nomExport(const Export& e, const std::string& extension);

}  // namespace quorix::finance
