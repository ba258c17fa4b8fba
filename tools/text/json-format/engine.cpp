#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "caracteres.h"
#include "utf8.h"

#define FMT_HEADER_ONLY
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quorix::text {

using engine::EngineError;
using engine::Json;

namespace {

// Fills every "{name}" of a French message with the named value.
std::string remplir(std::string_view modele, const Json& valeurs) {
    std::string out;
    out.reserve(modele.size() + 16);
    for (std::size_t i = 0; i < modele.size(); ++i) {
        if (modele[i] == '{') {
            const std::size_t fin = modele.find('}', i);
            if (fin != std::string_view::npos) {
                const std::string nom(modele.substr(i + 1, fin - i - 1));
                if (valeurs.contains(nom)) {
                    const Json& v = valeurs[nom];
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

char32_t pointDeCode(std::string_view s, std::size_t i, std::size_t& longueur) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) { longueur = 1; return b; }
    longueur = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (i + longueur > s.size()) { longueur = 1; return 0xFFFD; }
    char32_t c = b & (b >= 0xF0 ? 0x07 : b >= 0xE0 ? 0x0F : 0x1F);
    for (std::size_t k = 1; k < longueur; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return c;
}

// ---- JSON reading -------------------------------------------------------------------------

[[noreturn]] void tropGrand() {
    throw EngineError("jsonTropGrand",
                      "Résultat trop volumineux : plus de " + std::to_string(kSortieJsonMax >> 20) + " Mo une fois écrit.",
                      {{"max", kSortieJsonMax >> 20}});
}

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
    std::uint32_t premier = kAucun, suivant = kAucun;
};

// Past this many members an object finds its names through a hash table.
constexpr std::uint32_t kMembresSansIndex = 16;

class LecteurJson {
public:
    explicit LecteurJson(std::string_view s) : s_(s) {}

    void lire();

    std::string_view vue(bool decodee, std::uint32_t debut, std::uint32_t longueur) const {
        return decodee ? std::string_view(pool_).substr(debut, longueur) : s_.substr(debut, longueur);
    }
    const std::vector<Noeud>& noeuds() const { return noeuds_; }

private:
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

    std::string_view s_;
    std::size_t i_ = 0;
    std::vector<Noeud> noeuds_;
    std::string pool_;
    std::vector<Cadre> pile_;
};

std::string LecteurJson::caractereA(std::size_t octet) const {
    std::size_t n = 1;
    const char32_t c = pointDeCode(s_, octet, n);
    // Invisible characters are named by their code point, the others shown as typed.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || estEspace(c) || (c >= 0x200B && c <= 0x200F) || c == 0x2060 ||
        (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return notationU(c);
    return std::string(s_.substr(octet, n));
}

void LecteurJson::erreur(const char* code, std::string_view modele, std::size_t octet, Json valeurs) const {
    // Position in UTF-16 units: every byte that starts a character counts one unit,
    // four-byte characters (past U+FFFF) two.
    std::size_t position = 0, ligne = 1;
    long long dernierSaut = -1;
    for (std::size_t k = 0; k < octet && k < s_.size(); ++k) {
        const auto b = static_cast<unsigned char>(s_[k]);
        if ((b & 0xC0) == 0x80) continue;
        if (b == '\n') {
            ++ligne;
            dernierSaut = static_cast<long long>(position);
        }
        position += b >= 0xF0 ? 2 : 1;
    }
    valeurs["position"] = position;
    valeurs["ligne"] = ligne;
    valeurs["colonne"] = static_cast<long long>(position) - dernierSaut;
    std::string message = remplir(modele, valeurs);
    throw EngineError(code, std::move(message), std::move(valeurs));
}

void LecteurJson::inattendu(const char* code, std::string_view fin, std::size_t octet) const {
    const std::string modele = "Caractère inattendu « {caractere} » à la position {position} : " + std::string(fin);
    erreur(code, modele, octet, {{"caractere", caractereA(octet)}});
}

void LecteurJson::lire() {
    // Offsets are kept on 32 bits: far beyond anything the result could hold anyway.
    if (s_.size() >= kAucun) tropGrand();
    noeuds_.reserve(s_.size() / 8 + 1);
    noeuds_.emplace_back();
    lireValeur(0);
    while (!pile_.empty()) {
        espaces();
        if (i_ == s_.size()) erreur("jsonFin", "Fin inattendue du JSON à la position {position}.", i_);
        Cadre& f = pile_.back();
        const bool objet = noeuds_[f.noeud].genre == Genre::Objet;
        const char fin = objet ? '}' : ']';
        const char c = s_[i_];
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
            const std::size_t virgule = i_++;
            espaces();
            if (i_ < s_.size() && s_[i_] == fin)
                erreur("jsonVirgule", "Virgule en trop à la position {position}, avant « {caractere} ».", virgule,
                       {{"caractere", std::string(1, fin)}});
        }
        f.apres = true;
        if (!objet) {
            lireValeur(ajouter(f));
            continue;
        }
        if (i_ == s_.size()) erreur("jsonFin", "Fin inattendue du JSON à la position {position}.", i_);
        if (s_[i_] != '"') inattendu("jsonCle", "un nom entre guillemets doubles était attendu.", i_);
        bool decodee = false;
        std::uint32_t debut = 0, longueur = 0;
        lireChaine(decodee, debut, longueur);
        espaces();
        if (i_ == s_.size()) erreur("jsonFin", "Fin inattendue du JSON à la position {position}.", i_);
        if (s_[i_] != ':') inattendu("jsonDeuxPoints", "« : » était attendu après le nom.", i_);
        ++i_;
        std::uint32_t cible = chercher(f, vue(decodee, debut, longueur));
        if (cible == kAucun) {
            cible = ajouter(f);
            Noeud& m = noeuds_[cible];
            m.cleDecodee = decodee;
            m.cleDebut = debut;
            m.cleLongueur = longueur;
            if (f.index) f.index->emplace(std::string(vue(decodee, debut, longueur)), cible);
            else if (f.nombre > kMembresSansIndex) {
                f.index = std::make_unique<std::unordered_map<std::string, std::uint32_t>>();
                for (std::uint32_t k = noeuds_[f.noeud].premier; k != kAucun; k = noeuds_[k].suivant)
                    f.index->emplace(std::string(vue(noeuds_[k].cleDecodee, noeuds_[k].cleDebut, noeuds_[k].cleLongueur)), k);
            }
        } else {
            // A name given again: its member keeps its place and takes the new value, as
            // the page's JSON.parse does.
            Noeud& m = noeuds_[cible];
            m.genre = Genre::Nul;
            m.valeurDecodee = false;
            m.premier = kAucun;
        }
        lireValeur(cible);
    }
    espaces();
    if (i_ < s_.size()) erreur("jsonEnTrop", "Texte en trop après la fin du JSON, à la position {position}.", i_);
}

std::uint32_t LecteurJson::ajouter(Cadre& f) {
    const auto id = static_cast<std::uint32_t>(noeuds_.size());
    noeuds_.emplace_back();
    if (f.dernier == kAucun) noeuds_[f.noeud].premier = id;
    else noeuds_[f.dernier].suivant = id;
    f.dernier = id;
    ++f.nombre;
    return id;
}

std::uint32_t LecteurJson::chercher(Cadre& f, std::string_view cle) {
    if (f.index) {
        const auto it = f.index->find(std::string(cle));
        return it == f.index->end() ? kAucun : it->second;
    }
    for (std::uint32_t k = noeuds_[f.noeud].premier; k != kAucun; k = noeuds_[k].suivant)
        if (vue(noeuds_[k].cleDecodee, noeuds_[k].cleDebut, noeuds_[k].cleLongueur) == cle) return k;
    return kAucun;
}

void LecteurJson::lireValeur(std::uint32_t n) {
    espaces();
    if (i_ == s_.size()) erreur("jsonFin", "Fin inattendue du JSON à la position {position}.", i_);
    const char c = s_[i_];
    if (c == '{' || c == '[') {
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
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') return lireMot(n);
    inattendu("jsonValeur", "une valeur était attendue.", i_);
}

void LecteurJson::lireNombre(std::uint32_t n) {
    const std::size_t debut = i_;
    const auto chiffre = [&] { return i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9'; };
    const auto chiffres = [&] {
        if (!chiffre()) erreur("jsonNombre", "Nombre incomplet à la position {position} : un chiffre était attendu.", i_);
        while (chiffre()) ++i_;
    };
    if (s_[i_] == '-') ++i_;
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
    for (const auto& [mot, genre] : kMots)
        if (s_.substr(i_, mot.size()) == mot) {
            i_ += mot.size();
            noeuds_[n].genre = genre;
            return;
        }
    std::size_t fin = i_;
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
    if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return -1;
    long v = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const int h = valeurHex(s[k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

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
            case Genre::Nombre: out += nombreJs(lecteur.vue(false, v.debut, v.longueur)); break;
            case Genre::Chaine: ecrireChaine(out, lecteur.vue(v.valeurDecodee, v.debut, v.longueur), v.valeurDecodee); break;
            case Genre::Tableau:
            case Genre::Objet:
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
        if (out.size() > kSortieJsonMax) tropGrand();
        Position& p = pile.back();
        const bool objet = noeuds[p.noeud].genre == Genre::Objet;
        if (p.enfant == kAucun) {
            pile.pop_back();
            if (indente) {
                out.push_back('\n');
                out.append(2 * pile.size(), ' ');
            }
            out.push_back(objet ? '}' : ']');
            continue;
        }
        const std::uint32_t id = p.enfant;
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

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Decimal order of magnitude of a valid literal: the power of ten of its first non-zero
// digit (0 for a literal whose digits are all zeros).
long long ordreDeGrandeur(std::string_view lit) {
    std::size_t i = !lit.empty() && lit[0] == '-' ? 1 : 0;
    long long entiers = 0, vus = 0, rang = 0;  // rang: 1-based index of the first non-zero digit
    bool point = false;
    for (; i < lit.size() && lit[i] != 'e' && lit[i] != 'E'; ++i) {
        if (lit[i] == '.') {
            point = true;
            continue;
        }
        ++vus;
        if (!point) ++entiers;
        if (rang == 0 && lit[i] != '0') rang = vus;
    }
    if (rang == 0) return 0;
    long long exposant = 0;
    bool negatif = false;
    if (i < lit.size()) {
        ++i;
        if (i < lit.size() && (lit[i] == '+' || lit[i] == '-')) negatif = lit[i++] == '-';
        for (; i < lit.size(); ++i) exposant = std::min<long long>(exposant * 10 + (lit[i] - '0'), 1'000'000'000LL);
    }
    return entiers - rang + (negatif ? -exposant : exposant);
}
#endif

// The double a literal reads as, correctly rounded whatever the process locale; infinite
// when the literal is beyond the largest double.
double lireDouble(std::string_view lit) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    double v = 0;
    const auto r = std::from_chars(lit.data(), lit.data() + lit.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        const bool negatif = !lit.empty() && lit[0] == '-';
        if (ordreDeGrandeur(lit) > 0) return negatif ? -HUGE_VAL : HUGE_VAL;
        return negatif ? -0.0 : 0.0;
    }
    return v;
#else
    // The WebAssembly C library has only the "C" locale, whose decimal point JSON uses.
    const std::string z(lit);
    return std::strtod(z.c_str(), nullptr);
#endif
}

}  // namespace

std::string nombreJs(std::string_view litteral) {
    const double v = lireDouble(litteral);
    if (std::isinf(v)) return std::string(litteral);
    if (v == 0) return "0";
    // Shortest digits that read back to the same double, then Number.prototype.toString's
    // layout of those digits: value = 0.digits × 10^n.
    const std::string court = fmt::format("{}", std::fabs(v));
    const std::size_t e = court.find('e');
    std::string chiffres;
    long long point = -1;
    for (std::size_t k = 0; k < std::min(e, court.size()); ++k) {
        if (court[k] == '.') point = static_cast<long long>(chiffres.size());
        else chiffres.push_back(court[k]);
    }
    if (point < 0) point = static_cast<long long>(chiffres.size());
    long long n = point + (e == std::string::npos ? 0 : std::stoll(court.substr(e + 1)));
    std::size_t zeros = 0;
    while (zeros + 1 < chiffres.size() && chiffres[zeros] == '0') ++zeros;
    chiffres.erase(0, zeros);
    n -= static_cast<long long>(zeros);
    while (chiffres.size() > 1 && chiffres.back() == '0') chiffres.pop_back();
    const auto k = static_cast<long long>(chiffres.size());

    std::string out = v < 0 ? "-" : "";
    if (k <= n && n <= 21) {
        out += chiffres;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += chiffres.substr(0, static_cast<std::size_t>(n));
        out.push_back('.');
        out += chiffres.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += chiffres;
    } else {
        out.push_back(chiffres[0]);
        if (k > 1) {
            out.push_back('.');
            out += chiffres.substr(1);
        }
        out.push_back('e');
        out.push_back(n - 1 < 0 ? '-' : '+');
        out += std::to_string(n - 1 < 0 ? 1 - n : n - 1);
    }
    return out;
}

std::string formaterJson(std::string_view texte, SortieJson sortie) {
    const std::string valide = core::toValidUtf8(texte);
    LecteurJson lecteur(valide);
    lecteur.lire();
    if (sortie == SortieJson::Validation) return {};
    return ecrireJson(lecteur, valide.size(), sortie == SortieJson::Indentee);
}

}  // namespace quorix::text
