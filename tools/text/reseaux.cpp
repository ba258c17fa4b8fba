// Engine entries of the text family: the social character counter and keyword density.
#include "reseaux.h"

#include "csv.h"
#include "engine.h"
#include "registre.h"
#include "texte.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace quorix::text {

using engine::EngineError;

namespace {

// One range of code points, both ends included. A table of them must stay sorted and without
// overlap, because estPictographique searches it by halves.
struct Plage {
    char32_t debut, fin;
};

// Extended_Pictographic (Unicode 15), as ranges.
constexpr Plage kPictos[] = {
    {0x00A9, 0x00A9},   {0x00AE, 0x00AE},   {0x203C, 0x203C},   {0x2049, 0x2049},   {0x2122, 0x2122},
    {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21A9, 0x21AA},   {0x231A, 0x231B},   {0x2328, 0x2328},
    {0x2388, 0x2388},   {0x23CF, 0x23CF},   {0x23E9, 0x23F3},   {0x23F8, 0x23FA},   {0x24C2, 0x24C2},
    {0x25AA, 0x25AB},   {0x25B6, 0x25B6},   {0x25C0, 0x25C0},   {0x25FB, 0x25FE},   {0x2600, 0x2605},
    {0x2607, 0x2612},   {0x2614, 0x2685},   {0x2690, 0x2705},   {0x2708, 0x2712},   {0x2714, 0x2714},
    {0x2716, 0x2716},   {0x271D, 0x271D},   {0x2721, 0x2721},   {0x2728, 0x2728},   {0x2733, 0x2734},
    {0x2744, 0x2744},   {0x2747, 0x2747},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2763, 0x2767},   {0x2795, 0x2797},   {0x27A1, 0x27A1},   {0x27B0, 0x27B0},
    {0x27BF, 0x27BF},   {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},   {0x3299, 0x3299},
    {0x1F000, 0x1F0FF}, {0x1F10D, 0x1F10F}, {0x1F12F, 0x1F12F}, {0x1F16C, 0x1F171}, {0x1F17E, 0x1F17F},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1AD, 0x1F1E5}, {0x1F201, 0x1F20F}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F23A}, {0x1F23C, 0x1F23F}, {0x1F249, 0x1F3FA}, {0x1F400, 0x1F53D},
    {0x1F546, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F774, 0x1F77F}, {0x1F7D5, 0x1F7FF}, {0x1F80C, 0x1F80F},
    {0x1F848, 0x1F84F}, {0x1F85A, 0x1F85F}, {0x1F888, 0x1F88F}, {0x1F8AE, 0x1F8FF}, {0x1F90C, 0x1F93A},
    {0x1F93C, 0x1F945}, {0x1F947, 0x1FAFF}, {0x1FC00, 0x1FFFD},
};

// Characters of the GSM 7-bit alphabet that cost one septet. A character missing from both this
// table and the next one moves the whole message to UCS-2.
constexpr std::u32string_view kGsmBase =
    U"@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?¡"
    U"ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà";
// These are sent as an escape followed by a second code, hence two septets each.
constexpr std::u32string_view kGsmExtension = U"^{}\\[~]|€";

bool estChiffre(char32_t c) {
    if (c >= '0' && c <= '9') return true;
    // Decimal digits of the scripts the site serves or meets most: Arabic-Indic, extended
    // Arabic-Indic, Devanagari, Bengali, Thai, full-width.
    static constexpr char32_t kZeros[] = {0x0660, 0x06F0, 0x0966, 0x09E6, 0x0E50, 0xFF10};
    // The ten digits of each script follow one another, so its zero is enough: 0x0967 falls
    // between 0x0966 and 0x096F.
    for (char32_t z : kZeros)
        if (c >= z && c <= z + 9) return true;
    return false;
}

