// The page composer: pages whose coordinates start at the top-left corner (y grows
// downwards; the flip to PDF space, h − y, is done here once), text with line breaking, text
// flowing across pages, rectangles, rules, polylines, rounded rectangles, JPEG images,
// paginated tables, and the assembly of pages into a file with optional embedded files and
// PDF/A-3 metadata.
//
// The eight standard fonts F1–F8 carry the WinAnsi repertoire only: on a plain page other
// characters print as "?" (check with `fitsWinAnsi` / `charsOutsideWinAnsi` first). A page
// given the shipped fonts (`Page::polices`) writes every line that leaves WinAnsi with them
// instead: the line is shaped and ordered (Arabic, mixed lines), measured with the font's own
// widths, and `buildPdf` embeds one subset per weight holding exactly the glyphs the document
// draws, with the ToUnicode table that lets a reader copy the text back. Lines that fit
// WinAnsi keep the standard fonts, so a document that needs nothing else stays small.
// Every drawing operation brackets its lines between q and Q. Texts are UTF-8.
#pragma once

#include "contenu.h"
#include "incorporation.h"
#include "objets.h"
#include "polices.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::pdf {

// ---- Constants ------------------------------------------------------------------------------

struct PageFormat {
    double w = 595.28;
    double h = 841.89;
};

inline constexpr PageFormat A4{595.28, 841.89};
inline constexpr PageFormat A4_PAYSAGE{841.89, 595.28};

// Millimetres to points.
constexpr double mm(double v) { return v * 2.8346456693; }

// A colour as three fractions 0–1.
struct Rgb {
    double r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// "#1d2733", "1d2733", "#abc" or "abc" (short form: each digit doubled). Anything else is black.
Rgb rgb(std::string_view hex);

// The composer's number format: an integer as is, otherwise fixed-point with 3 decimals (zeros
// kept, a tie rounding away from zero), a non-finite value as 0.
std::string composerNumber(double v);

// The eight font styles, written as F1–F8 into every composed document.
enum class FontStyle { Regular, Bold, Italic, BoldItalic, Mono, MonoBold, Serif, SerifBold };

// "F1" … "F8".
std::string_view fontAlias(FontStyle style);
// Helvetica, Helvetica-Bold, Helvetica-Oblique, Helvetica-BoldOblique, Courier, Courier-Bold,
// Times-Roman, Times-Bold.
std::string_view fontBaseName(FontStyle style);
// Bold, BoldItalic, MonoBold and SerifBold measure with the Helvetica-Bold widths.
bool isBoldStyle(FontStyle style);

enum class Align { Left, Center, Right };

// Options of the text operations.
struct TextOptions {
    double size = 10;
    std::optional<double> lead;     // line advance; default size × 1.42
    std::optional<FontStyle> font;  // default Bold when `bold`, else Regular
    bool bold = false;
    std::string color = "#1d2733";
    std::optional<double> width;  // with `align`: the box the line is aligned in
    Align align = Align::Left;
    std::optional<double> charSpace;  // character spacing in points (Tc)

