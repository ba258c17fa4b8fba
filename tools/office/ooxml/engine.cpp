/*
 * Reads and writes .xlsx workbooks, and turns tables to and from CSV and JSON. readXlsx unzips the
 * package, loads relationships, shared strings and number formats, and only then walks each sheet,
 * since cells refer to all of these by index or id. writeXlsx goes the other way: it builds the
 * sheets first, which fills the shared string table, then the parts that describe them. Both sides
 * meet in Workbook, a grid of optional cells where dates are ISO text and rows and columns count
 * from zero. Bad input is reported through EngineError or, for small defects, replaced by a
 * neutral value.
 */
#include "engine.h"

#include "csv.h"
#include "utf8.h"
#include "zip.h"

#define FMT_HEADER_ONLY
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace quorix::office {

using engine::EngineError;
using engine::Json;

const char* const kXmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// ---- Text and XML ---------------------------------------------------------------------

std::string xmlEsc(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // char may be signed: without the cast, a byte of an accented letter would be negative,
        // compare below 0x20 and be dropped.
        const auto c = std::uint8_t(ch);
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // XML 1.0 forbids these; a word processor refuses a file that carries one.
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
                out.push_back(ch);
        }
    }
    return out;
}

std::string xmlUnescape(std::string_view text) {
    // Most text holds no entity, so it skips the three passes below.
    if (text.find('&') == std::string_view::npos) return std::string(text);
    // Character references first, then the named entities, &amp; last (so "&amp;lt;" stays "&lt;").
    std::string refs;
    refs.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&' && i + 2 < text.size() && text[i + 1] == '#') {
            const bool hex = text[i + 2] == 'x' || text[i + 2] == 'X';
            std::size_t j = i + (hex ? 3 : 2);
            char32_t cp = 0;
            std::size_t digits = 0;
            // Eight digits at most keep cp within 32 bits, in hexadecimal as in decimal. A longer
            // reference then finds no ";" where one is expected and is copied as plain text.
            while (j < text.size() && (hex ? std::isxdigit(std::uint8_t(text[j])) : std::isdigit(std::uint8_t(text[j]))) && digits < 8) {
                const char d = text[j];
                // For "&#xE9;" the digits give 14 × 16 + 9 = 233, the letter é.
                cp = cp * (hex ? 16 : 10) + char32_t(std::isdigit(std::uint8_t(d)) ? d - '0' : (std::tolower(d) - 'a' + 10));
                ++j;
                ++digits;
            }
            if (digits && j < text.size() && text[j] == ';') {
                // Surrogates and values past the last code point cannot be encoded in UTF-8, so
                // the replacement character takes their place.
                if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
                core::appendUtf8(refs, cp);
                i = j + 1;
                continue;
            }
        }
        refs.push_back(text[i++]);
    }
    std::string out;
    out.reserve(refs.size());
    struct Nom {
        std::string_view ent;
        char c;
    };
    static constexpr Nom kNoms[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (std::size_t i = 0; i < refs.size();) {
        bool fait = false;
        if (refs[i] == '&')
            for (const Nom& n : kNoms)
                if (std::string_view(refs).substr(i, n.ent.size()) == n.ent) {
                    out.push_back(n.c);
                    i += n.ent.size();
                    fait = true;
                    break;
                }
        if (!fait) out.push_back(refs[i++]);
    }
    std::string fin;
    fin.reserve(out.size());
    for (std::size_t i = 0; i < out.size();) {
        // Jumping over all five characters means the "&" just produced is not read again:
        // "&amp;amp;" gives "&amp;".
        if (std::string_view(out).substr(i, 5) == "&amp;") {
            fin.push_back('&');
            i += 5;
        } else {
            fin.push_back(out[i++]);
        }
    }
    return fin;
}

// Hands out one token per call and returns false at the end of the text. The caller reuses the
// same token, so each branch that returns true sets all four of its fields; a field left alone
// would keep the previous token's value. Nesting is not checked: matching an opening with its
// closing tag is up to the caller.
bool XmlReader::next(XmlToken& token) {
    for (;;) {
        if (at_ >= xml_.size()) return false;
        if (xml_[at_] != '<') {
            // Text runs to the next "<", so line breaks and indentation between tags also come out
            // as Text tokens. Callers that care must track which element they are in.
            const std::size_t lt = xml_.find('<', at_);
            const std::size_t fin = lt == std::string_view::npos ? xml_.size() : lt;
            token.kind = XmlToken::Kind::Text;
            token.name.clear();
            token.raw.clear();
            token.text = xmlUnescape(xml_.substr(at_, fin - at_));
            at_ = fin;
            return true;
        }
        const std::string_view rest = xml_.substr(at_);
        // A comment is skipped without a token, so text on both sides of it arrives as two Text
        // tokens. This is one reason callers append text instead of assigning it.
        if (rest.substr(0, 4) == "<!--") {
            const std::size_t fin = xml_.find("-->", at_ + 4);
            // A comment left open ends the stream quietly: the tokens already given stand, and at_
            // at the end makes later calls return false too.
            if (fin == std::string_view::npos) return at_ = xml_.size(), false;
            at_ = fin + 3;
            continue;
        }
        if (rest.substr(0, 9) == "<![CDATA[") {
            const std::size_t fin = xml_.find("]]>", at_ + 9);
            if (fin == std::string_view::npos) return at_ = xml_.size(), false;
            token.kind = XmlToken::Kind::Text;
            token.name.clear();
            token.raw.clear();
            // CDATA content is literal, so it is copied without xmlUnescape; "&lt;" inside it
            // stays four characters.
            token.text = std::string(xml_.substr(at_ + 9, fin - at_ - 9));
            at_ = fin + 3;
            return true;
        }
        const std::size_t gt = xml_.find('>', at_);
        if (gt == std::string_view::npos) return at_ = xml_.size(), false;  // an unterminated tag ends the stream
        std::string_view tag = xml_.substr(at_ + 1, gt - at_ - 1);
        at_ = gt + 1;
        // The XML declaration, processing instructions and a document type carry nothing the
        // callers use, so the loop moves on to the next token.
        if (!tag.empty() && (tag[0] == '?' || tag[0] == '!')) continue;
        auto trim = [](std::string_view s) {
            while (!s.empty() && std::isspace(std::uint8_t(s.front()))) s.remove_prefix(1);
            while (!s.empty() && std::isspace(std::uint8_t(s.back()))) s.remove_suffix(1);
            return s;
        };
        if (!tag.empty() && tag[0] == '/') {
            token.kind = XmlToken::Kind::Close;
            token.name = std::string(trim(tag.substr(1)));
            token.raw.clear();
            token.text.clear();
            return true;
        }
        token.kind = XmlToken::Kind::Open;
        // The slash is removed before the name is cut out; otherwise a tag without attributes
        // would be named "v/" and match nothing.
        if (!tag.empty() && tag.back() == '/') {
            token.kind = XmlToken::Kind::Self;
            tag.remove_suffix(1);
        }
        // The name stops at the first white space and the rest stays unparsed: c r="B2" s="3"
        // gives the name "c" and a raw text holding both attributes. They are decoded only if attr
        // or attrsOf is called, which spares work on large sheets.
        std::size_t n = 0;
        while (n < tag.size() && !std::isspace(std::uint8_t(tag[n]))) ++n;
        token.name = std::string(tag.substr(0, n));
        token.raw = std::string(tag.substr(n));
        token.text.clear();
        return true;
    }
}

std::vector<XmlToken> xmlTokens(std::string_view xml) {
    std::vector<XmlToken> out;
    XmlReader r(xml);
    XmlToken t;
    while (r.next(t)) out.push_back(t);
    return out;
}

