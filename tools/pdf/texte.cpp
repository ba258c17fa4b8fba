/*
 * Reads a PDF page's content and gives back its text as UTF-8 lines and its pictures as JPEG, JPEG
 * 2000 or PNG bytes. For text, the font resources are first turned into decoders, from a ToUnicode
 * map or a byte table, and the tokenized operators are then replayed while a text matrix is
 * tracked to see where lines break. The same tokenizer reads both page content and character maps,
 * so a change to it affects both. For pictures, the resource tree is walked, each stream is
 * decoded, and raw samples become RGBA before being written as PNG under limits on pixels and
 * total volume.
 */
#include "texte.h"

#include "png.h"
#include "unicode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

namespace quorix::pdf {

namespace {

// The six bytes PDF counts as white space, NUL included. isRegular is the complement of this set
// and the delimiters, so changing either one moves the token boundaries in tokenizeContent.
bool isWhite(std::uint8_t c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool isDelim(std::uint8_t c) { return std::string_view("()<>[]{}/%").find(char(c)) != std::string_view::npos; }
bool isRegular(std::uint8_t c) { return !isWhite(c) && !isDelim(c); }

// Cap on the operands kept for one operator. Further values are still parsed, so that the read
// position moves past them, but they are dropped and the list stops growing.
constexpr std::size_t kOperandesMax = 512;

// WinAnsi codes 0x80–0x9F; the others are Latin-1 (0 where the code is unused).
constexpr char16_t kWinAnsi80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns 0 for a code without a character, which decodeurDe takes as "no text": 0x80 gives
// 0x20AC, 0x81 gives 0, and 0xE9 is returned as it is.
char32_t winAnsi(std::uint8_t b) {
    if (b >= 0x80 && b <= 0x9F) return kWinAnsi80[b - 0x80];
    return b;
}

// Standard glyph names and their characters.
const std::unordered_map<std::string_view, char32_t>& glyphNames() {
    // Built once, on the first call. The string_view keys point at string literals, so they stay
    // valid for the whole run.
    static const std::unordered_map<std::string_view, char32_t> table = {
        {"space", 0x20}, {"exclam", 0x21}, {"quotedbl", 0x22}, {"numbersign", 0x23}, {"dollar", 0x24},
        {"percent", 0x25}, {"ampersand", 0x26}, {"quotesingle", 0x27}, {"parenleft", 0x28}, {"parenright", 0x29},
        {"asterisk", 0x2A}, {"plus", 0x2B}, {"comma", 0x2C}, {"hyphen", 0x2D}, {"period", 0x2E}, {"slash", 0x2F},
        {"zero", 0x30}, {"one", 0x31}, {"two", 0x32}, {"three", 0x33}, {"four", 0x34}, {"five", 0x35},
        {"six", 0x36}, {"seven", 0x37}, {"eight", 0x38}, {"nine", 0x39}, {"colon", 0x3A}, {"semicolon", 0x3B},
        {"less", 0x3C}, {"equal", 0x3D}, {"greater", 0x3E}, {"question", 0x3F}, {"at", 0x40},
        {"bracketleft", 0x5B}, {"backslash", 0x5C}, {"bracketright", 0x5D}, {"asciicircum", 0x5E},
        {"underscore", 0x5F}, {"grave", 0x60}, {"braceleft", 0x7B}, {"bar", 0x7C}, {"braceright", 0x7D},
        {"asciitilde", 0x7E}, {"quoteleft", 0x2018}, {"quoteright", 0x2019}, {"quotedblleft", 0x201C},
        {"quotedblright", 0x201D}, {"quotesinglbase", 0x201A}, {"quotedblbase", 0x201E}, {"endash", 0x2013},
        {"emdash", 0x2014}, {"bullet", 0x2022}, {"ellipsis", 0x2026}, {"euro", 0x20AC}, {"dagger", 0x2020},
        {"eacute", 0xE9}, {"egrave", 0xE8}, {"ecircumflex", 0xEA}, {"edieresis", 0xEB}, {"agrave", 0xE0},
        {"aacute", 0xE1}, {"acircumflex", 0xE2}, {"adieresis", 0xE4}, {"atilde", 0xE3}, {"aring", 0xE5},
        {"ccedilla", 0xE7}, {"ugrave", 0xF9}, {"uacute", 0xFA}, {"ucircumflex", 0xFB}, {"udieresis", 0xFC},
        {"igrave", 0xEC}, {"iacute", 0xED}, {"icircumflex", 0xEE}, {"idieresis", 0xEF}, {"ograve", 0xF2},
        {"oacute", 0xF3}, {"ocircumflex", 0xF4}, {"odieresis", 0xF6}, {"otilde", 0xF5}, {"ntilde", 0xF1},
        {"oe", 0x153}, {"ae", 0xE6}, {"germandbls", 0xDF}, {"Eacute", 0xC9}, {"Egrave", 0xC8},
        {"Ecircumflex", 0xCA}, {"Agrave", 0xC0}, {"Aacute", 0xC1}, {"Acircumflex", 0xC2}, {"Ccedilla", 0xC7},
        {"Ugrave", 0xD9}, {"Ucircumflex", 0xDB}, {"Ocircumflex", 0xD4}, {"OE", 0x152}, {"AE", 0xC6},
        {"degree", 0xB0}, {"guillemotleft", 0xAB}, {"guillemotright", 0xBB}, {"sterling", 0xA3}, {"yen", 0xA5},
        {"cent", 0xA2}, {"section", 0xA7}, {"paragraph", 0xB6}, {"copyright", 0xA9}, {"registered", 0xAE},
        {"trademark", 0x2122}, {"plusminus", 0xB1}, {"multiply", 0xD7}, {"divide", 0xF7}, {"onehalf", 0xBD},
        {"onequarter", 0xBC}, {"threequarters", 0xBE}, {"periodcentered", 0xB7}, {"currency", 0xA4},
        {"brokenbar", 0xA6},
    };
    return table;
}

// Tries the table first, then a single ASCII letter standing for itself (plain letters are not in
// the table), then the two hexadecimal spellings. "uni20AC" gives 0x20AC and "u1F600" gives
// 0x1F600; a name that fits none of these gives nothing.
std::optional<char32_t> glyph(std::string_view name) {
    if (auto it = glyphNames().find(name); it != glyphNames().end()) return it->second;
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return char32_t(name[0]);
    auto hexValue = [](std::string_view h) -> std::optional<char32_t> {
        char32_t v = 0;
        for (char c : h) {
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + char32_t(d);
        }
        return v;
    };
    if (name.size() == 7 && name.substr(0, 3) == "uni") return hexValue(name.substr(3));
    // The letter u with four to six digits. An ordinary name of that length starting with u also
    // gets here, and is turned down by hexValue at its first character that is not a hexadecimal
    // digit.
    if (name.size() >= 5 && name.size() <= 7 && name[0] == 'u') {
        auto v = hexValue(name.substr(1));
        if (v && *v <= 0x10FFFF) return v;
    }
    return std::nullopt;
}

// UTF-16BE bytes (a lone byte: that character) as UTF-8.
std::string utf16(const Bytes& b) {
    std::string out;
    if (b.size() == 1) {
        detail::appendUtf8(out, b[0]);
        return out;
    }
    // Goes two bytes at a time, so an odd byte left at the end is ignored.
    for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
        char32_t u = char32_t(b[i]) << 8 | b[i + 1];
        // A high surrogate followed by a low one makes a single character: D83D DE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2 keeps the low half from being read
        // again.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
            const char32_t lo = char32_t(b[i + 2]) << 8 | b[i + 3];
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        detail::appendUtf8(out, u);
    }
    return out;
}

// Turns the string bytes of one font into UTF-8. With kind None the result is empty, CodeMap looks
// codes up in map, and Bytes looks each byte up in table; the fields of the modes not chosen have
// no effect.
struct Decodeur {
    enum class Kind { None, CodeMap, Bytes } kind = Kind::None;
    std::unordered_map<std::uint32_t, std::string> map;
    // Bytes per code in CodeMap mode, 1 or 2, set at the end of parseCMap.
    int codeLength = 1;
    std::array<std::string, 256> table;