    double leadOrDefault() const { return lead ? *lead : size * 1.42; }
    FontStyle fontOrDefault() const { return font ? *font : bold ? FontStyle::Bold : FontStyle::Regular; }
};

struct RectOptions {
    std::optional<std::string> fill;    // fill colour
    std::optional<std::string> stroke;  // stroke colour
    std::optional<double> lw;           // line width; default 0.7 (rect) or 0.8 (roundRect)
};

struct LineOptions {
    std::string color = "#e3e8ef";
    double lw = 0.7;
    std::optional<double> dash;  // dash and gap length
};

struct PathOptions {
    std::string color = "#6b7686";
    double lw = 0.9;
};

struct Point {
    double x = 0, y = 0;
};

// A JPEG image of a page, embedded as it is (never decoded or re-encoded).
struct JpegImage {
    std::string name;  // Im1, Im2… in the page's order
    Bytes bytes;
    int width = 0;  // pixels
    int height = 0;
};

// The lines of a paragraph and the settings they were measured with.
struct Lines {
    std::vector<std::string> lines;
    double size = 10;
    double lead = 14.2;
    FontStyle font = FontStyle::Regular;
    bool bold = false;
};

// Splits `text` into lines no wider than `width` (in `options.size` and weight): blocks at line
// feeds, a blank block as one empty line, then greedy filling of words. Words are separated by
// runs of white space other than the no-break characters U+00A0, U+202F, U+2007, U+2060 and
// U+FEFF, so "200 000,00 €" written with no-break spaces never splits. A word wider than the
// width stays alone on its line, uncut. With `polices`, a block that leaves WinAnsi is
// measured with the shipped font that will draw it.
Lines splitLines(std::string_view text, double width, const TextOptions& options = {},
                 const PolicesLivrees* polices = nullptr);

// Width in points of one line as a page with `polices` (or none) draws it.
double lineWidth(std::string_view text, double size, bool bold, const PolicesLivrees* polices);

// ---- Page -----------------------------------------------------------------------------------

class Page {
public:
    // A page of the given size in points; a size that is not finite and positive gives A4.
    explicit Page(PageFormat size = A4);

    double w;
    double h;
    std::vector<std::string> ops;    // content-stream lines, pure ASCII
    std::vector<JpegImage> images;

    // The shipped fonts for lines outside WinAnsi ("write this text with the shipped fonts"):
    // set it on every page of a document (pages of one document share one set) and draw as
    // usual. Null: every line in the standard fonts, as before.
    std::shared_ptr<const PolicesLivrees> polices;
    // A line drawn with a shipped font, as given. Its content line holds a placeholder that
    // `buildPdf` replaces with the glyph numbers once the document's subset is known.
    struct TexteIncorpore {
        bool gras = false;
        std::string texte;
    };
    std::vector<TexteIncorpore> incorpores;

    // One line of text whose box top is at y. Nothing for an empty text. With `width`, the
    // line is aligned ("center", "right") in [x, x + width] by its Helvetica width.
    Page& text(double x, double y, std::string_view text, const TextOptions& options = {});
    // A paragraph wrapped in `width`, one line every `lead` from y (empty lines still advance).
    // Returns the y after the last line.
    double wrap(double x, double y, double width, std::string_view text, const TextOptions& options = {});
    // The height `wrap` would use: number of lines × lead.
    double measure(double width, std::string_view text, const TextOptions& options = {}) const;