namespace {

// The colon counts as part of a name, so a prefixed attribute such as r:id is matched as one word.
bool attrNameChar(char c) { return std::isalnum(std::uint8_t(c)) || c == '_' || c == ':' || c == '.' || c == '-'; }

// Calls f(name, rawValue) for each attribute of a tag's raw text.
template <class F>
void eachAttr(std::string_view raw, F&& f) {
    // The callback stops the walk by returning true. attr does so at its first match, while
    // attrsOf returns false to see each attribute.
    std::size_t i = 0;
    while (i < raw.size()) {
        while (i < raw.size() && !attrNameChar(raw[i])) ++i;
        const std::size_t debut = i;
        while (i < raw.size() && attrNameChar(raw[i])) ++i;
        const std::string_view name = raw.substr(debut, i - debut);
        while (i < raw.size() && std::isspace(std::uint8_t(raw[i]))) ++i;
        // A word with no value is passed over. The index is already beyond it, so the loop still
        // moves forward.
        if (i >= raw.size() || raw[i] != '=') continue;
        ++i;
        while (i < raw.size() && std::isspace(std::uint8_t(raw[i]))) ++i;
        if (i >= raw.size() || (raw[i] != '"' && raw[i] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so an apostrophe inside double
        // quotes is kept as data.
        const char q = raw[i++];
        const std::size_t fin = raw.find(q, i);
        // A value whose quote is not closed ends the walk; the attributes already reported remain
        // valid.
        if (fin == std::string_view::npos) return;
        if (!name.empty() && f(name, raw.substr(i, fin - i))) return;
        i = fin + 1;
    }
}

}  // namespace

// When a name is repeated the last value wins here, whereas attr returns the first one.
std::map<std::string, std::string> attrsOf(std::string_view raw) {
    std::map<std::string, std::string> out;
    eachAttr(raw, [&](std::string_view n, std::string_view v) {
        out[std::string(n)] = xmlUnescape(v);
        return false;
    });
    return out;
}

// The name must match in full, prefix included: asking for "id" does not find "r:id". nullopt
// means the attribute is absent, which differs from one present with an empty value.
std::optional<std::string> attr(std::string_view raw, std::string_view name) {
    std::optional<std::string> out;
    eachAttr(raw, [&](std::string_view n, std::string_view v) {
        if (n != name) return false;
        out = xmlUnescape(v);
        return true;
    });
    return out;
}

// Producers may put a prefix on element names, so "x:row" has to compare equal to "row". The
// result is a view into the argument and lives no longer than it.
std::string_view local(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Joins the text of all elements, at any depth, with nothing added between them. White space
// between tags is text too and is included.
std::string textOf(std::string_view xml) {
    std::string out;
    XmlReader r(xml);
    XmlToken t;
    while (r.next(t))
        if (t.kind == XmlToken::Kind::Text) out += t.text;
    return out;
}

// ---- References and dates ---------------------------------------------------------------

std::string colName(long long i) {
    std::string out;
    // Letters have no zero digit, hence the "- 1" after each division. 25 gives Z; 26 gives A,
    // then 26 / 26 - 1 = 0 gives another A, so AA; 702 gives AAA. A negative index is treated as
    // column A.
    for (i = std::max(0LL, i); i >= 0; i = i / 26 - 1) out.insert(out.begin(), char('A' + i % 26));
    return out;
}

// The inverse of colName: "AB" counts 1, then 1 × 26 + 2 = 28, and returns 27. Lower case is
// accepted, reading stops at the first character that is not a letter, and an empty text returns
// -1.
long long colIndex(std::string_view letters) {
    long long n = 0;
    for (char c : letters) {
        const char u = char(std::toupper(std::uint8_t(c)));
        if (u < 'A' || u > 'Z') break;
        if (n > (1LL << 40)) break;  // beyond any sheet: stop before overflowing
        n = n * 26 + (u - 64);
    }
    return n - 1;
}

// Takes zero-based indexes and writes the one-based form: row 0, column 27 is "AB1".
std::string cellRef(long long r, long long c) { return colName(c) + std::to_string(r + 1); }

// Accepts one cell, with or without "$", and returns zero-based indexes: "$B$4" is row 3, column
// 1. A range such as "A1:B2" is refused because the whole text must be used. "A0" passes and gives
// row -1, so callers check the sign.
std::optional<Ref> parseRef(std::string_view text) {
    while (!text.empty() && std::isspace(std::uint8_t(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(std::uint8_t(text.back()))) text.remove_suffix(1);
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    const std::size_t l0 = i;
    while (i < text.size() && std::isalpha(std::uint8_t(text[i])) && i - l0 < 4) ++i;
    const std::size_t letters = i - l0;
    // The loop above reads up to four letters on purpose, so that a four-letter word is refused
    // here instead of being taken for three letters and a remainder.
    if (letters < 1 || letters > 3) return std::nullopt;
    if (i < text.size() && text[i] == '$') ++i;
    const std::size_t d0 = i;
    while (i < text.size() && std::isdigit(std::uint8_t(text[i]))) ++i;
    const std::size_t digits = i - d0;
    // Seven digits are enough for the last row, 1048576, and keep std::stoll far from its limits.
    if (digits < 1 || digits > 7 || i != text.size()) return std::nullopt;
    return Ref{std::stoll(std::string(text.substr(d0, digits))) - 1, colIndex(text.substr(l0, letters))};
}

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is made to start in March, so the leap day falls at its very end and needs no
    // special case. January and February therefore belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so 399 is taken off negative years to round down to the
    // right 400-year era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    // The inverse of daysFromCivil, with the same March-based years. Day 0 becomes 719468: era 4,
    // year 369 of that era, day 306, which is month 10 counted from March, hence 1 January 1970.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted in the preceding March-based year, so they get their year
    // back here.
    y += m <= 2;
}

// Serial 1 is 1 January 1900, so day 0 is the day before, which is -25568 counted from 1970.
const long long kEpoque = daysFromCivil(1899, 12, 31);  // day 0 of the serials

}  // namespace

// Spreadsheets count a 29 February 1900 that did not exist, as serial 60, so later serials are one
// too high and lose a day here. Serial 45292 becomes 45291 days after the epoch: 2024-01-01. Any
// time of day is dropped.
std::string serialToIso(double serial) {
    // Callers receive an empty text for a serial that is not finite or is out of bounds. The bound
    // also keeps the conversion to an integer below within range.
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6) return "";
    const double days = serial > 59 ? serial - 1 : serial;
    // Rounded to the millisecond, as the page's dates are, then the calendar day.
    const double ms = std::round(days * 86400000.0);
    long long y;
    unsigned m, d;
    // Rounding first matters for a value a hair under midnight: 45291.999999999 counts as 45292,
    // where a bare floor would give the day before.
    civilFromDays(kEpoque + (long long)std::floor(ms / 86400000.0), y, m, d);
    return fmt::format("{:04}-{:02}-{:02}", y, m, d);
}

// The inverse of serialToIso. The layout must be exactly four, two and two digits; anything else,
// or a day that is not in the calendar, gives nullopt and lets the caller decide what to write.
std::optional<double> dateToSerial(std::string_view iso) {
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(std::uint8_t(iso[i]))) return std::nullopt;
    // Only the calendar day counts: a time after it ("T10:00") is allowed and ignored.
    if (iso.size() > 10 && iso[10] != 'T' && iso[10] != ' ') return std::nullopt;
    const int y = std::atoi(std::string(iso.substr(0, 4)).c_str());
    const unsigned m = unsigned(std::atoi(std::string(iso.substr(5, 2)).c_str()));
    const unsigned d = unsigned(std::atoi(std::string(iso.substr(8, 2)).c_str()));
    if (m < 1 || m > 12 || d < 1) return std::nullopt;
    static constexpr unsigned kJours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissextile = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The boolean adds one day to February in leap years: 2024-02-29 is accepted, while 2023-02-29
    // and 1900-02-29 are refused.
    if (d > kJours[m - 1] + (m == 2 && bissextile)) return std::nullopt;
    const long long days = daysFromCivil(y, m, d) - kEpoque;
    // Puts back the day that serialToIso removes: 1 March 1900 is 60 days after the epoch and gets
    // serial 61, while 28 February keeps 59. Serial 60 is therefore not produced.
    return double(days > 59 ? days + 1 : days);
}

// ---- Numbers ------------------------------------------------------------------------------

std::string shortestNumber(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Negative zero also compares equal to zero, so it is written "0" without a sign.
    if (v == 0) return "0";
    // The shortest round-trip digits, then laid out as the page's Number#toString does.
    std::string s = fmt::format("{}", v);
    const bool negatif = s[0] == '-';
    if (negatif) s.erase(0, 1);
    std::string digits;
    long long exp10 = 0;  // value = 0.digits × 10^exp10
    {
        // The text is reduced to bare digits and a power of ten, whatever form fmt chose. For
        // 1234.5 the digits are 12345 with exponent 4. For 0.05 they start as 005 with exponent 1,
        // and dropping two leading zeros leaves 5 with exponent -1.
        const std::size_t epos = s.find('e');
        const std::string mant = s.substr(0, epos);
        long long ex = epos == std::string::npos ? 0 : std::stoll(s.substr(epos + 1));
        const std::size_t dot = mant.find('.');
        const std::string ent = mant.substr(0, dot), frac = dot == std::string::npos ? "" : mant.substr(dot + 1);
        digits = ent + frac;
        exp10 = (long long)ent.size() + ex;
        std::size_t lead = 0;
        while (lead + 1 < digits.size() && digits[lead] == '0') ++lead, --exp10;
        digits.erase(0, lead);
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    }
    const long long k = (long long)digits.size(), n = exp10;
    std::string out;
    // Whole numbers up to 21 digits are padded with zeros: 1500 is held as "15" with n = 4, so two
    // zeros are added. From 1e21 on, the exponent form is used.
    if (k <= n && n <= 21) {
        out = digits + std::string(std::size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, std::size_t(n)) + "." + digits.substr(std::size_t(n));
    } else if (-6 < n && n <= 0) {
        // Small values keep the decimal form down to 0.000001, where n is -5 and five zeros follow
        // the point. 1e-7 has n = -6 and falls to the exponent form.
        out = "0." + std::string(std::size_t(-n), '0') + digits;
    } else {
        const long long ex = n - 1;
        // One digit stands before the point, so the exponent shown is n - 1, and the point appears
        // only if more digits follow.
        out = digits.substr(0, 1) + (k > 1 ? "." + digits.substr(1) : "") + "e" + (ex >= 0 ? "+" : "-") + std::to_string(std::llabs(ex));
    }
    return negatif ? "-" + out : out;
}

// ---- Number formats and shared formulas --------------------------------------------------

std::string displayKind(int id, const std::string* code) {
    // Sorts a number format into "date", "money", "pct", "num2", "int" or "" when none fits.
    // "date" changes how a cell is read, since readSheet then turns its number into an ISO day.
    // These built-in ids are dates whatever code comes with them.
    static constexpr int kDates[] = {14, 15, 16, 17, 18, 19, 20, 21, 22, 27, 30, 36, 45, 46, 47, 50, 57};
    if (std::find(std::begin(kDates), std::end(kDates), id) != std::end(kDates)) return "date";
    if (code) {
        // c is the code without its bracketed and quoted parts. Otherwise the "d" of [Red], or a
        // letter in a quoted unit, would pass for a date letter below.
        std::string c;
        for (std::size_t i = 0; i < code->size(); ++i) {
            const char ch = (*code)[i];
            if (ch == '[') {
                const std::size_t fin = code->find(']', i);
                if (fin == std::string::npos) break;
                i = fin;
            } else if (ch == '"') {
                const std::size_t fin = code->find('"', i + 1);
                if (fin == std::string::npos) break;
                i = fin;
            } else {
                c.push_back(ch);
            }
        }
        std::string bas;
        for (char ch : c) bas.push_back(char(std::tolower(std::uint8_t(ch))));
        // One date or time letter is enough, and this test comes before the others. "General"
        // contains none of them.
        if (bas.find_first_of("ymdhs") != std::string::npos) return "date";
        // The currency is looked for in the whole code: "€" is usually quoted or bracketed.
        std::string tout;
        for (char ch : *code) tout.push_back(char(std::toupper(std::uint8_t(ch))));
        for (const char* m : {"€", "$", "£", "¥", "MAD", "DH", "CHF", "USD", "EUR"})
            if (tout.find(m) != std::string::npos) return "money";
        if (c.find('%') != std::string::npos) return "pct";
        // A point followed by a zero means fixed decimals, as in "0.00" or "#,##0.00".
        for (std::size_t i = c.find('.'); i != std::string::npos; i = c.find('.', i + 1))
            if (i + 1 < c.size() && c[i + 1] == '0') return "num2";
        // Recognises grouped whole numbers: in "#,##0" the comma comes after the first "#", and
        // "##0" follows it. A space is accepted as the group mark too.
        const std::size_t diese = c.find('#');
        if (diese != std::string::npos) {
            const std::size_t apres = c.find_first_of(", ", diese);
            if (apres != std::string::npos && c.find("##0", apres) != std::string::npos) return "int";
        }
        // Last, a run of one to three zeros that is not followed by a point: "0" and "000" are
        // whole numbers. Four or more zeros look like a code or a padded number and stay
        // unclassified.
        for (std::size_t i = 0; i < c.size();) {
            if (c[i] != '0') {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < c.size() && c[j] == '0') ++j;
            if (j - i <= 3 && (j >= c.size() || (c[j] != '.' && c[j] != '0'))) return "int";
            i = j;
        }
        return "";
    }
    // Only built-in formats whose code is not given in the file reach this point. Ids 3, 4 and 10,
    // used by kStyles, are read back as "int", "num2" and "pct".
    if (id == 1 || id == 3) return "int";
    if (id == 2 || id == 4 || (id >= 37 && id <= 40)) return "num2";
    if (id == 9 || id == 10) return "pct";
    if ((id >= 5 && id <= 8) || id == 44) return "money";
    return "";
}

// Rewrites a formula as if it were copied dr rows down and dc columns right; parts marked "$" stay
// put. One row down, "A1+$B$2*SUM(C3:C5)" becomes "A2+$B$2*SUM(C4:C6)". It works on the text
// alone, without parsing the formula.
std::string shiftFormula(std::string_view f, long long dr, long long dc) {
    std::string out;
    out.reserve(f.size() + 8);
    auto isWord = [](char c) { return std::isalnum(std::uint8_t(c)) || c == '_'; };
    for (std::size_t i = 0; i < f.size();) {
        // Quoted text is copied as it is: an "A1" inside it is a word, not a reference.
        if (f[i] == '"') {
            // A text literal, a doubled quote standing for one.
            std::size_t j = i + 1;
            for (; j < f.size(); ++j) {
                if (f[j] != '"') continue;
                if (j + 1 < f.size() && f[j + 1] == '"') {
                    ++j;
                    continue;
                }
                break;
            }
            // A literal without a closing quote leaves j at the end, and the minimum keeps fin
            // inside the text.
            const std::size_t fin = std::min(j + 1, f.size());
            out.append(f.substr(i, fin - i));
            i = fin;
            continue;
        }
        // Tries to read a reference at i with a second index, so nothing is consumed if the
        // attempt fails.
        std::size_t j = i;
        const bool colAbs = j < f.size() && f[j] == '$';
        if (colAbs) ++j;
        const std::size_t l0 = j;
        while (j < f.size() && std::isalpha(std::uint8_t(f[j])) && j - l0 < 3) ++j;
        const std::size_t letters = j - l0;
        const bool rowAbs = j < f.size() && f[j] == '$';
        if (rowAbs) ++j;
        const std::size_t d0 = j;
        while (j < f.size() && std::isdigit(std::uint8_t(f[j])) && j - d0 < 7) ++j;
        const std::size_t digits = j - d0;
        const bool match = letters >= 1 && digits >= 1;
        // A match counts only if it stands alone. "ABCD1" fails at A, where three letters are
        // followed by no digit, but matches at B; the A before it shows that this is the tail of a
        // name.
        const bool before = i > 0 && isWord(f[i - 1]);
        const bool after = j < f.size() && (std::isalpha(std::uint8_t(f[j])) || f[j] == '_' || f[j] == '(' || std::isdigit(std::uint8_t(f[j])));
        if (!match) {
            out.push_back(f[i++]);
            continue;
        }
        if (before || after) {
            // A name (LOG10, an identifier): copied whole, so its tail is not read as a reference.
            std::size_t k = j;
            while (k < f.size() && (isWord(f[k]))) ++k;
            out.append(f.substr(i, k - i));
            i = k;
            continue;
        }
        const long long col = colIndex(f.substr(l0, letters)) + (colAbs ? 0 : dc);
        const long long row = std::stoll(std::string(f.substr(d0, digits))) - 1 + (rowAbs ? 0 : dr);
        // A reference pushed above row 1 or left of column A has no valid form, so it is copied as
        // it was written.
        if (col < 0 || row < 0) {
            out.append(f.substr(i, j - i));
        } else {
            out += (colAbs ? "$" : "") + colName(col) + (rowAbs ? "$" : "") + std::to_string(row + 1);
        }
        i = j;
    }
    return out;
}

// ---- Reading a workbook -------------------------------------------------------------------

namespace {

// Returns a view into the entry's own bytes, without a copy, so entries must outlive it and stay
// unchanged. found tells a missing part from an empty one. A missing part yields an empty view,
// over which XmlReader gives no token, so optional parts need no special case. A byte order mark
// is skipped.
std::string_view partText(const std::vector<core::ZipEntry>& entries, const std::unordered_map<std::string, std::size_t>& index,
                          const std::string& name, bool& found) {
    auto it = index.find(name);
    found = it != index.end();
    if (!found) return {};
    const core::Bytes& b = entries[it->second].data;
    std::string_view s(reinterpret_cast<const char*>(b.data()), b.size());
    if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    return s;
}

// The formula of a shared group, with the cell that carries it; the distance to another cell of
// the group is measured from there.
struct Shared {
    std::string formula;
    long long r = 0, c = 0;
};

// Walks the sheet once. The pieces of a cell are gathered between its opening and closing tags,
// and its value is decided only at the closing tag, when type, value and formula are all known.
// cellules is counted across the whole workbook, which is why the caller owns it.
void readSheet(std::string_view xml, const std::vector<std::string>& strings, const std::vector<std::string>& kinds, Sheet& sheet,
               std::size_t& cellules) {
    XmlReader reader(xml);
    XmlToken tok;
    std::unordered_map<std::string, Shared> shared;
    bool inCell = false;
    std::string inside;  // "v", "t", "f" or ""
    long long r = 0, c = 0;
    std::string type, raw, str, formula, fType, fSi;
    bool hasV = false, hasStr = false, hasF = false;
    int style = 0;
    // The count goes up before the bounds are looked at, so cells outside the grid use up the
    // limit as well.
    auto store = [&](Cell cell) {
        if (++cellules > kCellulesMax)
            throw EngineError("classeurTropGrand", "Ce classeur a trop de cellules pour être ouvert ici.", {{"limite", kCellulesMax}});
        // A grid beyond the format's own (1,048,576 rows, 16,384 columns) is not a sheet.
        if (r >= 1048576 || c >= 16384) return;
        // The grid grows just far enough for the cell: a lone C5 creates five rows, the last with
        // three slots, and the unused slots stay empty.
        if (sheet.rows.size() <= std::size_t(r)) sheet.rows.resize(std::size_t(r) + 1);
        Row& row = sheet.rows[std::size_t(r)];
        if (row.size() <= std::size_t(c)) row.resize(std::size_t(c) + 1);
        row[std::size_t(c)] = std::move(cell);
    };
    bool cellValid = false;
    while (reader.next(tok)) {
        // This view points into tok and is valid only until the next call to reader.next.
        const std::string_view name = local(tok.name);
        if (tok.kind == XmlToken::Kind::Text) {
            if (!inCell) continue;
            // Text is appended because one value may arrive in several tokens, such as the runs of
            // a rich text or the parts around a comment.
            if (inside == "v") raw += tok.text, hasV = true;
            else if (inside == "t") str += tok.text, hasStr = true;
            else if (inside == "f") formula += tok.text;
            continue;
        }
        if (name == "c") {
            // A self-closed cell has a style at most, with no value or formula, and is not stored.
            if (tok.kind == XmlToken::Kind::Self) continue;
            if (tok.kind == XmlToken::Kind::Open) {
                inCell = true;
                inside.clear();
                const auto ref = attr(tok.raw, "r");
                const auto p = ref ? parseRef(*ref) : std::nullopt;
                // A cell with a missing or unreadable reference is still read to its end, then
                // dropped at the closing tag. Its position is not guessed from its neighbours.
                cellValid = p && p->r >= 0 && p->c >= 0;
                if (cellValid) r = p->r, c = p->c;
                type = attr(tok.raw, "t").value_or("n");
                const std::string s = attr(tok.raw, "s").value_or("0");
                // A style that does not start with a digit, such as a negative number, falls back
                // to 0.
                style = std::isdigit(std::uint8_t(s.empty() ? 'x' : s[0])) ? std::atoi(s.c_str()) : 0;
                raw.clear(), str.clear(), formula.clear(), fType.clear(), fSi.clear();
                hasV = hasStr = hasF = false;
                continue;
            }
            // Closing the cell.
            inCell = false;
            if (!cellValid) continue;
            Cell cell;
            cell.s = style;
            // kinds is indexed by style number; a style the workbook does not define simply has no
            // kind.
            cell.fmt = style >= 0 && std::size_t(style) < kinds.size() ? kinds[std::size_t(style)] : "";
            // In a shared group one cell carries the text and the others only the group's number.
            // With "A2*2" in B2, the cell B4 is two rows lower and gets "A4*2". The carrier must
            // come earlier in the sheet; otherwise the formula stays empty.
            if (hasF && fType == "shared" && !fSi.empty()) {
                if (!formula.empty()) shared[fSi] = {formula, r, c};
                else if (auto m = shared.find(fSi); m != shared.end()) formula = shiftFormula(m->second.formula, r - m->second.r, c - m->second.c);
            }
            if (hasF && !formula.empty()) cell.f = formula;
            if (type == "s") {
                // For this type the value is an index into the shared strings. A missing or
                // out-of-range index gives an empty text, not an error.
                const long long i = raw.empty() ? -1 : std::atoll(raw.c_str());
                cell.v = i >= 0 && std::size_t(i) < strings.size() ? strings[std::size_t(i)] : std::string();
                cell.t = 's';
            } else if (type == "inlineStr" || type == "str") {
                // Inline strings keep their text in "t" elements, while the text result of a
                // formula sits in "v"; whichever was filled is used.
                cell.v = hasStr ? str : hasV ? raw : std::string();
                cell.t = 's';
            } else if (type == "b") {
                cell.v = raw == "1";
                cell.t = 'b';
            } else if (type == "e") {
                cell.v = hasV && !raw.empty() ? raw : std::string("#VALUE!");
                cell.t = 'e';
            } else if (type == "d") {
                // This type already holds ISO text, so it is kept as it stands, with no serial to
                // convert.
                cell.v = raw;
                cell.t = 'd';
            } else {
                cell.t = 'n';
                if (!raw.empty()) {
                    char* fin = nullptr;
                    const double n = std::strtod(raw.c_str(), &fin);
                    // The number must use up the whole text. "12abc", or a value too large for a
                    // double, keeps its raw text so that nothing is lost.
                    const bool nombre = fin && *fin == 0 && std::isfinite(n);
                    if (nombre && cell.fmt == "date") {
                        cell.v = serialToIso(n);
                        cell.t = 'd';
                    } else if (nombre) {
                        cell.v = n;
                    } else {
                        cell.v = raw;
                    }
                }
            }
            // A value, or a formula (whose value may be absent): else nothing is stored.
            const bool value = !std::holds_alternative<std::monostate>(cell.v) && (type != "n" || !raw.empty());
            if (value || !cell.f.empty()) {
                // A formula with no cached result keeps an empty value, so it is not mistaken for
                // one that returned an empty text.
                if (!value) cell.v = std::monostate{};
                store(std::move(cell));
            }
            continue;
        }
        if (inCell && (name == "v" || name == "t" || name == "f")) {
            if (tok.kind == XmlToken::Kind::Open) {
                inside = std::string(name);
                if (name == "f") {
                    hasF = true;
                    fType = attr(tok.raw, "t").value_or("");
                    fSi = attr(tok.raw, "si").value_or("");
                }
            } else if (tok.kind == XmlToken::Kind::Self && name == "f") {
                // A self-closed formula is how a member of a shared group may appear: no text,
                // only the group number. hasF must be set here, or the formula would not be
                // rebuilt at the closing tag.
                hasF = true;
                fType = attr(tok.raw, "t").value_or("");
                fSi = attr(tok.raw, "si").value_or("");
            } else if (tok.kind == XmlToken::Kind::Close) {
                inside.clear();
            }
            continue;
        }
        if (inCell && name == "rPh") {
            // Phonetic runs: their text is not the cell's.
            if (tok.kind == XmlToken::Kind::Open) inside = "rPh";
            else if (tok.kind == XmlToken::Kind::Close) inside.clear();
            continue;
        }
        if (name == "mergeCell" && tok.kind != XmlToken::Kind::Close) {
            // The range is kept as its text, such as "A1:C1", without being checked.
            if (auto ref = attr(tok.raw, "ref")) sheet.merges.push_back(*ref);
        } else if (name == "col" && tok.kind != XmlToken::Kind::Close) {
            ColRead col;
            if (auto v = attr(tok.raw, "min")) col.min = std::atoll(v->c_str());
            if (auto v = attr(tok.raw, "max")) col.max = std::atoll(v->c_str());
            if (auto v = attr(tok.raw, "width")) col.w = std::atof(v->c_str());
            // A width that is not a finite number is replaced by 0, since JSON has no way to write
            // it.
            if (!std::isfinite(col.w)) col.w = 0;
            sheet.cols.push_back(col);
        }
    }
}

}  // namespace

// Only xl/workbook.xml is required. Relationships, strings and styles may be absent, in which case
// the lookups fall back to defaults. They are read before the sheets because readSheet resolves
// strings and formats on the spot.
Workbook readXlsx(core::ByteView bytes) {
    const std::vector<core::ZipEntry> entries = core::readZip(bytes);
    std::unordered_map<std::string, std::size_t> index;
    // If two entries share a name, the later one is used.
    for (std::size_t i = 0; i < entries.size(); ++i) index[entries[i].name] = i;
    bool found = false;
    const std::string_view workbook = partText(entries, index, "xl/workbook.xml", found);
    if (!found) throw EngineError("notWorkbook", "Ce fichier n'est pas un classeur .xlsx (partie xl/workbook.xml absente).");

    std::unordered_map<std::string, std::string> rels;
    {
        XmlReader r(partText(entries, index, "xl/_rels/workbook.xml.rels", found));
        XmlToken t;
        while (r.next(t))
            if (t.kind != XmlToken::Kind::Close && local(t.name) == "Relationship") {
                auto id = attr(t.raw, "Id"), target = attr(t.raw, "Target");
                if (id && target) rels[*id] = *target;
            }
    }
    std::vector<std::string> strings;
    {
        XmlReader r(partText(entries, index, "xl/sharedStrings.xml", found));
        XmlToken t;
        bool inSi = false, inT = false;
        // Counts open phonetic runs, whose text is a reading aid and must not be added to the
        // string itself.
        int phonetic = 0;
        std::string cur;
        while (r.next(t)) {
            const std::string_view n = local(t.name);
            // Each item adds exactly one string, even when it is empty, because cells refer to
            // them by position; skipping one would shift all those after it. A rich text has
            // several "t" elements in one item, and cur joins them.
            if (n == "si") {
                if (t.kind == XmlToken::Kind::Open) inSi = true, cur.clear();
                else if (t.kind == XmlToken::Kind::Close) inSi = false, strings.push_back(cur);
                else strings.emplace_back();
            } else if (n == "rPh") {
                if (t.kind == XmlToken::Kind::Open) ++phonetic;
                else if (t.kind == XmlToken::Kind::Close && phonetic) --phonetic;
            } else if (n == "t") {
                inT = t.kind == XmlToken::Kind::Open;
            } else if (t.kind == XmlToken::Kind::Text && inSi && inT && !phonetic) {
                cur += t.text;
            }
        }
    }
    std::vector<std::string> kinds;
    {
        XmlReader r(partText(entries, index, "xl/styles.xml", found));
        XmlToken t;
        // Custom codes by format id. In the standard layout they come before cellXfs, so the table
        // is filled by the time it is looked up.
        std::map<int, std::string> codes;
        bool inXfs = false;
        while (r.next(t)) {
            const std::string_view n = local(t.name);
            if (n == "numFmt" && t.kind != XmlToken::Kind::Close) {
                auto id = attr(t.raw, "numFmtId"), code = attr(t.raw, "formatCode");
                if (id && code) codes[std::atoi(id->c_str())] = *code;
            } else if (n == "cellXfs") {
                // Other lists in the styles part also contain "xf" elements. Only those of cellXfs
                // are numbered by a cell's "s", so counting the others would shift all the kinds.
                inXfs = t.kind == XmlToken::Kind::Open;
            } else if (n == "xf" && inXfs && t.kind != XmlToken::Kind::Close) {
                const int id = std::atoi(attr(t.raw, "numFmtId").value_or("0").c_str());
                auto c = codes.find(id);
                kinds.push_back(displayKind(id, c == codes.end() ? nullptr : &c->second));
            }
        }
    }

    Workbook book;
    std::size_t cellules = 0;
    XmlReader r(workbook);
    XmlToken t;
    std::size_t position = 0;
    while (r.next(t)) {
        if (t.kind == XmlToken::Kind::Close || local(t.name) != "sheet") continue;
        // The position advances even for a sheet that cannot be read, since the default name and
        // the fallback part name are both derived from it.
        ++position;
        Sheet sheet;
        sheet.name = core::toValidUtf8(attr(t.raw, "name").value_or("Feuille" + std::to_string(position)));
        // The usual part name, kept when the sheet has no relationship or its id is unknown.
        std::string target = "worksheets/sheet" + std::to_string(position) + ".xml";
        if (auto id = attr(t.raw, "r:id"))
            if (auto it = rels.find(*id); it != rels.end()) target = it->second;
        // Targets may be relative to xl/ or start at the package root. "/xl/worksheets/sheet1.xml"
        // becomes "worksheets/sheet1.xml". The longer prefix is tried first and only one is
        // removed; starting with "/" would leave "xl/" behind.
        for (const char* prefix : {"/xl/", "xl/", "/"})
            if (target.rfind(prefix, 0) == 0) {
                target.erase(0, std::string(prefix).size());
                break;
            }
        std::string_view xml = partText(entries, index, "xl/" + target, found);
        if (!found) xml = partText(entries, index, "xl/worksheets/sheet" + std::to_string(position) + ".xml", found);
        // A sheet whose part is found under neither name is left out. The workbook is refused only
        // if no sheet remains.
        if (!found) continue;
        readSheet(xml, strings, kinds, sheet, cellules);
        book.sheets.push_back(std::move(sheet));
    }
    if (book.sheets.empty()) throw EngineError("noReadableSheet", "Aucune feuille lisible dans ce classeur.");
    return book;
}

// ---- Writing a workbook -------------------------------------------------------------------

namespace {

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPkgRels = "http://schemas.openxmlformats.org/package/2006/relationships";

// A cell's "s" is the position of an entry in cellXfs, from 0 to 10, so the constants of S depend
// on this order: inserting an entry in the middle would restyle existing cells. Entry 3 is the
// date format. Fonts and fills are likewise referred to by position, and each count must match its
// list. Spreadsheets reserve the first two fills.
const char* const kStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"#,##0.00\\ &quot;€&quot;\"/></numFmts>"
    "<fonts count=\"5\">"
    "<font><sz val=\"11\"/><color rgb=\"FF1D2733\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"11\"/><color rgb=\"FF1D2733\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"11\"/><color rgb=\"FFFFFFFF\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"14\"/><color rgb=\"FF1D2733\"/><name val=\"Calibri\"/></font>"
    "<font><sz val=\"10\"/><color rgb=\"FF6B7686\"/><name val=\"Calibri\"/></font>"
    "</fonts>"
    "<fills count=\"3\">"
    "<fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill>"
    "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF16A07D\"/><bgColor indexed=\"64\"/></patternFill></fill>"
    "</fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"11\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" applyAlignment=\"1\">"
    "<alignment vertical=\"center\" wrapText=\"1\"/></xf>"
    "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"10\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"3\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"3\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\"><alignment wrapText=\"1\" vertical=\"top\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"4\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "</cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// Sheet names: \ / ? * [ ] : become spaces, cut to 31 characters (code points).
std::string sheetName(const std::string& given, std::size_t position) {
    // The text is made valid first, because the cut below relies on well-formed UTF-8.
    std::string n = core::toValidUtf8(given);
    for (char& ch : n)
        if (std::string_view("\\/?*[]:").find(ch) != std::string_view::npos) ch = ' ';
    std::size_t chars = 0, cut = 0;
    for (; cut < n.size(); ++cut) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls on
        // a boundary: "é" counts once, and its two bytes stay together.
        if ((std::uint8_t(n[cut]) & 0xC0) == 0x80) continue;
        if (chars == 31) break;
        ++chars;
    }
    n.resize(cut);
    return n.empty() ? "Feuille" + std::to_string(position) : n;
}

// A cell with a style but no value is not blank: it is written so that its look is kept. Nor is
// one holding an empty text.
bool blank(const std::optional<Cell>& c) {
    return !c || (std::holds_alternative<std::monostate>(c->v) && c->f.empty() && c->s == 0);
}

}  // namespace

