// JSON formatter and validator: a document checked as strict JSON and written back indented
// or compact, the way the page's own JSON.parse then JSON.stringify would.
//
// formaterJson(texte, sortie) parses `texte` as strict JSON (RFC 8259) and writes it back:
//  - members keep the order in which they are written; a name given twice keeps its
//    first place and its last value;
//  - numbers are written as the page writes them (see nombreJs); strings are written
//    with only the escapes JSON.stringify uses ("\"", "\\", \b \f \n \r \t, \u00XX for the
//    other control characters, \uDXXX for a lone surrogate), everything else as is.
// Invalid UTF-8 in `texte` is read as U+FFFD. Nesting is read and written with explicit
// stacks, never by recursion, and the pass is linear in the input. Safe for untrusted input:
// a document that is not JSON gives an EngineError, never a crash, with the code of its fault
// (jsonFin, jsonValeur, jsonTableau, jsonObjet, jsonCle, jsonDeuxPoints, jsonVirgule, jsonMot,
// jsonNombre, jsonChaine, jsonControle, jsonEchappement, jsonEnTrop, jsonProfondeur past
// kProfondeurJsonMax levels), a message naming its position, and the values {position,
// ligne, colonne} and, by code, caractere, mot or max. The position counts UTF-16 units from
// the start, as the page counts; ligne is the number of line feeds before it + 1, colonne the
// position minus the position of the last line feed before it (-1 without one). A result
// beyond kSortieJsonMax gives the code jsonTropGrand {max} (in MiB).
//
// nombreJs(litteral) writes a JSON number literal (already valid) as the page writes the
// number it reads: the shortest digits that read back to the same double, "1.0" → "1",
// "-0" → "0", exponent form from 1e21 and below 1e-6 ("1e+21", "1.5e-7"), as
// Number.prototype.toString. A literal beyond the largest double is returned as written: the
// page would print null, which would lose the value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorix::text {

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

std::string formaterJson(std::string_view texte, SortieJson sortie);

std::string nombreJs(std::string_view litteral);

}  // namespace quorix::text