    // A rectangle: filled, stroked, both (B), or stroked in black when neither is asked.
    Page& rect(double x, double y, double w, double h, const RectOptions& options = {});
    Page& line(double x1, double y1, double x2, double y2, const LineOptions& options = {});
    // A JPEG image of pixelW × pixelH drawn in the box (x, y, w, h). Ignored unless bytes are
    // given and all four sizes are positive.
    Page& imageJpeg(Bytes bytes, int pixelW, int pixelH, double x, double y, double w, double h);
    // A polyline through the points. Nothing for no points.
    Page& path(const std::vector<Point>& points, const PathOptions& options = {});
    // A rectangle with corners of `radius` (at most half the width and half the height).
    Page& roundRect(double x, double y, double w, double h, double radius, const RectOptions& options = {});

private:
    void fillColour(const std::string& hex);
    void strokeColour(const std::string& hex, double lw);
};

// ---- Flowing text and tables ----------------------------------------------------------------

// Where writing stands: the index of a page in the caller's list, and y on it.
struct Position {
    std::size_t page = 0;
    double y = 0;
};

// The frame text flows through. `nouvellePage` creates a page, appends it to `pages` and returns
// the y where writing restarts; when empty, a page of the current page's size is appended and
// writing restarts at y = 60.
struct FlowFrame {
    std::vector<Page>& pages;
    std::size_t page = 0;  // index in `pages` of the page being written
    double x = 0;
    double y = 0;
    double width = 0;
    double bottom = 0;  // content must end above this y
    std::function<double()> nouvellePage;
};

// Writes a paragraph from the frame's position, breaking to new pages as needed. The first line
// needs room for min(lines left, `veuve`) lines, the others for one: a paragraph never leaves
// its first line alone at the foot of a page, and a one-line paragraph needs one line of room.
// Returns the page written last and the y after the paragraph. An empty `pages` gets an A4 page.
Position flowText(const FlowFrame& frame, std::string_view text, const TextOptions& options = {}, int veuve = 2);

struct Column {
    std::string label;
    double w = 1;  // weight: widths are proportional to the weights
    Align align = Align::Left;
};

struct TableOptions {
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows;  // cell texts; missing cells are empty
    double x = 0;
    double y = 0;
    double width = 0;
    double size = 9.5;
    double rowPad = 6;
    std::string headerFill = "#eef2f7";
    std::optional<double> bottom;          // rows end above this y; default the page height
    std::function<Page()> newPage;         // default: a page of the current page's size
    std::function<double(Page&)> onNewPage;  // start y on a new page; default 60
};

// A table on the last page of `pages` (an A4 page is added when the list is empty): a header row
// in bold on `headerFill`, then the rows, each as tall as its tallest wrapped cell, with a rule
// under each. A row that does not fit above `bottom` goes to a new page, appended to `pages`,
// where the header is repeated; a row too tall for any page is drawn on the next page anyway
// rather than leaving a page with a header alone. Returns the last page and the y after the table.
Position drawTable(std::vector<Page>& pages, const TableOptions& options);

// ---- Assembly -------------------------------------------------------------------------------

// A file embedded in the document (an electronic invoice's XML, for instance).
struct Attachment {
    std::string name;
    Bytes data;  // text goes in as its UTF-8 bytes (see utf8Bytes)
    std::string mime = "application/octet-stream";
    std::string desc;                  // default: the name
    std::string relationship = "Data";  // AFRelationship
};

// The bytes of a UTF-8 text, as they are.
inline Bytes utf8Bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

struct FacturX {
    std::string file;     // the embedded invoice's file name
    std::string profile;  // the conformance level
};

struct PdfOptions {
    std::string title;  // information entries, written when not empty
    std::string author;
    std::string subject;
    std::string lang;  // PDF/A-3 only; default "fr-FR"
    bool pdfa3 = false;
    std::optional<FacturX> facturx;  // PDF/A-3 only: the Factur-X description of the XMP packet
    std::vector<Attachment> attachments;
    // Injectable for tests: the current time (default the system clock) and the random source
    // of the file identifier (default std::random_device), or a fixed identifier in hex.
    std::function<std::chrono::system_clock::time_point()> clock;
    RandomSource random;
    std::string id;
};

// The composed document: fonts F1–F8 first (shared by every page), then per page its content
// (deflated above 800 bytes; left plain if compression fails), its images and its dictionary;
// embedded files (listed in the catalogue's AF in the caller's order, and in its name tree in
// byte order of the names, as name trees require), PDF/A-3 metadata; catalogue; information
// dictionary with Producer and Creator "Quorix" and the dates. PdfError only for a malformed `id`.
Bytes buildPdf(const std::vector<Page>& pages, const PdfOptions& options = {});

// "D:YYYYMMDDHHmmSSZ" and "YYYY-MM-DDTHH:mm:ss.sssZ" of a time, in UTC.
std::string pdfDate(std::chrono::system_clock::time_point t);
std::string isoDate(std::chrono::system_clock::time_point t);

// The XMP packet of a PDF/A-3 document written at `t`.
std::string xmpPacket(const PdfOptions& options, std::chrono::system_clock::time_point t);

}  // namespace quorix::pdf
