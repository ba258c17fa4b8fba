// Engines of two marketing text tools: the character counter per social platform (with the
// SMS segment rules, links, hashtags and mentions) and the keyword-density analyser.
//
// Every function takes UTF-8 text and returns plain data. Text that is not valid UTF-8
// throws engine::EngineError("utf8"); a value out of its range throws
// EngineError("argument") naming it. Every scan is linear in the input (the density
// rankings add a sort of the distinct terms).
//
// Locale-defined steps stay with the page, which owns the platform's Unicode data:
//   - grapheme segmentation (Intl.Segmenter in the page's language): the page hands the
//     UTF-16 offsets where user-perceived characters begin, or nothing, in which case every
//     code point counts as one character and the result says it is an approximation;
//   - lower-casing and accent stripping for the keyword density (toLocaleLowerCase, NFD);
//   - ordering terms of equal count (Intl.Collator): rankings come back by descending count
//     with every term tied with the last one kept, for the page to order and cut.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

// ---- Social character counter -----------------------------------------------------------

// Characters of the GSM 03.38 alphabet: 1 septet for the basic set, 2 for the extension
// characters ^ { } \ [ ~ ] | €, 0 for anything else (which forces UCS-2).
int septetsGsm(char32_t c);

// Pictographic code points (Unicode's Extended_Pictographic, by blocks).
bool estPictographique(char32_t c);

struct Sms {
    bool gsm = true;             // false: UCS-2
    std::size_t unites = 0;      // septets, or UTF-16 units in UCS-2
    std::size_t segments = 1;
    std::size_t capacite = 160;  // per segment: 160 or 153 in GSM, 70 or 67 in UCS-2
    std::size_t restant = 160;   // capacite × segments − unites
    bool concatene = false;      // more than one segment: the concatenation header is deducted
};
Sms segmentsSms(std::u32string_view texte);

// A link as found: "http://" or "https://" followed by characters other than white space,
// angle brackets and quotes, or "www." followed by such characters holding a dot and two
// letters. Sentence punctuation ending the run (. , ; : ! ?) is left out of the link.
struct Lien {
    std::size_t debut = 0, fin = 0;  // code-point indexes in the text, [debut, fin)
};
std::vector<Lien> detecterLiens(std::u32string_view texte);

struct LienCompte {
    std::string lien;            // as written, cut to 57 characters and "…" when longer than 60
    std::size_t reelle = 0;      // its characters (graphemes)
    std::size_t comptee = 0;     // what the platform counts
};

struct Etiquettes {
    std::size_t nombre = 0;
    std::size_t doublons = 0;     // occurrences repeating an earlier one, case aside
    std::size_t graphemes = 0;    // characters they occupy
    std::vector<std::string> repetees;  // the repeated ones, first spelling, by first appearance
};

enum class Etat { Succes, Neutre, Erreur };

struct CompteSocial {
    bool approximation = false;   // no grapheme boundaries given: code points counted
    std::size_t compte = 0;       // characters counted against the limit (links replaced)
    std::size_t graphemes = 0;    // characters of the text, links at their real length
    std::size_t pointsCode = 0, utf16 = 0, utf8 = 0;
    std::size_t mots = 0, sautsLigne = 0;
    std::size_t composes = 0;     // graphemes longer than one UTF-16 unit, or pictographic
    std::size_t limite = 0;
    Etat etat = Etat::Succes;     // Erreur over the limit, Neutre above 90 % of it
    double remplissage = 0;       // compte / limite, at most 1
    std::size_t restant = 0, depassement = 0;
    std::vector<LienCompte> liens;
    std::size_t economie = 0;     // graphemes − compte when links are replaced
    std::string extrait;          // over the limit: the first 120 characters beyond it
    bool extraitTronque = false;  // more follows the excerpt
    std::string coupe;            // the text cut at the limit
    Sms sms;
    Etiquettes hashtags, mentions;
};
inline constexpr std::size_t kExtraitMax = 120;

// Counts `texte` (line ends CR LF read as LF) against `limite` (at least 1), each link
// counting `longueurLien` characters when that is above 0. `debuts` are the UTF-16 offsets
// where the text's graphemes begin, increasing; offsets past the end or inside a surrogate
// pair are refused with EngineError("argument"), and the start of the text is always one.
CompteSocial compterSocial(std::string_view texte, const std::optional<std::vector<std::size_t>>& debuts,
                           std::size_t limite, std::size_t longueurLien);

// ---- Keyword density ----------------------------------------------------------------------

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