// A simple case fold for telling repeated hashtags apart: ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic capitals. Full case mapping is locale text and the page's; this only
// has to match the spellings people actually mix.
char32_t replier(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no small form.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    // Here capitals and small letters are mostly neighbours, one code point apart. The excluded
    // ones have no partner beside them.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // In these two stretches the capital is the odd code point: 0x141 folds to 0x142 there,
        // while elsewhere the even 0x152 folds to 0x153.
        const bool pairImpair = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (pairImpair ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
        return c;
    }
    // 0x3A2 is an unassigned hole in the Greek capitals.
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    // This Cyrillic block lies farther from its small letters than the main one: 0x401 folds to
    // 0x451.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

std::size_t longueurUtf8(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Characters that end a link. A closing parenthesis is not one of them, so it stays part of the
// link.
bool exclueDuLien(char32_t c) {
    return estEspace(c) || c == '<' || c == '>' || c == '"' || c == '\'';
}
bool commencePar(std::u32string_view t, std::size_t i, std::u32string_view motif) {
    if (t.size() - i < motif.size()) return false;
    for (std::size_t k = 0; k < motif.size(); ++k)
        if (replier(t[i + k]) != motif[k]) return false;
    return true;
}

// "…" cut of a link shown in the list.
std::string lienAffiche(std::u32string_view lien) {
    // Lengths are in code points, so the cut cannot split a UTF-8 sequence. A link of 61 becomes
    // 57 plus the ellipsis, 58 in all.
    if (lien.size() <= 60) return encoderUtf8(lien);
    return encoderUtf8(lien.substr(0, 57)) + "…";
}

// Hashtags ("#") or mentions ("@") at the start or after white space.
Etiquettes etiquettes(std::u32string_view t, const std::vector<char>& debut, char32_t signe) {
    Etiquettes e;
    // Maps the folded tag to its index in premiere, which keeps the spelling met first; that is
    // the spelling reported for repeats.
    std::unordered_map<std::u32string, std::size_t> vues;
    std::vector<std::string> premiere;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The white space rule keeps "a#b" from being a hashtag and "moi@exemple" from being a
        // mention.
        if (t[i] != signe || (i > 0 && !estEspace(t[i - 1]))) continue;
        std::size_t j = i + 1;
        while (j < t.size() && (estLettre(t[j]) || estMarque(t[j]) || estChiffre(t[j]) || t[j] == '_' ||
                                (signe == '@' && t[j] == '.')))
            ++j;
        // Dots are accepted inside a mention, but those at its end belong to the sentence:
        // "@jean.dupont." gives "@jean.dupont".
        if (signe == '@')
            while (j > i + 1 && t[j - 1] == '.') --j;
        // A sign with nothing usable after it is not counted.
        if (j == i + 1) continue;
        ++e.nombre;
        // The sign itself is part of the length, since k starts at i; the comparison key below
        // leaves it out.
        for (std::size_t k = i; k < j; ++k) e.graphemes += debut[k] ? 1 : 0;
        std::u32string cle;
        for (std::size_t k = i + 1; k < j; ++k) cle.push_back(replier(t[k]));
        const auto [it, nouveau] = vues.emplace(cle, premiere.size());
        if (nouveau) {
            premiere.push_back(encoderUtf8(t.substr(i, j - i)));
        } else {
            // Each occurrence after the first counts, but the spelling is listed once: "#a #A #a"
            // gives nombre 3, doublons 2 and repetees with "#a" alone.
            ++e.doublons;
            const std::string& nom = premiere[it->second];
            if (std::find(e.repetees.begin(), e.repetees.end(), nom) == e.repetees.end()) e.repetees.push_back(nom);
        }
        // The loop's own increment then moves to the character right after the tag.
        i = j - 1;
    }
    return e;
}

}  // namespace

// Returns the cost in septets, or 0 for a character outside the GSM alphabet. Callers must treat 0
// as a change of encoding, not as a free character.
int septetsGsm(char32_t c) {
    if (kGsmBase.find(c) != std::u32string_view::npos) return 1;
    if (kGsmExtension.find(c) != std::u32string_view::npos) return 2;
    return 0;
}

// The search finds the first range that starts after c, so only the range before it can hold c.
// For 0x2195 it stops at 0x21A9, and the previous range, 0x2194 to 0x2199, contains it. When the
// first range already starts after c, there is no previous one to look at.
bool estPictographique(char32_t c) {
    if (c < 0xA9) return false;
    const auto it = std::upper_bound(std::begin(kPictos), std::end(kPictos), c,
                                     [](char32_t v, const Plage& p) { return v < p.debut; });
    return it != std::begin(kPictos) && c <= (it - 1)->fin;
}

// Chooses the encoding first, then the segment size that goes with it. A single character outside
// the GSM alphabet switches the whole message to UCS-2, and the septets added up so far are
// dropped in favour of the UTF-16 length.
Sms segmentsSms(std::u32string_view texte) {
    Sms s;
    std::size_t septets = 0;
    for (char32_t c : texte) {
        const int n = septetsGsm(c);
        if (n == 0) {
            s.gsm = false;
            break;
        }
        septets += static_cast<std::size_t>(n);
    }
    // Parts of a split message give up room to the header that joins them, so each holds 153
    // septets instead of 160, or 67 units instead of 70.
    const std::size_t simple = s.gsm ? 160 : 70, concatene = s.gsm ? 153 : 67;
    s.unites = s.gsm ? septets : longueurUtf16(texte);
    s.concatene = s.unites > simple;
    s.capacite = s.concatene ? concatene : simple;
    // Division rounded up: 161 septets give (161 + 152) / 153 = 2 segments, with 306 - 161 = 145
    // left. An empty text still counts as one segment.
    s.segments = s.concatene ? (s.unites + concatene - 1) / concatene : 1;
    s.restant = s.capacite * s.segments - s.unites;
    return s;
}

// Returns half-open ranges of code points, in text order and without overlap. compterSocial relies
// on both properties when it replaces lengths and when it looks for the cut.
std::vector<Lien> detecterLiens(std::u32string_view t) {
    std::vector<Lien> liens;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i > 0 && (estLettre(t[i - 1]) || estChiffre(t[i - 1]) || t[i - 1] == '.' || t[i - 1] == '/')) continue;
        std::size_t tete = 0;
        if (commencePar(t, i, U"https://")) tete = 8;
        else if (commencePar(t, i, U"http://")) tete = 7;
        else if (commencePar(t, i, U"www.")) tete = 4;
        else continue;
        // The link runs to the first excluded character, then gives back the punctuation that ends
        // the sentence, without going back into the prefix.
        std::size_t j = i + tete;
        while (j < t.size() && !exclueDuLien(t[j])) ++j;
        while (j > i + tete && std::u32string_view(U".,;:!?").find(t[j - 1]) != std::u32string_view::npos) --j;
        if (j == i + tete) continue;
        if (tete == 4) {
            // "www." needs a dot and two letters after at least one character.
            bool domaine = false;
            for (std::size_t k = i + 5; k + 2 < j && !domaine; ++k)
                domaine = t[k] == '.' && estLettre(t[k + 1]) && estLettre(t[k + 2]);
            if (!domaine) continue;
        }
        liens.push_back({i, j});
        i = j - 1;
    }
    return liens;
}

