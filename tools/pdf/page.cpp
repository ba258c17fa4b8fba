/*
 * Turns drawing calls into lists of PDF content operators, one list per page, and then assembles
 * the pages into a complete document. Callers measure y downwards from the top edge, and each
 * shape flips it against the page height as it writes. Text that WinAnsi can hold is written at
 * once in a standard font; other text, when shipped fonts are present, leaves a numbered
 * placeholder that buildPdf replaces after registering the lines of the whole document. Wrapped
 * text, flowing text and tables share one line splitter, so measured and drawn heights agree.
 * Placeholders and image names refer to per-page lists, which must keep their order until buildPdf
 * has run.
 */
#include "page.h"

#include "flux.h"
#include "nombres.h"
#include "unicode.h"

#define FMT_HEADER_ONLY
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quorix::pdf {

namespace {

// ---- Numbers and colours --------------------------------------------------------------------

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Negative, so that rgb can tell a bad digit from the valid values 0 to 15.
    return -1;
}

// Gives the three operands that go before rg or RG, each from 0 to 1: "#ff0000" becomes "1 0 0". A
// malformed colour does not fail, it takes the default Rgb.
std::string colourOperands(const std::string& hex) {
    Rgb c = rgb(hex);
    return composerNumber(c.r) + " " + composerNumber(c.g) + " " + composerNumber(c.b);
}

// ---- Words ----------------------------------------------------------------------------------

// White space that separates words: the white space of the page's scripts less the no-break
// characters (U+00A0, U+202F, U+2007, U+2060, U+FEFF), which keep an amount in one piece.
bool separates(char32_t c) {
    // The carriage return counts as a separator, so text with CRLF line ends loses its CR here
    // once splitLines has cut at the LF.
    return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x20 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x2028 || c == 0x2029 || c == 0x205F || c == 0x3000;
}

// Any white space, the no-break characters included: what makes a block blank.
bool blank(char32_t c) { return separates(c) || c == 0xA0 || c == 0x202F || c == 0x2007 || c == 0xFEFF; }

// Width of a text in thousandths of the size: adding the units of a line, a space and a word
// gives exactly the units of the joined text, so lines grow without re-measuring (words of a
// shaped script do not join across a space either). With a shipped font, its own widths.
double units(std::string_view text, bool bold, const Police* police) {
    // Measuring at size 1000 makes the shipped font's width come out in the same thousandths as
    // the sum of glyphWidth below.
    if (police) return largeurLigne(text, *police, 1000);
    long total = 0;
    for (std::uint8_t b : winAnsiBytes(text)) total += glyphWidth(b, bold);
    return double(total);
}

// The shipped font that draws `text`, or null when the standard fonts do.
const Police* policePour(std::string_view text, bool bold, const PolicesLivrees* polices) {
    // The choice is made for the whole string: a single character outside WinAnsi sends all of it
    // to the shipped font, while text that fits stays with the standard fonts even when shipped
    // ones are present.
    if (!polices || !polices->presentes() || fitsWinAnsi(text)) return nullptr;
    return polices->pour(bold);
}

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// ---- Dates ----------------------------------------------------------------------------------

struct Civil {
    long long year;
    int month, day, hour, minute, second, millis;
};

// Splits an instant into UTC calendar fields using integers alone, without the C library's time
// zone state. For 1970-01-01 the shifted day count is 719468, which gives era 4, year of era 369,
// day 306 and month index 10, hence 1 January of 369 + 1600 + 1 = 1970.
Civil civil(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const long long ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    // Rounds towards minus infinity so that rest stays between 0 and 86399999 before 1970 too.
    // With ms = -1, days is -1 and rest is 86399999, that is 23:59:59.999 of the previous day;
    // plain division would give day 0 and a negative time.
    long long days = ms >= 0 ? ms / 86400000 : -((-ms + 86400000 - 1) / 86400000);
    long long rest = ms - days * 86400000;
    // Days since 1970-01-01 to a proleptic Gregorian date (the era-based conversion).
    days += 719468;
    // An era is 400 years, or 146097 days. Subtracting 146096 first makes the division round down
    // for negative day counts, so doe below is never negative.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    // The year of the era, 0 to 399. The three corrections take out the leap days, so that
    // dividing by 365 does not drift over the era.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March (0) to February (11), which puts the leap day at the end of
    // the year; each run of five months from March lasts 153 days, so one linear formula finds the
    // month.
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year that began the year before, hence the
    // added 1.
    const long long y = yoe + era * 400 + (m <= 2);
    return Civil{y,
                 m,
                 d,
                 static_cast<int>(rest / 3600000),
                 static_cast<int>(rest / 60000 % 60),
                 static_cast<int>(rest / 1000 % 60),
                 static_cast<int>(rest % 1000)};
}

// Quotes are left as they are, so the result suits text between tags, as xmpPacket uses it, but
// not an attribute value.
std::string xmlEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out.push_back(c);
    }
    return out;
}

}  // namespace

