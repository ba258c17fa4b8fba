/*
 * Finds repeated lines in one pass over the decoded text, taking the keys from the lower-cased
 * text when there is one but returning lines cut from the original.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "caracteres.h"

#include <unordered_map>

namespace quorix::text {

using engine::EngineError;

Dedoublonnage dedoublonner(std::string_view utf8, const std::optional<std::string_view>& minuscules,
                           bool ignorerEspaces) {
    const std::u32string t = decoderUtf8(utf8);
    const std::vector<std::u32string_view> lignes = lignesDe(t);
    // Declared outside the `if` because the views in `cles` and `vues` point into it and are read
    // until the loop ends.
    std::u32string tCles;
    std::vector<std::u32string_view> cles = lignes;
    if (minuscules) {
        tCles = decoderUtf8(*minuscules);
        cles = lignesDe(tCles);
        if (cles.size() != lignes.size())
            throw EngineError("argument", "Le texte en minuscules n'a pas les mêmes lignes que le texte.",
                              {{"champ", "minuscules"}});
    }
    Dedoublonnage r;
    std::unordered_map<std::u32string_view, bool> vues;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        if (estBlanche(lignes[i])) continue;
        ++r.lues;
        const std::u32string_view cle = ignorerEspaces ? rogner(cles[i]) : cles[i];
        // emplace fails on a key already met: with case and edge spaces ignored, " paris " after
        // "Paris" gives the key "paris" again and counts as removed.
        if (!vues.emplace(cle, true).second) {
            ++r.retirees;
            continue;
        }
        r.lignes.push_back(encoderUtf8(ignorerEspaces ? rogner(lignes[i]) : lignes[i]));
    }
    return r;
}

}  // namespace quorix::text