// Works on code points, with a parallel array of flags telling where each grapheme begins; the
// counts, links, cut and tags all read that array. The caller gives the starts as UTF-16 offsets
// in debuts. Without them each code point counts as one character and the result is marked as an
// approximation. Throws EngineError on a zero limit, or on offsets that are out of order, beyond
// the text or inside a surrogate pair.
CompteSocial compterSocial(std::string_view utf8, const std::optional<std::vector<std::size_t>>& debuts,
                           std::size_t limite, std::size_t longueurLien) {
    if (limite < 1) throw EngineError("limite", "La limite doit être un nombre entier d'au moins 1.", {{"champ", "limite"}});
    const std::u32string brut = decoderUtf8(utf8);

    // Grapheme starts, per code point of the raw text.
    std::vector<char> debutBrut(brut.size(), debuts ? 0 : 1);
    if (debuts) {
        // offset[i] is the UTF-16 position of code point i, and the extra last entry is the total
        // length. For "a😀b" it holds 0, 1, 3, 4, so a start at 2 falls inside the pair and is
        // refused.
        std::vector<std::size_t> offset(brut.size() + 1);
        for (std::size_t i = 0; i < brut.size(); ++i) offset[i + 1] = offset[i] + unitesUtf16(brut[i]);
        std::size_t i = 0, precedent = 0;
        bool premier = true;
        for (std::size_t d : *debuts) {
            // Strictly increasing offsets let i move forward without ever going back, so one pass
            // over the text serves the whole list.
            if (!premier && d <= precedent)
                throw EngineError("argument", "Limites de caractères non croissantes.", {{"champ", "graphemes"}});
            premier = false;
            precedent = d;
            if (d > offset.back())
                throw EngineError("argument", "Limite de caractère au-delà du texte.", {{"champ", "graphemes"}});
            while (i < brut.size() && offset[i] < d) ++i;
            if (offset[i] != d)
                throw EngineError("argument", "Limite de caractère au milieu d'une paire de substitution.",
                                  {{"champ", "graphemes"}});
            // An offset equal to the text length is accepted but marks nothing, as no character
            // begins there.
            if (i < brut.size()) debutBrut[i] = 1;
        }
        // The first code point always opens a grapheme, even when the list is empty or leaves out
        // 0.
        if (!brut.empty()) debutBrut[0] = 1;
    }

    // CR LF → LF; the grapheme start of the CR passes to the LF.
    std::u32string t;
    // Stays the same length as t: later code uses one index for both.
    std::vector<char> debut;
    t.reserve(brut.size());
    debut.reserve(brut.size());
    for (std::size_t i = 0; i < brut.size(); ++i) {
        if (brut[i] == '\r' && i + 1 < brut.size() && brut[i + 1] == '\n') {
            // The pair is one grapheme that begins at the CR. Without this, dropping the CR would
            // also drop the line break from the character count.
            debutBrut[i + 1] = 1;
            continue;
        }
        t.push_back(brut[i]);
        debut.push_back(debutBrut[i]);
    }

    CompteSocial r;
    r.approximation = !debuts;
    r.limite = limite;
    // Taken after the CR LF pairs are merged, as are the UTF-16 and UTF-8 lengths below.
    r.pointsCode = t.size();
    bool dansMot = false;
    std::size_t unitesGrapheme = 0;
    bool picto = false;
    auto fermerGrapheme = [&] {
        // A grapheme is composed when it takes several UTF-16 units, like "e" with a combining
        // accent, or when it holds a pictograph, even one of a single unit like U+2602.
        if (unitesGrapheme > 1 || picto) ++r.composes;
        unitesGrapheme = 0;
        picto = false;
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        if (debut[i]) {
            // A new start closes the grapheme before it. Nothing is open at index 0, and the last
            // grapheme is closed after the loop.
            if (i > 0) fermerGrapheme();
            ++r.graphemes;
        }
        unitesGrapheme += unitesUtf16(c);
        picto = picto || estPictographique(c);
        r.utf16 += unitesUtf16(c);
        r.utf8 += longueurUtf8(c);
        if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) ++r.sautsLigne;
        const bool espace = estEspace(c);
        // A word here is any run without white space, so a lone "!" counts. The keyword density
        // below splits words differently.
        if (!espace && !dansMot) ++r.mots;
        dansMot = !espace;
    }
    if (!t.empty()) fermerGrapheme();

    // Links, and the count against the limit.
    const std::vector<Lien> liens = detecterLiens(t);
    auto graphemesEntre = [&](std::size_t a, std::size_t b) {
        std::size_t n = 0;
        for (std::size_t k = a; k < b; ++k) n += debut[k] ? 1 : 0;
        return n;
    };
    // Each link's real length is swapped for its counted one. With 40 characters, a link of 30 and
    // longueurLien 23, the count is 40 - 30 + 23 = 33 and the saving is 7.
    r.compte = r.graphemes;
    for (const Lien& l : liens) {
        LienCompte lc;
        lc.lien = lienAffiche(std::u32string_view(t).substr(l.debut, l.fin - l.debut));
        lc.reelle = graphemesEntre(l.debut, l.fin);
        // Zero means that links have no fixed length and count as they are written.
        lc.comptee = longueurLien > 0 ? longueurLien : lc.reelle;
        r.compte = r.compte - lc.reelle + lc.comptee;
        r.liens.push_back(std::move(lc));
    }
    // Short links can cost more than they measure. The saving is then 0, where an unsigned
    // subtraction would wrap.
    r.economie = r.graphemes > r.compte ? r.graphemes - r.compte : 0;

    // Headline and bar: integer comparison so that exactly 90 % stays a success.
    if (r.compte > limite) {
        r.etat = Etat::Erreur;
        r.depassement = r.compte - limite;
    } else {
        // With a limit of 280, 252 characters give 2520 on both sides and remain a success; 253
        // turn neutral.
        r.etat = r.compte * 10 <= limite * 9 ? Etat::Succes : Etat::Neutre;
        r.restant = limite - r.compte;
    }
    // The limit is at least 1, checked on entry, so the division is defined; the bar stays full
    // beyond the limit.
    r.remplissage = std::min(1.0, static_cast<double>(r.compte) / static_cast<double>(limite));

    // The cut at the limit: whole graphemes, and whole links at their counted length (half
    // a link would no longer be one).
    std::size_t utilise = 0, coupe = 0, prochainLien = 0;
    while (coupe < t.size()) {
        // Links are taken in text order, so one index is enough. When they have no fixed length
        // this branch is skipped, and the cut may fall inside a link.
        if (longueurLien > 0 && prochainLien < liens.size() && liens[prochainLien].debut == coupe) {
            // A link that does not fit stops the cut before it: with a limit of 30, ten characters
            // and a link counted 23, the cut is at 10.
            if (utilise + longueurLien > limite) break;
            utilise += longueurLien;
            coupe = liens[prochainLien++].fin;
            continue;
        }
        if (debut[coupe]) {
            if (utilise + 1 > limite) break;
            ++utilise;
        }
        // The code points that complete the grapheme come along at no cost, so an accent or a
        // joined emoji is not split.
        ++coupe;
        while (coupe < t.size() && !debut[coupe]) ++coupe;
    }
    const std::u32string_view vue(t);
    r.coupe = encoderUtf8(vue.substr(0, coupe));
    if (r.etat == Etat::Erreur) {
        // The excerpt begins at the cut and holds at most kExtraitMax graphemes. It stops at the
        // start of the next one, so the last is whole.
        std::size_t fin = coupe, n = 0;
        while (fin < t.size()) {
            if (debut[fin] && n == kExtraitMax) break;
            if (debut[fin]) ++n;
            ++fin;
        }
        r.extrait = encoderUtf8(vue.substr(coupe, fin - coupe));
        r.extraitTronque = fin < t.size();
    }

    // These work on the merged text, so a CR LF pair costs one unit in a message.
    r.sms = segmentsSms(t);
    r.hashtags = etiquettes(t, debut, '#');
    r.mentions = etiquettes(t, debut, '@');
    return r;
}