    std::string decode(const Bytes& s) const {
        std::string out;
        if (kind == Kind::Bytes) {
            for (std::uint8_t b : s) out += table[b];
        } else if (kind == Kind::CodeMap) {
            // Stops before an incomplete code at the end of the string. A code that is not in the
            // map adds nothing to the text.
            for (std::size_t i = 0; i + std::size_t(codeLength) <= s.size(); i += std::size_t(codeLength)) {
                std::uint32_t code = codeLength == 2 ? std::uint32_t(s[i]) << 8 | s[i + 1] : s[i];
                if (auto it = map.find(code); it != map.end()) out += it->second;
            }
        }
        return out;
    }
};

// Uses at most the first four bytes, as many as the result can hold; an empty string gives 0.
std::uint32_t bigEndian(const Bytes& b) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < b.size() && i < 4; ++i) v = v << 8 | b[i];
    return v;
}

// Relies on tokenizeContent handing an operator all the values since the previous one. In "2
// beginbfchar <01> <0041> <02> <0042> endbfchar", the count goes to beginbfchar and endbfchar
// receives exactly the four strings, read here as pairs.
void parseCMap(const Bytes& data, Decodeur& d) {
    bool twoBytes = false;
    for (const ContentOp& op : tokenizeContent(data)) {
        const auto& o = op.operands;
        if (op.op == "endbfchar") {
            for (std::size_t i = 0; i + 1 < o.size(); i += 2) {
                const PStr* src = o[i].string();
                const PStr* dst = o[i + 1].string();
                if (!src || !dst) continue;
                // One source code of two bytes or more is enough to make the whole map use
                // two-byte codes.
                twoBytes = twoBytes || src->bytes.size() >= 2;
                d.map[bigEndian(src->bytes)] = utf16(dst->bytes);
            }
        } else if (op.op == "endbfrange") {
            for (std::size_t i = 0; i + 2 < o.size(); i += 3) {
                const PStr* lo = o[i].string();
                const PStr* hi = o[i + 1].string();
                if (!lo || !hi) continue;
                twoBytes = twoBytes || lo->bytes.size() >= 2;
                const std::uint32_t low = bigEndian(lo->bytes), high = bigEndian(hi->bytes);
                // The number of codes after the first. A reversed range counts as its first code
                // alone, and the cap limits a range to 65536 entries however far apart its ends
                // are.
                const std::uint32_t span = std::min<std::uint32_t>(high > low ? high - low : 0, 65535);
                if (const Array* arr = o[i + 2].array()) {
                    // Each code takes its own string from the array, and the shorter of the range
                    // and the array decides where to stop.
                    for (std::uint32_t k = 0; k <= span && k < arr->size(); ++k)
                        if (const PStr* t = (*arr)[k].string()) d.map[low + k] = utf16(t->bytes);
                } else if (const PStr* dst = o[i + 2].string()) {
                    if (dst->bytes.empty()) continue;
                    for (std::uint32_t k = 0; k <= span; ++k) {
                        Bytes t = dst->bytes;
                        if (t.size() >= 2) {
                            // The last two bytes are counted up as one 16-bit number, so a carry
                            // reaches the byte before the last. For <10> <12> <0041>, codes 0x10,
                            // 0x11 and 0x12 become A, B and C; a destination ending in 00FF is
                            // followed by 0100.
                            const std::uint32_t last = (std::uint32_t(t[t.size() - 2]) << 8 | t.back()) + k;
                            t[t.size() - 2] = std::uint8_t(last >> 8);
                            t.back() = std::uint8_t(last);
                        } else {
                            t[0] = std::uint8_t(t[0] + k);
                        }
                        d.map[low + k] = utf16(t);
                    }
                }
            }
        }
    }
    d.codeLength = twoBytes ? 2 : 1;
}