// Works on a copy so that an empty workbook can be given one blank sheet, as the format requires
// at least one. creeLe is written as received, apart from escaping, so the caller must pass a date
// in the W3C form.
core::Bytes writeXlsx(const Workbook& given, const std::string& creeLe) {
    Workbook book = given;
    if (book.sheets.empty()) book.sheets.push_back(Sheet{});
    std::vector<std::string> strings;
    std::unordered_map<std::string, std::size_t> stringIndex;
    // Gives the index of a text in the shared table, adding it the first time it is seen. The key
    // is the cleaned text, so two inputs that become equal share one entry.
    auto sst = [&](const std::string& s) {
        const std::string clean = core::toValidUtf8(s);
        auto [it, fresh] = stringIndex.emplace(clean, strings.size());
        if (fresh) strings.push_back(clean);
        return it->second;
    };

    // The sheets are built before the package parts, because writing their cells is what fills the
    // string table.
    std::vector<std::string> sheetParts;
    for (std::size_t k = 0; k < book.sheets.size(); ++k) {
        const Sheet& sh = book.sheets[k];
        std::string data;
        std::size_t lastCol = 0;
        bool anyCol = false;
        for (std::size_t r = 0; r < sh.rows.size(); ++r) {
            const Row& row = sh.rows[r];
            // A blank row is left out; each row written carries its own number, so the gap is
            // preserved.
            if (std::all_of(row.begin(), row.end(), blank)) continue;
            data += "<row r=\"" + std::to_string(r + 1) + "\">";
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (blank(row[c])) continue;
                const Cell& cell = *row[c];
                lastCol = std::max(lastCol, c);
                anyCol = true;
                const std::string ref = cellRef((long long)r, (long long)c);
                char t = cell.t;
                // Without an explicit type, the value decides: a number, a boolean, and text for
                // the rest, including a styled cell with no value.
                if (!t) {
                    if (std::holds_alternative<double>(cell.v)) t = 'n';
                    else if (std::holds_alternative<bool>(cell.v)) t = 'b';
                    else t = 's';
                }
                int s = cell.s;
                std::string typeAttr, value;
                if (!cell.f.empty()) {
                    // The file format stores formulas without the leading "=", so one is removed
                    // if present. No result is written beside it: the application works it out on
                    // opening.
                    std::string f = cell.f;
                    if (!f.empty() && f[0] == '=') f.erase(0, 1);
                    value = "<f>" + xmlEsc(core::toValidUtf8(f)) + "</f>";
                } else if (t == 'd') {
                    const std::string* iso = std::get_if<std::string>(&cell.v);
                    // Dates arrive as ISO text or, if the value is a number, as a ready serial
                    // that is used unchanged.
                    std::optional<double> serial;
                    if (iso) serial = dateToSerial(*iso);
                    else if (auto n = std::get_if<double>(&cell.v); n && std::isfinite(*n)) serial = *n;
                    if (serial) {
                        // Without a date format the serial would show as a plain number. A style
                        // chosen by the caller is kept.
                        if (!s) s = S::DATE;
                        value = "<v>" + shortestNumber(*serial) + "</v>";
                    } else {
                        // A date that cannot be read is written as text without style.
                        s = 0;
                        typeAttr = " t=\"s\"";
                        value = "<v>" + std::to_string(sst(iso ? *iso : "")) + "</v>";
                    }
                } else if (t == 'b') {
                    const bool* b = std::get_if<bool>(&cell.v);
                    const double* n = std::get_if<double>(&cell.v);
                    typeAttr = " t=\"b\"";
                    value = std::string("<v>") + ((b && *b) || (n && *n != 0) ? "1" : "0") + "</v>";
                } else if (t == 'e') {
                    const std::string* e = std::get_if<std::string>(&cell.v);
                    typeAttr = " t=\"e\"";
                    value = "<v>" + xmlEsc(e ? *e : "#VALUE!") + "</v>";
                } else if (t == 'n' && std::holds_alternative<double>(cell.v) && std::isfinite(std::get<double>(cell.v))) {
                    // No type attribute is needed, as a cell without one is a number.
                    value = "<v>" + shortestNumber(std::get<double>(cell.v)) + "</v>";
                } else {
                    // Text, a styled empty cell, or a number that is not finite (as its text).
                    std::string text;
                    if (auto p = std::get_if<std::string>(&cell.v)) text = *p;
                    else if (auto n = std::get_if<double>(&cell.v)) text = std::isnan(*n) ? "NaN" : *n > 0 ? "Infinity" : "-Infinity";
                    else if (auto b = std::get_if<bool>(&cell.v)) text = *b ? "true" : "false";
                    typeAttr = " t=\"s\"";
                    value = "<v>" + std::to_string(sst(text)) + "</v>";
                }
                data += "<c r=\"" + ref + "\"" + (s ? " s=\"" + std::to_string(s) + "\"" : "") + typeAttr + ">" + value + "</c>";
            }
            data += "</row>";
        }
        // The elements below follow the order the worksheet schema sets: dimension, views, default
        // format, columns, data, merges. A spreadsheet may report the file as damaged if they are
        // moved.
        std::string x = kXmlDecl;
        x += std::string("<worksheet xmlns=\"") + kMain + "\" xmlns:r=\"" + kRelNs + "\">";
        x += "<dimension ref=\"A1:" + colName(anyCol ? (long long)lastCol : 0) + std::to_string(std::max<std::size_t>(1, sh.rows.size())) + "\"/>";
        if (!sh.freeze.empty()) {
            const auto p = parseRef(sh.freeze);
            // The reference names the first cell that still scrolls. "B2" is row 1, column 1, so
            // one row and one column are frozen. If it cannot be read, the first row alone is
            // frozen, as with "A2".
            const long long ySplit = p && p->r >= 0 ? p->r : 1, xSplit = p && p->r >= 0 ? p->c : 0;
            const std::string top = p && p->r >= 0 ? cellRef(p->r, p->c) : "A2";
            x += "<sheetViews><sheetView workbookViewId=\"0\"><pane";
            if (xSplit) x += " xSplit=\"" + std::to_string(xSplit) + "\"";
            if (ySplit) x += " ySplit=\"" + std::to_string(ySplit) + "\"";
            x += " topLeftCell=\"" + top + "\" activePane=\"bottomRight\" state=\"frozen\"/></sheetView></sheetViews>";
        }
        x += "<sheetFormatPr defaultRowHeight=\"15\"/>";
        if (!sh.widths.empty()) {
            x += "<cols>";
            for (std::size_t c = 0; c < sh.widths.size(); ++c) {
                // Each position gets its own entry, so a missing, zero, negative or non-finite
                // width becomes 12 instead of shifting the columns after it.
                const double w = sh.widths[c] && std::isfinite(*sh.widths[c]) && *sh.widths[c] > 0 ? *sh.widths[c] : 12;
                x += "<col min=\"" + std::to_string(c + 1) + "\" max=\"" + std::to_string(c + 1) + "\" width=\"" + fmt::format("{:.2f}", w) +
                     "\" customWidth=\"1\"/>";
            }
            x += "</cols>";
        }
        x += data.empty() ? "<sheetData/>" : "<sheetData>" + data + "</sheetData>";
        if (!sh.merges.empty()) {
            x += "<mergeCells count=\"" + std::to_string(sh.merges.size()) + "\">";
            for (const std::string& m : sh.merges) x += "<mergeCell ref=\"" + xmlEsc(m) + "\"/>";
            x += "</mergeCells>";
        }
        x += "</worksheet>";
        sheetParts.push_back(std::move(x));
    }

    const std::size_t n = book.sheets.size();
    std::string types = kXmlDecl;
    types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
             "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    // Each sheet part must be declared here under the very name used in the workbook's
    // relationships and in the archive: sheet1.xml up to sheet n.
    for (std::size_t k = 1; k <= n; ++k)
        types += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(k) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    types += "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
             "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
             "</Types>";
    std::string rels = kXmlDecl;
    rels += std::string("<Relationships xmlns=\"") + kPkgRels + "\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
            "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
            "</Relationships>";
    // This local string does not hide the namespace of the same name: before "::" the language
    // looks only at namespaces and types.
    std::string core = kXmlDecl;
    core += "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
            "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
            "<dc:title>" + xmlEsc(core::toValidUtf8(book.title)) + "</dc:title><dc:creator>Quorix</dc:creator>"
            "<cp:lastModifiedBy>Quorix</cp:lastModifiedBy>"
            "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + xmlEsc(creeLe) + "</dcterms:created></cp:coreProperties>";
    std::string app = kXmlDecl;
    app += "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\"><Application>Quorix</Application></Properties>";
    std::string wb = kXmlDecl;
    wb += std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRelNs + "\"><sheets>";
    for (std::size_t k = 1; k <= n; ++k)
        wb += "<sheet name=\"" + xmlEsc(sheetName(book.sheets[k - 1].name, k)) + "\" sheetId=\"" + std::to_string(k) + "\" r:id=\"rId" +
              std::to_string(k) + "\"/>";
    // Formulas were written without results, so the application is told to compute the whole
    // workbook when it opens.
    wb += "</sheets><calcPr calcId=\"0\" fullCalcOnLoad=\"1\"/></workbook>";
    std::string wbRels = kXmlDecl;
    wbRels += std::string("<Relationships xmlns=\"") + kPkgRels + "\">";
    // The ids must agree with the r:id values in the workbook part: sheets take 1 to n, then
    // styles and strings follow. With two sheets those are rId3 and rId4.
    for (std::size_t k = 1; k <= n; ++k)
        wbRels += "<Relationship Id=\"rId" + std::to_string(k) +
                  "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet" +
                  std::to_string(k) + ".xml\"/>";
    wbRels += "<Relationship Id=\"rId" + std::to_string(n + 1) +
              "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
              "<Relationship Id=\"rId" + std::to_string(n + 2) +
              "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
              "</Relationships>";
    std::string shared = kXmlDecl;
    shared += std::string("<sst xmlns=\"") + kMain + "\" count=\"" + std::to_string(strings.size()) + "\" uniqueCount=\"" +
              std::to_string(strings.size()) + "\">";
    // The order is the index the cells refer to. Without the preserve attribute, spaces at either
    // end of a text could be lost.
    for (const std::string& s : strings) shared += "<si><t xml:space=\"preserve\">" + xmlEsc(s) + "</t></si>";
    shared += "</sst>";

    auto bytes = [](const std::string& s) { return core::Bytes(s.begin(), s.end()); };
    std::vector<core::ZipEntry> parts = {
        {"[Content_Types].xml", bytes(types)}, {"_rels/.rels", bytes(rels)},
        {"docProps/core.xml", bytes(core)},    {"docProps/app.xml", bytes(app)},
        {"xl/workbook.xml", bytes(wb)},        {"xl/_rels/workbook.xml.rels", bytes(wbRels)},
        {"xl/styles.xml", bytes(std::string(kXmlDecl) + kStyles)}, {"xl/sharedStrings.xml", bytes(shared)},
    };
    for (std::size_t k = 1; k <= n; ++k) parts.push_back({"xl/worksheets/sheet" + std::to_string(k) + ".xml", bytes(sheetParts[k - 1])});
    return core::writeZip(parts);
}

