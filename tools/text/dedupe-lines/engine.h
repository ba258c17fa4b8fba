// Duplicate remover: the first occurrence of each line of a text, with or without case and
// the white space at its edges.
//
// Case mapping is locale data and stays with the page: for "Ignorer la casse" the page sends
// its French lower-casing of the whole text (toLocaleLowerCase("fr")), and sorting the result
// by French collation, when asked, is the page's too.
//
// dedoublonner(texte, minuscules, ignorerEspaces) keeps the first non-blank line of each key,
// in order, trimmed when `ignorerEspaces`; blank lines are neither read nor kept. The key is
// the line, trimmed when `ignorerEspaces`; when `minuscules` is given the key is read from the
// same line of that text instead (lower-casing keeps line feeds where they are, so both texts
// have the same lines). Safe for untrusted input: text that is not valid UTF-8 gives an
// EngineError with code "utf8" (value `position`), and a `minuscules` with another line count
// one with code "argument" (value `champ`: "minuscules"), never a crash; the pass is linear.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

struct Dedoublonnage {
    std::vector<std::string> lignes;  // kept lines, trimmed when asked, in order
    std::size_t lues = 0;             // non-blank lines read
    std::size_t retirees = 0;
};
Dedoublonnage dedoublonner(std::string_view texte, const std::optional<std::string_view>& minuscules,
                           bool ignorerEspaces);

}  // namespace quorix::text
