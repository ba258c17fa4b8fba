/*
 * Counts the words of a text and ranks single words, pairs and triplets by frequency, with
 * averages, a diagnosis and an optional comparison with a second text. Characters and sentences
 * come from `texte`, while words come from `prepare`, the form used for counting. motsDe cuts the
 * words, lire marks each one as weak or kept, and classer turns every count map into a ranking.
 * csvDensite works afterwards on the finished result, so it can only export the words that
 * analyserDensite kept.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "caracteres.h"
#include "csv.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace quorix::text {

using engine::EngineError;

namespace {

// The ASCII hyphen, the Unicode hyphen and the non-breaking hyphen.
bool estTrait(char32_t c) { return c == '-' || c == 0x2010 || c == 0x2011; }
bool dansMot(char32_t c) { return estLettre(c) || estMarque(c) || estChiffre(c); }

// Ranking of a term map: listed terms by descending count then code points, cut to `nombre`
// plus the ties of the last kept one.
Classement classer(const std::unordered_map<std::string, std::size_t>& compte, std::size_t nombre, std::size_t base,
                   bool toujours) {
    std::vector<std::pair<std::string, std::size_t>> v;
    // With 30 distinct terms or more, those seen once are left out unless `toujours` is set; a
    // smaller map is listed whole.
    const bool tous = toujours || compte.size() < 30;
    for (const auto& [terme, n] : compte)
        if (tous || n > 1) v.emplace_back(terme, n);
    // The second criterion makes the order total: the map iterates in no specified order, so equal
    // counts would otherwise be listed unpredictably.
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    // With counts 5, 3, 3, 3, 1 and `nombre` 2, the end moves from 2 to 4, so the result can be
    // longer than asked.
    std::size_t fin = std::min(nombre, v.size());
    while (fin > 0 && fin < v.size() && v[fin].second == v[fin - 1].second) ++fin;
    Classement c;
    c.base = base;
    for (std::size_t i = 0; i < fin; ++i)
        c.termes.push_back({v[i].first, v[i].second, base ? 100.0 * static_cast<double>(v[i].second) / static_cast<double>(base) : 0});
    return c;
}

// The vectors share their indexes with `mots`. Weak is not the opposite of kept: a long enough
// number such as "2024" is neither, as it has no letter.
struct Lecture {
    std::vector<std::u32string> mots;
    std::vector<char> retenu, faible;  // per word
    std::unordered_map<std::string, std::size_t> retenus;  // kept word → count
    std::size_t nombreRetenus = 0;
};

// Tool words are matched code point for code point, so `outils` must be in the same form as
// `prepare`.
Lecture lire(std::string_view prepare, const OptionsDensite& o, const std::unordered_set<std::u32string>& outils) {
    Lecture l;
    l.mots = motsDe(decoderUtf8(prepare));
    for (const auto& m : l.mots) {
        // Marks and hyphens do not count towards the length: "a-t-il" has 4.
        std::size_t longueur = 0;
        bool lettre = false;
        for (char32_t c : m) {
            if (!estMarque(c) && !estTrait(c)) ++longueur;
            lettre = lettre || estLettre(c);
        }
        const bool outil = o.retirerMotsOutils && outils.count(m) > 0;
        const bool court = longueur < o.longueurMin;
        l.faible.push_back(outil || court);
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

// A hyphen stays only between two word characters, so "-abc--def-" gives "abc" and "def".
std::vector<std::u32string> motsDe(std::u32string_view t) {
    std::vector<std::u32string> mots;
    std::size_t i = 0;
    while (i < t.size()) {
        if (!dansMot(t[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < t.size()) {
            if (dansMot(t[j])) ++j;
            else if (estTrait(t[j]) && j + 1 < t.size() && dansMot(t[j + 1])) ++j;
            else break;
        }
        std::u32string mot(t.substr(i, j - i));
        // One hyphen for all, so that spellings differing only in the hyphen used count as the
        // same word.
        for (auto& c : mot)
            if (estTrait(c)) c = '-';
        mots.push_back(std::move(mot));
        i = j;
    }
    return mots;
}

Densite analyserDensite(std::string_view texte, std::string_view prepare, const OptionsDensite& o,
                        const std::optional<std::string_view>& prepareB) {
    if (o.longueurMin < 1 || o.longueurMin > 12)
        throw EngineError("longueurMin", "La longueur minimale doit être comprise entre 1 et 12.", {{"champ", "longueurMin"}});
    if (o.nombre < 5 || o.nombre > 100)
        throw EngineError("nombre", "Le nombre de termes affichés doit être compris entre 5 et 100.", {{"champ", "nombre"}});
    std::unordered_set<std::u32string> outils;
    for (const auto& m : o.motsOutils) outils.insert(decoderUtf8(m));

    Densite d;
    const std::u32string original = decoderUtf8(texte);
    d.caracteres = longueurUtf16(original);

    // Sentences: runs ending in . ! ? or …, at least one when the text is not blank.
    bool contenu = false, blanc = true;
    for (std::size_t i = 0; i < original.size(); ++i) {
        const char32_t c = original[i];
        if (!estEspace(c)) blanc = false;
        if (dansMot(c)) contenu = true;
        const bool fin = c == '.' || c == '!' || c == '?' || c == U'…';
        // Requiring white space or the end after the mark keeps "3.14" in one sentence and counts
        // "..." once.
        const bool suivi = i + 1 == original.size() || estEspace(original[i + 1]);
        if (fin && suivi && contenu) {
            ++d.phrases;
            contenu = false;
        }
    }
    if (contenu) ++d.phrases;
    // Text with no word character at all, such as "!!!", still counts as one sentence.
    if (!blanc && d.phrases == 0) d.phrases = 1;

    const Lecture a = lire(prepare, o, outils);
    d.total = a.mots.size();
    d.retenus = a.nombreRetenus;
    std::unordered_set<std::u32string> distincts(a.mots.begin(), a.mots.end());
    d.distincts = distincts.size();
    std::size_t lettres = 0;
    for (const auto& m : a.mots)
        for (char32_t c : m) lettres += (estLettre(c) || estChiffre(c)) ? 1 : 0;
    if (d.total) {
        d.diversite = 100.0 * static_cast<double>(d.distincts) / static_cast<double>(d.total);
        d.lettresParMot = static_cast<double>(lettres) / static_cast<double>(d.total);
    }
    if (d.phrases) d.motsParPhrase = static_cast<double>(d.total) / static_cast<double>(d.phrases);

    // Pairs and triplets from every position; those made only of weak words are skipped.
    std::unordered_map<std::string, std::size_t> paires, triplets;
    // Writing i + 1 < size avoids the wrap-around that size() - 1 would give on an empty list. The
    // list carries no sentence limits, so a pair may span two sentences.
    for (std::size_t i = 0; i + 1 < a.mots.size(); ++i) {
        if (!(a.faible[i] && a.faible[i + 1]))
            ++paires[encoderUtf8(a.mots[i]) + " " + encoderUtf8(a.mots[i + 1])];
        if (i + 2 < a.mots.size() && !(a.faible[i] && a.faible[i + 1] && a.faible[i + 2]))
            ++triplets[encoderUtf8(a.mots[i]) + " " + encoderUtf8(a.mots[i + 1]) + " " + encoderUtf8(a.mots[i + 2])];
    }
    d.mots = classer(a.retenus, o.nombre, d.retenus, false);
    // The base is the number of positions, skipped ones included: 4 words have 3 pairs and 2
    // triplets.
    d.paires = classer(paires, o.nombre, std::max<std::size_t>(1, d.total > 0 ? d.total - 1 : 0), false);
    d.triplets = classer(triplets, o.nombre, std::max<std::size_t>(1, d.total > 1 ? d.total - 2 : 0), false);

    // Diagnosis: the first 12 words (and their ties, which share count and density).
    const Classement douze = classer(a.retenus, 12, d.retenus, false);
    for (const Terme& t : douze.termes)
        if (t.densite > 5.0 && t.occurrences >= 5) d.diagnostic.push_back({"repetition", t.terme, t.occurrences, t.densite});
    // Short texts are exempt: diversity is judged only above 120 words.
    if (d.total > 120 && d.diversite < 35.0) d.diagnostic.push_back({"diversite", "", d.total, d.diversite});
    if (d.motsParPhrase > 30.0) d.diagnostic.push_back({"phrases", "", d.phrases, d.motsParPhrase});
    if (d.diagnostic.empty()) d.diagnostic.push_back({"aucune", "", 0, 0});

    if (prepareB) {
        const Lecture b = lire(*prepareB, o, outils);
        ComparaisonDensite c;
        c.retenusA = a.nombreRetenus;
        c.retenusB = b.nombreRetenus;
        std::unordered_map<std::string, std::size_t> nouveaux;
        // Distinct words are compared here, whatever their counts.
        for (const auto& [mot, n] : b.retenus) {
            if (a.retenus.count(mot)) ++c.communs;
            else nouveaux.emplace(mot, n);
        }
        c.seulementB = nouveaux.size();
        c.seulementA = a.retenus.size() - c.communs;
        // Common words are in both sizes and are subtracted once: 4 and 5 words with 2 in common
        // make 7, a Jaccard index of 2/7.
        const std::size_t reunion = a.retenus.size() + b.retenus.size() - c.communs;
        c.jaccard = reunion ? static_cast<double>(c.communs) / static_cast<double>(reunion) : 0;
        // `toujours` is set, so words seen once are listed however many there are.
        c.nouveaux = classer(nouveaux, kNouveauxMax, b.nombreRetenus, true);
        d.comparaison = std::move(c);
    }
    return d;
}

std::string csvDensite(const Densite& d, std::size_t nombre, const std::vector<std::string>& ordre) {
    std::map<std::string, std::size_t> rang;
    // emplace keeps the first position of a term that appears twice in `ordre`.
    for (std::size_t i = 0; i < ordre.size(); ++i) rang.emplace(ordre[i], i);
    std::vector<Terme> termes = d.mots.termes;
    // `ordre` only settles equal counts. Terms it lacks come after the listed ones, and the stable
    // sort keeps their previous order.
    std::stable_sort(termes.begin(), termes.end(), [&](const Terme& a, const Terme& b) {
        if (a.occurrences != b.occurrences) return a.occurrences > b.occurrences;
        const auto ra = rang.find(a.terme), rb = rang.find(b.terme);
        const std::size_t ia = ra == rang.end() ? ordre.size() : ra->second;
        const std::size_t ib = rb == rang.end() ? ordre.size() : rb->second;
        return ia < ib;
    });
    // An exact cut: ties with the last row are dropped here, unlike in classer.
    if (termes.size() > nombre) termes.resize(nombre);
    std::vector<core::LigneCsv> lignes = {{"terme", "occurrences", "densite_pourcent"}};
    for (const Terme& t : termes)
        lignes.push_back({t.terme, core::CelluleCsv(static_cast<int>(t.occurrences)), core::CelluleCsv::fixe(t.densite, 4)});
    return core::ecrireCsv(lignes);
}

}  // namespace quorix::text
