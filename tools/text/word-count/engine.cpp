#include "engine.h"

#include "caracteres.h"

#include <algorithm>

namespace quorix::text {

Comptage compterMots(std::string_view utf8) {
    const std::u32string t = decoderUtf8(utf8);
    Comptage r;
    bool dansMot = false;
    bool ligneBlanche = true;      // the current line holds only white space so far
    bool dansParagraphe = false;   // a non-blank line came since the last blank one
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        const std::size_t u = unitesUtf16(c);
        r.caracteres += u;
        const bool espace = estEspace(c);
        if (!espace) {
            r.sansEspaces += u;
            if (!dansMot) ++r.mots;
            if (ligneBlanche && !dansParagraphe) ++r.paragraphes;
            ligneBlanche = false;
            dansParagraphe = true;
        }
        dansMot = !espace;
        if (c == U'\n') {
            if (ligneBlanche) dansParagraphe = false;
            ligneBlanche = true;
        }
        // A run of sentence marks counts once, when what follows it is white space or the end.
        if (finDePhrase(c) && (i + 1 == t.size() || estEspace(t[i + 1]))) ++r.phrases;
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