// ---- CSV ------------------------------------------------------------------------------------

std::vector<std::vector<std::string>> parseCsv(std::string_view text, char sep) {
    // Left in place, the byte order mark would become part of the first header and hide a quote at
    // its start.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    // pending records that something was read since the last row ended. It lets a last line
    // without a line break count, while a final line break adds no extra row.
    bool quoted = false, pending = false;
    auto endRow = [&] {
        row.push_back(std::move(field));
        field.clear();
        // A blank line, which is one empty field, is dropped, so row numbers may differ from line
        // numbers in the text. A line made only of separators is kept: ";;" gives three empty
        // fields.
        if (!(row.size() == 1 && row[0].empty())) rows.push_back(std::move(row));
        row.clear();
        pending = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            // Inside quotes, separators and line breaks are data. Two quotes in a row stand for
            // one, and a single one closes the quoted part.
            if (ch == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') field.push_back('"'), ++i;
                else quoted = false;
            } else {
                field.push_back(ch);
            }
            continue;
        }
        pending = true;
        // A quote opens a quoted part only at the start of a field; later on it is an ordinary
        // character, so 5" stays as typed.
        if (ch == '"' && field.empty()) quoted = true;
        else if (ch == sep) row.push_back(std::move(field)), field.clear();
        else if (ch == '\r') continue;
        else if (ch == '\n') endRow();
        else field.push_back(ch);
    }
    // A quote left open runs to the end of the text, and what was gathered still forms the last
    // row.
    if (pending || !field.empty() || !row.empty()) endRow();
    return rows;
}