// ---- Keyword density ------------------------------------------------------------------------

namespace {

// The hyphen-minus, the hyphen and the non-breaking hyphen, which motsDe turns into one spelling.
bool estTrait(char32_t c) { return c == '-' || c == 0x2010 || c == 0x2011; }
bool dansMot(char32_t c) { return estLettre(c) || estMarque(c) || estChiffre(c); }

// Ranking of a term map: listed terms by descending count then code points, cut to `nombre`
// plus the ties of the last kept one.
Classement classer(const std::unordered_map<std::string, std::size_t>& compte, std::size_t nombre, std::size_t base,
                   bool toujours) {
    std::vector<std::pair<std::string, std::size_t>> v;
    // Under 30 distinct terms, those seen once are listed too. From 30 on they are left out unless
    // toujours is set.
    const bool tous = toujours || compte.size() < 30;
    for (const auto& [terme, n] : compte)
        if (tous || n > 1) v.emplace_back(terme, n);
    // The map has no set order, so equal counts need a second key to give the same list each time.
    // Comparing UTF-8 bytes follows code point order.
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    // With nombre 2 and counts 5, 3, 3, 1, the end moves from 2 to 3, as the third term ties with
    // the second. The list can therefore be longer than nombre.
    std::size_t fin = std::min(nombre, v.size());
    while (fin > 0 && fin < v.size() && v[fin].second == v[fin - 1].second) ++fin;
    Classement c;
    c.base = base;
    // Density is a percentage of base, and 0 when base is 0.
    for (std::size_t i = 0; i < fin; ++i)
        c.termes.push_back({v[i].first, v[i].second, base ? 100.0 * static_cast<double>(v[i].second) / static_cast<double>(base) : 0});
    return c;
}

// The words of one text with their classification; mots, retenu and faible share the same index.
// retenu is not the opposite of faible: a long enough number is neither weak nor kept.
struct Lecture {
    std::vector<std::u32string> mots;
    std::vector<char> retenu, faible;  // per word
    std::unordered_map<std::string, std::size_t> retenus;  // kept word → count
    std::size_t nombreRetenus = 0;
};

// Splits the prepared text and sorts each word into weak, kept or neither. The word list keeps
// them all, because the pairs and triplets need the real neighbours.
Lecture lire(std::string_view prepare, const OptionsDensite& o, const std::unordered_set<std::u32string>& outils) {
    Lecture l;
    l.mots = motsDe(decoderUtf8(prepare));
    for (const auto& m : l.mots) {
        std::size_t longueur = 0;
        bool lettre = false;
        for (char32_t c : m) {
            // Combining marks and hyphens do not add to the length: "porte-clé" counts 8.
            if (!estMarque(c) && !estTrait(c)) ++longueur;
            lettre = lettre || estLettre(c);
        }
        // An exact comparison, so the list must use the spelling of the prepared text, with "-" as
        // its hyphen.
        const bool outil = o.retirerMotsOutils && outils.count(m) > 0;
        const bool court = longueur < o.longueurMin;
        l.faible.push_back(outil || court);
        // A word without a letter, such as "2024", is left out of the single word ranking but can
        // still carry a pair or a triplet.
        const bool garde = !outil && !court && lettre;
        l.retenu.push_back(garde);
        if (garde) {
            ++l.retenus[encoderUtf8(m)];
            ++l.nombreRetenus;
        }
    }
    return l;
}

}  // namespace

