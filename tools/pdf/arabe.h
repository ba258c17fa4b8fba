// Arabic text for fonts without substitution tables: contextual letter forms through the
// presentation-form code points, the mandatory lam-alef ligatures, and the visual left-to-right
// order of a mixed line.
//
// Not the full bidirectional algorithm: a line takes the direction of its first strong
// character; in a right-to-left line, digits and Latin words (with the separators inside a
// number, so that 0.023 and 10 000 stay whole) keep their reading order and paired brackets
// are mirrored. Persian, Urdu and Pashto letters whose forms live in another block stay in
// isolated form. Never throws: any text gives signs.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::pdf {

// One drawn sign: the code point to draw and the code points of the text it stands for (two
// for a lam-alef ligature, one otherwise).
struct Signe {
    char32_t cp = 0;
    std::vector<char32_t> source;
    bool operator==(const Signe&) const = default;
};

// Right-to-left characters: U+0591–U+07FF, U+FB1D–U+FDFF, U+FE70–U+FEFC.
bool estRtl(char32_t cp);
bool contientRtl(std::string_view utf8);

// The shaped signs of a UTF-8 text, in logical order.
std::vector<Signe> former(std::string_view utf8);
// The same signs in drawing order, left to right.
std::vector<Signe> ordonner(std::vector<Signe> signes);

struct TexteArabe {
    std::vector<Signe> signes;   // drawing order
    std::string texte;           // the drawn code points, as UTF-8
    // Drawn code point → the code points it stands for, where they differ (first occurrence
    // wins): what copying the text gives back. A ligature's letters are in drawing order,
    // since readers reverse a right-to-left run character by character.
    std::map<char32_t, std::vector<char32_t>> origines;
};
TexteArabe preparerArabe(std::string_view utf8);

// The same without shaping: each character stands for itself, in drawing order. For a font
// that lacks the presentation forms a line needs: plain letters rather than empty boxes.
TexteArabe preparerSansFormes(std::string_view utf8);

}  // namespace quorix::pdf
