// Invisible characters and look-alike letters: the detector and cleaner of the characters a
// text hides (zero-width and bidirectional marks, odd spaces, tag characters) and of the Greek
// and Cyrillic letters drawn like Latin ones.
//
// classeInvisible(c) is the class of a character of the table (Parasite: zero-width
// characters, invisible operators, the soft hyphen, the byte-order mark, U+180E, the line and
// paragraph separators and the tag characters U+E0000–U+E007F; Direction: the bidirectional
// marks, embeddings and isolates; Typographique: the no-break spaces U+00A0, U+202F, U+2007;
// Espace: the other wide and narrow spaces), or nothing. lettreImitee(c) is the Latin letter a
// look-alike imitates, or 0. codeClasse and libelleClasse name a class for the page
// ("parasite", "Caractère invisible"…).
//
// inspecterInvisibles(texte, options) counts each table character and look-alike letter with
// its first position (UTF-16 units), writes the cleaned text as the options ask (parasites and
// direction marks removed, odd spaces and, when asked, no-break spaces made plain spaces,
// look-alikes replaced by their Latin letter), and, when something was found, a preview of the
// first kApercuMax UTF-16 units with each found character as a token. Safe for untrusted
// input: text that is not valid UTF-8 gives an EngineError with code "utf8" (value
// `position`), never a crash; the scan is linear in the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

enum class Classe { Parasite, Direction, Typographique, Espace };
// The class of a table character, or nothing.
std::optional<Classe> classeInvisible(char32_t c);
// The Latin letter a look-alike imitates, or 0.
char32_t lettreImitee(char32_t c);
const char* codeClasse(Classe c);     // "parasite", "direction", "typographique", "espace"
const char* libelleClasse(Classe c);  // "Caractère invisible", …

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