// Returns the words in text order, repeats included. Case is left as it is, so the caller must
// fold it beforehand for spellings to be counted together.
std::vector<std::u32string> motsDe(std::u32string_view t) {
    std::vector<std::u32string> mots;
    std::size_t i = 0;
    while (i < t.size()) {
        if (!dansMot(t[i])) {
            ++i;
            continue;
        }
        // A hyphen joins only when a word character follows it: "peut-être" is one word, "mot -
        // mot" two, and "fin-" loses its hyphen.
        std::size_t j = i;
        while (j < t.size()) {
            if (dansMot(t[j])) ++j;
            else if (estTrait(t[j]) && j + 1 < t.size() && dansMot(t[j + 1])) ++j;
            else break;
        }
        std::u32string mot(t.substr(i, j - i));
        // One hyphen for all spellings, so that a word typed with a non-breaking hyphen counts
        // with the others.
        for (auto& c : mot)
            if (estTrait(c)) c = '-';
        mots.push_back(std::move(mot));
        i = j;
    }
    return mots;
}

// The characters and sentences come from texte, the words from prepare, so the words per sentence
// make sense only when both hold the same words. Options out of range throw before any counting.
// prepareB, when given, adds a comparison and leaves the other figures unchanged.
Densite analyserDensite(std::string_view texte, std::string_view prepare, const OptionsDensite& o,
                        const std::optional<std::string_view>& prepareB) {
    if (o.longueurMin < 1 || o.longueurMin > 12)
        throw EngineError("longueurMin", "La longueur minimale doit être comprise entre 1 et 12.", {{"champ", "longueurMin"}});
    if (o.nombre < 5 || o.nombre > 100)
        throw EngineError("nombre", "Le nombre de termes affichés doit être compris entre 5 et 100.", {{"champ", "nombre"}});
    std::unordered_set<std::u32string> outils;
    // Decoded once here, because lire compares them with words held as code points.
    for (const auto& m : o.motsOutils) outils.insert(decoderUtf8(m));

    Densite d;
    const std::u32string original = decoderUtf8(texte);
    d.caracteres = longueurUtf16(original);

    // Sentences: runs ending in . ! ? or …, at least one when the text is not blank.
    bool contenu = false, blanc = true;
    // contenu tells whether a word character has been seen since the last sentence end, so "..."
    // or "?!" closes one sentence at most. The mark must be followed by white space or the end:
    // "Prix : 3.14 euros. Oui !" gives 2.
    for (std::size_t i = 0; i < original.size(); ++i) {
        const char32_t c = original[i];
        if (!estEspace(c)) blanc = false;
        if (dansMot(c)) contenu = true;
        const bool fin = c == '.' || c == '!' || c == '?' || c == U'…';
        const bool suivi = i + 1 == original.size() || estEspace(original[i + 1]);
        if (fin && suivi && contenu) {
            ++d.phrases;
            contenu = false;
        }
    }
    // Closing words without a final mark still make a sentence.
    if (contenu) ++d.phrases;
    // A text made only of symbols has no word character but is not blank, so it counts as one.
    if (!blanc && d.phrases == 0) d.phrases = 1;

    const Lecture a = lire(prepare, o, outils);
    d.total = a.mots.size();
    d.retenus = a.nombreRetenus;
    // Counts every word of the text, weak ones included, so diversity does not depend on the
    // options.
    std::unordered_set<std::u32string> distincts(a.mots.begin(), a.mots.end());
    d.distincts = distincts.size();
    std::size_t lettres = 0;
    for (const auto& m : a.mots)
        for (char32_t c : m) lettres += (estLettre(c) || estChiffre(c)) ? 1 : 0;
    // Without words or sentences, the averages are not computed, which avoids a division by zero.
    if (d.total) {
        d.diversite = 100.0 * static_cast<double>(d.distincts) / static_cast<double>(d.total);
        d.lettresParMot = static_cast<double>(lettres) / static_cast<double>(d.total);
    }
    if (d.phrases) d.motsParPhrase = static_cast<double>(d.total) / static_cast<double>(d.phrases);

    // Pairs and triplets from every position; those made only of weak words are skipped.
    std::unordered_map<std::string, std::size_t> paires, triplets;
    // Written as i + 1 < size because size - 1 would wrap on an empty list. The word list has no
    // sentence marks, so a pair may span two sentences.
    for (std::size_t i = 0; i + 1 < a.mots.size(); ++i) {
        // One word that is not weak is enough. With "de" and "la" as tool words, "de la" is
        // skipped while "de la maison" is kept as a triplet.
        if (!(a.faible[i] && a.faible[i + 1]))
            ++paires[encoderUtf8(a.mots[i]) + " " + encoderUtf8(a.mots[i + 1])];
        if (i + 2 < a.mots.size() && !(a.faible[i] && a.faible[i + 1] && a.faible[i + 2]))
            ++triplets[encoderUtf8(a.mots[i]) + " " + encoderUtf8(a.mots[i + 1]) + " " + encoderUtf8(a.mots[i + 2])];
    }
    d.mots = classer(a.retenus, o.nombre, d.retenus, false);
    // The base is the number of positions, skipped ones included: 10 words give 9 pairs and 8
    // triplets. The floor of 1 keeps the base above zero for very short texts.
    d.paires = classer(paires, o.nombre, std::max<std::size_t>(1, d.total > 0 ? d.total - 1 : 0), false);
    d.triplets = classer(triplets, o.nombre, std::max<std::size_t>(1, d.total > 1 ? d.total - 2 : 0), false);

    // Diagnosis: the first 12 words (and their ties, which share count and density).
    const Classement douze = classer(a.retenus, 12, d.retenus, false);
    // Both conditions must hold: 5 occurrences among 100 kept words are exactly 5 %, which is not
    // reported.
    for (const Terme& t : douze.termes)
        if (t.densite > 5.0 && t.occurrences >= 5) d.diagnostic.push_back({"repetition", t.terme, t.occurrences, t.densite});
    if (d.total > 120 && d.diversite < 35.0) d.diagnostic.push_back({"diversite", "", d.total, d.diversite});
    if (d.motsParPhrase > 30.0) d.diagnostic.push_back({"phrases", "", d.phrases, d.motsParPhrase});
    // The list always has at least one entry, "aucune" when nothing was found.
    if (d.diagnostic.empty()) d.diagnostic.push_back({"aucune", "", 0, 0});

    if (prepareB) {
        // Read with the same options and tool words, or the two vocabularies could not be
        // compared.
        const Lecture b = lire(*prepareB, o, outils);
        ComparaisonDensite c;
        c.retenusA = a.nombreRetenus;
        c.retenusB = b.nombreRetenus;
        std::unordered_map<std::string, std::size_t> nouveaux;
        // Counts distinct kept words, not occurrences; a word used ten times in both texts adds
        // one.
        for (const auto& [mot, n] : b.retenus) {
            if (a.retenus.count(mot)) ++c.communs;
            else nouveaux.emplace(mot, n);
        }
        c.seulementB = nouveaux.size();
        // Cannot wrap, since each common word is also one of the first text's.
        c.seulementA = a.retenus.size() - c.communs;
        // Common words would be counted twice in the sum. With 10 and 8 distinct words and 6 in
        // common, the union is 12 and the index 0.5.
        const std::size_t reunion = a.retenus.size() + b.retenus.size() - c.communs;
        c.jaccard = reunion ? static_cast<double>(c.communs) / static_cast<double>(reunion) : 0;
        // The last argument lists new words even when they appear once, however many there are.
        c.nouveaux = classer(nouveaux, kNouveauxMax, b.nombreRetenus, true);
        d.comparaison = std::move(c);
    }
    return d;
}

