// Keyword density: the words, pairs and triplets a text repeats most, with their density,
// a diagnosis of the writing, and the comparison with a second text.
//
// Lower-casing, accent stripping and the order of terms of equal count are locale data and
// stay with the page (toLocaleLowerCase, NFD, Intl.Collator): the page sends its prepared
// copy of each text, and rankings come back by descending count with every term tied with the
// last one kept, for the page to order and cut.
//
// motsDe(texte) splits an already prepared text into words (see below).
//
// analyserDensite(texte, prepare, options, prepareB) reads the characters and sentences in
// `texte` as typed and the words in `prepare`, the page's lower-cased copy (and `prepareB`, the
// second text prepared the same way, if any): counts, diversity, words per sentence, letters
// per word, the three rankings, the diagnosis and, with a second text, what the two share.
// Safe for untrusted input: text that is not valid UTF-8 gives an EngineError with code "utf8"
// (value `position`); a minimal length outside 1 to 12 one with code "longueurMin", a number
// of terms outside 5 to 100 one with code "nombre" (value `champ` for both); never a crash.
// Every scan is linear in the text, the rankings adding a sort of the distinct terms.
//
// csvDensite(densite, nombre, ordre) is the file of the single-word ranking (see below).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

// Words of a text the page has already lower-cased (and stripped of accents when asked):
// runs of letters, combining marks and digits, joined by inner hyphens (- U+2010 U+2011);
// anything else, apostrophes included, separates words.
std::vector<std::u32string> motsDe(std::u32string_view texte);

struct OptionsDensite {
    std::size_t longueurMin = 3;           // 1 to 12
    std::size_t nombre = 20;               // terms per ranking, 5 to 100
    bool retirerMotsOutils = true;
    std::vector<std::string> motsOutils;   // prepared by the page like the text
};

struct Terme {
    std::string terme;
    std::size_t occurrences = 0;
    double densite = 0;  // percent
};

// By descending count (then code-point order), the first `nombre` terms and every term tied
// with the last of them: the page orders ties by its collation and keeps `nombre`.
struct Classement {
    std::vector<Terme> termes;
    std::size_t base = 0;  // the density's denominator
};

struct Diagnostic {
    std::string cle;      // "repetition", "diversite", "phrases", "aucune"
    std::string terme;    // repetition only
    std::size_t occurrences = 0;
    double valeur = 0;    // density or diversity in percent, or words per sentence
};

struct ComparaisonDensite {
    std::size_t retenusA = 0, retenusB = 0;
    std::size_t communs = 0;      // distinct kept words in both
    double jaccard = 0;           // communs / union of the distinct kept words
    std::size_t seulementA = 0, seulementB = 0;
    Classement nouveaux;          // kept words only in the second text, up to 25 (+ ties)
};

struct Densite {
    std::size_t total = 0, distincts = 0, retenus = 0, phrases = 0, caracteres = 0;
    double diversite = 0;         // percent
    double motsParPhrase = 0, lettresParMot = 0;
    Classement mots, paires, triplets;
    std::vector<Diagnostic> diagnostic;
    std::optional<ComparaisonDensite> comparaison;
};
inline constexpr std::size_t kNouveauxMax = 25;

// `texte` is the text as typed (characters and sentences are read there), `prepare` the
// page's lower-cased copy (words are read there), `prepareB` the second text prepared the
// same way, if any.
Densite analyserDensite(std::string_view texte, std::string_view prepare, const OptionsDensite& options,
                        const std::optional<std::string_view>& prepareB = std::nullopt);

// "densite-mots-cles.csv": terme;occurrences;densite_pourcent for the single-word ranking,
// cut to `nombre`, ties in the order of `ordre` (the page's display order; terms it does not
// name follow in the ranking's own order).
std::string csvDensite(const Densite& densite, std::size_t nombre, const std::vector<std::string>& ordre);

}  // namespace quorix::text