char guessSep(std::string_view text) {
    // The first six lines are enough to judge by and keep the cost low on a large file.
    std::string sample;
    std::size_t lines = 0, i = 0;
    for (; i < text.size() && lines < 6; ++i) {
        if (text[i] == '\n' && ++lines == 6) break;
        sample.push_back(text[i]);
    }
    char best = ',';
    long long bestScore = -1;
    for (char sep : {';', ',', '\t', '|'}) {
        const auto rows = parseCsv(sample, sep);
        // A separator that does not split the first line is no candidate. If none does, the comma
        // is returned.
        if (rows.empty() || rows[0].size() < 2) continue;
        const std::size_t n = rows[0].size();
        // Ten points per column of the first line, plus one for each line as wide. "a;b;c" then
        // "1,5;2;3" gives ";" 3 × 10 + 2 = 32, while "," does not split the first line and is out.
        // With six lines at most, one more column always outweighs agreement.
        const long long score = (long long)n * 10 + std::count_if(rows.begin(), rows.end(), [n](const auto& r) { return r.size() == n; });
        // The strict comparison keeps the earlier candidate on a tie, so the order of the list is
        // the order of preference.
        if (score > bestScore) bestScore = score, best = sep;
    }
    return best;
}

std::string toCsv(const std::vector<std::vector<Valeur>>& rows, char sep) {
    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Line breaks go between rows, so the text does not end with one.
        if (r) out += "\r\n";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (c) out.push_back(sep);
            const Valeur& v = rows[r][c];
            // Stays empty for a cell without a value, which gives an empty field and keeps the
            // columns aligned.
            std::string f;
            if (auto n = std::get_if<double>(&v)) f = shortestNumber(*n);
            else if (auto b = std::get_if<bool>(&v)) f = *b ? "true" : "false";
            else if (auto s = std::get_if<std::string>(&v)) {
                f = *s;
                // A formula is never handed to a spreadsheet from an export; a negative
                // amount is no formula.
                if (core::estAProtegerCommeFormule(f)) f.insert(0, "'");
            }
            // Quoting comes after the apostrophe is added, so that it ends up inside the quotes. A
            // field is quoted only if it holds a quote, a line break or the separator in use: a"b
            // becomes "a""b", which parseCsv reads back unchanged.
            if (f.find_first_of(std::string("\"\r\n") + sep) != std::string::npos) {
                std::string q = "\"";
                for (char ch : f) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                f = q + "\"";
            }
            out += f;
        }
    }
    return out;
}

