/*
 * Turns UTF-8 text into WinAnsi bytes and measures it in Helvetica from built-in width tables.
 * winAnsiCode is the single test of what can be printed; the byte conversion, the two checks and
 * the measuring all rest on it. Writing and measuring share forEachUnit and the same "?"
 * substitute, so a computed width matches the bytes that are written. glyphWidth looks in the
 * ASCII tables first, then at the base letter, then in the fixed list. The tables are constant, so
 * no call depends on an earlier one.
 */
#include "polices.h"

#include "unicode.h"

#include <algorithm>

namespace quorix::pdf {

namespace {

// Code points of the WinAnsi codes 0x80–0x9F; 0 marks the five unmapped codes.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80–87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88–8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90–97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98–9F
};

// Helvetica and Helvetica-Bold widths of the printable ASCII codes 32–126, in thousandths.
constexpr short kRegular[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space … /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0 … ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // @ … O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P … _
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // ` … o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,       // p … ~
};
// In the same order as kRegular, so one index, code - 32, serves both weights.
constexpr short kBold[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,  // space … /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,  // 0 … ?
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,  // @ … O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,  // P … _
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,  // ` … o
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584,       // p … ~
};

// Accented letters (0xC0–0xFF, and µ) are measured as their base letter.
char baseLetter(std::uint8_t c) {
    if (c == 0xB5) return 'u';
    if (c >= 0xC0 && c <= 0xC5) return 'A';
    if (c == 0xC7) return 'C';
    if (c >= 0xC8 && c <= 0xCB) return 'E';
    if (c >= 0xCC && c <= 0xCF) return 'I';
    if (c == 0xD0) return 'D';
    if (c == 0xD1) return 'N';
    if ((c >= 0xD2 && c <= 0xD6) || c == 0xD8) return 'O';
    if (c >= 0xD9 && c <= 0xDC) return 'U';
    if (c == 0xDD) return 'Y';
    if (c == 0xDE) return 'P';
    if (c == 0xDF) return 'B';
    if (c >= 0xE0 && c <= 0xE5) return 'a';
    if (c == 0xE7) return 'c';
    if (c >= 0xE8 && c <= 0xEB) return 'e';
    if (c >= 0xEC && c <= 0xEF) return 'i';
    if (c == 0xF0 || (c >= 0xF2 && c <= 0xF6) || c == 0xF8) return 'o';
    if (c == 0xF1) return 'n';
    if (c >= 0xF9 && c <= 0xFC) return 'u';
    if (c == 0xFD || c == 0xFF) return 'y';
    if (c == 0xFE) return 'p';
    // Zero means not an accented letter: 0xC6, 0xD7, 0xE6 and 0xF7 end up here and get their width
    // from fixedWidth.
    return 0;
}

// The other high codes: one width for both weights.
int fixedWidth(std::uint8_t c) {
    switch (c) {
        case 0x82: case 0x91: case 0x92: return 222;
        case 0xA6: return 260;
        case 0xA0: case 0xB7: return 278;
        case 0x84: case 0x88: case 0x8B: case 0x93: case 0x94: case 0x98: case 0x9B: case 0xA1:
        case 0xA8: case 0xAD: case 0xAF: case 0xB2: case 0xB3: case 0xB4: case 0xB8: case 0xB9:
            return 333;
        case 0x95: return 350;
        case 0xBA: return 365;
        case 0xAA: return 370;
        case 0xB0: return 400;
        case 0x9A: case 0x9E: return 500;
        case 0xB6: return 537;
        case 0x80: case 0x83: case 0x86: case 0x87: case 0x96: case 0xA2: case 0xA3: case 0xA4:
        case 0xA5: case 0xA7: case 0xAB: case 0xBB:
            return 556;
        case 0xAC: case 0xB1: case 0xD7: case 0xF7: return 584;
        case 0x8E: case 0xBF: return 611;
        case 0x8A: case 0x9F: return 667;
        case 0xA9: case 0xAE: return 737;
        case 0xBC: case 0xBD: case 0xBE: return 834;
        case 0xE6: return 889;
        case 0x9C: return 944;
        case 0x85: case 0x89: case 0x8C: case 0x97: case 0x99: case 0xC6: return 1000;
        // Through glyphWidth this is reached by control codes, 0x7F and the five unmapped codes,
        // none of which winAnsiCode returns.
        default: return 500;
    }
}

// Calls `f(code)` once per UTF-16 unit of the text: the WinAnsi code, or -1.
template <class F>
void forEachUnit(std::string_view text, F&& f) {
    for (char32_t cp : detail::decodeUtf8(text)) {
        if (cp >= 0x10000) {
            f(-1);  // two surrogate units, neither of them WinAnsi
            f(-1);
        } else {
            f(winAnsiCode(cp));
        }
    }
}

}  // namespace

Dict stdFont(std::string_view baseFont) {
    return Dict{{"Type", Name("Font")},
                {"Subtype", Name("Type1")},
                {"BaseFont", Name(std::string(baseFont))},
                {"Encoding", Name("WinAnsiEncoding")}};
}

int winAnsiCode(char32_t cp) {
    if ((cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    // Code points 0x80–0x9F are controls in Unicode, so U+0080 is refused even though byte 0x80
    // exists and means €.
    if (cp < 0x100) return -1;
    // The index gives the code: U+0153 sits at index 28, so it becomes 0x80 + 28 = 0x9C.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == cp) return 0x80 + i;
    return -1;
}

Bytes winAnsiBytes(std::string_view text) {
    Bytes out;
    // Well-formed UTF-8 never has fewer bytes than UTF-16 units, so this one reservation is enough
    // for it.
    out.reserve(text.size());
    forEachUnit(text, [&out](int code) { out.push_back(code < 0 ? 0x3F : static_cast<std::uint8_t>(code)); });
    return out;
}

bool fitsWinAnsi(std::string_view text) {
    // Works on code points, not units: one miss settles the answer, and empty text fits.
    for (char32_t cp : detail::decodeUtf8(text))
        if (winAnsiCode(cp) < 0) return false;
    return true;
}

std::vector<std::string> charsOutsideWinAnsi(std::string_view text) {
    std::vector<char32_t> seen;
    std::vector<std::string> out;
    for (char32_t cp : detail::decodeUtf8(text)) {
        // The linear search in seen stops repeats without disturbing the order of appearance.
        if (winAnsiCode(cp) >= 0 || std::find(seen.begin(), seen.end(), cp) != seen.end()) continue;
        seen.push_back(cp);
        std::string s;
        detail::appendUtf8(s, cp);
        out.push_back(std::move(s));
    }
    return out;
}

int glyphWidth(std::uint8_t code, bool bold) {
    if (code >= 32 && code <= 126) return (bold ? kBold : kRegular)[code - 32];
    // An accented letter borrows the slot of its base letter: 0xE9 gives 'e', index 101 - 32 = 69,
    // so 556 in regular.
    if (char base = baseLetter(code)) return (bold ? kBold : kRegular)[base - 32];
    return fixedWidth(code);
}

double textWidth(std::string_view text, double size, bool bold) {
    long total = 0;
    // A lost character is measured as the "?" that winAnsiBytes writes, 556 in regular and 611 in
    // bold.
    forEachUnit(text, [&](int code) { total += glyphWidth(code < 0 ? 0x3F : static_cast<std::uint8_t>(code), bold); });
    // Widths are added as integers and scaled once, so rounding does not build up along the text:
    // "iW m" is 222 + 944 + 278 + 833 = 2277, or 22.77 at 10 pt.
    return static_cast<double>(total) * size / 1000.0;
}

}  // namespace quorix::pdf
