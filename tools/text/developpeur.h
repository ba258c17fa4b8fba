// Engines of the developer tools: JSON formatter and validator, Base64 of UTF-8 text, and
// URL percent-encoding.
//
// Every function takes UTF-8 text and returns UTF-8 text. Refusals are
// engine::EngineError with a stable code, the French message and its values; nothing
// else is thrown for bad input, and every pass is linear in the input (JSON nesting is
// read and written with explicit stacks, never by recursion).
//
// The SHA digests and the UUIDs of the same tool group stay with the page: the platform's
// own cryptographic interface computes them (crypto.subtle.digest, crypto.randomUUID).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorix::text {

// ---- JSON -------------------------------------------------------------------------------

enum class SortieJson {
    Indentee,    // two spaces per level, as JSON.stringify(valeur, null, 2)
    Compacte,    // no white space at all
    Validation,  // parse only: the result is empty
};

// Deepest nesting of arrays and objects accepted; one more level is refused.
constexpr std::size_t kProfondeurJsonMax = 1000;
// Largest re-serialised text, in bytes: deep indentation of a large document could
// otherwise grow it many times over.
constexpr std::size_t kSortieJsonMax = std::size_t{64} << 20;

// Parses `texte` as strict JSON (RFC 8259) and writes it back the way the page's own
// JSON.parse then JSON.stringify would:
//  - members keep the order in which they are written; a name given twice keeps its
//    first place and its last value;
//  - numbers are written as the page writes them (see nombreJs); strings are written
//    with only the escapes JSON.stringify uses ("\"", "\\", \b \f \n \r \t, \u00XX for the
//    other control characters, \uDXXX for a lone surrogate), everything else as is.
// Invalid UTF-8 in `texte` is read as U+FFFD.
//
// Refusals (EngineError), each message naming a position: codes jsonFin, jsonValeur,
// jsonTableau, jsonObjet, jsonCle, jsonDeuxPoints, jsonVirgule, jsonMot, jsonNombre,
// jsonChaine, jsonControle, jsonEchappement, jsonEnTrop, jsonProfondeur; values
// {position, ligne, colonne} and, by code, caractere, mot or max. The position counts
// UTF-16 units from the start, as the page counts; ligne is the number of line feeds
// before it + 1, colonne the position minus the position of the last line feed before it
// (-1 without one). A result beyond kSortieJsonMax gives jsonTropGrand {max} (in MiB).
std::string formaterJson(std::string_view texte, SortieJson sortie);

// A JSON number literal (already valid) as the page writes the number it reads: the
// shortest digits that read back to the same double, "1.0" → "1", "-0" → "0",
// exponent form from 1e21 and below 1e-6 ("1e+21", "1.5e-7"), as Number.prototype.toString.
// A literal beyond the largest double is returned as written: the page would print
// null, which would lose the value.
std::string nombreJs(std::string_view litteral);

// ---- Base64 ---------------------------------------------------------------------------

// Standard Base64 (with padding) of the UTF-8 bytes of `texte`. Text that is not valid
// UTF-8 cannot be written as such bytes: EngineError("encodage", "Encodage impossible.").
std::string encoderBase64(std::string_view texte);

// Trims the white space the page's trim() removes, then decodes standard Base64 as the
// page's atob() does: ASCII white space ignored, padding optional but only at the end
// and completing a group of four, a lone last character refused. The bytes are read as
// UTF-8, every ill-formed sequence becoming U+FFFD. Anything else:
// EngineError("base64Invalide", "Ce n'est pas du Base64 valide.").
std::string decoderBase64(std::string_view texte);

// ---- URL percent-encoding ---------------------------------------------------------------

enum class EncodageUrl {
    UrlEntiere,  // as encodeURI: letters, digits, - _ . ! ~ * ' ( ) and ; / ? : @ & = + $ , # stay
    Valeur,      // as encodeURIComponent: only letters, digits and - _ . ! ~ * ' ( ) stay
};

// Percent-encodes the UTF-8 bytes of `texte` (upper-case hexadecimal). Text that is not
// valid UTF-8: EngineError("invalide", "Entrée invalide.").
std::string encoderUrl(std::string_view texte, EncodageUrl mode);

// Reverses percent-encoding as decodeURIComponent: every "%XX" becomes its byte, and the
// result must be valid UTF-8. A "%" without two hexadecimal digits after it, or escaped
// bytes that are not UTF-8: EngineError("invalide", "Entrée invalide.").
std::string decoderUrl(std::string_view texte);

}  // namespace quorix::text
