#include "engine.h"

#include "caracteres.h"

#include <algorithm>

namespace quorix::text {

Comptage compterMots(std::string_view utf8) {
    const std::u32string t = decoderUtf8(utf8);
    Comptage r;
    bool pieceComptee = false;     // the current run between white space holds a letter or a digit
    bool motDepuisFin = false;     // a word came since the last sentence end
    bool ligneBlanche = true;      // the current line holds only white space so far
    bool dansParagraphe = false;   // a non-blank line came since the last blank one
    bool paragrapheCompte = false; // the current block already holds a word
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        const std::size_t u = unitesUtf16(c);
        r.caracteres += u;
        const bool espace = estEspace(c);
        if (!espace) {
            r.sansEspaces += u;
            if (!dansParagraphe) paragrapheCompte = false;
            ligneBlanche = false;
            dansParagraphe = true;
            // A piece of punctuation alone (the spaced « ! ? : ; » of French, a lone dash, an
            // emoji) is no word: the piece counts once its first letter or digit comes.
            if (!pieceComptee && (estLettre(c) || estChiffre(c))) {
                ++r.mots;
                pieceComptee = true;
                motDepuisFin = true;
                if (!paragrapheCompte) ++r.paragraphes;
                paragrapheCompte = true;
            }
        }
        if (espace) pieceComptee = false;
        if (c == U'\n') {
            if (ligneBlanche) dansParagraphe = false;
            ligneBlanche = true;
        }
        // A run of sentence marks closes a sentence when what follows it is white space or the
        // end and a word came since the last one: "Quoi ? !" is one sentence, "…" alone none.
        if (finDePhrase(c) && motDepuisFin && (i + 1 == t.size() || estEspace(t[i + 1]))) {
            ++r.phrases;
            motDepuisFin = false;
        }
    }
    if (r.mots > 0 && r.phrases == 0) r.phrases = 1;
    if (r.mots > 0) {
        r.minutes = std::max<std::size_t>(1, (r.mots + 100) / 200);  // rounds halves up
        r.lecture = std::to_string(r.minutes) + " min";
    } else {
        r.lecture = "—";
    }
    return r;
}

}  // namespace quorix::text