// Picks the best source of characters for a font: a ToUnicode map with at least one entry,
// otherwise WinAnsi bytes adjusted by the Differences array. A value that does not resolve to a
// dictionary gives a decoder that yields no text.
Decodeur decodeurDe(Document& doc, const Value& fontRef) {
    Decodeur d;
    const Value& font = doc.resolve(fontRef);
    if (!font.dict()) return d;
    if (const PStream* tu = doc.get(font, "ToUnicode").stream()) {
        try {
            parseCMap(doc.streamBytes(*tu), d);
        } catch (const PdfError&) {
            // An error may come after some entries were stored. Emptying the map makes the test
            // below fall through to the byte table instead of using half a map.
            d.map.clear();
        }
        if (!d.map.empty()) {
            d.kind = Decodeur::Kind::CodeMap;
            return d;
        }
    }
    // Type0 fonts can use codes of several bytes, which a table indexed by single bytes would
    // misread. Without a usable map their kind stays None and their strings decode to nothing.
    if (doc.get(font, "Subtype").isName("Type0")) return d;
    d.kind = Decodeur::Kind::Bytes;
    for (int b = 0; b < 256; ++b) {
        d.table[std::size_t(b)].clear();
        if (char32_t c = winAnsi(std::uint8_t(b))) detail::appendUtf8(d.table[std::size_t(b)], c);
    }
    const Value& enc = doc.get(font, "Encoding");
    if (enc.dict()) {
        // A number sets the current code and each name after it takes the next one: [39
        // /quotesingle 96 /grave /A] assigns codes 39, 96 and 97.
        if (const Array* diff = doc.get(enc, "Differences").array()) {
            long code = 0;
            for (const Value& item : *diff) {
                const Value& v = doc.resolve(item);
                if (const double* n = v.number()) {
                    code = std::isfinite(*n) ? long(*n) : -1;
                } else if (const Name* name = v.name()) {
                    if (code >= 0 && code <= 255) {
                        std::string& slot = d.table[std::size_t(code)];
                        // Emptied before the lookup, so a name that glyph does not know leaves the
                        // code without text rather than with its WinAnsi character.
                        slot.clear();
                        if (auto c = glyph(name->value)) detail::appendUtf8(slot, *c);
                    }
                    ++code;
                }
            }
        }
    }
    return d;
}

}  // namespace