// ---- JSON -------------------------------------------------------------------------------------

namespace {

Json cellToJson(const Cell& c) {
    // v stays null for a cell without a value, such as a formula with no cached result. An unset
    // type is reported as "n".
    Json v;
    if (auto n = std::get_if<double>(&c.v)) v = *n;
    else if (auto b = std::get_if<bool>(&c.v)) v = *b;
    else if (auto s = std::get_if<std::string>(&c.v)) v = core::toValidUtf8(*s);
    Json out = {{"v", v}, {"t", std::string(1, c.t ? c.t : 'n')}};
    if (!c.f.empty()) out["f"] = core::toValidUtf8(c.f);
    out["s"] = c.s;
    out["fmt"] = c.fmt.empty() ? Json() : Json(c.fmt);
    return out;
}

// ou names the key that is wrong; it goes into the message and into the error's data, so a page
// can point at it.
[[noreturn]] void forme(const std::string& ou) {
    throw EngineError("argument", "Classeur mal formé : " + ou + ".", {{"champ", ou}});
}

// Accepts only null and simple values; a list or an object is refused. Integers become doubles,
// which are exact up to 2^53.
Valeur valeurDe(const Json& v, const std::string& ou) {
    if (v.is_null()) return std::monostate{};
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return v.get<std::string>();
    forme(ou);
}

}  // namespace

