/*
 * Parses a JSON text strictly, then rewrites it indented or compact, or only validates it, while
 * collecting object names given more than once. The text is first turned into valid UTF-8; the
 * reader walks it once and fills a flat vector of nodes linked by index, and the writer follows
 * those links from node 0 to build the output. Both keep their own stack of open containers
 * instead of recursing, so nesting does not consume the call stack. Scalars stay as views into the
 * cleaned input or into the reader's pool of decoded strings, so both must outlive the writing.
 * Syntax errors leave as an EngineError carrying position, line and column, and repeated names are
 * located only once the reading has succeeded.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "caracteres.h"
#include "utf8.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quorix::text {

using engine::EngineError;
using engine::Json;

namespace {

// Fills every "{name}" of a French message with the named value.
std::string remplir(std::string_view modele, const Json& valeurs) {
    // Only the template is scanned, not the values put into it, so a reported character that is
    // itself "{" cannot be taken for a placeholder.
    std::string out;
    out.reserve(modele.size() + 16);
    for (std::size_t i = 0; i < modele.size(); ++i) {
        if (modele[i] == '{') {
            const std::size_t fin = modele.find('}', i);
            if (fin != std::string_view::npos) {
                const std::string nom(modele.substr(i + 1, fin - i - 1));
                // The test comes before the const lookup, which requires the key to exist. When
                // the name is unknown, the brace is copied as ordinary text and the scan goes on
                // with the next character.
                if (valeurs.contains(nom)) {
                    const Json& v = valeurs[nom];
                    // A string goes in without quotes; a number goes in as its JSON text, so
                    // position 12 reads "12".
                    out += v.is_string() ? v.get<std::string>() : v.dump();
                    i = fin;
                    continue;
                }
            }
        }
        out.push_back(modele[i]);
    }
    return out;
}

// Decodes the UTF-8 character starting at byte `i`, which must lie inside `s` and on a lead byte,
// and gives its length in bytes. For example E2 80 8B starts with 0xE2 & 0x0F = 2, then (2 << 6 |
// 0) << 6 | 0x0B gives U+200B, length 3. Continuation bytes are not checked, because the reader is
// given text already made valid.
char32_t pointDeCode(std::string_view s, std::size_t i, std::size_t& longueur) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) { longueur = 1; return b; }
    longueur = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    // A sequence cut short by the end of the text counts as one byte and reads as the replacement
    // character, so the loop below stays within `s`.
    if (i + longueur > s.size()) { longueur = 1; return 0xFFFD; }
    char32_t c = b & (b >= 0xF0 ? 0x07 : b >= 0xE0 ? 0x0F : 0x1F);
    for (std::size_t k = 1; k < longueur; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return c;
}

// ---- JSON reading -------------------------------------------------------------------------

[[noreturn]] void tropGrand() {
    // Shared by the reader, for input whose offsets would not fit in 32 bits, and by the writer,
    // for output past the limit. The shift by 20 divides the byte count by 1,048,576 for display.
    throw EngineError("jsonTropGrand",
                      "Résultat trop volumineux : plus de " + std::to_string(kSortieJsonMax >> 20) + " Mo une fois écrit.",
                      {{"max", kSortieJsonMax >> 20}});
}

// End-of-chain and "not found" mark for node indexes. It cannot collide with a real index: lire()
// refuses inputs of this many bytes or more, and a value takes at least one byte.
constexpr std::uint32_t kAucun = 0xFFFFFFFF;

enum class Genre : std::uint8_t { Nul, Vrai, Faux, Nombre, Chaine, Tableau, Objet };

// One value of the document. Scalars point at their text: the literal in the input, or
// for a string with escapes its decoded bytes in the pool. Containers chain their
// children; an object's members carry their name.
struct Noeud {
    Genre genre = Genre::Nul;
    bool valeurDecodee = false;
    bool cleDecodee = false;
    std::uint32_t debut = 0, longueur = 0;
    std::uint32_t cleDebut = 0, cleLongueur = 0;
    // Kept apart from cleDebut, which points into the pool once a name holds an escape and then
    // says nothing about its place in the input.
    std::uint32_t cleOctet = 0;  // the opening quote of the name, in the input
    std::uint32_t premier = kAucun, suivant = kAucun;
};

// A repetition as the reading finds it: byte offsets, turned into positions at the end.
struct DoublonLu {
    std::string cle, chemin;
    std::size_t octet, premierOctet;
};

// Past this many members an object finds its names through a hash table.
constexpr std::uint32_t kMembresSansIndex = 16;

// Holds a view of the text, not a copy: the text must stay alive and unchanged as long as the
// reader is used. lire() is called once, before the accessors mean anything; on a syntax error it
// throws and leaves the nodes incomplete.
class LecteurJson {
public:
    explicit LecteurJson(std::string_view s) : s_(s) {}

    void lire();
    // The repetitions found (the first kDoublonsJsonMax) and their total.
    const std::vector<DoublonLu>& doublons() const { return doublons_; }
    std::size_t nombreDoublons() const { return nombreDoublons_; }
    // Positions, lines and columns of byte offsets, in one pass over the input.
    std::vector<RepereJson> reperes(std::vector<std::size_t> octets) const;

    // `decodee` says which buffer the offsets belong to; with the wrong flag they select unrelated
    // bytes. A view into the pool lasts only until the next escaped string is read, since the pool
    // may then move.
    std::string_view vue(bool decodee, std::uint32_t debut, std::uint32_t longueur) const {
        return decodee ? std::string_view(pool_).substr(debut, longueur) : s_.substr(debut, longueur);
    }
    const std::vector<Noeud>& noeuds() const { return noeuds_; }

private:
    // State of one container still open. `dernier` lets a child be chained without walking its
    // siblings, `nombre` gives the current array position (nombre - 1), and `index` stays null
    // until an object has more than kMembresSansIndex members.
    struct Cadre {
        explicit Cadre(std::uint32_t n) : noeud(n) {}
        std::uint32_t noeud;
        std::uint32_t dernier = kAucun;
        std::uint32_t nombre = 0;
        bool apres = false;  // a value was read: "," or the closing bracket comes next
        std::unique_ptr<std::unordered_map<std::string, std::uint32_t>> index;
    };

    [[noreturn]] void erreur(const char* code, std::string_view modele, std::size_t octet, Json valeurs = Json::object()) const;
    [[noreturn]] void inattendu(const char* code, std::string_view fin, std::size_t octet) const;
    std::string caractereA(std::size_t octet) const;

    // Skips the four white space characters that JSON allows. Any other space, such as a
    // zero-width one, stops here and is then reported as unexpected.
    void espaces() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++i_;
        }
    }
    void lireValeur(std::uint32_t n);
    void lireNombre(std::uint32_t n);
    void lireMot(std::uint32_t n);
    // Reads the string opening at i_; gives its text (raw input or decoded pool bytes).
    void lireChaine(bool& decodee, std::uint32_t& debut, std::uint32_t& longueur);
    std::uint32_t ajouter(Cadre& f);
    std::uint32_t chercher(Cadre& f, std::string_view cle);
    // The JSON Pointer of the member named `cle` in the innermost object being read.
    std::string chemin(std::string_view cle) const;

    std::string_view s_;
    std::size_t i_ = 0;
    std::vector<Noeud> noeuds_;
    std::string pool_;
    std::vector<Cadre> pile_;
    std::vector<DoublonLu> doublons_;
    std::size_t nombreDoublons_ = 0;
};

// `octet` must be inside the input. The whole character is returned rather than its first byte, so
// that the message stays valid UTF-8.
std::string LecteurJson::caractereA(std::size_t octet) const {
    std::size_t n = 1;
    const char32_t c = pointDeCode(s_, octet, n);
    // Invisible characters are named by their code point, the others shown as typed.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || estEspace(c) || (c >= 0x200B && c <= 0x200F) || c == 0x2060 ||
        (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return notationU(c);
    return std::string(s_.substr(octet, n));
}

std::vector<RepereJson> LecteurJson::reperes(std::vector<std::size_t> octets) const {
    // Position in UTF-16 units: every byte that starts a character counts one unit,
    // four-byte characters (past U+FFFF) two.
    std::vector<std::size_t> ordre(octets.size());
    // The offsets are visited in increasing order through a table of ranks, so `k` never goes
    // back, while the results keep the order of the request. Equal offsets simply get the same
    // answer.
    for (std::size_t k = 0; k < ordre.size(); ++k) ordre[k] = k;
    std::sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) { return octets[a] < octets[b]; });
    std::vector<RepereJson> out(octets.size());
    std::size_t position = 0, ligne = 1, k = 0;
    long long dernierSaut = -1;
    for (const std::size_t rang : ordre) {
        for (; k < octets[rang] && k < s_.size(); ++k) {
            const auto b = static_cast<unsigned char>(s_[k]);
            // Continuation bytes add nothing: their character was counted at its lead byte.
            if ((b & 0xC0) == 0x80) continue;
            if (b == '\n') {
                ++ligne;
                dernierSaut = static_cast<long long>(position);
            }
            position += b >= 0xF0 ? 2 : 1;
        }
        out[rang] = {position, ligne, static_cast<long long>(position) - dernierSaut};
    }
    return out;
}

void LecteurJson::erreur(const char* code, std::string_view modele, std::size_t octet, Json valeurs) const {
    // Positions are computed only when an error is raised, by rescanning the text from its start,
    // so the reading itself tracks nothing but a byte offset.
    const RepereJson r = reperes({octet})[0];
    valeurs["position"] = r.position;
    valeurs["ligne"] = r.ligne;
    valeurs["colonne"] = r.colonne;
    // The message is built in its own statement because the next one moves `valeurs` into the
    // exception.
    std::string message = remplir(modele, valeurs);
    throw EngineError(code, std::move(message), std::move(valeurs));
}

void LecteurJson::inattendu(const char* code, std::string_view fin, std::size_t octet) const {
    // The literal's placeholders are filled later by erreur(); a lone "}" in `fin` is harmless
    // there, since only "{" starts a placeholder.
    const std::string modele = "Caractère inattendu « {caractere} » à la position {position} : " + std::string(fin);
    erreur(code, modele, octet, {{"caractere", caractereA(octet)}});
}

// Drives the whole parse. lireValeur() completes a scalar at once but only opens a container and
// pushes its frame; each turn of the loop then either closes the innermost container or reads one
// more of its children. A scalar at the root leaves the stack empty, so the loop is skipped and
// only the check for trailing text remains.
void LecteurJson::lire() {
    // Offsets are kept on 32 bits: far beyond anything the result could hold anyway.
    if (s_.size() >= kAucun) tropGrand();
    // An estimate of one node per eight bytes, to limit reallocations; the vector still grows when
    // the text is denser.
    noeuds_.reserve(s_.size() / 8 + 1);
    noeuds_.emplace_back();
    lireValeur(0);
    while (!pile_.empty()) {
        espaces();
        if (i_ == s_.size()) erreur("jsonFin", "Fin inattendue du JSON à la position {position}.", i_);
        // This reference dies as soon as lireValeur() pushes a nested container, because the stack
        // may be reallocated. That is why reading the value is the last thing done in each branch
        // below.
        Cadre& f = pile_.back();
        const bool objet = noeuds_[f.noeud].genre == Genre::Objet;
        const char fin = objet ? '}' : ']';
        const char c = s_[i_];
        // Reached either after a complete value or in a container still empty. A closing bracket
        // right after a comma does not get here: it is caught below.
        if (c == fin) {
            ++i_;
            pile_.pop_back();
            continue;
        }
        if (f.apres) {
            if (c != ',') {
                if (objet) inattendu("jsonObjet", "« , » ou « } » était attendu.", i_);
                inattendu("jsonTableau", "« , » ou « ] » était attendu.", i_);
            }
            // The comma's own offset is remembered so that a trailing comma is reported where it
            // stands, and not at the bracket that reveals it.
            const std::size_t virgule = i_++;
            espaces();
            if (i_ < s_.size() && s_[i_] == fin)
                erreur("jsonVirgule", "Virgule en trop à la position {position}, avant « {caractere} ».", virgule,
                       {{"caractere", std::string(1, fin)}});
        }
        // Set before the child is read: if the child is a container, this frame is only seen again
        // after that container closes, and it must then expect a comma or its own closing bracket.
        f.apres = true;
        if (!objet) {
            lireValeur(ajouter(f));
            continue;
        }
        // Needed for objects only after a comma, where white space may have run to the end of the
        // text; arrays leave this check to lireValeur().
        if (i_ == s_.size()) erreur("jsonFin", "Fin inattendue du JSON à la position {position}.", i_);
        if (s_[i_] != '"') inattendu("jsonCle", "un nom entre guillemets doubles était attendu.", i_);
        const std::size_t ouvertureCle = i_;
        bool decodee = false;
        std::uint32_t debut = 0, longueur = 0;
        lireChaine(decodee, debut, longueur);
        espaces();
        if (i_ == s_.size()) erreur("jsonFin", "Fin inattendue du JSON à la position {position}.", i_);
        if (s_[i_] != ':') inattendu("jsonDeuxPoints", "« : » était attendu après le nom.", i_);
        ++i_;
        const std::string_view cle = vue(decodee, debut, longueur);
        // The search must come before ajouter(): once chained with its name, the new member would
        // be found as its own repetition.
        const std::uint32_t premier = chercher(f, cle);
        if (premier != kAucun) {
            // A name given again: both members stay, the repetition is reported.
            if (nombreDoublons_++ < kDoublonsJsonMax)
                doublons_.push_back({std::string(cle), chemin(cle), ouvertureCle, noeuds_[premier].cleOctet});
        }
        // From here to lireValeur() no node may be added, or `m` would dangle. The name must also
        // be stored before the index is built, since that walk includes the new member.
        const std::uint32_t cible = ajouter(f);
        Noeud& m = noeuds_[cible];
        m.cleDecodee = decodee;
        m.cleDebut = debut;
        m.cleLongueur = longueur;
        m.cleOctet = static_cast<std::uint32_t>(ouvertureCle);
        // The index finds a name's first member: a repetition leaves it pointing there.
        if (f.index) f.index->emplace(std::string(cle), cible);
        else if (f.nombre > kMembresSansIndex) {
            // Built when the 17th member arrives, from the chain in reading order. emplace()
            // leaves an existing entry alone, so a name already repeated among these members keeps
            // its first one.
            f.index = std::make_unique<std::unordered_map<std::string, std::uint32_t>>();
            for (std::uint32_t k = noeuds_[f.noeud].premier; k != kAucun; k = noeuds_[k].suivant)
                f.index->emplace(std::string(vue(noeuds_[k].cleDecodee, noeuds_[k].cleDebut, noeuds_[k].cleLongueur)), k);
        }
        lireValeur(cible);
    }
    espaces();
    if (i_ < s_.size()) erreur("jsonEnTrop", "Texte en trop après la fin du JSON, à la position {position}.", i_);
}

// Appends an empty node as the last child of the frame's container. Growing the vector may move
// every node, so callers pass indexes around and take references only after this call.
std::uint32_t LecteurJson::ajouter(Cadre& f) {
    const auto id = static_cast<std::uint32_t>(noeuds_.size());
    noeuds_.emplace_back();
    if (f.dernier == kAucun) noeuds_[f.noeud].premier = id;
    else noeuds_[f.dernier].suivant = id;
    f.dernier = id;
    ++f.nombre;
    return id;
}

// Must be called before the repeated member is added. For {"a/b":[5,{"c":1,"c":2}]}, the outer
// object gives "/a~1b", the array has 2 children so gives "/1", and the name gives "/c": the
// result is "/a~1b/1/c".
std::string LecteurJson::chemin(std::string_view cle) const {
    std::string out;
    const auto segment = [&](std::string_view nom) {
        out.push_back('/');
        for (const char c : nom) {
            // "~" and "/" have a meaning in a JSON Pointer, so a name containing them is escaped
            // to remain a single segment.
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out.push_back(c);
        }
    };
    // Each container being read is the last child of the one before it.
    for (std::size_t k = 0; k + 1 < pile_.size(); ++k) {
        // The innermost frame is left out of this loop: its last child is the previous member, not
        // the one being named, which `cle` supplies.
        const Cadre& parent = pile_[k];
        if (noeuds_[parent.noeud].genre == Genre::Tableau) {
            segment(std::to_string(parent.nombre - 1));
        } else {
            const Noeud& m = noeuds_[parent.dernier];
            segment(vue(m.cleDecodee, m.cleDebut, m.cleLongueur));
        }
    }
    segment(cle);
    return out;
}

// Returns the first member bearing this name, or kAucun. Short objects are scanned along their
// chain; past the threshold the hash table keeps large objects from costing a full scan per name.
std::uint32_t LecteurJson::chercher(Cadre& f, std::string_view cle) {
    if (f.index) {
        const auto it = f.index->find(std::string(cle));
        return it == f.index->end() ? kAucun : it->second;
    }
    for (std::uint32_t k = noeuds_[f.noeud].premier; k != kAucun; k = noeuds_[k].suivant)
        if (vue(noeuds_[k].cleDecodee, noeuds_[k].cleDebut, noeuds_[k].cleLongueur) == cle) return k;
    return kAucun;
}

// Fills node `n`, which must already exist. It takes an index rather than a reference so that it
// stays valid when nodes are added.
void LecteurJson::lireValeur(std::uint32_t n) {
    espaces();
    if (i_ == s_.size()) erreur("jsonFin", "Fin inattendue du JSON à la position {position}.", i_);
    const char c = s_[i_];
    if (c == '{' || c == '[') {
        // The stack size is the number of containers already open, so exactly kProfondeurJsonMax
        // levels are accepted and the next opening bracket is refused.
        if (pile_.size() >= kProfondeurJsonMax)
            erreur("jsonProfondeur", "Plus de {max} niveaux d'imbrication à la position {position}.", i_,
                   {{"max", kProfondeurJsonMax}});
        noeuds_[n].genre = c == '{' ? Genre::Objet : Genre::Tableau;
        ++i_;
        pile_.emplace_back(n);
        return;
    }
    if (c == '"') {
        bool decodee = false;
        std::uint32_t debut = 0, longueur = 0;
        lireChaine(decodee, debut, longueur);
        Noeud& v = noeuds_[n];
        v.genre = Genre::Chaine;
        v.valeurDecodee = decodee;
        v.debut = debut;
        v.longueur = longueur;
        return;
    }
    if (c == '-' || (c >= '0' && c <= '9')) return lireNombre(n);
    // Any letter or underscore goes to lireMot(), so that an unquoted name or a word such as
    // "None" is quoted whole in the error instead of by its first letter.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') return lireMot(n);
    inattendu("jsonValeur", "une valeur était attendue.", i_);
}

// Checks the grammar and keeps the text without converting it, so a long integer, "1.0" or "1e400"
// comes out digit for digit as it was typed.
void LecteurJson::lireNombre(std::uint32_t n) {
    const std::size_t debut = i_;
    const auto chiffre = [&] { return i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9'; };
    const auto chiffres = [&] {
        if (!chiffre()) erreur("jsonNombre", "Nombre incomplet à la position {position} : un chiffre était attendu.", i_);
        while (chiffre()) ++i_;
    };
    if (s_[i_] == '-') ++i_;
    // A leading zero stands alone. In "01" the number ends after "0", and the "1" is then rejected
    // by lire() as text in excess or as a missing separator.
    if (i_ < s_.size() && s_[i_] == '0') ++i_;
    else chiffres();
    if (i_ < s_.size() && s_[i_] == '.') {
        ++i_;
        chiffres();
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
        ++i_;
        if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
        chiffres();
    }
    Noeud& v = noeuds_[n];
    v.genre = Genre::Nombre;
    v.debut = static_cast<std::uint32_t>(debut);
    v.longueur = static_cast<std::uint32_t>(i_ - debut);
}

void LecteurJson::lireMot(std::uint32_t n) {
    static constexpr std::pair<std::string_view, Genre> kMots[] = {
        {"true", Genre::Vrai}, {"false", Genre::Faux}, {"null", Genre::Nul}};
    // Matches a prefix only: "nullx" is read as null, and the "x" left over is refused by lire()
    // when it looks for what follows the value.
    for (const auto& [mot, genre] : kMots)
        if (s_.substr(i_, mot.size()) == mot) {
            i_ += mot.size();
            noeuds_[n].genre = genre;
            return;
        }
    std::size_t fin = i_;
    // At most 24 bytes of the unknown word are quoted, which keeps the message short when the
    // input is one long run of letters.
    while (fin < s_.size() && fin - i_ < 24) {
        const char c = s_[fin];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) break;
        ++fin;
    }
    erreur("jsonMot", "Mot inconnu « {mot} » à la position {position} : seuls true, false et null s'écrivent sans guillemets.",
           i_, {{"mot", std::string(s_.substr(i_, fin - i_))}});
}

void ajouterUnite(std::string& out, char32_t c) {
    // Lone surrogates are kept in the three-byte form UTF-8 would give them, so that the
    // writer can turn them back into their \u escape.
    ajouterUtf8(out, c);
}

// The four hexadecimal digits after "\u" at `i`, or -1.
long unite16(std::string_view s, std::size_t i) {
    // The length test covers the whole six-character escape, so the digits can be read without
    // further checks. -1 cannot be confused with a result, which lies between 0 and 0xFFFF.
    if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return -1;
    long v = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const int h = valeurHex(s[k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

// `i_` must be on the opening quote and ends just after the closing one. The first loop handles
// strings without escapes and copies nothing; at the first backslash the text already passed is
// copied to the pool, and the second loop decodes the rest there.
void LecteurJson::lireChaine(bool& decodee, std::uint32_t& debut, std::uint32_t& longueur) {
    const std::size_t ouverture = i_++;
    const std::size_t premier = i_;
    // Most strings have no escape: they are found and kept as they stand in the input.
    while (i_ < s_.size()) {
        const auto b = static_cast<unsigned char>(s_[i_]);
        if (b == '"') {
            decodee = false;
            debut = static_cast<std::uint32_t>(premier);
            longueur = static_cast<std::uint32_t>(i_ - premier);
            ++i_;
            return;
        }
        if (b == '\\') break;
        if (b < 0x20)
            erreur("jsonControle", "Caractère de contrôle {caractere} non échappé dans une chaîne, à la position {position}.",
                   i_, {{"caractere", caractereA(i_)}});
        ++i_;
    }
    // The string's start in the pool. Strings follow one another there without separators, so the
    // offset and length are what tells them apart. Decoding does not lengthen a string, so pool
    // offsets also fit in 32 bits.
    const std::size_t depart = pool_.size();
    pool_.append(s_.substr(premier, i_ - premier));
    while (i_ < s_.size()) {
        const auto b = static_cast<unsigned char>(s_[i_]);
        if (b == '"') {
            decodee = true;
            debut = static_cast<std::uint32_t>(depart);
            longueur = static_cast<std::uint32_t>(pool_.size() - depart);
            ++i_;
            return;
        }
        if (b < 0x20)
            erreur("jsonControle", "Caractère de contrôle {caractere} non échappé dans une chaîne, à la position {position}.",
                   i_, {{"caractere", caractereA(i_)}});
        if (b != '\\') {
            pool_.push_back(static_cast<char>(b));
            ++i_;
            continue;
        }
        // A backslash as the last byte of the input falls through to the unclosed-string error,
        // reported at the opening quote.
        if (i_ + 1 >= s_.size()) break;
        const char e = s_[i_ + 1];
        const char* simple = nullptr;
        switch (e) {
            case '"': simple = "\""; break;
            case '\\': simple = "\\"; break;
            case '/': simple = "/"; break;
            case 'b': simple = "\b"; break;
            case 'f': simple = "\f"; break;
            case 'n': simple = "\n"; break;
            case 'r': simple = "\r"; break;
            case 't': simple = "\t"; break;
            default: break;
        }
        if (simple) {
            pool_.push_back(*simple);
            i_ += 2;
            continue;
        }
        const long u = unite16(s_, i_);
        if (u < 0) {
            // Show the escape as written, up to the characters that end it.
            std::size_t fin = i_ + 1;
            while (fin < s_.size() && fin < i_ + (e == 'u' ? 6 : 2)) {
                const auto c = static_cast<unsigned char>(s_[fin]);
                if (c < 0x21 || c >= 0x7F || c == '"' || (fin > i_ + 1 && c == '\\')) break;
                ++fin;
            }
            erreur("jsonEchappement", "Séquence d'échappement invalide « {caractere} » à la position {position}.", i_,
                   {{"caractere", std::string(s_.substr(i_, fin - i_))}});
        }
        // Moves past the first escape before looking for a second one, so that when no low
        // surrogate follows, the next escape is still there to be read on its own.
        i_ += 6;
        if (u >= 0xD800 && u <= 0xDBFF) {
            const long bas = unite16(s_, i_);
            if (bas >= 0xDC00 && bas <= 0xDFFF) {
                i_ += 6;
                ajouterUnite(pool_, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(bas) - 0xDC00));
                continue;
            }
        }
        ajouterUnite(pool_, static_cast<char32_t>(u));
    }
    erreur("jsonChaine", "Chaîne ouverte à la position {position} et jamais fermée.", ouverture);
}

// ---- JSON writing -------------------------------------------------------------------------

void ecrireChaine(std::string& out, std::string_view v, bool decodee) {
    out.push_back('"');
    if (!decodee) {
        // Taken as is from the input: no quote, backslash or control character inside.
        out.append(v);
        out.push_back('"');
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto b = static_cast<unsigned char>(v[i]);
        // Inside this switch, `continue` moves on to the next byte of the string; only bytes
        // without a short escape reach the tests below.
        switch (b) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\b': out += "\\b"; continue;
            case '\f': out += "\\f"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
        }
        if (b < 0x20) {
            out += "\\u00";
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 15]);
        } else if (b == 0xED && i + 2 < v.size() && static_cast<unsigned char>(v[i + 1]) >= 0xA0) {
            // A lone surrogate, as JSON.stringify writes it.
            const unsigned u = 0xD000u | ((static_cast<unsigned char>(v[i + 1]) & 0x3Fu) << 6) |
                               (static_cast<unsigned char>(v[i + 2]) & 0x3Fu);
            out += "\\u";
            out.push_back(kHex[(u >> 12) & 15]);
            out.push_back(kHex[(u >> 8) & 15]);
            out.push_back(kHex[(u >> 4) & 15]);
            out.push_back(kHex[u & 15]);
            i += 2;
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    out.push_back('"');
}

std::string ecrireJson(const LecteurJson& lecteur, std::size_t tailleEntree, bool indente) {
    const auto& noeuds = lecteur.noeuds();
    std::string out;
    // Reserves one and a half times the input, capped at the output limit; this is only a starting
    // size, since indentation can need more.
    out.reserve(std::min(kSortieJsonMax, tailleEntree + tailleEntree / 2 + 16));
    struct Position {
        std::uint32_t noeud, enfant;
        bool premier;
    };
    std::vector<Position> pile;
    const auto valeur = [&](std::uint32_t id) {
        const Noeud& v = noeuds[id];
        switch (v.genre) {
            case Genre::Nul: out += "null"; break;
            case Genre::Vrai: out += "true"; break;
            case Genre::Faux: out += "false"; break;
            case Genre::Nombre: out += lecteur.vue(false, v.debut, v.longueur); break;
            case Genre::Chaine: ecrireChaine(out, lecteur.vue(v.valeurDecodee, v.debut, v.longueur), v.valeurDecodee); break;
            case Genre::Tableau:
            case Genre::Objet:
                // An empty container is written whole and not pushed, so it stays on one line even
                // when indented.
                if (v.premier == kAucun) out += v.genre == Genre::Objet ? "{}" : "[]";
                else {
                    out.push_back(v.genre == Genre::Objet ? '{' : '[');
                    pile.push_back({id, v.premier, true});
                }
                break;
        }
    };
    valeur(0);
    while (!pile.empty()) {
        // Checked once per step, so the buffer can pass the limit by one step's output before the
        // refusal. The check after the loop covers the last closing bracket and a root that is a
        // scalar.
        if (out.size() > kSortieJsonMax) tropGrand();
        Position& p = pile.back();
        const bool objet = noeuds[p.noeud].genre == Genre::Objet;
        if (p.enfant == kAucun) {
            pile.pop_back();
            if (indente) {
                out.push_back('\n');
                // Counted after the pop, so the closing bracket lines up with the line that opened
                // the container; the outermost one gets no indentation.
                out.append(2 * pile.size(), ' ');
            }
            out.push_back(objet ? '}' : ']');
            continue;
        }
        const std::uint32_t id = p.enfant;
        // The position moves to the next sibling before the child is written, because valeur() may
        // push onto the stack and invalidate `p`. `id` is a copy for the same reason.
        p.enfant = noeuds[id].suivant;
        if (!p.premier) out.push_back(',');
        p.premier = false;
        if (indente) {
            out.push_back('\n');
            out.append(2 * pile.size(), ' ');
        }
        if (objet) {
            const Noeud& m = noeuds[id];
            ecrireChaine(out, lecteur.vue(m.cleDecodee, m.cleDebut, m.cleLongueur), m.cleDecodee);
            out.push_back(':');
            if (indente) out.push_back(' ');
        }
        valeur(id);
    }
    if (out.size() > kSortieJsonMax) tropGrand();
    return out;
}

}  // namespace

ResultatJson formaterJson(std::string_view texte, SortieJson sortie) {
    // Must outlive the reader, which only views it. Reported positions therefore refer to this
    // cleaned text.
    const std::string valide = core::toValidUtf8(texte);
    LecteurJson lecteur(valide);
    lecteur.lire();
    ResultatJson r;
    // Validation leaves the output text untouched but still reports the repeated names below.
    if (sortie != SortieJson::Validation) r.sortie = ecrireJson(lecteur, valide.size(), sortie == SortieJson::Indentee);
    const auto& lus = lecteur.doublons();
    std::vector<std::size_t> octets;
    octets.reserve(2 * lus.size());
    for (const DoublonLu& d : lus) {
        // Two offsets per repetition, so entry k finds its own place at 2k and the first
        // occurrence at 2k + 1 in the result.
        octets.push_back(d.octet);
        octets.push_back(d.premierOctet);
    }
    const std::vector<RepereJson> reperes = lecteur.reperes(std::move(octets));
    r.doublons.reserve(lus.size());
    for (std::size_t k = 0; k < lus.size(); ++k)
        r.doublons.push_back({lus[k].cle, lus[k].chemin, reperes[2 * k], reperes[2 * k + 1]});
    // The full total, which can exceed the size of the list: the reader stops storing details
    // after kDoublonsJsonMax but goes on counting. A name given three times counts for two.
    r.nombreDoublons = lecteur.nombreDoublons();
    return r;
}

}  // namespace quorix::text
