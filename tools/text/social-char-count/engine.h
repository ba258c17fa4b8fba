// Social character counter: a post counted as a platform counts it against its limit, with
// its links, hashtags and mentions, and the SMS segments it would take.
//
// Grapheme segmentation is locale data and stays with the page (Intl.Segmenter in the page's
// language): the page hands the UTF-16 offsets where user-perceived characters begin, or
// nothing, in which case every code point counts as one character and the result says it is
// an approximation.
//
// septetsGsm(c), estPictographique(c), segmentsSms(texte) and detecterLiens(texte) are the
// steps of the count, each described below.
//
// compterSocial(texte, debuts, limite, longueurLien, ponderation) counts `texte` (line ends
// CR LF read as LF) against `limite`, each link counting `longueurLien` characters when that
// is above 0, each other character 1, or with Ponderation::X as X weighs it (see Ponderation):
// the characters, code points, UTF-16 units and UTF-8 bytes, words and line breaks, what is
// left or over, the text cut at the limit and, over it, an excerpt of what follows, the SMS
// segments, and the hashtags and mentions with their repetitions. Safe for untrusted input:
// text that is not valid UTF-8 gives an EngineError with code "utf8" (value `position`); a
// limit under 1 one with code "limite" (value `champ`); grapheme offsets that do not increase,
// lie past the end or inside a surrogate pair one with code "argument" (value `champ`:
// "graphemes"); never a crash. The start of the text is always a grapheme start, given or
// not. Every scan is linear in the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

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

// How characters weigh against the limit. Aucune: each grapheme 1. X: an emoji (a grapheme
// holding a pictographic code point, a flag or a keycap, however many code points it joins)
// weighs 2; any other grapheme the sum of its code points' weights, 1 for U+0000–U+10FF,
// U+2000–U+200D, U+2010–U+201F and U+2032–U+2037, 2 for everything else (CJK among them).
// Links weigh the given link length either way.
enum class Ponderation { Aucune, X };

struct CompteSocial {
    bool approximation = false;   // no grapheme boundaries given: code points counted
    std::size_t compte = 0;       // weight counted against the limit (links replaced)
    std::size_t compteBrut = 0;   // the same with links at their own weight
    std::size_t graphemes = 0;    // characters of the text, links at their real length
    std::size_t pointsCode = 0, utf16 = 0, utf8 = 0;
    std::size_t mots = 0, sautsLigne = 0;
    std::size_t composes = 0;     // graphemes longer than one UTF-16 unit, or pictographic
    std::size_t limite = 0;
    Etat etat = Etat::Succes;     // Erreur over the limit, Neutre above 90 % of it
    double remplissage = 0;       // compte / limite, at most 1
    std::size_t restant = 0, depassement = 0;
    std::vector<LienCompte> liens;
    std::size_t economie = 0;     // compteBrut − compte when links are replaced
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
                           std::size_t limite, std::size_t longueurLien, Ponderation ponderation = Ponderation::Aucune);

}  // namespace quorix::text