Json workbookToJson(const Workbook& book) {
    Json sheets = Json::array();
    for (const Sheet& sh : book.sheets) {
        Json rows = Json::array();
        for (const Row& row : sh.rows) {
            Json r = Json::array();
            // An empty slot is written as null and not skipped, so that a cell's place in the list
            // remains its column.
            for (const auto& c : row) r.push_back(c ? cellToJson(*c) : Json());
            rows.push_back(std::move(r));
        }
        Json cols = Json::array();
        for (const ColRead& c : sh.cols) cols.push_back({{"min", c.min}, {"max", c.max}, {"w", c.w}});
        Json merges = Json::array();
        for (const auto& m : sh.merges) merges.push_back(core::toValidUtf8(m));
        sheets.push_back({{"name", sh.name}, {"rows", std::move(rows)}, {"merges", std::move(merges)}, {"cols", std::move(cols)}});
    }
    return {{"sheets", std::move(sheets)}};
}

// Wrong structure (sheets, rows, a cell's type or style) raises an error, while a name, freeze,
// merge or width of the wrong kind is ignored. Without "sheets" the result is an empty workbook,
// to which writeXlsx adds a blank sheet.
Workbook workbookFromJson(const Json& j) {
    if (!j.is_object()) forme("classeur");
    Workbook book;
    if (j.contains("title") && j["title"].is_string()) book.title = j["title"].get<std::string>();
    if (!j.contains("sheets") || j["sheets"].is_null()) return book;
    if (!j["sheets"].is_array()) forme("sheets");
    for (const Json& s : j["sheets"]) {
        if (!s.is_object()) forme("sheets");
        Sheet sh;
        if (s.contains("name") && s["name"].is_string()) sh.name = s["name"].get<std::string>();
        if (s.contains("freeze") && s["freeze"].is_string()) sh.freeze = s["freeze"].get<std::string>();
        if (s.contains("merges") && s["merges"].is_array())
            for (const Json& m : s["merges"])
                if (m.is_string()) sh.merges.push_back(m.get<std::string>());
        if (s.contains("cols") && s["cols"].is_array())
            for (const Json& w : s["cols"]) {
                // A width is a bare number or an object with "w", as workbookToJson writes it.
                // Anything else still takes a slot, so later widths stay on their columns.
                if (w.is_number()) sh.widths.emplace_back(w.get<double>());
                else if (w.is_object() && w.contains("w") && w["w"].is_number()) sh.widths.emplace_back(w["w"].get<double>());
                else sh.widths.emplace_back(std::nullopt);
            }
        if (s.contains("rows") && !s["rows"].is_null()) {
            if (!s["rows"].is_array()) forme("rows");
            for (const Json& r : s["rows"]) {
                Row row;
                // A null row falls through and is added empty, so that the rows after it keep
                // their numbers.
                if (r.is_array()) {
                    for (const Json& c : r) {
                        if (c.is_null()) {
                            row.emplace_back(std::nullopt);
                            continue;
                        }
                        Cell cell;
                        // A cell may be a full object or just its value. A bare value leaves the
                        // type unset, and writeXlsx then deduces it: 12.5 is written as a number.
                        if (c.is_object()) {
                            if (c.contains("v")) cell.v = valeurDe(c["v"], "v");
                            if (c.contains("t") && c["t"].is_string() && !c["t"].get<std::string>().empty()) {
                                const char t = c["t"].get<std::string>()[0];
                                // Only the first letter counts, and it must be one that writeXlsx
                                // handles: number, text, boolean, error or date.
                                if (std::string_view("nsbed").find(t) == std::string_view::npos) forme("t");
                                cell.t = t;
                            }
                            if (c.contains("f") && c["f"].is_string()) cell.f = c["f"].get<std::string>();
                            if (c.contains("s") && c["s"].is_number_integer()) {
                                const int st = c["s"].get<int>();
                                // The style is an index into the fixed list of kStyles, with
                                // S::MUTED as the highest accepted. An index beyond that list
                                // would refer to a format that the written file does not define.
                                if (st < 0 || st > S::MUTED) forme("s");
                                cell.s = st;
                            }
                        } else {
                            cell.v = valeurDe(c, "rows");
                        }
                        row.emplace_back(std::move(cell));
                    }
                } else if (!r.is_null()) {
                    forme("rows");
                }
                sh.rows.push_back(std::move(row));
            }
        }
        book.sheets.push_back(std::move(sh));
    }
    return book;
}

}  // namespace quorix::office
