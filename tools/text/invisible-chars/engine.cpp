/*
 * Scans decoded text for the characters of a fixed table and for look-alike letters, then counts,
 * replaces and previews them. Two pure lookups, classeInvisible and lettreImitee, decide
 * everything. inspecterInvisibles runs them over the text once to fill the counts, the findings
 * and the cleaned text, and again, only if something was found, to build the preview of the
 * original text. Positions and lengths are in UTF-16 units throughout, though the loops go by code
 * point.
 */
#include "engine.h"

#include "caracteres.h"

#include <algorithm>
#include <unordered_map>

namespace quorix::text {

std::optional<Classe> classeInvisible(char32_t c) {
    // U+00A0 is the lowest character of the table, so ASCII leaves at once; tabs, line feeds and
    // plain spaces are therefore not findings.
    if (c < 0xA0) return std::nullopt;
    switch (c) {
        case 0x200B: case 0x200C: case 0x200D: case 0x2060: case 0x2061: case 0x2062: case 0x2063:
        case 0x2064: case 0x00AD: case 0xFEFF: case 0x180E: case 0x2028: case 0x2029:
            return Classe::Parasite;
        case 0x200E: case 0x200F: case 0x202A: case 0x202B: case 0x202C: case 0x202D: case 0x202E:
        case 0x2066: case 0x2067: case 0x2068: case 0x2069:
            return Classe::Direction;
        case 0x00A0: case 0x202F: case 0x2007:
            return Classe::Typographique;
        case 0x2008: case 0x2009: case 0x200A: case 0x205F: case 0x3000:
            return Classe::Espace;
        default:
            break;
    }
    // The range stops at U+2006 because U+2007 is a no-break space, already answered by the switch
    // as Typographique.
    if (c >= 0x2000 && c <= 0x2006) return Classe::Espace;
    if (c >= 0xE0000 && c <= 0xE007F) return Classe::Parasite;
    return std::nullopt;
}

char32_t lettreImitee(char32_t c) {
    struct Paire {
        char32_t lettre, latin;
    };
    static constexpr Paire kSosies[] = {
        // Greek
        {0x0391, 'A'}, {0x0392, 'B'}, {0x0395, 'E'}, {0x0397, 'H'}, {0x0399, 'I'}, {0x039A, 'K'}, {0x039C, 'M'},
        {0x039D, 'N'}, {0x039F, 'O'}, {0x03A1, 'P'}, {0x03A4, 'T'}, {0x03A7, 'X'}, {0x03B1, 'a'}, {0x03BD, 'v'},
        {0x03BF, 'o'}, {0x03C1, 'p'},
        // Cyrillic
        {0x0455, 's'}, {0x0410, 'A'}, {0x0412, 'B'}, {0x0415, 'E'}, {0x041A, 'K'}, {0x041C, 'M'},
        {0x041D, 'H'}, {0x041E, 'O'}, {0x0420, 'P'}, {0x0421, 'C'}, {0x0422, 'T'}, {0x0423, 'Y'}, {0x0425, 'X'},
        {0x0430, 'a'}, {0x0435, 'e'}, {0x043E, 'o'}, {0x0440, 'p'}, {0x0441, 'c'}, {0x0443, 'y'}, {0x0445, 'x'},
        {0x0456, 'i'}, {0x0458, 'j'},
    };
    // These bounds are the lowest and highest letters of kSosies. A pair added outside them would
    // never be found unless the bounds move too.
    if (c < 0x0391 || c > 0x0458) return 0;  // outside Greek and Cyrillic: the common case
    for (const auto& p : kSosies)
        if (p.lettre == c) return p.latin;
    return 0;
}

const char* codeClasse(Classe c) {
    switch (c) {
        case Classe::Parasite: return "parasite";
        case Classe::Direction: return "direction";
        case Classe::Typographique: return "typographique";
        case Classe::Espace: return "espace";
    }
    return "";
}

const char* libelleClasse(Classe c) {
    switch (c) {
        case Classe::Parasite: return "Caractère invisible";
        case Classe::Direction: return "Marque de direction";
        case Classe::Typographique: return "Espace typographique";
        case Classe::Espace: return "Variante d'espace";
    }
    return "";
}

Inspection inspecterInvisibles(std::string_view utf8, const OptionsNettoyage& o) {
    const std::u32string t = decoderUtf8(utf8);
    Inspection r;
    // The map gives fast lookup while the vector keeps the order of first appearance, which the
    // results rely on.
    std::unordered_map<char32_t, std::size_t> index;  // character → position in `trouvees`
    std::vector<Trouvaille> trouvees;
    // The cleaned text is written as UTF-8 straight away: no second wide copy of a large text.
    r.nettoye.reserve(utf8.size());
    // All cleaned output goes through here, so the UTF-16 length stays in step with the UTF-8
    // bytes written.
    auto garder = [&](char32_t c) {
        ajouterUtf8(r.nettoye, c);
        r.longueurNettoyee += unitesUtf16(c);
    };
    std::size_t position = 0;
    for (char32_t c : t) {
        const auto classe = classeInvisible(c);
        // A character with a class is not looked up as a letter, so a finding has either a class
        // or a Latin letter, not both.
        const char32_t latin = classe ? 0 : lettreImitee(c);
        if (classe || latin) {
            auto [it, nouveau] = index.emplace(c, trouvees.size());
            // A new finding starts at zero because the next line counts the occurrence for new and
            // known characters alike.
            if (nouveau) trouvees.push_back({c, classe, latin, 0, position});
            ++trouvees[it->second].nombre;
        }
        if (classe == Classe::Parasite || classe == Classe::Direction) ++r.parasites;
        if (classe == Classe::Typographique) ++r.typographiques;
        if (latin) ++r.trompeuses;

        // The two empty branches drop the character: nothing reaches garder. The position below
        // still advances, so later findings are placed in the original text, not the cleaned one.
        if (classe == Classe::Parasite && o.retirerParasites) {
        } else if (classe == Classe::Direction && o.retirerDirection) {
        } else if (classe == Classe::Espace && o.remplacerEspaces) {
            garder(U' ');
        } else if (classe == Classe::Typographique && o.remplacerInsecables) {
            garder(U' ');
        } else if (latin && o.corrigerLettres) {
            garder(latin);
        } else {
            garder(c);
        }
        position += unitesUtf16(c);
    }
    r.longueur = position;

    for (auto& f : trouvees) (f.classe ? r.invisibles : r.lettres).push_back(f);
    // The sort must be stable: equal counts then stay in order of first appearance.
    std::stable_sort(r.invisibles.begin(), r.invisibles.end(),
                     [](const Trouvaille& a, const Trouvaille& b) { return a.nombre > b.nombre; });

    if (trouvees.empty()) return r;
    position = 0;
    for (char32_t c : t) {
        const std::size_t u = unitesUtf16(c);
        // Tested before the character is added, so a surrogate pair is never split: after 3999
        // units an emoji would make 4001, and the preview ends at 3999.
        if (position + u > kApercuMax) {
            r.apercuTronque = true;
            break;
        }
        position += u;
        const auto classe = classeInvisible(c);
        const char32_t latin = classe ? 0 : lettreImitee(c);
        if (!classe && !latin) {
            // Consecutive plain characters share one piece; a new one starts only at the beginning
            // or after a token.
            if (r.apercu.empty() || r.apercu.back().jeton) r.apercu.push_back({});
            ajouterUtf8(r.apercu.back().texte, c);
            continue;
        }
        MorceauApercu jeton;
        jeton.jeton = true;
        jeton.rouge = latin || classe == Classe::Parasite || classe == Classe::Direction;
        // A table character has nothing to show, so its token is its code, such as U+200B; a
        // look-alike is shown as itself.
        if (classe) jeton.texte = notationU(c);
        else ajouterUtf8(jeton.texte, c);
        r.apercu.push_back(std::move(jeton));
    }
    return r;
}


}  // namespace quorix::text