// Writes the single word ranking as CSV. Equal counts follow ordre, the order of the terms as the
// page shows them.
std::string csvDensite(const Densite& d, std::size_t nombre, const std::vector<std::string>& ordre) {
    std::map<std::string, std::size_t> rang;
    // emplace keeps the first rank when a term appears twice in ordre.
    for (std::size_t i = 0; i < ordre.size(); ++i) rang.emplace(ordre[i], i);
    std::vector<Terme> termes = d.mots.termes;
    std::stable_sort(termes.begin(), termes.end(), [&](const Terme& a, const Terme& b) {
        if (a.occurrences != b.occurrences) return a.occurrences > b.occurrences;
        const auto ra = rang.find(a.terme), rb = rang.find(b.terme);
        // A term missing from ordre ranks after all the listed ones. The stable sort leaves such
        // terms as classer had them, which is also the result when ordre is empty.
        const std::size_t ia = ra == rang.end() ? ordre.size() : ra->second;
        const std::size_t ib = rb == rang.end() ? ordre.size() : rb->second;
        return ia < ib;
    });
    // Exactly nombre rows at most: the extra ties kept by classer are dropped here, after the
    // sort, so that ordre decides which ones stay.
    if (termes.size() > nombre) termes.resize(nombre);
    std::vector<core::LigneCsv> lignes = {{"terme", "occurrences", "densite_pourcent"}};
    for (const Terme& t : termes)
        lignes.push_back({t.terme, core::CelluleCsv(static_cast<int>(t.occurrences)), core::CelluleCsv::fixe(t.densite, 4)});
    return core::ecrireCsv(lignes);
}

// ---- Registry entries ------------------------------------------------------------------------