// ---- Constants ------------------------------------------------------------------------------

Rgb rgb(std::string_view hex) {
    // The leading # is optional. Three digits are doubled and six are taken as they stand; a
    // length other than these gives the default colour.
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    int d[6];
    if (hex.size() == 3) {
        // "#f80" fills d with 15 15 8 8 0 0, the same as "#ff8800", which gives 1, 136/255 and 0.
        for (int i = 0; i < 3; ++i) d[2 * i] = d[2 * i + 1] = hexDigit(hex[i]);
    } else if (hex.size() == 6) {
        for (int i = 0; i < 6; ++i) d[i] = hexDigit(hex[i]);
    } else {
        return Rgb{};
    }
    // One bad digit rejects the whole colour, so a half-read value is never mixed with good
    // components.
    for (int v : d)
        if (v < 0) return Rgb{};
    return Rgb{(d[0] * 16 + d[1]) / 255.0, (d[2] * 16 + d[3]) / 255.0, (d[4] * 16 + d[5]) / 255.0};
}

// Writes a number as a PDF operand. NaN and infinity have no PDF notation and would break the
// content stream, so they become 0; whole numbers are written without decimals and others go
// through toFixed with three.
std::string composerNumber(double v) {
    if (!std::isfinite(v)) return "0";
    // Zero is tested apart because -0.0 also equals its truncation, and its sign must not reach
    // the output.
    if (v == std::trunc(v)) return v == 0 ? "0" : detail::integerText(v);
    return detail::toFixed(v, 3);
}

