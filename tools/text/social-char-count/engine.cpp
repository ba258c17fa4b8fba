/*
 * Turns a UTF-8 post into the figures a platform limit calls for. compterSocial decodes the text
 * to code points, marks where graphemes begin, and folds CR LF to LF; the later steps work on that
 * folded text `t` and its parallel array `debut`, which must stay the same length. One pass
 * gathers the plain counts, a second puts each grapheme's weight on its first code point, and the
 * link spans then swap weights for the given link length. The cut and the excerpt come last
 * because they reuse those weights and spans. The helpers keep no state between calls.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "caracteres.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace quorix::text {

using engine::EngineError;

namespace {

// Both ends are included. kPictos has to stay sorted by `debut` and free of overlaps, because
// estPictographique binary-searches it and then checks a single range.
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

// Which of the two strings holds a character decides its cost, so moving one between them changes
// segment counts. Ç is here but ç is not, so "ça" forces UCS-2.
constexpr std::u32string_view kGsmBase =
    U"@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?¡"
    U"ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà";
constexpr std::u32string_view kGsmExtension = U"^{}\\[~]|€";

// A simple case fold for telling repeated hashtags apart: ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic capitals. Full case mapping is locale text and the page's; this only
// has to match the spellings people actually mix.
char32_t replier(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // U+00D7 is the multiplication sign sitting among the capitals; folding it would turn it into
    // the division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // In these two stretches the capitals sit on odd code points, so U+0139 folds to U+013A,
        // whereas U+0100, outside them, folds to U+0101.
        const bool pairImpair = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (pairImpair ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
        return c;
    }
    // U+03A2 is unassigned, a gap between the capitals rho and sigma.
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    // These capitals lie 80 below their small letters, not 32: U+0401 folds to U+0451.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

std::size_t longueurUtf8(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

bool exclueDuLien(char32_t c) {
    return estEspace(c) || c == '<' || c == '>' || c == '"' || c == '\'';
}
// Only the text is folded, so `motif` must be given in lower case. `i` must not exceed t.size(),
// or the unsigned subtraction would wrap and let the loop read past the end.
bool commencePar(std::u32string_view t, std::size_t i, std::u32string_view motif) {
    if (t.size() - i < motif.size()) return false;
    for (std::size_t k = 0; k < motif.size(); ++k)
        if (replier(t[i + k]) != motif[k]) return false;
    return true;
}

// "…" cut of a link shown in the list.
std::string lienAffiche(std::u32string_view lien) {
    if (lien.size() <= 60) return encoderUtf8(lien);
    // The cut is made on code points before encoding, so it cannot split a UTF-8 sequence.
    return encoderUtf8(lien.substr(0, 57)) + "…";
}

// Hashtags ("#") or mentions ("@") at the start or after white space.
Etiquettes etiquettes(std::u32string_view t, const std::vector<char>& debut, char32_t signe) {
    Etiquettes e;
    // Maps the folded name, without its sign, to the index in `premiere` of its first spelling.
    std::unordered_map<std::u32string, std::size_t> vues;
    std::vector<std::string> premiere;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != signe || (i > 0 && !estEspace(t[i - 1]))) continue;
        std::size_t j = i + 1;
        while (j < t.size() && (estLettre(t[j]) || estMarque(t[j]) || estChiffre(t[j]) || t[j] == '_' ||
                                (signe == '@' && t[j] == '.')))
            ++j;
        // Dots are allowed inside a mention, but those ending it belong to the sentence:
        // "@Marie.Dupont." gives "@Marie.Dupont".
        if (signe == '@')
            while (j > i + 1 && t[j - 1] == '.') --j;
        // A sign with no name after it, as in "# ", is not a tag.
        if (j == i + 1) continue;
        ++e.nombre;
        // Counts grapheme starts rather than code points, sign included, so a letter followed by a
        // combining mark adds one.
        for (std::size_t k = i; k < j; ++k) e.graphemes += debut[k] ? 1 : 0;
        std::u32string cle;
        for (std::size_t k = i + 1; k < j; ++k) cle.push_back(replier(t[k]));
        // The index is the current size of `premiere`, which the push_back below then fills; when
        // the key is already known, emplace changes nothing and `it` leads to the first spelling.
        const auto [it, nouveau] = vues.emplace(cle, premiere.size());
        if (nouveau) {
            premiere.push_back(encoderUtf8(t.substr(i, j - i)));
        } else {
            ++e.doublons;
            const std::string& nom = premiere[it->second];
            // A name seen three times adds two to `doublons` but is listed once.
            if (std::find(e.repetees.begin(), e.repetees.end(), nom) == e.repetees.end()) e.repetees.push_back(nom);
        }
        // The loop's ++i then resumes at j, the first code point after the tag.
        i = j - 1;
    }
    return e;
}

// X's weight of a code point outside an emoji: 1 in the ranges of Latin, Greek, Cyrillic,
// Armenian, Hebrew, Arabic, the Indic scripts, Thai, Georgian and the common punctuation,
// 2 anywhere else (the CJK scripts among them).
std::size_t poidsX(char32_t c) {
    const bool leger = c <= 0x10FF || (c >= 0x2000 && c <= 0x200D) || (c >= 0x2010 && c <= 0x201F) ||
                       (c >= 0x2032 && c <= 0x2037);
    return leger ? 1 : 2;
}

// Whether a grapheme is an emoji as X counts them: a pictographic code point, a flag (regional
// indicators) or a keycap (U+20E3) anywhere in it.
bool estEmoji(std::u32string_view grapheme) {
    // Regional indicators and U+20E3 need their own tests because kPictos holds neither. One match
    // anywhere is enough, so a family joined by ZWJ is a single emoji, and © counts as one too.
    for (char32_t c : grapheme)
        if (estPictographique(c) || (c >= 0x1F1E6 && c <= 0x1F1FF) || c == 0x20E3) return true;
    return false;
}

}  // namespace

int septetsGsm(char32_t c) {
    if (kGsmBase.find(c) != std::u32string_view::npos) return 1;
    if (kGsmExtension.find(c) != std::u32string_view::npos) return 2;
    return 0;
}

bool estPictographique(char32_t c) {
    if (c < 0xA9) return false;
    // Finds the first range starting after `c`; the one before it is the only range that can hold
    // `c`. For U+2195 that is U+2194–U+2199, a match; U+219A lands on the same range and fails the
    // check on `fin`.
    const auto it = std::upper_bound(std::begin(kPictos), std::end(kPictos), c,
                                     [](char32_t v, const Plage& p) { return v < p.debut; });
    return it != std::begin(kPictos) && c <= (it - 1)->fin;
}

Sms segmentsSms(std::u32string_view texte) {
    Sms s;
    std::size_t septets = 0;
    for (char32_t c : texte) {
        const int n = septetsGsm(c);
        // One character outside the alphabet switches the whole message to UCS-2, so the septets
        // added so far are dropped and the length is taken again in UTF-16 units.
        if (n == 0) {
            s.gsm = false;
            break;
        }
        septets += static_cast<std::size_t>(n);
    }
    const std::size_t simple = s.gsm ? 160 : 70, concatene = s.gsm ? 153 : 67;
    s.unites = s.gsm ? septets : longueurUtf16(texte);
    s.concatene = s.unites > simple;
    s.capacite = s.concatene ? concatene : simple;
    // Division rounded up: 161 septets give (161 + 152) / 153 = 2 segments, leaving 153 × 2 − 161
    // = 145. Empty text still takes one segment.
    s.segments = s.concatene ? (s.unites + concatene - 1) / concatene : 1;
    s.restant = s.capacite * s.segments - s.unites;
    return s;
}

// The spans come out in increasing order and do not overlap; compterSocial relies on both when it
// subtracts link weights and when it walks the links during the cut.
std::vector<Lien> detecterLiens(std::u32string_view t) {
    std::vector<Lien> liens;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A link cannot start in the middle of a word or address, so "awww.exemple.fr" gives none.
        if (i > 0 && (estLettre(t[i - 1]) || estChiffre(t[i - 1]) || t[i - 1] == '.' || t[i - 1] == '/')) continue;
        std::size_t tete = 0;
        if (commencePar(t, i, U"https://")) tete = 8;
        else if (commencePar(t, i, U"http://")) tete = 7;
        else if (commencePar(t, i, U"www.")) tete = 4;
        else continue;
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

CompteSocial compterSocial(std::string_view utf8, const std::optional<std::vector<std::size_t>>& debuts,
                           std::size_t limite, std::size_t longueurLien, Ponderation ponderation) {
    // Also keeps the division for `remplissage` away from zero.
    if (limite < 1) throw EngineError("limite", "La limite doit être un nombre entier d'au moins 1.", {{"champ", "limite"}});
    const std::u32string brut = decoderUtf8(utf8);

    // Grapheme starts, per code point of the raw text.
    std::vector<char> debutBrut(brut.size(), debuts ? 0 : 1);
    if (debuts) {
        // offset[i] is the UTF-16 position where code point i begins; the extra last entry is the
        // length of the text.
        std::vector<std::size_t> offset(brut.size() + 1);
        for (std::size_t i = 0; i < brut.size(); ++i) offset[i + 1] = offset[i] + unitesUtf16(brut[i]);
        std::size_t i = 0, precedent = 0;
        bool premier = true;
        for (std::size_t d : *debuts) {
            // `premier` lets the first offset be 0, which would otherwise fail against the initial
            // `precedent`. Strict increase is also what allows `i` to move only forward.
            if (!premier && d <= precedent)
                throw EngineError("argument", "Limites de caractères non croissantes.", {{"champ", "graphemes"}});
            premier = false;
            precedent = d;
            if (d > offset.back())
                throw EngineError("argument", "Limite de caractère au-delà du texte.", {{"champ", "graphemes"}});
            while (i < brut.size() && offset[i] < d) ++i;
            // The walk stops at the first code point starting at or after d, so a mismatch means d
            // fell inside a pair: an emoji at 0 has offsets 0 and 2, and d = 1 stops on 2.
            if (offset[i] != d)
                throw EngineError("argument", "Limite de caractère au milieu d'une paire de substitution.",
                                  {{"champ", "graphemes"}});
            // An offset equal to the length of the text is accepted but marks nothing.
            if (i < brut.size()) debutBrut[i] = 1;
        }
        if (!brut.empty()) debutBrut[0] = 1;
    }

    // CR LF → LF; the grapheme start of the CR passes to the LF.
    std::u32string t;
    std::vector<char> debut;
    t.reserve(brut.size());
    debut.reserve(brut.size());
    for (std::size_t i = 0; i < brut.size(); ++i) {
        if (brut[i] == '\r' && i + 1 < brut.size() && brut[i + 1] == '\n') {
            debutBrut[i + 1] = 1;
            continue;
        }
        t.push_back(brut[i]);
        debut.push_back(debutBrut[i]);
    }

    CompteSocial r;
    r.approximation = !debuts;
    r.limite = limite;
    r.pointsCode = t.size();
    bool dansMot = false;
    std::size_t unitesGrapheme = 0;
    bool picto = false;
    // Ends the grapheme being measured and resets its state. It runs when the next one starts,
    // hence the guard on i > 0, and once more after the loop for the last one.
    auto fermerGrapheme = [&] {
        if (unitesGrapheme > 1 || picto) ++r.composes;
        unitesGrapheme = 0;
        picto = false;
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        if (debut[i]) {
            if (i > 0) fermerGrapheme();
            ++r.graphemes;
        }
        unitesGrapheme += unitesUtf16(c);
        picto = picto || estPictographique(c);
        r.utf16 += unitesUtf16(c);
        r.utf8 += longueurUtf8(c);
        if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) ++r.sautsLigne;
        const bool espace = estEspace(c);
        // A word starts where white space gives way to anything else, so a lone © or emoji counts
        // as a word.
        if (!espace && !dansMot) ++r.mots;
        dansMot = !espace;
    }
    if (!t.empty()) fermerGrapheme();

    // The weight of each grapheme, on its first code point: 1, or X's weights (an emoji 2,
    // anything else the sum of its code points' weights).
    const std::u32string_view vue(t);
    // Code points that continue a grapheme keep weight 0, so adding up a range counts each
    // grapheme starting in it once.
    std::vector<std::size_t> poids(t.size(), 0);
    for (std::size_t i = 0; i < t.size();) {
        std::size_t j = i + 1;
        while (j < t.size() && !debut[j]) ++j;
        if (ponderation == Ponderation::Aucune) poids[i] = 1;
        else if (estEmoji(vue.substr(i, j - i))) poids[i] = 2;
        else
            for (std::size_t k = i; k < j; ++k) poids[i] += poidsX(t[k]);
        i = j;
    }
    auto poidsEntre = [&](std::size_t a, std::size_t b) {
        std::size_t n = 0;
        for (std::size_t k = a; k < b; ++k) n += poids[k];
        return n;
    };

    // Links, and the count against the limit.
    const std::vector<Lien> liens = detecterLiens(t);
    auto graphemesEntre = [&](std::size_t a, std::size_t b) {
        std::size_t n = 0;
        for (std::size_t k = a; k < b; ++k) n += debut[k] ? 1 : 0;
        return n;
    };
    r.compteBrut = poidsEntre(0, t.size());
    r.compte = r.compteBrut;
    for (const Lien& l : liens) {
        LienCompte lc;
        lc.lien = lienAffiche(vue.substr(l.debut, l.fin - l.debut));
        lc.reelle = graphemesEntre(l.debut, l.fin);
        const std::size_t pese = poidsEntre(l.debut, l.fin);
        lc.comptee = longueurLien > 0 ? longueurLien : pese;
        // Subtracting first cannot wrap, because the link's own weight is still part of the total.
        // With 66 characters, 60 of them in a link counted 23, this gives 66 − 60 + 23 = 29.
        r.compte = r.compte - pese + lc.comptee;
        r.liens.push_back(std::move(lc));
    }
    // A link shorter than the given length raises the count; the saving is then 0 instead of a
    // wrapped difference.
    r.economie = r.compteBrut > r.compte ? r.compteBrut - r.compte : 0;

    // Headline and bar: integer comparison so that exactly 90 % stays a success.
    if (r.compte > limite) {
        r.etat = Etat::Erreur;
        r.depassement = r.compte - limite;
    } else {
        r.etat = r.compte * 10 <= limite * 9 ? Etat::Succes : Etat::Neutre;
        r.restant = limite - r.compte;
    }
    r.remplissage = std::min(1.0, static_cast<double>(r.compte) / static_cast<double>(limite));

    // The cut at the limit: whole graphemes, and whole links at their counted length (half
    // a link would no longer be one).
    std::size_t utilise = 0, coupe = 0, prochainLien = 0;
    while (coupe < t.size()) {
        // With longueurLien at 0 this branch is off, and a link is walked grapheme by grapheme
        // like other text.
        if (longueurLien > 0 && prochainLien < liens.size() && liens[prochainLien].debut == coupe) {
            if (utilise + longueurLien > limite) break;
            utilise += longueurLien;
            coupe = liens[prochainLien++].fin;
            continue;
        }
        if (debut[coupe]) {
            // Stops before the grapheme that would pass the limit, so the cut may weigh less than
            // the limit: weights 1, 1, 1, 2, 2 against 6 stop at 5.
            if (utilise + poids[coupe] > limite) break;
            utilise += poids[coupe];
        }
        ++coupe;
        while (coupe < t.size() && !debut[coupe]) ++coupe;
    }
    r.coupe = encoderUtf8(vue.substr(0, coupe));
    if (r.etat == Etat::Erreur) {
        std::size_t fin = coupe, n = 0;
        while (fin < t.size()) {
            // Breaks on the start of the grapheme after the last one allowed, so the continuing
            // code points of that last one stay in the excerpt.
            if (debut[fin] && n == kExtraitMax) break;
            if (debut[fin]) ++n;
            ++fin;
        }
        r.extrait = encoderUtf8(vue.substr(coupe, fin - coupe));
        r.extraitTronque = fin < t.size();
    }

    // Works on the folded text, so a CR LF costs one unit here, not two.
    r.sms = segmentsSms(t);
    r.hashtags = etiquettes(t, debut, '#');
    r.mentions = etiquettes(t, debut, '@');
    return r;
}

}  // namespace quorix::text