namespace {

using engine::Call;
using engine::Json;
using engine::Result;
using engine::text;

// Reads a whole number between min and max, both included, and otherwise throws with the code and
// message of the calling entry.
std::size_t entier(const Json& args, const char* cle, double min, double max, const char* code, const char* message) {
    const double v = engine::number(args, cle);
    // The range test is written as a negation so that NaN, for which every comparison is false, is
    // refused too. The cast below then has a whole value in range.
    if (!(v >= min && v <= max) || std::floor(v) != v) throw EngineError(code, message, {{"champ", cle}});
    return static_cast<std::size_t>(v);
}

// An absent or null value gives the default; any other type than a boolean throws, so 1 or "true"
// is not taken for a checked box.
bool drapeau(const Json& args, const char* cle, bool defaut) {
    if (!args.contains(cle) || args[cle].is_null()) return defaut;
    if (!args[cle].is_boolean())
        throw EngineError("argument", std::string("Case à cocher attendue : ") + cle + ".", {{"champ", cle}});
    return args[cle].get<bool>();
}

// An absent or null list is an empty one, while a single element that is not a string refuses the
// whole list.
std::vector<std::string> textes(const Json& args, const char* cle) {
    std::vector<std::string> v;
    if (!args.contains(cle) || args[cle].is_null()) return v;
    if (!args[cle].is_array())
        throw EngineError("argument", std::string("Liste de textes attendue : ") + cle + ".", {{"champ", cle}});
    for (const auto& e : args[cle]) {
        if (!e.is_string())
            throw EngineError("argument", std::string("Liste de textes attendue : ") + cle + ".", {{"champ", cle}});
        v.push_back(e.get<std::string>());
    }
    return v;
}

const char* nomEtat(Etat e) { return e == Etat::Succes ? "succes" : e == Etat::Neutre ? "neutre" : "erreur"; }

Json jsonEtiquettes(const Etiquettes& e) {
    return {{"nombre", e.nombre}, {"doublons", e.doublons}, {"graphemes", e.graphemes}, {"repetees", e.repetees}};
}

// {texte, limite, lien = 0, graphemes?: [UTF-16 offsets where characters begin]} →
// {compte, graphemes, pointsCode, utf16, utf8, mots, sautsLigne, composes, approximation,
//  titre {cle, style, valeurs}, barre {remplissage, teinte}, liens, economie, extrait,
//  extraitTronque, coupe, sms, hashtags, mentions}
Result compteurReseaux(const Call& c) {
    const std::size_t limite = entier(c.args, "limite", 1, 1e9, "limite", "La limite doit être un nombre entier d'au moins 1.");
    std::size_t lien = 0;
    if (c.args.contains("lien") && !c.args["lien"].is_null())
        lien = entier(c.args, "lien", 0, 1e6, "argument", "Longueur de lien invalide.");
    // Left empty when no list is sent, which selects the approximate count. An empty array is
    // still a list, and the result is then not marked as approximate.
    std::optional<std::vector<std::size_t>> debuts;
    if (c.args.contains("graphemes") && !c.args["graphemes"].is_null()) {
        const Json& g = c.args["graphemes"];
        if (!g.is_array()) throw EngineError("argument", "Liste de positions attendue : graphemes.", {{"champ", "graphemes"}});
        debuts.emplace();
        for (const auto& v : g) {
            // Refuses negative and fractional numbers; the order and the upper bound are checked
            // later by compterSocial, which knows the text.
            if (!v.is_number_unsigned()) throw EngineError("argument", "Liste de positions attendue : graphemes.", {{"champ", "graphemes"}});
            debuts->push_back(v.get<std::size_t>());
        }
    }
    const CompteSocial r = compterSocial(text(c.args, "texte"), debuts, limite, lien);

    // The state decides which figure is filled in: the excess when over the limit, the remainder
    // otherwise.
    Json titre;
    if (r.etat == Etat::Erreur)
        titre = {{"cle", "over"}, {"texte", std::to_string(r.compte) + " sur " + std::to_string(limite) + " — " +
                                                 std::to_string(r.depassement) + " caractère(s) de trop."},
                 {"valeurs", {{"count", r.compte}, {"limit", limite}, {"over", r.depassement}}}};
    else
        titre = {{"cle", "left"}, {"texte", std::to_string(r.compte) + " sur " + std::to_string(limite) +
                                                 " — il reste " + std::to_string(r.restant) + " caractère(s)."},
                 {"valeurs", {{"count", r.compte}, {"limit", limite}, {"left", r.restant}}}};
    // Set after the branches because "left" covers two states, success and neutral, which differ
    // only by this style.
    titre["style"] = nomEtat(r.etat);

    Json liens = Json::array();
    for (const auto& l : r.liens) liens.push_back({{"lien", l.lien}, {"reelle", l.reelle}, {"comptee", l.comptee}});
    const char* teinte = r.etat == Etat::Erreur ? "rouge" : r.etat == Etat::Neutre ? "ambre" : "accent";
    return {{{"compte", r.compte}, {"graphemes", r.graphemes}, {"pointsCode", r.pointsCode}, {"utf16", r.utf16},
             {"utf8", r.utf8}, {"mots", r.mots}, {"sautsLigne", r.sautsLigne}, {"composes", r.composes},
             {"approximation", r.approximation}, {"limite", limite}, {"titre", std::move(titre)},
             {"barre", {{"remplissage", r.remplissage}, {"teinte", teinte}}}, {"liens", std::move(liens)},
             {"economie", r.economie}, {"extrait", r.extrait}, {"extraitTronque", r.extraitTronque}, {"coupe", r.coupe},
             {"sms", {{"encodage", r.sms.gsm ? "gsm" : "ucs2"}, {"unites", r.sms.unites}, {"segments", r.sms.segments},
                      {"capacite", r.sms.capacite}, {"concatene", r.sms.concatene}, {"restant", r.sms.restant}}},
             {"hashtags", jsonEtiquettes(r.hashtags)}, {"mentions", jsonEtiquettes(r.mentions)}},
            {}};
}

// base goes out with the terms because it is the divisor of their densities and differs between
// the rankings.
Json jsonClassement(const Classement& c) {
    Json termes = Json::array();
    for (const auto& t : c.termes)
        termes.push_back({{"terme", t.terme}, {"occurrences", t.occurrences}, {"densite", t.densite}});
    return {{"termes", std::move(termes)}, {"base", c.base}};
}

// {texte, prepare, longueurMin = 3, nombre = 20, retirerMotsOutils = true, motsOutils: [],
//  prepareB?, csv = false, ordre?: [terms as the page shows them]} →
// {total, distincts, diversite, retenus, phrases, motsParPhrase, lettresParMot, caracteres,
//  mots, paires, triplets: {termes [{terme, occurrences, densite}], base}, diagnostic
//  [{cle, terme, occurrences, valeur}], comparaison?} (+ densite-mots-cles.csv when csv)
Result densiteMotsCles(const Call& c) {
    OptionsDensite o;
    if (c.args.contains("longueurMin"))
        o.longueurMin = entier(c.args, "longueurMin", 1, 12, "longueurMin", "La longueur minimale doit être comprise entre 1 et 12.");
    if (c.args.contains("nombre"))
        o.nombre = entier(c.args, "nombre", 5, 100, "nombre", "Le nombre de termes affichés doit être compris entre 5 et 100.");
    o.retirerMotsOutils = drapeau(c.args, "retirerMotsOutils", true);
    // A missing prepare is refused here, so that it cannot pass for an empty text and give a
    // result full of zeros.
    if (!c.args.contains("prepare") || !c.args["prepare"].is_string())
        throw EngineError("argument", "Texte attendu : prepare.", {{"champ", "prepare"}});
    o.motsOutils = textes(c.args, "motsOutils");
    // Owns the second text: the view passed to analyserDensite points into it, so it must outlive
    // the call.
    std::optional<std::string> b;
    if (c.args.contains("prepareB") && !c.args["prepareB"].is_null()) b = text(c.args, "prepareB");
    const Densite d = analyserDensite(text(c.args, "texte"), text(c.args, "prepare"), o,
                                      b ? std::optional<std::string_view>(*b) : std::nullopt);
    Result r;
    Json diagnostic = Json::array();
    for (const auto& x : d.diagnostic)
        diagnostic.push_back({{"cle", x.cle}, {"terme", x.terme}, {"occurrences", x.occurrences}, {"valeur", x.valeur}});
    r.value = {{"total", d.total}, {"distincts", d.distincts}, {"diversite", d.diversite}, {"retenus", d.retenus},
               {"phrases", d.phrases}, {"motsParPhrase", d.motsParPhrase}, {"lettresParMot", d.lettresParMot},
               {"caracteres", d.caracteres}, {"mots", jsonClassement(d.mots)}, {"paires", jsonClassement(d.paires)},
               {"triplets", jsonClassement(d.triplets)}, {"diagnostic", std::move(diagnostic)}};
    // The member is added only when a second text was sent, so its presence tells the page that
    // there is a comparison.
    if (d.comparaison) {
        const auto& k = *d.comparaison;
        r.value["comparaison"] = {{"retenusA", k.retenusA}, {"retenusB", k.retenusB}, {"communs", k.communs},
                                  {"jaccard", k.jaccard}, {"seulementA", k.seulementA}, {"seulementB", k.seulementB},
                                  {"nouveaux", jsonClassement(k.nouveaux)}};
    }
    if (drapeau(c.args, "csv", false)) {
        // Built from the same analysis as the JSON, and limited to single words; pairs and
        // triplets are not exported.
        const std::string csv = csvDensite(d, o.nombre, textes(c.args, "ordre"));
        r.files.push_back({"densite-mots-cles.csv", "text/csv", std::vector<std::uint8_t>(csv.begin(), csv.end())});
    }
    return r;
}

}  // namespace

// The family's enregistrer calls this function, so an entry added here is published without any
// change there.
void enregistrerReseaux(engine::Registry& registry) {
    registry.add({"social-char-count", "social-char-count",
                  "Compteur de caractères : {texte, limite, lien?, graphemes?} → {compte, titre, barre, liens, sms, hashtags, mentions, coupe}",
                  compteurReseaux});
    registry.add({"keyword-density", "keyword-density",
                  "Densité de mots-clés : {texte, prepare, longueurMin?, nombre?, retirerMotsOutils?, motsOutils?, prepareB?, csv?, ordre?} → {mots, paires, triplets, diagnostic, comparaison?} (+ densite-mots-cles.csv)",
                  densiteMotsCles});
}

}  // namespace quorix::text