std::string_view fontAlias(FontStyle style) {
    // The position in the array is the enumerator's value, so the order must follow FontStyle. The
    // table in fontBaseName and the loop from 0 to 7 in buildPdf depend on the same order.
    static constexpr std::string_view kAliases[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8"};
    return kAliases[static_cast<int>(style)];
}

std::string_view fontBaseName(FontStyle style) {
    static constexpr std::string_view kNames[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                                  "Helvetica-BoldOblique", "Courier", "Courier-Bold",
                                                  "Times-Roman", "Times-Bold"};
    return kNames[static_cast<int>(style)];
}

// Bold is the only part of a style that measuring and the shipped fonts take into account, so the
// slanted, Courier and Times styles are reduced to this flag.
bool isBoldStyle(FontStyle style) {
    return style == FontStyle::Bold || style == FontStyle::BoldItalic || style == FontStyle::MonoBold ||
           style == FontStyle::SerifBold;
}

// ---- Lines ----------------------------------------------------------------------------------

double lineWidth(std::string_view text, double size, bool bold, const PolicesLivrees* polices) {
    // Picks the font by the same test as Page::text, so the width returned is the one that method
    // uses to align the same string.
    if (const Police* p = policePour(text, bold, polices)) return largeurLigne(text, *p, size);
    return textWidth(text, size, bold);
}

Lines splitLines(std::string_view text, double width, const TextOptions& options, const PolicesLivrees* polices) {
    Lines out;
    out.size = options.size;
    out.lead = options.leadOrDefault();
    out.font = options.fontOrDefault();
    out.bold = isBoldStyle(out.font);

    // Each newline ends a block and every block yields at least one line: empty text gives one
    // empty line, and "a\n" gives "a" followed by an empty line.
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view block = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);

        // Words of the block, as byte ranges of its UTF-8 (a separator is never inside a
        // multi-byte sequence of another character, so cutting at decoded positions is safe).
        std::vector<char32_t> cps = detail::decodeUtf8(block);
        // The font is chosen once per block, so its words and the spaces between them are all
        // measured with the same widths.
        const Police* police = policePour(block, out.bold, polices);
        const double spaceUnits = units(" ", out.bold, police);
        // This also holds for a block with no characters. Past this test the block has at least
        // one visible character, so there is at least one word and the last line pushed below is
        // not empty.
        if (std::all_of(cps.begin(), cps.end(), blank)) {
            out.lines.emplace_back();
        } else {
            std::vector<std::string> words;
            std::string word;
            for (char32_t c : cps) {
                if (separates(c)) {
                    // Empty words are not kept, so a run of separators counts as one space, and
                    // leading or trailing ones disappear.
                    if (!word.empty()) words.push_back(std::move(word));
                    word.clear();
                } else {
                    detail::appendUtf8(word, c);
                }
            }
            if (!word.empty()) words.push_back(std::move(word));

            std::string line;
            double lineUnits = 0;
            for (std::string& w : words) {
                // At size 10 and width 100, a line of 5000 units, a space of 278 and a word of
                // 4800 make 100.78, so the word starts a new line; a sum of exactly 100 would
                // still fit.
                const double wu = units(w, out.bold, police);
                // The first word is accepted without a width test: a word wider than the column
                // stands alone on its line and sticks out, as words are not cut.
                if (line.empty()) {
                    line = std::move(w);
                    lineUnits = wu;
                } else if ((lineUnits + spaceUnits + wu) * out.size / 1000.0 > width) {
                    out.lines.push_back(std::move(line));
                    line = std::move(w);
                    lineUnits = wu;
                } else {
                    line += ' ';
                    line += w;
                    lineUnits += spaceUnits + wu;
                }
            }
            out.lines.push_back(std::move(line));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// ---- Page -----------------------------------------------------------------------------------

Page::Page(PageFormat size) : w(size.w), h(size.h) {
    // Written as a negation so that NaN is refused along with zero, negative and infinite sizes.
    // One bad dimension replaces both, which keeps the A4 proportions.
    if (!(std::isfinite(w) && w > 0 && std::isfinite(h) && h > 0)) {
        w = A4.w;
        h = A4.h;
    }
}

// Adds no q of its own: callers open the graphics state first, so the colour ends at their Q and
// does not leak into the next drawing.
void Page::fillColour(const std::string& hex) { ops.push_back(colourOperands(hex) + " rg"); }

void Page::strokeColour(const std::string& hex, double lw) {
    ops.push_back(colourOperands(hex) + " RG " + composerNumber(lw) + " w");
}

// Draws one line with y at its top: the baseline lies 0.82 of the size lower. On a page 800 high,
// y = 100 at size 10 puts the baseline at 800 - 100 - 8.2 = 691.8. Empty text adds no operators.
Page& Page::text(double x, double y, std::string_view str, const TextOptions& o) {
    if (str.empty()) return *this;
    const FontStyle font = o.fontOrDefault();
    if (const Police* police = policePour(str, isBoldStyle(font), polices.get())) {
        // Bold is used only if the style asks for it and the set has a bold font; otherwise the
        // line goes to U1. The same flag is stored with the text, so the font selected here and
        // the one buildPdf encodes for are the same.
        const bool gras = isBoldStyle(font) && polices->gras;
        const double tw = largeurLigne(str, *police, o.size);
        double px = x;
        // Alignment needs a width to align in. With x = 50, width 200 and a text 80 wide, centring
        // gives 110 and right alignment 170; a text wider than the width starts left of x.
        if (o.width && o.align != Align::Left) px = o.align == Align::Center ? x + (*o.width - tw) / 2 : x + *o.width - tw;
        ops.emplace_back("q");
        fillColour(o.color);
        ops.push_back(std::string("BT /") + (gras ? "U2 " : "U1 ") + composerNumber(o.size) + " Tf");
        if (o.charSpace) ops.push_back(composerNumber(*o.charSpace) + " Tc");
        ops.push_back("1 0 0 1 " + composerNumber(px) + " " + composerNumber(h - y - 0.82 * o.size) + " Tm");
        // Byte 1 marks a placeholder, followed by the index this line will have in incorpores, so
        // it must be written before the push_back below. The text object stays open here: buildPdf
        // adds the string with its Tj and ET.
        ops.push_back("\x01" + std::to_string(incorpores.size()));
        ops.emplace_back("Q");
        incorpores.push_back({gras, std::string(str)});
        return *this;
    }
    double px = x;
    // Left-aligned text needs no measuring, so its width is not computed.
    if (o.width && o.align != Align::Left) {
        const double tw = textWidth(str, o.size, isBoldStyle(font));
        px = o.align == Align::Center ? x + (*o.width - tw) / 2 : x + *o.width - tw;
    }
    const double py = h - y - 0.82 * o.size;
    ops.emplace_back("q");
    fillColour(o.color);
    ops.push_back("BT /" + std::string(fontAlias(font)) + " " + composerNumber(o.size) + " Tf");
    if (o.charSpace) ops.push_back(composerNumber(*o.charSpace) + " Tc");
    // Tm sets an absolute position, so the line does not depend on any text drawn before it.
    ops.push_back("1 0 0 1 " + composerNumber(px) + " " + composerNumber(py) + " Tm");
    ops.push_back(pdfString(str) + " Tj ET");
    ops.emplace_back("Q");
    return *this;
}

// Draws the split lines from y downwards and returns the y just below the last one, ready for the
// next block.
double Page::wrap(double x, double y, double width, std::string_view str, const TextOptions& o) {
    Lines lines = splitLines(str, width, o, polices.get());
    TextOptions lineOptions = o;
    // Alignment works within the wrapping width, whatever width the caller's options held.
    lineOptions.width = width;
    for (const std::string& l : lines.lines) {
        // An empty line draws nothing but still moves y down, so blank lines in the source keep
        // their height.
        if (!l.empty()) text(x, y, l, lineOptions);
        y += lines.lead;
    }
    return y;
}

// Splits exactly as wrap does, so with the same arguments it gives the height by which wrap moves
// y.
double Page::measure(double width, std::string_view str, const TextOptions& o) const {
    Lines lines = splitLines(str, width, o, polices.get());
    return static_cast<double>(lines.lines.size()) * lines.lead;
}

Page& Page::rect(double x, double y, double bw, double bh, const RectOptions& o) {
    ops.emplace_back("q");
    if (o.fill) fillColour(*o.fill);
    if (o.stroke) strokeColour(*o.stroke, o.lw.value_or(0.7));
    // The PDF re operator starts from the lower-left corner, hence the box height is subtracted as
    // well as y.
    ops.push_back(composerNumber(x) + " " + composerNumber(h - y - bh) + " " + composerNumber(bw) + " " +
                  composerNumber(bh) + " re");
    // B fills and strokes, f only fills. With neither colour given, S still strokes the outline in
    // the colour and width then in force.
    ops.emplace_back(o.fill && o.stroke ? "B" : o.fill ? "f" : "S");
    ops.emplace_back("Q");
    return *this;
}

Page& Page::line(double x1, double y1, double x2, double y2, const LineOptions& o) {
    ops.emplace_back("q");
    ops.push_back(colourOperands(o.color) + " RG");
    ops.push_back(composerNumber(o.lw) + " w");
    if (o.dash) {
        const std::string d = composerNumber(*o.dash);
        // The dash and the gap have the same length: a value of 3 gives "[3 3] 0 d".
        ops.push_back("[" + d + " " + d + "] 0 d");
    }
    ops.push_back(composerNumber(x1) + " " + composerNumber(h - y1) + " m " + composerNumber(x2) + " " +
                  composerNumber(h - y2) + " l S");
    ops.emplace_back("Q");
    return *this;
}

Page& Page::imageJpeg(Bytes bytes, int pixelW, int pixelH, double x, double y, double bw, double bh) {
    // An image without data or with an unusable size is skipped silently. The test comes first so
    // that no operator refers to a name missing from images.
    const bool valid = !bytes.empty() && pixelW > 0 && pixelH > 0 && std::isfinite(bw) && bw > 0 &&
                       std::isfinite(bh) && bh > 0;
    if (!valid) return *this;
    // Names start again at Im1 on each page, which works because buildPdf gives every page its own
    // XObject dictionary.
    std::string name = "Im" + std::to_string(images.size() + 1);
    // PDF draws an image in a unit square, so the matrix scales it to bw by bh and moves its
    // lower-left corner into place.
    ops.push_back("q " + composerNumber(bw) + " 0 0 " + composerNumber(bh) + " " + composerNumber(x) + " " +
                  composerNumber(h - (y + bh)) + " cm /" + name + " Do Q");
    images.push_back(JpegImage{std::move(name), std::move(bytes), pixelW, pixelH});
    return *this;
}

// The path is stroked without being closed, so the last point is not joined to the first.
Page& Page::path(const std::vector<Point>& points, const PathOptions& o) {
    if (points.empty()) return *this;
    ops.emplace_back("q");
    strokeColour(o.color, o.lw);
    for (std::size_t i = 0; i < points.size(); ++i)
        ops.push_back(composerNumber(points[i].x) + " " + composerNumber(h - points[i].y) + (i == 0 ? " m" : " l"));
    ops.emplace_back("S");
    ops.emplace_back("Q");
    return *this;
}

Page& Page::roundRect(double x, double y, double bw, double bh, double radius, const RectOptions& o) {
    // The radius is held to half the shorter side so that opposite corners cannot overlap: a 100
    // by 20 box asked for 30 gets 10. A radius that is not finite counts as 0, which also keeps
    // NaN out of std::min.
    double r = std::min({finiteOr(radius, 0), bw / 2, bh / 2});
    // Catches a negative radius, a negative box size and NaN alike; with r = 0 the curves shrink
    // to points and a plain rectangle remains.
    if (!(r > 0)) r = 0;
    // The usual factor for approximating a quarter circle with one cubic curve: the control points
    // lie this far from the curve's ends, along the tangents.
    const double k = 0.5523 * r;
    const double top = h - y, bottom = h - (y + bh), right = x + bw;
    auto pt = [](double px, double py) { return composerNumber(px) + " " + composerNumber(py); };

    ops.emplace_back("q");
    if (o.fill) fillColour(*o.fill);
    if (o.stroke) strokeColour(*o.stroke, o.lw.value_or(0.8));
    // The outline runs clockwise on the page from the end of the top-left corner, alternating an
    // edge and a curve; each piece starts where the previous one ended.
    ops.push_back(pt(x + r, top) + " m");
    ops.push_back(pt(right - r, top) + " l");
    ops.push_back(pt(right - r + k, top) + " " + pt(right, top - r + k) + " " + pt(right, top - r) + " c");
    ops.push_back(pt(right, bottom + r) + " l");
    ops.push_back(pt(right, bottom + r - k) + " " + pt(right - r + k, bottom) + " " + pt(right - r, bottom) + " c");
    ops.push_back(pt(x + r, bottom) + " l");
    ops.push_back(pt(x + r - k, bottom) + " " + pt(x, bottom + r - k) + " " + pt(x, bottom + r) + " c");
    ops.push_back(pt(x, top - r) + " l");
    ops.push_back(pt(x, top - r + k) + " " + pt(x + r - k, top) + " " + pt(x + r, top) + " c");
    ops.emplace_back("h");
    ops.emplace_back(o.fill && o.stroke ? "B" : o.fill ? "f" : "S");
    ops.emplace_back("Q");
    return *this;
}

// ---- Flowing text ---------------------------------------------------------------------------

Position flowText(const FlowFrame& frame, std::string_view text, const TextOptions& options, int veuve) {
    // The vector belongs to the caller, and pages opened here are appended to it.
    std::vector<Page>& pages = frame.pages;
    if (pages.empty()) pages.emplace_back(A4);
    // A page index past the end means the last page.
    std::size_t page = std::min(frame.page, pages.size() - 1);
    double y = frame.y;

    // The text is split once, with the fonts of the starting page, and the same lines carry on
    // over later pages.
    const Lines lines = splitLines(text, frame.width, options, pages[page].polices.get());
    TextOptions lineOptions = options;
    lineOptions.width = frame.width;
    const std::size_t n = lines.lines.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The first line goes on the page only if veuve lines fit there, or all of them when the
        // text is shorter. With a lead of 14, veuve 2, y = 760 and bottom = 780, two lines would
        // reach 788, so the text starts on a new page. Later lines need room only for themselves.
        const std::size_t k = i == 0 ? static_cast<std::size_t>(std::max(veuve, 1)) : 1;
        const double needed = lines.lead * static_cast<double>(std::min(n - i, k));
        // Tested once per line: after a break the line is drawn even if the new page is also too
        // short, so the loop always ends.
        if (y + needed > frame.bottom) {
            if (frame.nouvellePage) {
                // The callback appends the page to the same vector itself and returns the y to
                // continue from; the last page then becomes the current one.
                y = frame.nouvellePage();
                if (pages.empty()) pages.emplace_back(A4);  // a callback that forgot to append
            } else {
                const PageFormat size{pages[page].w, pages[page].h};
                // Size and fonts are copied out before emplace_back, which may move the vector and
                // invalidate pages[page]. The new page needs the fonts to draw lines that WinAnsi
                // cannot hold.
                auto polices = pages[page].polices;
                pages.emplace_back(size);
                pages.back().polices = std::move(polices);
                y = 60;
            }
            page = pages.size() - 1;
        }
        if (!lines.lines[i].empty()) pages[page].text(frame.x, y, lines.lines[i], lineOptions);
        y += lines.lead;
    }
    // The page and the y below the last line, which a caller can use as the start of the next
    // block.
    return Position{page, y};
}

// ---- Tables ---------------------------------------------------------------------------------

Position drawTable(std::vector<Page>& pages, const TableOptions& o) {
    if (pages.empty()) pages.emplace_back(A4);
    // A table starts on the last page of the vector.
    std::size_t page = pages.size() - 1;
    const std::size_t ncol = o.columns.size();

    // Column widths proportional to the weights; a weight that is not a finite non-negative
    // number counts as 1, and all-zero weights share the width equally.
    std::vector<double> weights(ncol);
    double total = 0;
    for (std::size_t c = 0; c < ncol; ++c) {
        const double wgt = o.columns[c].w;
        weights[c] = std::isfinite(wgt) && wgt >= 0 ? wgt : 1;
        total += weights[c];
    }
    std::vector<double> colX(ncol), colW(ncol);
    double cx = o.x;
    for (std::size_t c = 0; c < ncol; ++c) {
        // Weights 1 and 3 over a width of 400 give columns of 100 and 300. The test on total also
        // avoids dividing by zero when all weights are 0.
        colW[c] = total > 0 ? o.width * weights[c] / total : o.width / static_cast<double>(ncol);
        colX[c] = cx;
        cx += colW[c];
    }

    const double headerH = o.size + 2 * o.rowPad;
    // Draws the header on whichever page is current when it is called, so page must be updated
    // first; it returns the y where rows begin.
    auto header = [&](double y) {
        Page& pg = pages[page];
        pg.rect(o.x, y, o.width, headerH, RectOptions{o.headerFill, std::nullopt, std::nullopt});
        for (std::size_t c = 0; c < ncol; ++c) {
            TextOptions t;
            t.size = o.size;
            t.bold = true;
            // Leaves 6 on each side of the column; the cells use the same inset, so labels and
            // contents line up.
            t.width = colW[c] - 12;
            t.align = o.columns[c].align;
            pg.text(colX[c] + 6, y + o.rowPad + 1, o.columns[c].label, t);
        }
        return y + headerH;
    };

    TextOptions cellOptions;
    cellOptions.size = o.size;
    // Static because the lambda below returns a reference. It stands in for the missing cells of a
    // row shorter than the columns; extra cells are ignored.
    static const std::string kEmpty;
    auto cell = [&](const std::vector<std::string>& row, std::size_t c) -> const std::string& {
        return c < row.size() ? row[c] : kEmpty;
    };

    double y = header(o.y);
    bool freshPage = false;  // a page this table opened, with no row on it yet
    std::vector<Lines> cells(ncol);
    for (const auto& row : o.rows) {
        // Each cell is split once: its height decides the row, its lines are then drawn as
        // `wrap` would draw them.
        double tallest = 0;
        for (std::size_t c = 0; c < ncol; ++c) {
            cells[c] = splitLines(cell(row, c), colW[c] - 12, cellOptions, pages[page].polices.get());
            tallest = std::max(tallest, static_cast<double>(cells[c].lines.size()) * cells[c].lead);
        }
        // A row is as tall as its tallest cell plus padding, and no lower than the header.
        const double rowH = std::max(o.size + 2 * o.rowPad, tallest + 2 * o.rowPad);
        // Read again for each row, since without a fixed bottom the limit is the height of the
        // current page, which may differ after a break.
        const double bottom = o.bottom ? *o.bottom : pages[page].h;
        // A row is not divided between pages: it moves whole, and one taller than the new page is
        // still drawn there in full.
        if (y + rowH > bottom && !freshPage) {
            if (o.newPage) {
                // Here the callback returns the page and the table appends it, whereas the
                // callback of flowText appends its own.
                pages.push_back(o.newPage());
            } else {
                Page next(PageFormat{pages[page].w, pages[page].h});
                next.polices = pages[page].polices;
                pages.push_back(std::move(next));
            }
            // Must come before onNewPage and header, which both work on the current page.
            page = pages.size() - 1;
            y = o.onNewPage ? o.onNewPage(pages[page]) : 60;
            y = header(y);
            freshPage = true;
        }
        // Taken only after a possible break, because adding a page may move the vector and leave
        // an earlier reference dangling.
        Page& pg = pages[page];
        for (std::size_t c = 0; c < ncol; ++c) {
            TextOptions t = cellOptions;
            t.align = o.columns[c].align;
            t.width = colW[c] - 12;
            double ly = y + o.rowPad;
            for (const std::string& l : cells[c].lines) {
                if (!l.empty()) pg.text(colX[c] + 6, ly, l, t);
                ly += cells[c].lead;
            }
        }
        y += rowH;
        // The rule is drawn after y has advanced, so it lies on the bottom edge of the row.
        pg.line(o.x, y, o.x + o.width, y, LineOptions{"#e3e8ef", 0.5, std::nullopt});
        freshPage = false;
    }
    return Position{page, y};
}

// ---- Assembly -------------------------------------------------------------------------------

std::string pdfDate(std::chrono::system_clock::time_point t) {
    // The epoch gives "D:19700101000000Z". The Z marks UTC, which is what civil returns;
    // milliseconds have no place in this format.
    const Civil c = civil(t);
    return fmt::format("D:{:04d}{:02d}{:02d}{:02d}{:02d}{:02d}Z", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

std::string isoDate(std::chrono::system_clock::time_point t) {
    const Civil c = civil(t);
    return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}.{:03d}Z", c.year, c.month, c.day, c.hour, c.minute,
                       c.second, c.millis);
}

std::string xmpPacket(const PdfOptions& o, std::chrono::system_clock::time_point t) {
    std::string x;
    // The three escaped bytes are the UTF-8 byte order mark that XMP uses to show the packet's
    // encoding, and the id is the fixed one every XMP packet carries.
    x += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
    x += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n";
    x += "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
    x += "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n";
    x += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + xmlEscape(o.title.empty() ? "Document" : o.title) +
         "</rdf:li></rdf:Alt></dc:title>\n";
    x += "<dc:creator><rdf:Seq><rdf:li>" + xmlEscape(o.author.empty() ? "Quorix" : o.author) +
         "</rdf:li></rdf:Seq></dc:creator>\n";
    x += "</rdf:Description>\n";
    x += "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n";
    x += "<pdf:Producer>Quorix</pdf:Producer>\n";
    x += "</rdf:Description>\n";
    x += "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
    x += "<xmp:CreatorTool>Quorix</xmp:CreatorTool>\n";
    x += "<xmp:CreateDate>" + isoDate(t) + "</xmp:CreateDate>\n";
    x += "</rdf:Description>\n";
    x += "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n";
    // Part 3 with conformance B declares PDF/A-3b. It is written unconditionally, so the packet
    // suits only a document built with pdfa3 set, the case in which buildPdf asks for it.
    x += "<pdfaid:part>3</pdfaid:part>\n";
    x += "<pdfaid:conformance>B</pdfaid:conformance>\n";
    x += "</rdf:Description>\n";
    if (o.facturx) {
        x += "<rdf:Description rdf:about=\"\" xmlns:fx=\"urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#\">\n";
        x += "<fx:DocumentType>INVOICE</fx:DocumentType>\n";
        // Copied from the options without looking at the attachments, so the caller must give the
        // same name to both.
        x += "<fx:DocumentFileName>" + xmlEscape(o.facturx->file) + "</fx:DocumentFileName>\n";
        x += "<fx:Version>1.0</fx:Version>\n";
        x += "<fx:ConformanceLevel>" + xmlEscape(o.facturx->profile) + "</fx:ConformanceLevel>\n";
        x += "</rdf:Description>\n";
    }
    x += "</rdf:RDF>\n";
    x += "</x:xmpmeta>\n";
    x += "<?xpacket end=\"w\"?>";
    return x;
}

Bytes buildPdf(const std::vector<Page>& pages, const PdfOptions& o) {
    // The clock is read once so that the Info dates, the attachments' dates and the XMP date all
    // name the same instant.
    const auto now = o.clock ? o.clock() : std::chrono::system_clock::now();
    const PStr date = PStr::fromText(pdfDate(now));
    PdfBuilder b;

    Dict fonts;
    // All eight standard fonts are declared whether used or not, and the pages share the one
    // dictionary, so an alias written by Page::text resolves on every page.
    for (int s = 0; s < 8; ++s) {
        const auto style = static_cast<FontStyle>(s);
        fonts.set(std::string(fontAlias(style)), b.add(stdFont(fontBaseName(style))));
    }
    // Lines drawn with the shipped fonts: one subset per weight for the whole document.
    std::shared_ptr<const PolicesLivrees> livrees;
    // One set of fonts serves the whole document, taken from the last page that holds such lines,
    // so the pages should share the same set.
    for (const Page& page : pages)
        if (!page.incorpores.empty() && page.polices) livrees = page.polices;
    EcritureLivree ecriture(livrees);
    // For each page, the handle of each shipped-font line at the same index as in incorpores, so
    // the number in a placeholder finds its line.
    std::vector<std::vector<std::size_t>> lignes(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const Page::TexteIncorpore& t : pages[i].incorpores) lignes[i].push_back(ecriture.ligne(t.texte, t.gras));
    // Comes after every line is registered, since the subsets must cover the whole document's
    // text. The aliases returned have to match the U1 and U2 that Page::text writes.
    for (const auto& [alias, ref] : ecriture.incorporer(b)) fonts.set(alias, ref);
    // Pages must name their parent before the list of pages is complete, so the reference is
    // reserved here and filled in after the loop.
    const Ref tree = b.reserve();

    Array kids;
    for (std::size_t numero = 0; numero < pages.size(); ++numero) {
        const Page& page = pages[numero];
        std::size_t length = 0;
        for (const std::string& op : page.ops) length += op.size() + 1;
        std::string content;
        content.reserve(length);
        for (std::size_t i = 0; i < page.ops.size(); ++i) {
            if (i) content.push_back('\n');
            const std::string& op = page.ops[i];
            if (!op.empty() && op[0] == '\x01') {
                // The placeholder of a line drawn with a shipped font.
                const std::size_t k = std::strtoul(op.c_str() + 1, nullptr, 10);
                // Completes the text object that Page::text left open. An index out of range shows
                // an empty string, which keeps the operators well formed.
                content += (k < lignes[numero].size() ? ecriture.montrer(lignes[numero][k]) : std::string("<>")) + " Tj ET";
            } else {
                content += op;
            }
        }
        Bytes data = bytesOf(content);
        Dict contentDict;
        // Short content is stored as it is, as compression would save little.
        if (data.size() > 800) {
            try {
                Bytes packed = deflate(data);
                // The data and the Filter entry change together, and only once deflate has
                // succeeded, so a failure cannot leave raw bytes labelled as compressed.
                data = std::move(packed);
                contentDict.set("Filter", Name("FlateDecode"));
            } catch (const std::exception&) {
                // The page stays readable uncompressed; only its size suffers.
            }
        }
        const Ref contentRef = b.addStream(std::move(contentDict), std::move(data));

        Dict xobjects;
        for (const JpegImage& img : page.images) {
            // The JPEG file goes in undecoded, since DCTDecode reads it directly. The colour space
            // is fixed to DeviceRGB, so the image must have three components.
            xobjects.set(img.name, b.addStream(Dict{{"Type", Name("XObject")},
                                                    {"Subtype", Name("Image")},
                                                    {"Width", img.width},
                                                    {"Height", img.height},
                                                    {"ColorSpace", Name("DeviceRGB")},
                                                    {"BitsPerComponent", 8},
                                                    {"Filter", Name("DCTDecode")}},
                                               img.bytes));
        }
        Array procSet{Name("PDF"), Name("Text")};
        if (!page.images.empty()) procSet.push_back(Name("ImageC"));
        Dict resources{{"Font", fonts}, {"ProcSet", std::move(procSet)}};
        if (!page.images.empty()) resources.set("XObject", std::move(xobjects));

        kids.push_back(b.add(Dict{{"Type", Name("Page")},
                                  {"Parent", tree},
                                  {"MediaBox", Array{0, 0, page.w, page.h}},
                                  {"Resources", std::move(resources)},
                                  {"Contents", contentRef}}));
    }
    // The tree has a single level, so Count is simply the number of pages.
    b.set(tree, Dict{{"Type", Name("Pages")}, {"Count", pages.size()}, {"Kids", std::move(kids)}});

    Dict catalogue{{"Type", Name("Catalog")}, {"Pages", tree}};

    if (!o.attachments.empty()) {
        std::vector<std::pair<PStr, Ref>> entries;
        Array specs;
        for (const Attachment& a : o.attachments) {
            const Ref file = b.addStream(
                Dict{{"Type", Name("EmbeddedFile")},
                     {"Subtype", Name(a.mime.empty() ? "application/octet-stream" : a.mime)},
                     {"Params", Dict{{"Size", a.data.size()}, {"ModDate", date}}}},
                a.data);
            // The same name serves F, UF and the key in the name tree, so a reader finds the file
            // under one name whichever it looks up.
            const PStr name = PStr::fromText(a.name);
            const Ref spec = b.add(Dict{{"Type", Name("Filespec")},
                                        {"F", name},
                                        {"UF", name},
                                        {"Desc", PStr::fromText(a.desc.empty() ? a.name : a.desc)},
                                        {"AFRelationship", Name(a.relationship.empty() ? "Data" : a.relationship)},
                                        {"EF", Dict{{"F", file}, {"UF", file}}}});
            entries.emplace_back(name, spec);
            // Keeps the caller's order for AF, while entries is sorted below for the name tree.
            specs.push_back(spec);
        }
        // A name tree's keys must be in byte order: readers look names up by bisection. The
        // sort is stable, so two files of the same name keep the caller's order.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& l, const auto& r) { return l.first.bytes < r.first.bytes; });
        Array names;
        for (auto& [name, spec] : entries) {
            names.push_back(std::move(name));
            names.push_back(spec);
        }
        catalogue.set("Names", Dict{{"EmbeddedFiles", Dict{{"Names", std::move(names)}}}});
        // Names lets viewers list the files, while AF ties them to the document as a whole, as
        // PDF/A-3 expects of embedded files.
        catalogue.set("AF", std::move(specs));
        catalogue.set("PageMode", Name("UseAttachments"));
    }

    if (o.pdfa3) {
        // The packet is stored without a Filter, so a tool can find and read the XML without
        // decoding the stream.
        const Ref metadata = b.addStream(Dict{{"Type", Name("Metadata")}, {"Subtype", Name("XML")}},
                                         utf8Bytes(xmpPacket(o, now)));
        catalogue.set("Metadata", metadata);
        const PStr srgb = PStr::fromText("sRGB IEC61966-2.1");
        catalogue.set("OutputIntents", Array{Dict{{"Type", Name("OutputIntent")},
                                                  {"S", Name("GTS_PDFA1")},
                                                  {"OutputConditionIdentifier", srgb},
                                                  {"Info", srgb},
                                                  {"RegistryName", PStr::fromText("http://www.color.org")}}});
        catalogue.set("MarkInfo", Dict{{"Marked", true}});
        catalogue.set("Lang", PStr::fromText(o.lang.empty() ? "fr-FR" : o.lang));
    }
    const Ref root = b.add(std::move(catalogue));

    Dict info{{"Producer", PStr::fromText("Quorix")}, {"Creator", PStr::fromText("Quorix")}};
    // Empty fields are left out instead of being written as empty strings.
    if (!o.title.empty()) info.set("Title", PStr::fromText(o.title));
    if (!o.author.empty()) info.set("Author", PStr::fromText(o.author));
    if (!o.subject.empty()) info.set("Subject", PStr::fromText(o.subject));
    info.set("CreationDate", date);
    info.set("ModDate", date);
    const Ref infoRef = b.add(std::move(info));

    return b.build(BuildInput{root, infoRef, o.id, o.random});
}

}  // namespace quorix::pdf
