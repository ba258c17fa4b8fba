/*
 * Cuts a text into pieces so that a caller can upper-case those of odd index and join them all.
 * For titles and sentences, one step marks the letters to change and a second splits the text
 * around them.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "caracteres.h"

namespace quorix::text {

using engine::EngineError;

Casse lireCasse(const std::string& nom) {
    if (nom == "majuscules") return Casse::Majuscules;
    if (nom == "minuscules") return Casse::Minuscules;
    if (nom == "titre") return Casse::Titre;
    if (nom == "phrase") return Casse::Phrase;
    throw EngineError("argument", "Casse inconnue : " + nom + ".", {{"champ", "casse"}});
}

std::vector<std::string> morceauxCasse(std::string_view utf8, Casse casse) {
    // Decoded before the early returns, so invalid UTF-8 is refused for the whole-text cases too.
    const std::u32string t = decoderUtf8(utf8);
    // The empty piece puts the text at index 1, an odd one.
    if (casse == Casse::Majuscules) return {"", std::string(utf8)};
    if (casse == Casse::Minuscules) return {std::string(utf8)};

    std::vector<bool> haut(t.size(), false);
    if (casse == Casse::Titre) {
        for (std::size_t i = 0; i < t.size();) {
            if (!estLettre(t[i])) {
                ++i;
                continue;
            }
            haut[i++] = true;
            while (i < t.size() && (estLettreOuMarque(t[i]) || t[i] == U'\'' || t[i] == U'’' || t[i] == U'-')) ++i;
        }
    } else {
        std::size_t i = 0;
        while (i < t.size() && estEspace(t[i])) ++i;
        if (i < t.size() && estLettre(t[i])) haut[i] = true;
        // k + 2 keeps room for a space and a letter, with no subtraction that could wrap on a
        // short text.
        for (std::size_t k = 0; k + 2 < t.size(); ++k) {
            if (!finDePhrase(t[k]) || !estEspace(t[k + 1])) continue;
            std::size_t j = k + 1;
            while (j < t.size() && estEspace(t[j])) ++j;
            if (j < t.size() && estLettre(t[j])) haut[j] = true;
        }
    }

    // Each marked letter gets its own piece and opens a new one after it, so "un. deux" as Phrase
    // gives "", "u", "n. ", "d", "eux".
    std::vector<std::string> morceaux(1);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (haut[i]) {
            std::string lettre;
            ajouterUtf8(lettre, t[i]);
            morceaux.push_back(std::move(lettre));
            morceaux.emplace_back();
        } else {
            ajouterUtf8(morceaux.back(), t[i]);
        }
    }
    return morceaux;
}

}  // namespace quorix::text