// Values pile up until a word arrives, which becomes an operator and takes them all. Values left
// at the end with no operator after them are dropped. A word such as true or null outside an array
// or dictionary also counts as an operator here, since it starts with a letter.
std::vector<ContentOp> tokenizeContent(ByteView c) {
    std::vector<ContentOp> ops;
    std::vector<Value> operands;
    std::size_t pos = 0;
    while (pos < c.size()) {
        const std::uint8_t b = c[pos];
        if (isWhite(b)) {
            ++pos;
        } else if (b == '%') {
            while (pos < c.size() && c[pos] != '\r' && c[pos] != '\n') ++pos;
        } else if (b == '/' || b == '(' || b == '<' || b == '[' || (b >= '0' && b <= '9') || b == '+' || b == '-' ||
                   b == '.') {
            const std::size_t before = pos;
            Value v = lireValeur(c, pos);
            // If the reader made no progress, one byte is skipped; without this the loop would
            // stay on the same byte for ever.
            if (pos == before) ++pos;
            if (operands.size() < kOperandesMax) operands.push_back(std::move(v));
        } else if (!isRegular(b)) {
            ++pos;  // a stray ] > ) { }
        } else {
            // Runs to the next white space or delimiter. The quote characters and the asterisk are
            // regular bytes, so ', " and T* come out as operators.
            const std::size_t start = pos;
            while (pos < c.size() && isRegular(c[pos])) ++pos;
            std::string op(reinterpret_cast<const char*>(c.data()) + start, pos - start);
            if (op == "BI") {
                // The image data is binary: jump past the EI that ends it (set apart by white space).
                std::size_t at = pos;
                // Set in advance, so an image whose EI is not found uses up the rest of the
                // content instead of having its binary data read as operators.
                pos = c.size();
                for (; at + 1 < c.size(); ++at) {
                    // The search starts right after BI, so c[at - 1] is always inside the buffer.
                    // "\nEI Q" ends the image, while "xEI" or "EIx" within the data does not.
                    if (c[at] == 'E' && c[at + 1] == 'I' && isWhite(c[at - 1]) && (at + 2 == c.size() || !isRegular(c[at + 2]))) {
                        pos = at + 2;
                        break;
                    }
                }
                // The whole inline image yields no operator, and values pending before it must not
                // reach the next one.
                operands.clear();
                continue;
            }
            ops.push_back({std::move(op), std::move(operands)});
            // The moved-from vector is only guaranteed to be in a valid state, so it is emptied
            // explicitly before the next operator's values.
            operands.clear();
        }
    }
    return ops;
}

