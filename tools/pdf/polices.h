// The fourteen standard fonts, the WinAnsi encoding and the Helvetica glyph widths.
//
// Standard fonts need no embedding, so every document stays small and dependency-free; the
// price is the WinAnsi repertoire. Texts are UTF-8; each UTF-16 code unit of the text counts as
// one character, as in the page's scripts (a character beyond U+FFFF is two "?").
#pragma once

#include "objets.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::pdf {

// The base font names of the fourteen standard fonts.
inline constexpr std::array<std::string_view, 14> kStandardFonts = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Symbol",      "ZapfDingbats"};

// The dictionary of a standard font, keys in this order: Type Font, Subtype Type1, BaseFont
// `baseFont`, Encoding WinAnsiEncoding. The name is not checked against the list above.
Dict stdFont(std::string_view baseFont);

// The WinAnsi code of a Unicode code point, or -1 when it is outside the repertoire (codes
// below 0x20, 0x7F and the C1 controls included: a line feed is not WinAnsi).
int winAnsiCode(char32_t cp);

// One byte per UTF-16 unit of `text`, in WinAnsi; a character outside WinAnsi becomes 0x3F
// ("?"), ill-formed UTF-8 too.
Bytes winAnsiBytes(std::string_view text);

// True when every character of `text` is in WinAnsi (a line feed or a tab is not).
bool fitsWinAnsi(std::string_view text);

// The characters of `text` that would print as "?", each once, in order of first appearance,
// as UTF-8 strings (U+FFFD stands for ill-formed bytes). Empty when `fitsWinAnsi`.
std::vector<std::string> charsOutsideWinAnsi(std::string_view text);

// Width in points of `text` in Helvetica (or Helvetica-Bold) at `size` points: the widths in
// thousandths of the WinAnsi bytes, summed, times size/1000. "Facture" at 10 pt is 33.9.
double textWidth(std::string_view text, double size, bool bold = false);

// Width in thousandths of the font size of one WinAnsi code.
int glyphWidth(std::uint8_t code, bool bold);

}  // namespace quorix::pdf
