// Engines of the text tools: word counter, case changer, line sorter, duplicate remover
// and the detector and cleaner of invisible characters and look-alike letters.
//
// Every function takes UTF-8 text and returns plain data. Text that is not valid UTF-8
// throws engine::EngineError with the code "utf8" and the byte offset of the first bad
// sequence; nothing else is refused, and every scan is linear in the input.
//
// Lengths and positions given back are in UTF-16 units, the unit the page counts in.
//
// Locale-defined steps stay with the page, which owns the platform's Unicode and
// collation data: French case mapping (toLocaleLowerCase / toLocaleUpperCase with "fr")
// and French collation (Intl.Collator "fr"). The engines here either take text the page
// has already lower-cased, or hand back what the page must finish (pieces to upper-case,
// lines to sort). Each function below says which.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

// ---- UTF-8 and character classes ------------------------------------------------------

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
// Throws EngineError("utf8", …, {position}) on the first ill-formed sequence.
std::u32string decoderUtf8(std::string_view utf8);
// The same checks and the same error, without decoding.
void verifierUtf8(std::string_view utf8);
void ajouterUtf8(std::string& out, char32_t c);
std::string encoderUtf8(std::u32string_view texte);

// UTF-16 length of a code point (1, or 2 past U+FFFF).
inline std::size_t unitesUtf16(char32_t c) { return c > 0xFFFF ? 2 : 1; }
std::size_t longueurUtf16(std::u32string_view texte);

// White space as the page's regular expressions know it (\s): tab, line feed, vertical tab,
// form feed, carriage return, space, U+00A0, U+1680, U+2000–U+200A, U+2028, U+2029,
// U+202F, U+205F, U+3000 and U+FEFF.
bool estEspace(char32_t c);
// Unicode general categories L* and M* (Unicode 15.0).
bool estLettre(char32_t c);
bool estMarque(char32_t c);

// Lines of a text split at line feeds, a carriage return before a line feed dropped.
std::vector<std::u32string_view> lignesDe(std::u32string_view texte);
// The same on UTF-8 bytes (line feeds and carriage returns are single bytes there).
std::vector<std::string_view> lignesDe(std::string_view utf8);
// The line without its leading and trailing white space.
std::u32string_view rogner(std::u32string_view ligne);
inline bool estBlanche(std::u32string_view ligne) { return rogner(ligne).empty(); }

// ---- Word counter ---------------------------------------------------------------------

struct Comptage {
    std::size_t mots = 0;         // pieces of the trimmed text between white space
    std::size_t caracteres = 0;   // UTF-16 units
    std::size_t sansEspaces = 0;  // UTF-16 units once white space is removed
    std::size_t phrases = 0;      // runs of . ! ? … before white space or the end; 1 at least when not blank
    std::size_t paragraphes = 0;  // non-blank blocks between blank lines
    std::size_t minutes = 0;      // reading time at 200 words a minute, at least 1; 0 without words
    std::string lecture;          // "3 min", or "—" without words
};
Comptage compterMots(std::string_view texte);

// ---- Case changer ---------------------------------------------------------------------

enum class Casse { Majuscules, Minuscules, Titre, Phrase };
// "majuscules", "minuscules", "titre", "phrase"; anything else throws EngineError("argument").
Casse lireCasse(const std::string& nom);

// Splits `texte` into pieces; pieces of odd index are to be upper-cased by the page, the
// others kept. The page passes its text as it is for Majuscules (one piece to upper-case)
// and already lower-cased with French rules for the three other cases:
//   Titre: the first letter of every word, a word being a letter followed by letters,
//          combining marks, apostrophes (' or ’) and hyphens;
//   Phrase: the first letter after any leading white space, and every letter that follows
//          . ! ? or … and white space.
// Concatenating the pieces gives back `texte` exactly.
std::vector<std::string> morceauxCasse(std::string_view texte, Casse casse);

// ---- Line sorter ------------------------------------------------------------------------

enum class Ordre { AZ, ZA, Numerique, Longueur, Inverser };
// "az", "za", "numerique", "longueur", "inverser"; anything else throws EngineError("argument").
Ordre lireOrdre(const std::string& nom);

// The number at the start of a line after white space: sign, digits, a decimal point or
// a decimal comma followed by a digit, an exponent. A line that does not begin with a
// number reads 0.
double nombreEnTete(std::u32string_view ligne);

// The non-blank lines, untrimmed, in the order asked. For AZ and ZA the lines come back in
// their original order: French collation is the page's to apply (a stable sort with
// Intl.Collator("fr"), reversed for ZA).
std::vector<std::string> trierLignes(std::string_view texte, Ordre ordre);

// ---- Duplicate remover --------------------------------------------------------------------

struct Dedoublonnage {
    std::vector<std::string> lignes;  // kept lines, trimmed when asked, in order
    std::size_t lues = 0;             // non-blank lines read
    std::size_t retirees = 0;
};
// Keeps the first non-blank line of each key. The key is the line, trimmed when
// `ignorerEspaces`; when `minuscules` is given (the page's French lower-casing of the whole
// text, for "Ignorer la casse") the key is read from the same line of that text instead.
// Lower-casing keeps line feeds where they are, so the two texts have the same lines; a
// `minuscules` with another line count throws EngineError("argument").
// Sorting the result by French collation, when asked, is the page's.
Dedoublonnage dedoublonner(std::string_view texte, const std::optional<std::string_view>& minuscules,
                           bool ignorerEspaces);

// ---- Invisible characters and look-alike letters ------------------------------------------

enum class Classe { Parasite, Direction, Typographique, Espace };
// The class of a table character, or nothing.
std::optional<Classe> classeInvisible(char32_t c);
// The Latin letter a look-alike imitates, or 0.
char32_t lettreImitee(char32_t c);
const char* codeClasse(Classe c);     // "parasite", "direction", "typographique", "espace"
const char* libelleClasse(Classe c);  // "Caractère invisible", …
std::string notationU(char32_t c);    // "U+200B", "U+E0041"

struct OptionsNettoyage {
    bool retirerParasites = true;
    bool retirerDirection = true;
    bool remplacerEspaces = true;
    bool remplacerInsecables = false;
    bool corrigerLettres = true;
};

struct Trouvaille {
    char32_t caractere;
    std::optional<Classe> classe;  // table characters
    char32_t latin = 0;            // look-alikes
    std::size_t nombre = 0;
    std::size_t premiere = 0;      // UTF-16 position of the first occurrence
};

struct MorceauApercu {
    std::string texte;    // plain text, or the visible token
    bool jeton = false;
    bool rouge = false;   // parasite, direction and look-alike tokens; the other tokens are amber
};

struct Inspection {
    std::vector<Trouvaille> invisibles;  // by descending count, ties by first appearance
    std::vector<Trouvaille> lettres;     // by first appearance
    std::size_t parasites = 0;           // parasite and direction characters
    std::size_t typographiques = 0;
    std::size_t trompeuses = 0;          // look-alike letters
    std::size_t longueur = 0;            // UTF-16 units in
    std::size_t longueurNettoyee = 0;    // UTF-16 units of `nettoye`
    std::string nettoye;
    std::vector<MorceauApercu> apercu;   // empty when nothing was found
    bool apercuTronque = false;          // the preview stops at the first 4,000 units
};
inline constexpr std::size_t kApercuMax = 4000;
Inspection inspecterInvisibles(std::string_view texte, const OptionsNettoyage& options);

}  // namespace quorix::text
