// JSON formatter and validator: a document checked as strict JSON and written back indented
// or compact, with nothing of its content changed.
//
// formaterJson(texte, sortie) parses `texte` as strict JSON (RFC 8259) and writes it back:
//  - every member keeps its place, a name given twice included: both members are written,
//    and each repetition is reported in `doublons` (never thrown, never dropped);
//  - every number is written exactly as typed (1.0, -0, 1e-400 and 1234567890123456789
//    stay as they are): numbers are never read as doubles;
//  - strings are written with only the escapes "\"", "\\", \b \f \n \r \t, \u00XX for the
//    other control characters and \uDXXX for a lone surrogate; every other escape is
//    resolved and its character written as is.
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
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

enum class SortieJson {
    Indentee,    // one member or element a line, two spaces per level, ": " after a name
    Compacte,    // no white space at all
    Validation,  // parse only: the result is empty
};

// Deepest nesting of arrays and objects accepted; one more level is refused.
constexpr std::size_t kProfondeurJsonMax = 1000;
// Largest re-serialised text, in bytes: deep indentation of a large document could
// otherwise grow it many times over.
constexpr std::size_t kSortieJsonMax = std::size_t{64} << 20;

// The repetitions listed in a result, at most; `nombreDoublons` counts them all.
constexpr std::size_t kDoublonsJsonMax = 1000;

// Where a name stands in the document, counted as the errors count (see above).
struct RepereJson {
    std::size_t position = 0;  // UTF-16 units before the opening quote of the name
    std::size_t ligne = 1;
    long long colonne = 1;
};

// A name given again in the same object.
struct DoublonJson {
    std::string cle;        // the name, escapes resolved
    std::string chemin;     // JSON Pointer of the repeated member ("/a/0/nom", "~0" for ~, "~1" for /)
    RepereJson repere;      // where it is given again
    RepereJson premier;     // where it was given first
};

struct ResultatJson {
    std::string sortie;                   // empty when validating
    std::vector<DoublonJson> doublons;    // in document order, the first kDoublonsJsonMax
    std::size_t nombreDoublons = 0;
};

ResultatJson formaterJson(std::string_view texte, SortieJson sortie);

}  // namespace quorix::text
