// Characters and lines as the text tools read them: strict UTF-8, UTF-16 lengths, the
// character classes and the line split that several tools of the family share.
//
// Text that is not valid UTF-8 throws engine::EngineError with the code "utf8" and the byte
// offset of the first bad sequence; every scan is linear in the input. Lengths and positions
// are in UTF-16 units, the unit the page counts in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

// ---- UTF-8 --------------------------------------------------------------------------------

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
// Throws EngineError("utf8", …, {position}) on the first ill-formed sequence.
std::u32string decoderUtf8(std::string_view utf8);
// The same checks and the same error, without decoding.
void verifierUtf8(std::string_view utf8);
void ajouterUtf8(std::string& out, char32_t c);
std::string encoderUtf8(std::u32string_view texte);
// Whether the bytes are well-formed UTF-8 (core::toValidUtf8 would leave them as they are),
// for the tools that refuse such text with a code of their own.
bool estUtf8Valide(std::string_view s);

// UTF-16 length of a code point (1, or 2 past U+FFFF).
inline std::size_t unitesUtf16(char32_t c) { return c > 0xFFFF ? 2 : 1; }
std::size_t longueurUtf16(std::u32string_view texte);

// ---- Character classes --------------------------------------------------------------------

// White space as the page's regular expressions know it (\s): tab, line feed, vertical tab,
// form feed, carriage return, space, U+00A0, U+1680, U+2000–U+200A, U+2028, U+2029,
// U+202F, U+205F, U+3000 and U+FEFF.
bool estEspace(char32_t c);
// Unicode general categories L* and M* (Unicode 15.0).
bool estLettre(char32_t c);
bool estMarque(char32_t c);
// Either of the two, in one look-up.
bool estLettreOuMarque(char32_t c);
// Decimal digits: ASCII, and those of the scripts the site serves or meets most
// (Arabic-Indic, extended Arabic-Indic, Devanagari, Bengali, Thai, full-width).
bool estChiffre(char32_t c);
// The marks that end a sentence: . ! ? and …
inline bool finDePhrase(char32_t c) { return c == U'.' || c == U'!' || c == U'?' || c == U'…'; }
// The value of a hexadecimal digit (either case), or -1.
int valeurHex(char c);
// "U+200B", "U+E0041": at least four upper-case hexadecimal digits.
std::string notationU(char32_t c);

// ---- Lines --------------------------------------------------------------------------------

// Lines of a text split at line feeds, a carriage return before a line feed dropped.
std::vector<std::u32string_view> lignesDe(std::u32string_view texte);
// The same on UTF-8 bytes (line feeds and carriage returns are single bytes there).
std::vector<std::string_view> lignesDe(std::string_view utf8);
// The line without its leading and trailing white space.
std::u32string_view rogner(std::u32string_view ligne);
inline bool estBlanche(std::u32string_view ligne) { return rogner(ligne).empty(); }

}  // namespace quorix::text