// Replays the text operators and gathers what they show into lines, starting a new line when the
// height changes. The order is that of the content stream; nothing is sorted by position. Strings
// shown in a font without a usable decoder leave no trace.
std::string extractPageText(Document& doc, const PageRecord& page) {
    std::map<std::string, Decodeur> decodeurs;
    const Value& fonts = doc.get(doc.pageAttr(page, "Resources"), "Font");
    if (const Dict* f = fonts.dict())
        for (const auto& [name, ref] : *f) decodeurs[name] = decodeurDe(doc, ref);

    const Bytes content = doc.pageContent(page);
    std::vector<std::string> lines;
    std::string line;
    // Points into decodeurs, which is not changed once the loop over the operators starts. Null
    // means that no known font is selected.
    const Decodeur* current = nullptr;
    using M = std::array<double, 6>;
    const M identity{1, 0, 0, 1, 0, 0};
    // tlm is the start of the current line, from which relative moves are counted, and tm is the
    // position of the text. The two are kept equal after each move.
    M tm = identity, tlm = identity;
    double leading = 0;
    // Height of the last text shown, empty until there is some. It outlives BT and ET, so lines
    // can continue across text blocks.
    std::optional<double> lastY;
    bool blockEnded = false;

    // Closes the current line: trailing white space is trimmed, and a line with nothing visible in
    // it is not kept, so moves over empty lines do not produce blank ones.
    auto flush = [&] {
        while (!line.empty() && isWhite(std::uint8_t(line.back()))) line.pop_back();
        bool content = false;
        for (char ch : line) content = content || !isWhite(std::uint8_t(ch));
        if (content) lines.push_back(line);
        line.clear();
    };
    // A missing or non-finite number counts as 0, which keeps such values out of the matrices.
    auto num = [](const Value& v) {
        const double* n = v.number();
        return n && std::isfinite(*n) ? *n : 0.0;
    };
    // Moves the line start by an offset in the line's own axes, so scale and rotation apply. With
    // tlm at {2, 0, 0, 2, 100, 700}, translate(0, -12) gives a height of 2 × -12 + 700 = 676.
    auto translate = [&](double tx, double ty) {
        tlm[4] = tlm[0] * tx + tlm[2] * ty + tlm[4];
        tlm[5] = tlm[1] * tx + tlm[3] * ty + tlm[5];
        tm = tlm;
    };
    auto decode = [&](const Value& v) -> std::string {
        const PStr* s = v.string();
        return s && current ? current->decode(s->bytes) : std::string();
    };
    // Decides how a piece of text joins the previous one. A different height starts a new line; at
    // the same height a space is added only if a text block ended in between and neither side
    // already has white space. Empty text returns first, so it changes neither lastY nor
    // blockEnded.
    auto show = [&](const std::string& t) {
        if (t.empty()) return;
        const double y = tm[5];
        // The tolerance keeps small shifts on the line: going from 700 to 700.5 continues it,
        // going to 688 breaks it.
        if (lastY && std::fabs(y - *lastY) > 0.6) {
            flush();
        } else if (blockEnded && !line.empty() && !isWhite(std::uint8_t(line.back())) && !isWhite(std::uint8_t(t[0]))) {
            line += ' ';
        }
        blockEnded = false;
        lastY = y;
        line += t;
    };

    for (const ContentOp& op : tokenizeContent(content)) {
        const auto& o = op.operands;
        const std::string& n = op.op;
        if (n == "BT") {
            tm = tlm = identity;
        } else if (n == "ET") {
            blockEnded = true;
        } else if (n == "Tf") {
            // Cleared first, so an unknown font name yields no text instead of being decoded with
            // the previous font's table.
            current = nullptr;
            if (o.size() >= 2)
                if (const Name* font = o[o.size() - 2].name())
                    if (auto it = decodeurs.find(font->value); it != decodeurs.end()) current = &it->second;
        } else if (n == "TL") {
            if (!o.empty()) leading = num(o.back());
        } else if (n == "Td" || n == "TD") {
            if (o.size() >= 2) {
                // TD also sets the leading, with the sign reversed: "0 -14 TD" stores 14, and a
                // later T* moves down by 14 again.
                if (n == "TD") leading = -num(o[o.size() - 1]);
                translate(num(o[o.size() - 2]), num(o[o.size() - 1]));
            }
        } else if (n == "Tm") {
            // Unlike Td, this replaces the matrix instead of adding to it, so it needs all six
            // numbers; with any other count the position stays as it was.
            if (o.size() == 6) {
                for (std::size_t i = 0; i < 6; ++i) tm[i] = num(o[i]);
                tlm = tm;
            }
        } else if (n == "T*") {
            translate(0, -leading);
        } else if (n == "Tj") {
            if (!o.empty()) show(decode(o.back()));
        } else if (n == "'" || n == "\"") {
            // Both operators go to the next line before showing. The string is the last operand in
            // either case, as the double quote takes two spacing numbers before it.
            translate(0, -leading);
            if (!o.empty()) show(decode(o.back()));
        } else if (n == "TJ") {
            if (!o.empty())
                if (const Array* a = o.back().array()) {
                    std::string t;
                    for (const Value& item : *a) {
                        if (item.string()) t += decode(item);
                        else if (num(item) < -180) t += ' ';
                    }
                    show(t);
                }
        }
    }
    // No later move will close the last line, so it is stored here.
    flush();
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

// Walks the page's XObject resources and the forms inside them, and returns each picture once,
// without those that merely serve as the mask of another.
std::vector<ImageEntry> collectImages(Document& doc, const PageRecord& page) {
    std::vector<ImageEntry> images;
    std::set<std::uint32_t> seen, masks;
    // Entries held directly have no object number, so they are told apart by name and depth
    // instead.
    std::set<std::pair<std::string, int>> seenDirect;
    // An explicit work list of (resources, depth): forms nest at most 8 levels.
    std::vector<std::pair<Value, int>> work{{doc.pageAttr(page, "Resources"), 0}};
    while (!work.empty()) {
        // The item is moved into local variables before pop_back destroys it, and before push_back
        // below can reallocate the list.
        auto [resources, depth] = std::move(work.back());
        work.pop_back();
        const Dict* xobjects = doc.get(resources, "XObject").dict();
        if (!xobjects) continue;
        for (const auto& [name, entry] : *xobjects) {
            std::optional<std::uint32_t> num;
            if (const Ref* r = entry.ref()) {
                // Remembering object numbers lists a shared picture once and also stops a form
                // that refers back to itself from being walked again.
                if (!seen.insert(r->num).second) continue;
                num = r->num;
            } else if (!seenDirect.insert({name, depth}).second) {
                continue;
            }
            const PStream* s = doc.resolve(entry).stream();
            if (!s) continue;
            const Value* subtype = s->dict.get("Subtype");
            if (subtype && doc.resolve(*subtype).isName("Image")) {
                for (const char* key : {"SMask", "Mask"})
                    if (const Value* m = s->dict.get(key))
                        if (const Ref* r = m->ref()) masks.insert(r->num);
                images.push_back({name, *s, num});
            } else if (subtype && doc.resolve(*subtype).isName("Form") && depth < 8) {
                // A form contributes only through its own Resources entry; one without it adds
                // nothing to the list.
                if (const Value* res = s->dict.get("Resources")) work.push_back({doc.resolve(*res), depth + 1});
            }
        }
    }
    std::vector<ImageEntry> out;
    // The masks can be filtered only now, because a mask may be met before the picture that names
    // it.
    for (ImageEntry& e : images)
        if (!e.refNum || !masks.count(*e.refNum)) out.push_back(std::move(e));
    return out;
}

namespace {

// 2^26 pixels make 256 MiB of RGBA, the most the reader lets one stream decode to. Beyond
// that a picture is either hostile (a few bytes of a 1-bit image can claim millions of
// pixels) or too large for the memory of a page.
constexpr std::uint64_t kPixelsMax = std::uint64_t{1} << 26;
// Samples and pixels decoded by one call of exporterImages.
constexpr std::uint64_t kVolumeExportMax = std::uint64_t{1} << 30;

// entree returns a reference, so the null it gives for a missing entry has to outlive the call.
const Value kNul;

// The value of `key` (or of its abbreviation, used by inline images) in an image dictionary.
const Value& entree(Document& doc, const Dict& d, std::string_view key, std::string_view abbr) {
    const Value* v = d.get(key);
    if (!v && !abbr.empty()) v = d.get(abbr);
    return v ? doc.resolve(*v) : kNul;
}

// A whole number between 0 and 2^31 − 1, or nothing.
std::optional<std::int64_t> entier(const Value& v) {
    const double* n = v.number();
    // The range is checked before the conversion, and the upper bound lets callers cast the result
    // to int without loss. 2.5 and -1 are both refused.
    if (!n || !std::isfinite(*n) || *n < 0 || *n > 2147483647.0 || std::floor(*n) != *n) return std::nullopt;
    return static_cast<std::int64_t>(*n);
}

// Components of a colour space given by name; nothing for a name not understood.
std::optional<int> composantesNom(std::string_view n) {
    if (n == "DeviceGray" || n == "CalGray" || n == "G") return 1;
    if (n == "DeviceRGB" || n == "CalRGB" || n == "RGB") return 3;
    if (n == "DeviceCMYK" || n == "CMYK") return 4;
    return std::nullopt;
}

// The N of an ICC profile stream: 3 when absent or zero; nothing when absurd.
std::optional<int> composantesIcc(Document& doc, const Array& a) {
    if (a.size() < 2) return 3;
    const Value& profil = doc.resolve(a[1]);
    if (!profil.stream()) return 3;
    const Value& n = doc.get(profil, "N");
    if (n.isNull()) return 3;
    const auto v = entier(n);
    if (!v || *v > 32) return std::nullopt;  // a colour space has at most 32 components
    return *v == 0 ? 3 : int(*v);
}

// What samplesToRgba needs to know of a colour space. With a palette, composantes is 1, since each
// sample is then a single index.
struct Espace {
    int composantes = 1;
    int parEntree = 0;  // components of a palette entry; 0 without a palette
    // Borrowed from the string object found through the document, not owned, so an Espace must not
    // outlive it.
    const Bytes* palette = nullptr;
};

// A missing colour space counts as one gray component, while one that is not understood gives
// nothing, so that the picture is refused rather than drawn in wrong colours.
std::optional<Espace> espaceDe(Document& doc, const Value& cs) {
    if (cs.isNull()) return Espace{};
    if (const Name* n = cs.name()) {
        const auto c = composantesNom(n->value);
        if (!c) return std::nullopt;
        return Espace{*c};
    }
    const Array* a = cs.array();
    if (!a || a->empty()) return std::nullopt;
    const Name* famille = doc.resolve((*a)[0]).name();
    if (!famille) return std::nullopt;
    const std::string& f = famille->value;
    if (f == "ICCBased") {
        const auto n = composantesIcc(doc, *a);
        if (!n) return std::nullopt;
        return Espace{*n};
    }
    if (f == "Indexed" || f == "I") {
        if (a->size() < 4) return std::nullopt;
        const Value& base = doc.resolve((*a)[1]);
        const Name* nomBase = base.name();
        // The base may itself be an array, such as [/ICCBased 9 0 R]; its first element then names
        // the family.
        if (const Array* b = base.array(); b && !b->empty()) nomBase = doc.resolve((*b)[0]).name();
        const std::string nb = nomBase ? nomBase->value : std::string();
        int parEntree = 3;
        if (nb == "DeviceGray" || nb == "CalGray" || nb == "G") {
            parEntree = 1;
        } else if (nb == "DeviceCMYK" || nb == "CMYK") {
            parEntree = 4;
        } else if (nb == "ICCBased" && base.array()) {
            // The profile says how many bytes an entry holds: taking 3 for a gray or CMYK
            // profile would shift every colour of the palette.
            const auto n = composantesIcc(doc, *base.array());
            // Only entries of 1, 3 or 4 bytes can be turned into a colour by samplesToRgba.
            if (!n || (*n != 1 && *n != 3 && *n != 4)) return std::nullopt;
            parEntree = *n;
        }
        // The palette must be a string: a stream palette is not read here.
        const PStr* lookup = doc.resolve((*a)[3]).string();
        if (!lookup) return std::nullopt;
        return Espace{1, parEntree, &lookup->bytes};
    }
    if (f == "DeviceN") {
        const Array* noms = a->size() >= 2 ? doc.resolve((*a)[1]).array() : nullptr;
        if (noms && noms->size() > 32) return std::nullopt;  // a colour space has at most 32 components
        // One component for each colorant name, or 1 when the list is missing or empty.
        return Espace{noms && !noms->empty() ? int(noms->size()) : 1};
    }
    if (f == "Separation" || f == "CalGray") return Espace{1};
    if (f == "CalRGB" || f == "Lab") return Espace{3};
    return std::nullopt;
}

// Writes one opaque pixel of four bytes; values outside 0 to 255 are clamped instead of wrapping
// round.
void pixel(std::uint8_t* p, int r, int g, int b) {
    p[0] = std::uint8_t(std::clamp(r, 0, 255));
    p[1] = std::uint8_t(std::clamp(g, 0, 255));
    p[2] = std::uint8_t(std::clamp(b, 0, 255));
    p[3] = 255;
}

void cmyk(std::uint8_t* p, int c, int m, int y, int k) {
    // 255 × (1 − min(1, c + k)) with components on 0–255 is exactly 255 − min(255, c + k).
    pixel(p, 255 - std::min(255, c + k), 255 - std::min(255, m + k), 255 - std::min(255, y + k));
}

// Resource names keep their letters and digits; anything else could upset a file system.
std::string nomSur(std::string_view nom) {
    std::string s;
    for (char c : nom)
        s += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
    return s.empty() ? "image" : s;
}

}  // namespace

// Expects samples with their stream filters already undone. It checks the dimensions, depth,
// colour space and data length before allocating the output, and returns nothing as soon as one of
// them does not fit.
std::optional<RgbaImage> samplesToRgba(Document& doc, const PStream& image, ByteView samples) {
    const Dict& d = image.dict;
    const auto w = entier(entree(doc, d, "Width", "W"));
    const auto h = entier(entree(doc, d, "Height", "H"));
    if (!w || !h || *w < 1 || *h < 1) return std::nullopt;
    // Both are below 2^31, so the product cannot overflow 64 bits.
    if (std::uint64_t(*w) * std::uint64_t(*h) > kPixelsMax) return std::nullopt;

    const Value& im = entree(doc, d, "ImageMask", "IM");
    // A stencil mask has one bit per sample, so its depth and colour space entries are not
    // consulted.
    const bool masque = im.boolean() && *im.boolean();
    int bits = 1;
    if (!masque) {
        const auto b = entier(entree(doc, d, "BitsPerComponent", "BPC"));
        if (!b) return std::nullopt;
        bits = int(*b);
    }
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return std::nullopt;

    Espace espace;
    if (!masque) {
        const auto e = espaceDe(doc, entree(doc, d, "ColorSpace", "CS"));
        if (!e) return std::nullopt;
        espace = *e;
    }
    const int n = espace.composantes;
    // Each row is padded to a whole byte: 10 pixels of 3 components at 1 bit take 30 bits, hence 4
    // bytes.
    const std::uint64_t parLigne = (std::uint64_t(*w) * std::uint64_t(n) * std::uint64_t(bits) + 7) / 8;
    // This check is what keeps the row reads below inside the buffer. Bytes beyond the last row
    // are ignored.
    if (std::uint64_t(samples.size()) < parLigne * std::uint64_t(*h)) return std::nullopt;

    // The sample that paints: 0 under the default Decode [0 1], 1 under [1 0].
    int peint = 0;
    if (masque)
        if (const Array* dec = entree(doc, d, "Decode", "D").array(); dec && !dec->empty())
            if (const double* v = doc.resolve((*dec)[0]).number(); v && *v == 1) peint = 1;

    RgbaImage out;
    out.width = std::uint32_t(*w);
    out.height = std::uint32_t(*h);
    out.data.resize(std::size_t(*w) * std::size_t(*h) * 4);
    const int maxi = (1 << bits) - 1;
    const int echelle = 255 / maxi;  // exact for 1, 2, 4 and 8 bits: 255, 85, 17, 1
    const std::size_t largeur = std::size_t(*w);
    std::vector<int> c(static_cast<std::size_t>(n));
    for (std::size_t y = 0; y < std::size_t(*h); ++y) {
        const std::uint8_t* ligne = samples.data() + y * std::size_t(parLigne);
        // Samples are packed most significant bits first; a sample never straddles two bytes
        // because bits divides 8.
        auto lire = [&](std::size_t i) -> int {
            if (bits == 8) return ligne[i];
            const std::size_t bit = i * std::size_t(bits);
            // With 2 bits, sample 5 starts at bit 10: byte 1, bit 2 from the left, so a shift of 8
            // - 2 - 2 = 4 brings it down to the low bits.
            return (ligne[bit >> 3] >> (8 - bits - int(bit & 7))) & maxi;
        };
        std::uint8_t* p = out.data.data() + y * largeur * 4;
        for (std::size_t x = 0; x < largeur; ++x, p += 4) {
            if (masque) {
                // The samples that paint come out black and the others white, both opaque.
                const int v = lire(x) == peint ? 0 : 255;
                pixel(p, v, v, v);
            } else if (espace.parEntree) {
                const std::size_t at = std::size_t(lire(x)) * std::size_t(espace.parEntree);
                // Indexes are not scaled, and one past the palette refuses the whole picture. With
                // 12 bytes of RGB, index 3 ends exactly at 12 and passes, while index 4 would need
                // 15.
                if (at + std::size_t(espace.parEntree) > espace.palette->size()) return std::nullopt;
                const std::uint8_t* e = espace.palette->data() + at;
                if (espace.parEntree == 1) pixel(p, e[0], e[0], e[0]);
                else if (espace.parEntree == 4) cmyk(p, e[0], e[1], e[2], e[3]);
                else pixel(p, e[0], e[1], e[2]);
            } else {
                // Scaling brings each depth to the full 0–255 range: a 4-bit sample of 9 becomes 9
                // × 17 = 153.
                for (int k = 0; k < n; ++k) c[std::size_t(k)] = lire(x * std::size_t(n) + std::size_t(k)) * echelle;
                // With a component count other than 1, 3 or 4, only the first component is drawn,
                // as an amount of ink: 0 is white and 255 black.
                if (n == 1) pixel(p, c[0], c[0], c[0]);
                else if (n == 3) pixel(p, c[0], c[1], c[2]);
                else if (n == 4) cmyk(p, c[0], c[1], c[2], c[3]);
                else pixel(p, 255 - c[0], 255 - c[0], 255 - c[0]);
            }
        }
    }
    return out;
}

// Each picture is handled on its own: one that cannot be exported is counted under its reason in
// the stats and skipped, and the rest go on. The counters are added to, not reset, so one
// ExportStats can serve several pages.
std::vector<ImageFichier> exporterImages(Document& doc, const PageRecord& page, std::size_t pageIndex,
                                         ExportStats* stats) {
    ExportStats local;
    ExportStats& st = stats ? *stats : local;
    std::vector<ImageFichier> fichiers;
    std::set<std::string> pris;
    // Counts towards kVolumeExportMax over the whole call, not per picture. A picture that would
    // pass the limit is skipped without being added, so a smaller one after it can still fit.
    std::uint64_t volume = 0;
    const std::string prefixe = "page" + std::to_string(pageIndex + 1) + "-";

    for (const ImageEntry& e : collectImages(doc, page)) {
        ImageFichier f;
        std::string ext;
        const auto w = entier(entree(doc, e.stream.dict, "Width", "W"));
        const auto h = entier(entree(doc, e.stream.dict, "Height", "H"));
        // Unreadable dimensions are reported as 0. JPEG and JPEG 2000 data is still exported then,
        // since its bytes are passed on unchanged.
        f.largeur = w ? int(*w) : 0;
        f.hauteur = h ? int(*h) : 0;
        try {
            Decoded d = doc.decodeStream(e.stream);
            if (d.codec == "DCTDecode" || d.codec == "DCT" || d.codec == "JPXDecode") {
                if (volume + d.data.size() > kVolumeExportMax) {
                    ++st.horsVolume;
                    continue;
                }
                volume += d.data.size();
                const bool jpeg = d.codec != "JPXDecode";
                ext = jpeg ? "jpg" : "jp2";
                f.mime = jpeg ? "image/jpeg" : "image/jp2";
                f.octets = std::move(d.data);
            } else if (!d.codec.empty()) {
                // Data still in another image encoding is neither a file of its own nor raw
                // samples, so it cannot take either path.
                ++st.codecNonPrisEnCharge;
                continue;
            } else {
                // The RGBA pixels are counted as well as the samples: a 1-bit picture grows 32 times.
                // Dimensions beyond the pixel cap are refused by samplesToRgba without allocating.
                const std::uint64_t aire = w && h ? std::uint64_t(*w) * std::uint64_t(*h) : 0;
                const std::uint64_t pixels = aire <= kPixelsMax ? aire * 4 : 0;
                if (volume + d.data.size() + pixels > kVolumeExportMax) {
                    ++st.horsVolume;
                    continue;
                }
                // Added before the conversion, so a picture that samplesToRgba then refuses still
                // uses up part of the allowance.
                volume += d.data.size() + pixels;
                const auto rgba = samplesToRgba(doc, e.stream, d.data);
                if (!rgba) {
                    ++st.formatNonReconnu;
                    continue;
                }
                // Swapping with an empty temporary releases the memory, whereas clear() would keep
                // the capacity.
                Bytes().swap(d.data);  // the samples are no longer needed while the PNG is written
                ext = "png";
                f.mime = "image/png";
                f.octets = core::pngRgba(rgba->width, rgba->height, rgba->data, false);
            }
        } catch (const PdfError&) {
            ++st.illisibles;
            continue;
        } catch (const std::bad_alloc&) {
            // A picture too large for the memory at hand: the others may still fit.
            ++st.horsVolume;
            continue;
        }
        const std::string base = prefixe + nomSur(e.name);
        std::string nom = base;
        // Different resource names can become equal once cleaned: "a.b" and "a-b" on the first
        // page give page1-a_b and page1-a_b-2. The extension is left out of the comparison, so a
        // JPEG and a PNG do not share a base name either.
        for (int k = 2; !pris.insert(nom).second; ++k) nom = base + "-" + std::to_string(k);
        f.nom = nom + "." + ext;
        fichiers.push_back(std::move(f));
        ++st.ecrites;
    }
    return fichiers;
}

}  // namespace quorix::pdf
