/*
 * Computes a spreadsheet held as rows of raw cell texts and turns the resulting values into text
 * for the screen. evaluateGrid asks one Evaluateur for each cell. A text beginning with "=" goes
 * through lexer and Lecteur to become a tree of Noeud, and other text goes through literal.
 * Evaluating a tree and evaluating a cell call each other through references, so finished cells
 * are remembered and unfinished ones marked, which is how a cycle is noticed. Errors travel as
 * ordinary values of the cell variant, and the conversion helpers pass them on unchanged.
 * fixedPoint, enFrancais and texteFormat serve the output side, for display and for the TEXT
 * function.
 */
#include "engine.h"

#include "ooxml/engine.h"
#include "utf8.h"

#define FMT_HEADER_ONLY
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <unordered_map>

namespace quorix::office {

// The return after the switch answers for a value outside the listed enumerators, so there is a
// string on each path.
const char* codeErreur(Erreur e) {
    switch (e) {
        case Erreur::Div0: return "#DIV/0!";
        case Erreur::Value: return "#VALUE!";
        case Erreur::Ref: return "#REF!";
        case Erreur::Name: return "#NAME?";
        case Erreur::NA: return "#N/A";
        case Erreur::Num: return "#NUM!";
        case Erreur::Cycle: return "#CYCLE!";
    }
    return "#VALUE!";
}

// ---- Syntax -----------------------------------------------------------------------------

struct Noeud {
    // Moins, Plus and Pourcent carry one child, Binaire two, Appel one per argument; the other
    // kinds are leaves. The evaluator indexes the children without checking, so the parser must
    // keep these counts and store no null child.
    enum class Type { Nombre, Texte, Booleen, Ref, Plage, Nom, Appel, Moins, Plus, Pourcent, Binaire } type;
    // Holds 1 or 0 for a Booleen node.
    double nombre = 0;
    std::string texte;  // text literal, name, operator, reference
    std::string texte2; // second corner of a range
    std::vector<Formule> enfants;
    // A leaf has height 0 and a parent is one more than its tallest child, so Lecteur::haut can
    // refuse a tree without walking it again.
    int hauteur = 0;  // of the tree below, in nodes
};

namespace {

// A Ref token keeps the spelling of the source, "$" signs included; it is only decoded by parseRef
// when the tree is evaluated.
struct Jeton {
    enum class Type { Nombre, Texte, Op, Ref, Nom } type;
    std::string texte;
    double nombre = 0;
};

// Tells whether a letter allowed in a name starts at byte i, and gives its size in longueur so
// that the caller can step over it: 1 for "A", 2 for "É" (C3 89). The caller must ensure i <
// s.size(), because s[i] is read at once.
bool lettreNom(const std::string& s, std::size_t i, std::size_t& longueur) {
    const auto c = std::uint8_t(s[i]);
    longueur = 1;
    if (std::isalpha(c) || c == '_') return true;
    // U+00C0–U+017F in UTF-8: C3 80 … C5 BF.
    if ((c == 0xC3 || c == 0xC4 || c == 0xC5) && i + 1 < s.size() && (std::uint8_t(s[i + 1]) & 0xC0) == 0x80) {
        longueur = 2;
        return true;
    }
    return false;
}

// Cuts the source into tokens, or gives nullopt as soon as a character can begin none of them. The
// order of the tests matters: two-character operators come before single ones, and references
// before names, since "A1" would also pass as a name.
std::optional<std::vector<Jeton>> lexer(const std::string& s, bool francais) {
    std::vector<Jeton> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            ++i;
            continue;
        }
        // Inside a text literal two quotes in a row stand for one, so "a""b" yields a"b. A literal
        // that is not closed runs to the end of the source and is accepted.
        if (c == '"') {
            std::string t;
            ++i;
            while (i < s.size()) {
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        t.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.push_back(s[i++]);
            }
            out.push_back({Jeton::Type::Texte, t});
            continue;
        }
        // Tried before the single characters: otherwise "<=" would give the tokens "<" and "=",
        // and the parser would find no operand between them.
        if (s.compare(i, 2, "<>") == 0 || s.compare(i, 2, "<=") == 0 || s.compare(i, 2, ">=") == 0) {
            out.push_back({Jeton::Type::Op, s.substr(i, 2)});
            i += 2;
            continue;
        }
        // The sign is not part of a number; "-5" gives an operator and a number, which prefixe
        // puts together. A leading point needs a digit after it.
        if (std::isdigit(std::uint8_t(c)) || (c == '.' && i + 1 < s.size() && std::isdigit(std::uint8_t(s[i + 1])))) {
            std::size_t j = i;
            std::string n;
            while (j < s.size() && std::isdigit(std::uint8_t(s[j]))) n.push_back(s[j++]);
            // In French mode a comma directly followed by a digit is a decimal separator, so "1,5"
            // is one number there and three tokens otherwise. The copy in n receives a point in
            // both cases.
            if (j < s.size() && (s[j] == '.' || (francais && s[j] == ',')) && j + 1 < s.size() && std::isdigit(std::uint8_t(s[j + 1]))) {
                n.push_back('.');
                ++j;
                while (j < s.size() && std::isdigit(std::uint8_t(s[j]))) n.push_back(s[j++]);
            } else if (j < s.size() && s[j] == '.' && !francais) {
                // A trailing point, as in "1.", is accepted outside French mode only.
                n.push_back('.');
                ++j;
            }
            if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
                // k looks ahead so that the "e" is consumed only when digits follow it. In "2E"
                // the number ends at 2 and the letter is left for the next token.
                std::size_t k = j + 1;
                if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
                if (k < s.size() && std::isdigit(std::uint8_t(s[k]))) {
                    n += s.substr(j, k - j);
                    j = k;
                    while (j < s.size() && std::isdigit(std::uint8_t(s[j]))) n.push_back(s[j++]);
                }
            }
            out.push_back({Jeton::Type::Nombre, n, std::strtod(n.c_str(), nullptr)});
            i = j;
            continue;
        }
        // std::strchr also finds the terminating zero of its list, so without the second test a
        // zero byte in the source would become an operator.
        if (std::strchr("+-*/^&=<>(),;:%", c) && c != 0) {
            out.push_back({Jeton::Type::Op, std::string(1, c)});
            ++i;
            continue;
        }
        // A reference: optional $, 1–3 letters, optional $, 1–7 digits, not followed by a letter or "(".
        {
            // j explores while i stays put, so a failed attempt falls through to the name test
            // from the same place.
            std::size_t j = i;
            if (j < s.size() && s[j] == '$') ++j;
            // The letter and digit scans go one past what is allowed (4 and 8), which lets the
            // test below see that "ABCD1" has too many letters instead of cutting it short.
            const std::size_t l0 = j;
            while (j < s.size() && std::isalpha(std::uint8_t(s[j])) && j - l0 < 4) ++j;
            const std::size_t lettres = j - l0;
            if (j < s.size() && s[j] == '$') ++j;
            const std::size_t d0 = j;
            while (j < s.size() && std::isdigit(std::uint8_t(s[j])) && j - d0 < 8) ++j;
            const std::size_t chiffres = j - d0;
            std::size_t l = 0;
            // A reference must end cleanly: in "A1B" or "A1.x" the match is refused and the whole
            // run is read as a name.
            const bool suiviLettre = j < s.size() && (lettreNom(s, j, l) || std::isdigit(std::uint8_t(s[j])) || s[j] == '.');
            // The "(" test keeps function names that look like references: "LOG10(" has three
            // letters and two digits, yet must become a name.
            if (lettres >= 1 && lettres <= 3 && chiffres >= 1 && chiffres <= 7 && !suiviLettre && !(j < s.size() && s[j] == '(')) {
                out.push_back({Jeton::Type::Ref, s.substr(i, j - i)});
                i = j;
                continue;
            }
        }
        // Names may contain points and digits after the first letter, which makes "ARRONDI.SUP" or
        // "NB.SI.ENS" a single token.
        std::size_t l = 0;
        if (lettreNom(s, i, l)) {
            std::size_t j = i + l;
            while (j < s.size()) {
                if (lettreNom(s, j, l)) j += l;
                else if (std::isdigit(std::uint8_t(s[j])) || s[j] == '.') ++j;
                else break;
            }
            out.push_back({Jeton::Type::Nom, s.substr(i, j - i)});
            i = j;
            continue;
        }
        // One unreadable character rejects the whole formula; no partial token list is returned.
        return std::nullopt;
    }
    return out;
}

std::string majusculesAscii(std::string s) {
    // The cast is needed because std::toupper is undefined for a negative char, which bytes of
    // accented letters can be.
    for (char& c : s) c = char(std::toupper(std::uint8_t(c)));
    return s;
}

// Recursive descent over the tokens; every level counts toward the nesting bound.
class Lecteur {
public:
    explicit Lecteur(std::vector<Jeton> j) : j_(std::move(j)) {}
    // Leftover tokens mean the text was not one expression: for "1 2" the parse stops after the 1
    // with i_ at 1 of 2, and the result is null.
    Formule tout() {
        Formule f = comparaison(0);
        if (!f || i_ != j_.size()) return nullptr;
        return f;
    }

private:
    std::vector<Jeton> j_;
    // Shared cursor of the parsing methods. Each one consumes its own construct and leaves i_ on
    // the token after it; nothing moves it back, so each choice has to be made by looking at the
    // current token.
    std::size_t i_ = 0;

    // Peeks without consuming and is false past the end, so callers need no bounds check. The type
    // test keeps the text literal "+" from passing as an operator.
    bool op(const char* o) const { return i_ < j_.size() && j_[i_].type == Jeton::Type::Op && j_[i_].texte == o; }
    // A node above its children; null when the tree would grow taller than kHauteurMax (a
    // chain of ten thousand additions), which the evaluator's recursion could not follow.
    static Formule haut(std::shared_ptr<Noeud> n) {
        // The children already know their heights, so one pass is enough: 1+2 has height 1, and
        // 1+2+3 has height 2 because the left sum is a child of the second one.
        for (const Formule& e : n->enfants) n->hauteur = std::max(n->hauteur, e->hauteur + 1);
        return n->hauteur > kHauteurMax ? nullptr : n;
    }
    // Both operands must be non-null, since haut reads their heights. The result may still be null
    // when the tree is too tall, so callers test it before going on.
    static Formule bin(std::string o, Formule a, Formule b) {
        auto n = std::make_shared<Noeud>();
        n->type = Noeud::Type::Binaire;
        n->texte = std::move(o);
        n->enfants = {std::move(a), std::move(b)};
        return haut(n);
    }
    // Weakest level of the grammar, and the entry for parentheses and arguments. The loop makes
    // equal operators group to the left: 1<2<3 is (1<2)<3. The parameter p is the nesting depth,
    // passed unchanged down the levels and raised only where the grammar recurses, which leads
    // either back here or to prefixe; that is why these two hold the limit test.
    Formule comparaison(int p) {
        if (p > kImbricationMax) return nullptr;
        Formule a = concat(p);
        while (a && (op("=") || op("<>") || op("<") || op(">") || op("<=") || op(">="))) {
            const std::string o = j_[i_++].texte;
            Formule b = concat(p);
            if (!b) return nullptr;
            a = bin(o, a, b);
            if (!a) return nullptr;
        }
        return a;
    }
    // Looser than addition: "a"&1+2 joins "a" with 3.
    Formule concat(int p) {
        Formule a = addition(p);
        while (a && op("&")) {
            ++i_;
            Formule b = addition(p);
            if (!b) return nullptr;
            a = bin("&", a, b);
        }
        return a;
    }
    // Left grouping matters for subtraction: 10-4-3 is (10-4)-3, which is 3.
    Formule addition(int p) {
        Formule a = produit(p);
        while (a && (op("+") || op("-"))) {
            const std::string o = j_[i_++].texte;
            Formule b = produit(p);
            if (!b) return nullptr;
            a = bin(o, a, b);
        }
        return a;
    }
    // Operands come from prefixe, so a sign may follow the operator directly, as in 2*-3.
    Formule produit(int p) {
        Formule a = prefixe(p);
        while (a && (op("*") || op("/"))) {
            const std::string o = j_[i_++].texte;
            Formule b = prefixe(p);
            if (!b) return nullptr;
            a = bin(o, a, b);
        }
        return a;
    }
    // A sign takes everything down to the power level as its operand, so -2^2 is -(2^2), which is
    // -4. Each sign costs one nesting level, so a long run such as "-----1" cannot recurse without
    // limit.
    Formule prefixe(int p) {
        if (p > kImbricationMax) return nullptr;
        if (op("-") || op("+")) {
            const bool moins = j_[i_++].texte == "-";
            Formule e = prefixe(p + 1);
            if (!e) return nullptr;
            auto n = std::make_shared<Noeud>();
            n->type = moins ? Noeud::Type::Moins : Noeud::Type::Plus;
            n->enfants = {e};
            return haut(n);
        }
        return puissance(p);
    }
    // The base is read by pourcent and the exponent by prefixe. Reading the exponent through
    // prefixe allows 2^-1 and groups powers to the right: 2^3^2 is 2^9, which is 512.
    Formule puissance(int p) {
        Formule a = pourcent(p);
        if (a && op("^")) {
            ++i_;
            Formule b = prefixe(p + 1);
            if (!b) return nullptr;
            return bin("^", a, b);
        }
        return a;
    }
    // Postfix, so it binds tighter than a power. Signs can repeat: 50%% is 50/100/100, which is
    // 0.005. If haut refuses the node, the null ends the loop and is returned.
    Formule pourcent(int p) {
        Formule a = primaire(p);
        while (a && op("%")) {
            ++i_;
            auto n = std::make_shared<Noeud>();
            n->type = Noeud::Type::Pourcent;
            n->enfants = {a};
            a = haut(n);
        }
        return a;
    }
    // Reads a literal, a reference, a range, a call, a name or a parenthesised expression. An
    // operator where an operand is due falls to the last return and makes the whole parse fail.
    Formule primaire(int p) {
        if (i_ >= j_.size()) return nullptr;
        const Jeton t = j_[i_];
        auto n = std::make_shared<Noeud>();
        if (t.type == Jeton::Type::Nombre) {
            ++i_;
            n->type = Noeud::Type::Nombre;
            n->nombre = t.nombre;
            return n;
        }
        if (t.type == Jeton::Type::Texte) {
            ++i_;
            n->type = Noeud::Type::Texte;
            n->texte = t.texte;
            return n;
        }
        if (t.type == Jeton::Type::Ref) {
            ++i_;
            n->type = Noeud::Type::Ref;
            n->texte = t.texte;
            // A range is recognised only between two reference tokens; "A1:3" is rejected. The
            // corners are kept as written and put in order during evaluation.
            if (op(":")) {
                ++i_;
                if (i_ >= j_.size() || j_[i_].type != Jeton::Type::Ref) return nullptr;
                n->type = Noeud::Type::Plage;
                n->texte2 = j_[i_++].texte;
            }
            return n;
        }
        if (t.type == Jeton::Type::Nom) {
            ++i_;
            // The lexer has dropped spaces, so "SUM (A1)" is a call too. Only ASCII letters are
            // raised to upper case, the form in which the function table is keyed.
            if (op("(")) {
                ++i_;
                n->type = Noeud::Type::Appel;
                n->texte = majusculesAscii(t.texte);
                // An empty list is handled here because comparaison would fail on ")". The node
                // has no children, so its height stays 0.
                if (op(")")) {
                    ++i_;
                    return n;
                }
                for (;;) {
                    Formule a = comparaison(p + 1);
                    // An empty argument is refused: in "IF(A1,,2)" the second argument starts on a
                    // separator, which no expression can begin with.
                    if (!a) return nullptr;
                    n->enfants.push_back(a);
                    // Both separators are accepted in both modes. In French mode a comma between
                    // two digits never gets here, since the lexer has made it part of a number.
                    if (op(",") || op(";")) {
                        ++i_;
                        continue;
                    }
                    if (op(")")) {
                        ++i_;
                        return haut(n);
                    }
                    return nullptr;
                }
            }
            // Reached only when no "(" follows, so TRUE is a constant while TRUE() is looked up as
            // a function.
            const std::string u = majusculesAscii(t.texte);
            if (u == "VRAI" || u == "TRUE" || u == "FAUX" || u == "FALSE") {
                n->type = Noeud::Type::Booleen;
                n->nombre = (u == "VRAI" || u == "TRUE") ? 1 : 0;
                return n;
            }
            // Any other bare word still parses; it becomes #NAME? when evaluated, so the error
            // belongs to that operand.
            n->type = Noeud::Type::Nom;
            n->texte = t.texte;
            return n;
        }
        // Parentheses leave no node of their own: the grouping is already expressed by the shape
        // of the tree. They do count as a nesting level.
        if (op("(")) {
            ++i_;
            Formule e = comparaison(p + 1);
            if (!e || !op(")")) return nullptr;
            ++i_;
            return e;
        }
        return nullptr;
    }
};

// A doubled quote toggles the flag twice, so the scan is still inside the text afterwards and the
// semicolon of "a""b;c" is not counted.
bool pointVirguleHorsTexte(std::string_view s) {
    bool texte = false;
    for (char c : s) {
        if (c == '"') texte = !texte;
        else if (c == ';' && !texte) return true;
    }
    return false;
}

Formule lire(std::string_view src, bool francais) {
    auto j = lexer(std::string(src), francais);
    if (!j) return nullptr;
    return Lecteur(std::move(*j)).tout();
}

}  // namespace

// Expects the text after the "=". A semicolon outside a literal is taken as a sign of French
// notation, and the other notation is tried if the first fails. So SUM(1,5) has two arguments,
// SUM(1,5;2) adds 1.5 and 2, and a lone "1,5" fails at first and then reads as 1.5. The result is
// null when both readings fail.
Formule compile(std::string_view src) {
    const bool francais = pointVirguleHorsTexte(src);
    if (Formule f = lire(src, francais)) return f;
    return lire(src, !francais);
}

// ---- Conversions ------------------------------------------------------------------------

namespace {

using V = ValeurCellule;

// Strict about the whole text but tolerant about spacing: "1 234,5" gives 1234.5 and "12 kg" gives
// nullopt.
std::optional<double> lireDecimal(std::string s) {
    // White space (no-break spaces included) removed, the first comma a point.
    std::string t;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = std::uint8_t(s[i]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') continue;
        // UTF-8 for U+00A0, the no-break space.
        if (c == 0xC2 && i + 1 < s.size() && std::uint8_t(s[i + 1]) == 0xA0) { ++i; continue; }
        // UTF-8 for U+202F and U+2009, the narrow no-break and thin spaces. The first is what
        // display puts between groups of digits, so a displayed number can be read back.
        if (c == 0xE2 && i + 2 < s.size() && std::uint8_t(s[i + 1]) == 0x80 && (std::uint8_t(s[i + 2]) == 0xAF || std::uint8_t(s[i + 2]) == 0x89)) { i += 2; continue; }
        t.push_back(char(c));
    }
    // Blank text counts as 0 here. Callers for whom blank must differ from zero, such as nombres,
    // nombreLu and texteFormat, test trimAscii first.
    if (t.empty()) return 0.0;
    // Only the first comma is replaced, so "1,234,5" still contains one and is refused at the end.
    if (auto v = t.find(','); v != std::string::npos) t[v] = '.';
    // sign, digits, optional fraction, optional exponent
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    std::size_t chiffres = 0;
    while (i < t.size() && std::isdigit(std::uint8_t(t[i]))) ++i, ++chiffres;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(std::uint8_t(t[i]))) ++i, ++chiffres;
    }
    // Digits may stand on either side of the point, so "5." and ".5" pass, while "-" and "." have
    // none and fail.
    if (!chiffres) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        // Unlike in the lexer, an exponent without digits is an error, as there is no next token
        // to leave the letter to.
        if (k >= t.size() || !std::isdigit(std::uint8_t(t[k]))) return std::nullopt;
        while (k < t.size() && std::isdigit(std::uint8_t(t[k]))) ++k;
        i = k;
    }
    if (i != t.size()) return std::nullopt;
    return std::strtod(t.c_str(), nullptr);
}

std::string enTexteNombre(double v) { return shortestNumber(v); }

std::string minuscules(const std::string& s);
std::string majuscules(const std::string& s);

}  // namespace

// ---- The evaluator ------------------------------------------------------------------------

namespace {

// Evaluates cells on demand and remembers them. It keeps references to the raw texts and to the
// context, so both must outlive it. cellule and eval are mutually recursive, and the two counters
// limit that recursion.
class Evaluateur {
public:
    Evaluateur(const std::vector<std::vector<std::string>>& raw, const Contexte& ctx) : raw_(raw), ctx_(ctx) {
        for (const auto& r : raw) cols_ = std::max(cols_, r.size());
        cols_ = std::min<std::size_t>(cols_, kColonnesMax - 1);
        // With a given seed the random functions repeat the same values from one run to the next.
        gen_.seed(ctx.graine ? *ctx.graine : std::random_device{}());
    }

    // Gives the value of one cell, computing it at most once when it finishes. The result is never
    // a range, because a formula's result passes through scalaire before it is stored.
    V cellule(long long r, long long c) {
        // Rows may differ in length, so the column is checked against its own row, after the row
        // index is known to be valid. Positions outside the grid read as empty instead of failing.
        if (r < 0 || c < 0 || std::size_t(r) >= raw_.size() || std::size_t(c) >= raw_[std::size_t(r)].size() || c >= kColonnesMax - 1) return Vide{};
        // The test above keeps c below kColonnesMax, so two cells cannot share a key.
        const long long cle = r * kColonnesMax + c;
        auto it = etat_.find(cle);
        if (it != etat_.end()) {
            // Meeting a cell still being computed means it depends on itself. With A1 "=B1" and B1
            // "=A1", A1 is marked, B1 asks for A1 and gets the cycle error, and A1 receives it in
            // turn.
            if (it->second.enCours) return Erreur::Cycle;
            return it->second.valeur;
        }
        const std::string& texte = raw_[std::size_t(r)][std::size_t(c)];
        if (texte.empty() || texte[0] != '=') {
            V v = literal(texte);
            etat_[cle] = {false, v};
            return v;
        }
        if (profondeur_ >= kProfondeurMax) return Erreur::Value;  // not memoised: a shallower path may finish it
        // The mark must be set before eval runs; without it a cycle would recurse until a limit
        // stopped it instead of being reported as one.
        etat_[cle] = {true, Vide{}};
        ++profondeur_;
        V v;
        const Formule f = compile(std::string_view(texte).substr(1));
        if (!f) v = Erreur::Name;
        else {
            // Catching here lets the lines below run. Otherwise an exception would leave
            // profondeur_ raised and the cell marked as in progress, and later reads would report
            // a cycle.
            try {
                // A formula whose result is a range, such as "=A1:A3", takes the value of A1.
                v = scalaire(eval(*f));
            } catch (...) {
                v = Erreur::Value;
            }
        }
        --profondeur_;
        // Looked up by key again, because the recursive calls may have inserted cells and a rehash
        // invalidates iterators.
        etat_[cle] = {false, v};
        return v;
    }

    // A range stands for its first cell where one value is expected.
    V scalaire(const V& v) {
        if (auto p = std::get_if<Plage>(&v)) return cellule(p->r1, p->c1);
        return v;
    }

    // Lists a range row by row, or a single value as a list of one. Functions that pair two ranges
    // by position rely on this order. A range reaching past the grid still gives one element per
    // position, the outside ones empty.
    std::vector<V> aplatir(const V& v) {
        std::vector<V> out;
        if (auto p = std::get_if<Plage>(&v)) {
            for (long long r = p->r1; r <= p->r2; ++r)
                for (long long c = p->c1; c <= p->c2; ++c) out.push_back(cellule(r, c));
        } else {
            out.push_back(v);
        }
        return out;
    }

    double aleatoire() { return std::uniform_real_distribution<double>(0, 1)(gen_); }
    const Contexte& contexte() const { return ctx_; }

    V eval(const Noeud& n);

private:
    // valeur means something only once enCours is false.
    struct Etat {
        bool enCours;
        V valeur;
    };
    const std::vector<std::vector<std::string>>& raw_;
    const Contexte& ctx_;
    std::size_t cols_ = 0;
    std::unordered_map<long long, Etat> etat_;
    // Counts formula cells in progress, while pile_ counts the frames of eval; one cell can use
    // many frames, so both are limited.
    int profondeur_ = 0;
    int pile_ = 0;
    std::mt19937_64 gen_;
};

// The result is a double or an error and nothing else, which is what lets callers test isErr and
// then use num. Empty counts as 0, and an infinite or NaN number becomes #NUM! at this point.
V versNombre(const V& v) {
    if (isErr(v)) return v;
    if (std::holds_alternative<Vide>(v)) return 0.0;
    if (auto d = std::get_if<double>(&v)) return std::isfinite(*d) ? V(*d) : V(Erreur::Num);
    if (auto b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto s = std::get_if<std::string>(&v)) {
        auto n = lireDecimal(*s);
        if (!n) return Erreur::Value;
        return *n;
    }
    return Erreur::Value;
}

// Gives a string or an error. A range is #VALUE! here, so callers reduce it with scalaire or
// aplatir first.
V versTexte(const V& v) {
    if (isErr(v)) return v;
    if (std::holds_alternative<Vide>(v)) return std::string();
    if (auto b = std::get_if<bool>(&v)) return std::string(*b ? "VRAI" : "FAUX");
    if (auto d = std::get_if<double>(&v)) return enTexteNombre(*d);
    if (auto s = std::get_if<std::string>(&v)) return *s;
    return Erreur::Value;
}

std::string trimAscii(const std::string& s) {
    // placeholder
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(std::uint8_t(s[a]))) ++a;
    while (b > a && std::isspace(std::uint8_t(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Text is tried as a truth word, then as blank, then as a number, so "0" is false. Any other text,
// such as "abc", is true, so a value that is neither an error nor a range converts without an
// error.
V versBooleen(const V& v) {
    if (isErr(v)) return v;
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto d = std::get_if<double>(&v)) return *d != 0;
    if (std::holds_alternative<Vide>(v)) return false;
    if (auto s = std::get_if<std::string>(&v)) {
        const std::string u = majusculesAscii(trimAscii(*s));
        if (u == "VRAI" || u == "TRUE") return true;
        if (u == "FAUX" || u == "FALSE" || u.empty()) return false;
        if (auto n = lireDecimal(u)) return *n != 0;
        return true;
    }
    return Erreur::Value;
}

// std::get throws if the variant holds something else, so the value must come from versNombre and
// have passed isErr.
double num(const V& v) { return std::get<double>(v); }

// ---- UTF-16 code units for the text functions ----------------------------------------------

std::u16string u16(const std::string& s) {
    std::u16string out;
    const std::string t = core::toValidUtf8(s);
    for (std::size_t i = 0; i < t.size();) {
        const auto c = std::uint8_t(t[i]);
        char32_t cp;
        std::size_t n;
        if (c < 0x80) cp = c, n = 1;
        else if (c < 0xE0) cp = c & 0x1F, n = 2;
        else if (c < 0xF0) cp = c & 0x0F, n = 3;
        else cp = c & 0x07, n = 4;
        for (std::size_t k = 1; k < n && i + k < t.size(); ++k) cp = (cp << 6) | (std::uint8_t(t[i + k]) & 0x3F);
        i += n;
        if (cp >= 0x10000) {
            // Builds a surrogate pair. For U+1F600 the remainder is F600; its upper bits are 3D
            // and its lower ten bits 200, giving D83D and DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

std::string u8(const std::u16string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            // Joins the halves again: D83D and DE00 give 10000 + (3D << 10) + 200 in hexadecimal,
            // which is 1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;  // a lone half: the text was cut inside a pair
        }
        core::appendUtf8(out, cp);
    }
    return out;
}

// Case mapping of the scripts the site's locales write (Latin, Greek, Cyrillic), without
// locale rules; ß upper-cases to "SS".
char32_t versMaj(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // U+00F7 is the division sign sitting among the small letters; subtracting 32 would turn it
    // into the multiplication sign.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    // The capital of ÿ lies outside its block, so the fixed distance does not apply.
    if (c == 0xFF) return 0x178;
    // In this block a capital and its small letter are neighbours. The excluded codes have no such
    // neighbour.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // In these two stretches the capital has the odd code, elsewhere the even one: U+013A goes
        // to U+0139, but U+0101 goes to U+0100.
        const bool pair = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (pair) return (c % 2 == 0) ? c - 1 : c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
    // The final sigma shares its capital with the ordinary sigma; minus 32 would land on U+03A2,
    // which is not a letter.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    // The second row of small Cyrillic letters is 80 away from its capitals: U+0451 goes to
    // U+0401.
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

char32_t versMin(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    // Has to come before the neighbour rule, which would take the even code U+0178 to U+0179.
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        const bool pair = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (pair) return (c % 2 == 1) ? c + 1 : c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// Decides where words begin and end for nomPropre. Arabic letters count although they have no
// case, but the digits U+0660 to U+0669 inside that block do not.
bool estLettre(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
           (c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x4FF) || (c >= 0x600 && c <= 0x6FF && !(c >= 0x660 && c <= 0x669));
}

// Calls f once per code point and lets it append to the result, so one character may become
// several. The passage through UTF-16 and back leaves well-formed UTF-8, which the decoding loop
// depends on.
template <class F>
std::string mapper(const std::string& s, F&& f) {
    std::u16string u = u16(s), out;
    std::string r;
    const std::string t = u8(u);
    // Walk code points of the valid UTF-8 text.
    for (std::size_t i = 0; i < t.size();) {
        const auto c = std::uint8_t(t[i]);
        char32_t cp;
        std::size_t n;
        if (c < 0x80) cp = c, n = 1;
        else if (c < 0xE0) cp = c & 0x1F, n = 2;
        else if (c < 0xF0) cp = c & 0x0F, n = 3;
        else cp = c & 0x07, n = 4;
        for (std::size_t k = 1; k < n && i + k < t.size(); ++k) cp = (cp << 6) | (std::uint8_t(t[i + k]) & 0x3F);
        i += n;
        f(cp, r);
    }
    return r;
}

std::string majuscules(const std::string& s) {
    return mapper(s, [](char32_t c, std::string& r) {
        // Handled here because versMaj returns a single code point. minuscules does not undo it,
        // so "straße" and "STRASSE" stay different in comparisons that ignore case.
        if (c == 0xDF) r += "SS";
        else core::appendUtf8(r, versMaj(c));
    });
}

std::string minuscules(const std::string& s) {
    return mapper(s, [](char32_t c, std::string& r) { core::appendUtf8(r, versMin(c)); });
}

// A letter is raised when the character before it was not a letter, so hyphens and apostrophes
// start a new word: "jean-pierre l'été" becomes "Jean-Pierre L'Été".
std::string nomPropre(const std::string& s) {
    bool dansMot = false;
    return mapper(s, [&](char32_t c, std::string& r) {
        if (estLettre(c)) {
            if (!dansMot && c == 0xDF) r += "Ss";
            else core::appendUtf8(r, dansMot ? versMin(c) : versMaj(c));
            dansMot = true;
        } else {
            core::appendUtf8(r, c);
            dansMot = false;
        }
    });
}

// ---- Dates ---------------------------------------------------------------------------------

long long joursCivils(long long y, long long m, long long d) {
    // Counts days from 1970-01-01. January and February are moved to the end of the previous year,
    // so that a leap day comes last in its year and does not shift the other months.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are lowered by 399 first to get a
    // floor: year -1 falls in era -1.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before it: 0 for March,
    // 31 for April, 61 for May.
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the distance from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + doe - 719468;
}

// Inverse of joursCivils, again with years starting in March; the year is adjusted at the end when
// the month turns out to be January or February.
void civil(long long z, long long& y, long long& m, long long& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days out of the day count before dividing by 365, which gives a year from 0
    // to 399 within the era.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Day 0 of the serial numbers. It lies 25569 days before 1970-01-01, and serial 2 is 1900-01-01.
const long long kZero = joursCivils(1899, 12, 30);

struct Instant {
    long long y, m, d, h, mi, s;
};

// Serials a calendar date can be made of (about ±270,000 years): beyond, a date function is
// #NUM! and no conversion to an integer overflows.
bool dansLesDates(double serial) { return std::isfinite(serial) && std::fabs(serial) < 1e8; }

// A double brought into [lo, hi] before it becomes an integer (NaN gives lo).
long long borne(double v, long long lo, long long hi) {
    // Written as a negation because any comparison with NaN is false, which sends NaN here too.
    // Both limits are tested before the cast, since converting a double outside the integer's
    // range is undefined.
    if (!(v >= double(lo))) return lo;
    if (v >= double(hi)) return hi;
    return (long long)v;
}

// Splits a serial into date and time of day. Serial 2.75 gives 1900-01-01 at 18:00:00. An
// out-of-range serial is read as 0, so callers test dansLesDates beforehand to report it.
Instant instantDe(double serial) {
    if (!dansLesDates(serial)) serial = 0;
    // Rounded to whole milliseconds because a time is seldom an exact binary fraction: one just
    // under a full second would otherwise show the second before.
    const double ms = std::round(serial * 86400000.0);
    // The floor keeps the time of day positive for negative serials: -0.25 is day -1 with 64800
    // seconds left, so 18:00 on 1899-12-29.
    const long long jours = (long long)std::floor(ms / 86400000.0);
    long long reste = (long long)(ms - double(jours) * 86400000.0) / 1000;
    Instant t{};
    civil(kZero + jours, t.y, t.m, t.d);
    t.h = reste / 3600;
    t.mi = reste / 60 % 60;
    t.s = reste % 60;
    return t;
}

// ---- Criteria ------------------------------------------------------------------------------

bool motif(const std::u16string& p, const std::u16string& t) {
    // "*" any run, "?" any one; iterative with backtracking on the last star.
    std::size_t i = 0, j = 0, etoile = std::u16string::npos, retour = 0;
    // On a mismatch the pattern returns to just after the last star, which then absorbs one more
    // character. With "*ab" on "aab", the first try matches "a" and fails on the second "a"; the
    // star takes the first "a" and the rest matches.
    while (j < t.size()) {
        if (i < p.size() && (p[i] == u'?' || p[i] == t[j])) ++i, ++j;
        else if (i < p.size() && p[i] == u'*') etoile = i++, retour = j;
        else if (etoile != std::u16string::npos) i = etoile + 1, j = ++retour;
        else return false;
    }
    while (i < p.size() && p[i] == u'*') ++i;
    // Stars left at the end of the pattern match an empty run, so they were skipped; anything else
    // left means no match.
    return i == p.size();
}

// A parsed condition. op says which field counts: n for "nombre", p for "motif", t for "texte",
// and for the comparison signs n if it is set, otherwise t. With rien set the condition matches
// nothing.
struct Critere {
    bool rien = false;
    std::string op;  // "", "<>", ">=", "<=", "=", "<", ">", "motif", "nombre", "texte"
    std::optional<double> n;
    std::string t;
    std::u16string p;
};

// Expects a single value, not a range. Blank input becomes the "texte" condition with an empty
// text, which matches empty cells.
Critere critere(const V& v) {
    Critere c;
    if (isErr(v)) {
        c.rien = true;
        return c;
    }
    if (auto d = std::get_if<double>(&v)) {
        c.op = "nombre";
        c.n = *d;
        return c;
    }
    const std::string texte = trimAscii(std::get<std::string>(versTexte(v)));
    // The two-character signs come first; otherwise "<>5" would be read as "<" with the operand
    // ">5".
    for (const char* o : {"<>", ">=", "<=", "=", "<", ">"}) {
        if (texte.rfind(o, 0) == 0) {
            c.op = o;
            c.t = trimAscii(texte.substr(std::strlen(o)));
            // A sign with nothing after it must not become a comparison with 0, which is how blank
            // text would read. Left without a number, "<>" alone matches the cells whose text is
            // not empty.
            if (!c.t.empty()) c.n = lireDecimal(c.t);
            return c;
        }
    }
    // Wildcards count only without a comparison sign: in "<>a*" the star is an ordinary character.
    if (texte.find_first_of("*?") != std::string::npos) {
        c.op = "motif";
        // Both the pattern and the tested text are lower-cased, so matching ignores case.
        c.p = u16(minuscules(texte));
        return c;
    }
    c.op = "texte";
    c.t = texte;
    return c;
}

bool correspond(const Critere& c, const V& v) {
    if (c.rien) return false;
    // A number also matches text that reads as the same number, and 0 matches an empty cell.
    // Booleans do not match numbers.
    if (c.op == "nombre") {
        if (auto d = std::get_if<double>(&v)) return *d == *c.n;
        if (std::holds_alternative<Vide>(v)) return *c.n == 0;
        if (auto s = std::get_if<std::string>(&v)) {
            auto n = lireDecimal(*s);
            return n && *n == *c.n;
        }
        return false;
    }
    if (c.op == "motif") {
        // Numbers and booleans are matched through their text form; an error matches no pattern.
        const V t = versTexte(v);
        return !isErr(t) && motif(c.p, u16(minuscules(std::get<std::string>(t))));
    }
    const V tv = versTexte(v);
    const std::string vt = isErr(tv) ? "" : std::get<std::string>(tv);
    if (c.op == "texte") return minuscules(vt) == minuscules(c.t);
    if (c.n) {
        std::optional<double> x;
        if (std::holds_alternative<Vide>(v)) x = 0.0;
        else if (auto d = std::get_if<double>(&v)) x = *d;
        else if (auto s = std::get_if<std::string>(&v)) x = lireDecimal(*s);
        // A cell that does not read as a number cannot be ordered against one, so it satisfies
        // only "<>": text is skipped by ">5" but kept by "<>5".
        if (!x) return c.op == "<>";
        const double a = *x, b = *c.n;
        if (c.op == "<>") return a != b;
        if (c.op == ">=") return a >= b;
        if (c.op == "<=") return a <= b;
        if (c.op == "=") return a == b;
        if (c.op == "<") return a < b;
        return a > b;
    }
    // Compares the bytes of lower-cased UTF-8, which orders text by code point.
    const std::string a = minuscules(vt), b = minuscules(c.t);
    if (c.op == "<>") return a != b;
    if (c.op == ">=") return a >= b;
    if (c.op == "<=") return a <= b;
    if (c.op == "=") return a == b;
    if (c.op == "<") return a < b;
    return a > b;
}

// ---- Functions -----------------------------------------------------------------------------

using Args = std::vector<V>;
using Fonction = std::function<V(Evaluateur&, const Args&)>;

// Numeric aggregation: a range gives its numbers and its texts that read as numbers (its
// first error returned); a scalar converts (a non-numeric text is #VALUE!).
std::optional<Erreur> nombres(Evaluateur& ev, const Args& a, std::vector<double>& out) {
    // A reference to one cell arrives as that cell's value and therefore follows the scalar rule:
    // TRUE in A1 adds 1 in SUM(A1) but is passed over in SUM(A1:A2).
    for (const V& x : a) {
        if (std::holds_alternative<Plage>(x)) {
            for (const V& c : ev.aplatir(x)) {
                if (auto e = std::get_if<Erreur>(&c)) return *e;
                if (auto d = std::get_if<double>(&c)) out.push_back(*d);
                else if (auto s = std::get_if<std::string>(&c)) {
                    // Blank text is left out explicitly; lireDecimal would read it as 0, which
                    // would change a count or a mean.
                    if (auto n = lireDecimal(*s); n && !trimAscii(*s).empty()) out.push_back(*n);
                }
            }
        } else {
            const V n = versNombre(x);
            if (auto e = std::get_if<Erreur>(&n)) return *e;
            out.push_back(num(n));
        }
    }
    return std::nullopt;
}

// Declares the list and returns the first error from the enclosing function, so it only works
// where ev and a are in scope and the return type can hold an error.
#define NOMBRES(liste)                               \
    std::vector<double> liste;                       \
    if (auto e = nombres(ev, a, liste)) return *e;

// A missing argument reads as an empty cell, so callers need no size check for it.
V arg(const Args& a, std::size_t i) { return i < a.size() ? a[i] : V(Vide{}); }

// The number conversion of argument i, or its error.
#define N(var, i, defaut)                                                       \
    double var = defaut;                                                        \
    if (i < a.size()) {                                                         \
        const V tmp_##var = versNombre(ev.scalaire(a[i]));                      \
        if (auto e = std::get_if<Erreur>(&tmp_##var)) return *e;                \
        var = num(tmp_##var);                                                   \
    }
// Same pattern for text. There is no default: a missing argument gives the empty string.
#define T(var, i)                                                               \
    std::string var;                                                            \
    {                                                                           \
        const V tmp_##var = versTexte(ev.scalaire(arg(a, i)));                  \
        if (auto e = std::get_if<Erreur>(&tmp_##var)) return *e;                \
        var = std::get<std::string>(tmp_##var);                                 \
    }

// Works on the magnitude, so it rounds away from zero: -1.21 to one decimal is -1.3. The small
// subtraction absorbs binary noise: 2.2 * 100 is slightly over 220, and without it the ceiling
// would be 221.
double arrondiSup(double v, double f) { return (v < 0 ? -1 : 1) * std::ceil(std::fabs(v) * f - 1e-9) / f; }

std::string texteFormat(Evaluateur& ev, const V& valeur, const std::string& format);

// Equality for the lookup functions. A number equals only a number, so 5 does not find the text
// "5" and an empty cell does not pass for 0. The rest is compared as text without regard to case.
bool egalRecherche(const V& a, const V& b) {
    const double* x = std::get_if<double>(&a);
    const double* y = std::get_if<double>(&b);
    if (x && y) return *x == *y;
    if (x || y) return false;
    const V ta = versTexte(a), tb = versTexte(b);
    if (isErr(ta) || isErr(tb)) return false;
    return minuscules(std::get<std::string>(ta)) == minuscules(std::get<std::string>(tb));
}

// Stricter than versNombre: empty cells, booleans and blank text give no number, so an approximate
// match passes over them instead of seeing 0 or 1.
std::optional<double> nombreLu(const V& v) {
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto s = std::get_if<std::string>(&v)) {
        if (trimAscii(*s).empty()) return std::nullopt;
        return lireDecimal(*s);
    }
    return std::nullopt;
}

// Table of functions by English upper-case name, built at the first call and unchanged afterwards.
// Each entry receives arguments already evaluated, where a range is still a Plage. Apart from the
// few names listed in eval, an entry is not called when a direct argument is an error, but it can
// still meet errors inside a range.
const std::map<std::string, Fonction>& fonctions() {
    static const std::map<std::string, Fonction> f = [] {
        std::map<std::string, Fonction> m;
        m["SUM"] = [](Evaluateur& ev, const Args& a) -> V { NOMBRES(x); double s = 0; for (double v : x) s += v; return s; };
        m["PRODUCT"] = [](Evaluateur& ev, const Args& a) -> V { NOMBRES(x); double s = 1; for (double v : x) s *= v; return s; };
        m["AVERAGE"] = [](Evaluateur& ev, const Args& a) -> V { NOMBRES(x); if (x.empty()) return Erreur::Div0; double s = 0; for (double v : x) s += v; return s / double(x.size()); };
        m["MIN"] = [](Evaluateur& ev, const Args& a) -> V { NOMBRES(x); return x.empty() ? 0.0 : *std::min_element(x.begin(), x.end()); };
        m["MAX"] = [](Evaluateur& ev, const Args& a) -> V { NOMBRES(x); return x.empty() ? 0.0 : *std::max_element(x.begin(), x.end()); };
        m["MEDIAN"] = [](Evaluateur& ev, const Args& a) -> V {
            NOMBRES(x);
            if (x.empty()) return Erreur::Num;
            std::sort(x.begin(), x.end());
            const std::size_t n = x.size();
            // An even count takes the mean of the two middle values: 1, 2, 3, 4 gives 2.5.
            return n % 2 ? x[n / 2] : (x[n / 2 - 1] + x[n / 2]) / 2;
        };
        m["STDEV"] = [](Evaluateur& ev, const Args& a) -> V {
            NOMBRES(x);
            // The divisor below is the count minus one, so at least two values are needed.
            if (x.size() < 2) return Erreur::Div0;
            double s = 0;
            for (double v : x) s += v;
            const double moy = s / double(x.size());
            double q = 0;
            for (double v : x) q += (v - moy) * (v - moy);
            return std::sqrt(q / double(x.size() - 1));
        };
        m["COUNT"] = [](Evaluateur& ev, const Args& a) -> V { NOMBRES(x); return double(x.size()); };
        // Errors found inside a range are counted, but a formula whose result is "" is not.
        m["COUNTA"] = [](Evaluateur& ev, const Args& a) -> V {
            double n = 0;
            for (const V& x : a)
                for (const V& c : ev.aplatir(x))
                    if (!std::holds_alternative<Vide>(c) && !(std::holds_alternative<std::string>(c) && std::get<std::string>(c).empty())) ++n;
            return n;
        };
        m["COUNTBLANK"] = [](Evaluateur& ev, const Args& a) -> V {
            // A reference to one cell has already become a value by now, so only a true range such
            // as A1:A1 is accepted.
            if (a.empty() || !std::holds_alternative<Plage>(a[0])) return Erreur::Value;
            double n = 0;
            for (const V& c : ev.aplatir(a[0]))
                if (std::holds_alternative<Vide>(c) || (std::holds_alternative<std::string>(c) && std::get<std::string>(c).empty())) ++n;
            return n;
        };
        m["ABS"] = [](Evaluateur& ev, const Args& a) -> V { N(x, 0, 0); return std::fabs(x); };
        m["SIGN"] = [](Evaluateur& ev, const Args& a) -> V { N(x, 0, 0); return double((x > 0) - (x < 0)); };
        // Floors, so -2.5 gives -3, whereas TRUNC gives -2.
        m["INT"] = [](Evaluateur& ev, const Args& a) -> V { N(x, 0, 0); return std::floor(x); };
        m["TRUNC"] = [](Evaluateur& ev, const Args& a) -> V { N(x, 0, 0); return std::trunc(x); };
        m["SQRT"] = [](Evaluateur& ev, const Args& a) -> V { N(x, 0, 0); if (x < 0) return Erreur::Num; return std::sqrt(x); };
        m["POWER"] = [](Evaluateur& ev, const Args& a) -> V { N(x, 0, 0); N(y, 1, 0); return std::pow(x, y); };
        m["EXP"] = [](Evaluateur& ev, const Args& a) -> V { N(x, 0, 0); return std::exp(x); };
        m["LN"] = [](Evaluateur& ev, const Args& a) -> V { N(x, 0, 0); if (x <= 0) return Erreur::Num; return std::log(x); };
        m["LOG10"] = [](Evaluateur& ev, const Args& a) -> V { N(x, 0, 0); if (x <= 0) return Erreur::Num; return std::log10(x); };
        // Using the floor gives the result the sign of the divisor: MOD(-3,2) is -3 - 2 * -2,
        // which is 1.
        m["MOD"] = [](Evaluateur& ev, const Args& a) -> V { N(x, 0, 0); N(y, 1, 0); if (y == 0) return Erreur::Div0; return x - y * std::floor(x / y); };
        // Rounds halves away from zero; a negative digit count rounds to the left of the point, so
        // ROUND(1234,-2) is 1200.
        m["ROUND"] = [](Evaluateur& ev, const Args& a) -> V {
            N(v, 0, 0); N(d, 1, 0);
            const double f = std::pow(10.0, std::trunc(d));
            const double x = std::fabs(v) * f;
            // Adding x * 2^-52 lifts products that fell just short of a half: 1.005 * 100 comes
            // out as 100.49999999999999, and without it the result would be 1 instead of 1.01.
            return (v < 0 ? -1 : 1) * std::floor(x + x * std::ldexp(1.0, -52) + 0.5) / f;
        };
        m["ROUNDUP"] = [](Evaluateur& ev, const Args& a) -> V { N(v, 0, 0); N(d, 1, 0); return arrondiSup(v, std::pow(10.0, std::trunc(d))); };
        m["ROUNDDOWN"] = [](Evaluateur& ev, const Args& a) -> V {
            N(v, 0, 0); N(d, 1, 0);
            const double f = std::pow(10.0, std::trunc(d));
            // The small addition plays the opposite part to the one in arrondiSup: 1.15 * 100 is
            // 114.99999999999999, which would otherwise drop to 114.
            return (v < 0 ? -1 : 1) * std::floor(std::fabs(v) * f + 1e-9) / f;
        };
        // Next multiple upward: CEILING(7,5) is 5 * 2, which is 10. A step of 0 is caught before
        // the division and gives 0 here, but #DIV/0! in FLOOR.
        m["CEILING"] = [](Evaluateur& ev, const Args& a) -> V { N(n, 0, 0); N(s, 1, 1); if (s == 0) return 0.0; return std::ceil(n / s) * s; };
        m["FLOOR"] = [](Evaluateur& ev, const Args& a) -> V { N(n, 0, 0); N(s, 1, 1); if (s == 0) return Erreur::Div0; return std::floor(n / s) * s; };
        m["IF"] = [](Evaluateur& ev, const Args& a) -> V {
            const V c = versBooleen(ev.scalaire(arg(a, 0)));
            if (isErr(c)) return c;
            // With a condition alone, the condition itself is the result; without a third
            // argument, a false condition gives FALSE.
            if (std::get<bool>(c)) return a.size() > 1 ? a[1] : c;
            return a.size() > 2 ? a[2] : (a.size() > 1 ? V(false) : c);
        };
        // Works only because eval lets errors through for this name. The replacement is returned
        // as it is, even if it is a range.
        m["IFERROR"] = [](Evaluateur& ev, const Args& a) -> V { const V x = ev.scalaire(arg(a, 0)); return isErr(x) ? arg(a, 1) : x; };
        m["IFNA"] = [](Evaluateur& ev, const Args& a) -> V {
            const V x = ev.scalaire(arg(a, 0));
            return std::holds_alternative<Erreur>(x) && std::get<Erreur>(x) == Erreur::NA ? arg(a, 1) : x;
        };
        // The start value is the neutral one, so AND of nothing is true and OR of nothing is
        // false. The loop does not stop when the result is settled, so that an error further on is
        // still returned.
        auto logique = [](bool et) {
            return [et](Evaluateur& ev, const Args& a) -> V {
                bool r = et;
                for (const V& x : a)
                    for (const V& c : ev.aplatir(x)) {
                        const V b = versBooleen(c);
                        if (isErr(b)) return b;
                        r = et ? (r && std::get<bool>(b)) : (r || std::get<bool>(b));
                    }
                return r;
            };
        };
        m["AND"] = logique(true);
        m["OR"] = logique(false);
        m["NOT"] = [](Evaluateur& ev, const Args& a) -> V { const V b = versBooleen(ev.scalaire(arg(a, 0))); if (isErr(b)) return b; return !std::get<bool>(b); };
        m["ISBLANK"] = [](Evaluateur& ev, const Args& a) -> V { return std::holds_alternative<Vide>(ev.scalaire(arg(a, 0))); };
        m["ISNUMBER"] = [](Evaluateur& ev, const Args& a) -> V { return std::holds_alternative<double>(ev.scalaire(arg(a, 0))); };
        m["ISTEXT"] = [](Evaluateur& ev, const Args& a) -> V { const V x = ev.scalaire(arg(a, 0)); return std::holds_alternative<std::string>(x) && !std::get<std::string>(x).empty(); };
        m["ISERROR"] = [](Evaluateur& ev, const Args& a) -> V { return isErr(ev.scalaire(arg(a, 0))); };
        m["LEN"] = [](Evaluateur& ev, const Args& a) -> V { T(t, 0); return double(u16(t).size()); };
        m["LEFT"] = [](Evaluateur& ev, const Args& a) -> V {
            // The default count applies only when the argument is absent: LEFT("abc") is "a",
            // while an empty cell as the count reads as 0 and gives "".
            T(t, 0); N(n, 1, 1);
            const auto u = u16(t);
            const double k = std::trunc(n);
            // The count is limited to the length while still a double; converting a huge one to an
            // integer first would be undefined.
            return u8(u.substr(0, k <= 0 ? 0 : std::size_t(std::min<double>(k, double(u.size())))));
        };
        m["RIGHT"] = [](Evaluateur& ev, const Args& a) -> V {
            T(t, 0); N(n, 1, 1);
            const auto u = u16(t);
            const double k = std::floor(n);
            if (k <= 0) return std::string();
            const std::size_t kk = std::size_t(std::min<double>(k, double(u.size())));
            return u8(u.substr(u.size() - kk));
        };
        m["MID"] = [](Evaluateur& ev, const Args& a) -> V {
            T(t, 0); N(s, 1, 1); N(n, 2, 0);
            const auto u = u16(t);
            // Positions start at 1, and a start below that is read as 1: MID("bonjour",4,3) begins
            // at index 3 and gives "jou".
            const double debut = std::max(1.0, std::trunc(s)) - 1, longueur = std::max(0.0, std::trunc(n));
            // Must precede substr, which throws when the start lies beyond the end.
            if (debut >= double(u.size())) return std::string();
            return u8(u.substr(std::size_t(debut), std::size_t(std::min(longueur, double(u.size())))));
        };
        m["UPPER"] = [](Evaluateur& ev, const Args& a) -> V { T(t, 0); return majuscules(t); };
        m["LOWER"] = [](Evaluateur& ev, const Args& a) -> V { T(t, 0); return minuscules(t); };
        m["PROPER"] = [](Evaluateur& ev, const Args& a) -> V { T(t, 0); return nomPropre(t); };
        m["TRIM"] = [](Evaluateur& ev, const Args& a) -> V {
            T(t, 0);
            std::string out;
            bool blanc = false;
            for (char c : trimAscii(t)) {
                // A blank is only noted, and written when another character follows, so a run of
                // blanks becomes one space.
                if (std::isspace(std::uint8_t(c))) blanc = true;
                else {
                    if (blanc) out.push_back(' ');
                    blanc = false;
                    out.push_back(c);
                }
            }
            return out;
        };
        m["SUBSTITUTE"] = [](Evaluateur& ev, const Args& a) -> V {
            T(t, 0); T(de, 1); T(par, 2);
            // An empty search text is found at each position without advancing i, so the loop
            // below would not end.
            if (de.empty()) return t;
            std::string out;
            for (std::size_t i = 0;;) {
                const std::size_t k = t.find(de, i);
                if (k == std::string::npos) return out + t.substr(i);
                out += t.substr(i, k - i) + par;
                // Continues after the replaced part, so inserted text is not searched again:
                // replacing "a" with "aa" in "aaa" gives six letters and stops.
                i = k + de.size();
            }
        };
        m["CONCATENATE"] = [](Evaluateur& ev, const Args& a) -> V {
            std::string out;
            for (const V& x : a)
                for (const V& c : ev.aplatir(x)) {
                    const V t = versTexte(c);
                    if (isErr(t)) return t;
                    out += std::get<std::string>(t);
                }
            return out;
        };
        m["TEXTJOIN"] = [](Evaluateur& ev, const Args& a) -> V {
            T(sep, 0);
            const V ig = versBooleen(ev.scalaire(arg(a, 1)));
            if (isErr(ig)) return ig;
            std::string out;
            bool premier = true;
            for (std::size_t i = 2; i < a.size(); ++i)
                for (const V& c : ev.aplatir(a[i])) {
                    const V t = versTexte(c);
                    if (isErr(t)) return t;
                    if (std::get<bool>(ig) && std::get<std::string>(t).empty()) continue;
                    // premier records whether something has been written, not the position,
                    // because skipped empties must leave no separator: "a", "", "b" joined by "-"
                    // gives "a-b", or "a--b" when empties are kept.
                    out += (premier ? "" : sep) + std::get<std::string>(t);
                    premier = false;
                }
            return out;
        };
        // Case-sensitive, unlike the comparisons. The position starts at 1 and counts UTF-16
        // units, so it can be handed to MID.
        m["FIND"] = [](Evaluateur& ev, const Args& a) -> V {
            T(quoi, 0); T(ou, 1); N(de, 2, 1);
            const auto q = u16(quoi), o = u16(ou);
            const double debut = std::max(1.0, std::trunc(de)) - 1;
            // A start equal to the length is allowed, which lets an empty search text be found at
            // the end.
            if (debut > double(o.size())) return Erreur::Value;
            const std::size_t k = o.find(q, std::size_t(debut));
            if (k == std::u16string::npos) return Erreur::Value;
            return double(k + 1);
        };
        m["TEXT"] = [](Evaluateur& ev, const Args& a) -> V {
            const V v = ev.scalaire(arg(a, 0));
            if (isErr(v)) return v;
            T(format, 1);
            return texteFormat(ev, v, format);
        };
        m["VALUE"] = [](Evaluateur& ev, const Args& a) -> V { return versNombre(ev.scalaire(arg(a, 0))); };
        // Gives seconds since 1970 shifted to local time. A clock supplied by the context is used
        // with its own offset in minutes, so results can be repeated; otherwise the system clock
        // and time zone are used.
        auto maintenant = [](Evaluateur& ev) {
            const Contexte& c = ev.contexte();
            if (c.maintenant) return *c.maintenant + c.decalageMinutes * 60.0;
            const auto now = std::chrono::system_clock::now();
            const double s = std::chrono::duration<double>(now.time_since_epoch()).count();
            const std::time_t t = std::time_t(s);
            std::tm local{};
            localtime_r(&t, &local);
            return s + double(local.tm_gmtoff);
        };
        // 25569 is the serial of 1970-01-01. The floor drops the time of day, which NOW keeps as a
        // fraction.
        m["TODAY"] = [maintenant](Evaluateur& ev, const Args&) -> V { return std::floor(maintenant(ev) / 86400.0) + 25569; };
        m["NOW"] = [maintenant](Evaluateur& ev, const Args&) -> V { return maintenant(ev) / 86400.0 + 25569; };
        m["YEAR"] = [](Evaluateur& ev, const Args& a) -> V { N(s, 0, 0); if (!dansLesDates(s)) return Erreur::Num; return double(instantDe(s).y); };
        m["MONTH"] = [](Evaluateur& ev, const Args& a) -> V { N(s, 0, 0); if (!dansLesDates(s)) return Erreur::Num; return double(instantDe(s).m); };
        m["DAY"] = [](Evaluateur& ev, const Args& a) -> V { N(s, 0, 0); if (!dansLesDates(s)) return Erreur::Num; return double(instantDe(s).d); };
        m["DATE"] = [](Evaluateur& ev, const Args& a) -> V {
            N(y, 0, 0); N(mo, 1, 1); N(d, 2, 1);
            double an = std::trunc(y);
            // Two-digit years belong to the 1900s: 24 means 1924.
            if (an >= 0 && an <= 99) an += 1900;
            // These limits keep the integer conversions and the day arithmetic below within range.
            if (std::fabs(an) > 1e6 || std::fabs(mo) > 1e7 || std::fabs(d) > 1e9) return Erreur::Num;
            const long long mois = (long long)std::trunc(mo) - 1;
            // Months outside 1 to 12 carry into the year: month 14 of 2024 gives February 2025,
            // and month 0 gives December 2023.
            const long long a2 = (long long)an + (mois >= 0 ? mois / 12 : -((11 - mois) / 12));
            const long long m2 = ((mois % 12) + 12) % 12 + 1;
            // The day is added to the first of the month instead of being checked, so
            // DATE(2024,3,0) is 29 February 2024.
            return double(joursCivils(a2, m2, 1) - kZero) + std::trunc(d) - 1;
        };
        // Builds SUMIF and AVERAGEIF. The first range is tested and the third argument supplies
        // the values, paired by their place in the flattened lists; the shorter list ends the
        // walk.
        auto siGen = [](bool moyenne) {
            return [moyenne](Evaluateur& ev, const Args& a) -> V {
                const auto plage = ev.aplatir(arg(a, 0));
                const Critere c = critere(ev.scalaire(arg(a, 1)));
                const auto somme = a.size() > 2 ? ev.aplatir(a[2]) : plage;
                double s = 0, n = 0;
                for (std::size_t i = 0; i < plage.size() && i < somme.size(); ++i) {
                    if (!correspond(c, plage[i])) continue;
                    const V x = versNombre(somme[i]);
                    // A matching cell whose value does not convert is passed over and left out of
                    // the count, so it does not weigh on the mean.
                    if (isErr(x)) continue;
                    s += num(x), ++n;
                }
                if (moyenne) return n ? V(s / n) : V(Erreur::Div0);
                return s;
            };
        };
        m["SUMIF"] = siGen(false);
        m["AVERAGEIF"] = siGen(true);
        m["COUNTIF"] = [](Evaluateur& ev, const Args& a) -> V {
            const Critere c = critere(ev.scalaire(arg(a, 1)));
            double n = 0;
            for (const V& x : ev.aplatir(arg(a, 0))) n += correspond(c, x);
            return n;
        };
        auto ens = [](bool somme) {
            return [somme](Evaluateur& ev, const Args& a) -> V {
                // SUMIFS takes the range to add up first, so its range and criterion pairs start
                // at 1; COUNTIFS has only pairs.
                const std::size_t debut = somme ? 1 : 0;
                if (somme && (a.empty() || !std::holds_alternative<Plage>(a[0]))) return Erreur::Value;
                std::vector<std::vector<V>> plages;
                std::vector<Critere> criteres;
                // A last range without its criterion is ignored.
                for (std::size_t i = debut; i + 1 < a.size(); i += 2) {
                    if (!std::holds_alternative<Plage>(a[i])) return Erreur::Value;
                    plages.push_back(ev.aplatir(a[i]));
                    criteres.push_back(critere(ev.scalaire(a[i + 1])));
                }
                if (plages.empty()) return somme ? V(0.0) : V(0.0);
                // When counting, the first range only sets how many positions are examined.
                const std::vector<V> base = somme ? ev.aplatir(a[0]) : plages[0];
                double s = 0;
                for (std::size_t p = 0; p < base.size(); ++p) {
                    bool ok = true;
                    // A position beyond the end of a shorter range counts as not matching, and
                    // testing stops at the first criterion that fails.
                    for (std::size_t k = 0; k < plages.size() && ok; ++k) ok = p < plages[k].size() && correspond(criteres[k], plages[k][p]);
                    if (!ok) continue;
                    if (!somme) ++s;
                    else if (const V x = versNombre(base[p]); !isErr(x)) s += num(x);
                }
                return s;
            };
        };
        m["SUMIFS"] = ens(true);
        m["COUNTIFS"] = ens(false);
        m["SUMPRODUCT"] = [](Evaluateur& ev, const Args& a) -> V {
            std::vector<std::vector<V>> listes;
            std::size_t longueur = 0;
            for (const V& x : a) {
                listes.push_back(ev.aplatir(x));
                longueur = std::max(longueur, listes.back().size());
            }
            double s = 0;
            for (std::size_t i = 0; i < longueur && !listes.empty(); ++i) {
                double p = 1;
                for (const auto& l : listes) {
                    // A list of one value is reused at each position, so SUMPRODUCT(A1:A3;2)
                    // doubles the sum. Other short lists are continued with empties, which count
                    // as 0.
                    const V x = versNombre(l.size() == 1 ? l[0] : i < l.size() ? l[i] : V(Vide{}));
                    if (isErr(x)) return x;
                    p *= num(x);
                }
                s += p;
            }
            return s;
        };
        m["VLOOKUP"] = [](Evaluateur& ev, const Args& a) -> V {
            const V cle = ev.scalaire(arg(a, 0));
            if (a.size() < 3 || !std::holds_alternative<Plage>(a[1])) return Erreur::Value;
            const Plage p = std::get<Plage>(a[1]);
            N(col, 2, 1);
            // The lower bound of -1 keeps invalid column numbers below 1, so the next test turns
            // them into #REF!.
            const long long c = borne(std::trunc(col), -1, 1LL << 40);
            if (c < 1 || c > p.c2 - p.c1 + 1) return Erreur::Ref;
            // An exact match is looked for first in both modes; the approximate search is used
            // only when none is found.
            for (long long r = p.r1; r <= p.r2; ++r)
                if (egalRecherche(ev.cellule(r, p.c1), cle)) return ev.cellule(r, p.c1 + c - 1);
            if (a.size() > 3) {
                const V b = versBooleen(ev.scalaire(a[3]));
                if (isErr(b)) return b;
                // An explicit FALSE asks for exact matches only. When the argument is absent the
                // search goes on.
                if (!std::get<bool>(b)) return Erreur::NA;
            }
            const double* k = std::get_if<double>(&cle);
            if (!k) return Erreur::NA;
            long long trouve = -1;
            for (long long r = p.r1; r <= p.r2; ++r) {
                const V x = versNombre(ev.cellule(r, p.c1));
                // Keeps the last row whose key does not exceed the one sought, so the column
                // should be in ascending order: with 10, 20, 30 and key 25 it stops on 20. Empty
                // cells are excluded because they would convert to 0.
                if (!isErr(x) && !std::holds_alternative<Vide>(ev.cellule(r, p.c1)) && num(x) <= *k) trouve = r;
            }
            if (trouve < 0) return Erreur::NA;
            const V v = ev.cellule(trouve, p.c1 + c - 1);
            return std::holds_alternative<Vide>(v) ? V(std::string()) : v;
        };
        m["MATCH"] = [](Evaluateur& ev, const Args& a) -> V {
            const V cle = ev.scalaire(arg(a, 0));
            const auto l = ev.aplatir(arg(a, 1));
            N(mode, 2, 1);
            for (std::size_t i = 0; i < l.size(); ++i)
                if (egalRecherche(l[i], cle)) return double(i + 1);
            if (mode == 0) return Erreur::NA;
            const double* k = std::get_if<double>(&cle);
            if (!k) return Erreur::NA;
            long long trouve = -1;
            for (std::size_t i = 0; i < l.size(); ++i) {
                const auto x = nombreLu(l[i]);
                // The last position that qualifies wins: with 10, 20, 30 and 25, mode 1 gives 2. A
                // negative mode expects descending order: 30, 20, 10 and 25 gives 1.
                if (x && (mode > 0 ? *x <= *k : *x >= *k)) trouve = (long long)i;
            }
            return trouve < 0 ? V(Erreur::NA) : V(double(trouve + 1));
        };
        m["INDEX"] = [](Evaluateur& ev, const Args& a) -> V {
            if (a.empty() || !std::holds_alternative<Plage>(a[0])) return Erreur::Value;
            const Plage p = std::get<Plage>(a[0]);
            N(ligne, 1, 1); N(colonne, 2, 1);
            // Missing, zero or negative indexes are read as 1.
            long long r = borne(std::trunc(ligne), 1, 1LL << 40), c = borne(std::trunc(colonne), 1, 1LL << 40);
            if (a.size() == 2) {
                // With one index and a range of one row, the index counts columns: INDEX(A1:C1,2)
                // is B1.
                if (p.r1 == p.r2) c = r, r = 1;
            }
            if (r > p.r2 - p.r1 + 1 || c > p.c2 - p.c1 + 1) return Erreur::Ref;
            return ev.cellule(p.r1 + r - 1, p.c1 + c - 1);
        };
        m["PMT"] = [](Evaluateur& ev, const Args& a) -> V {
            N(taux, 0, 0); N(n, 1, 0); N(pv, 2, 0);
            if (n == 0) return Erreur::Num;
            // Without interest f would be 1 and the general formula would divide by zero.
            // PMT(0,10,1000) is -100; the sign is opposite to that of the amount.
            if (taux == 0) return -pv / n;
            const double f = std::pow(1 + taux, n);
            return -pv * taux * f / (f - 1);
        };
        m["NPV"] = [](Evaluateur& ev, const Args& a) -> V {
            N(taux, 0, 0);
            // The rate is set apart from the flows; with no arguments, begin() + 1 would go past
            // the end.
            const Args reste(a.begin() + (a.empty() ? 0 : 1), a.end());
            std::vector<double> x;
            if (auto e = nombres(ev, reste, x)) return *e;
            double s = 0;
            // The first flow is already one period away: NPV(0.1,110) is 100.
            for (std::size_t i = 0; i < x.size(); ++i) s += x[i] / std::pow(1 + taux, double(i + 1));
            return s;
        };
        // The draw lies in [0, 1), so the upper bound needs the + 1: from 1 to 6, the value before
        // the floor lies in [1, 7).
        m["RANDBETWEEN"] = [](Evaluateur& ev, const Args& a) -> V { N(lo, 0, 0); N(hi, 1, 0); return std::floor(lo + ev.aleatoire() * (hi - lo + 1)); };
        m["PI"] = [](Evaluateur&, const Args&) -> V { return 3.14159265358979323846; };
        return m;
    }();
    return f;
}

// French names and the English keys they stand for. Each target must exist in fonctions(), because
// eval uses the second lookup without testing it.
const std::map<std::string, std::string>& alias() {
    static const std::map<std::string, std::string> a = {
        {"SOMME", "SUM"}, {"PRODUIT", "PRODUCT"}, {"MOYENNE", "AVERAGE"}, {"MEDIANE", "MEDIAN"}, {"ECARTYPE", "STDEV"},
        {"NB", "COUNT"}, {"NBVAL", "COUNTA"}, {"NB.VIDE", "COUNTBLANK"}, {"SIGNE", "SIGN"}, {"ENT", "INT"}, {"TRONQUE", "TRUNC"},
        {"RACINE", "SQRT"}, {"PUISSANCE", "POWER"}, {"ARRONDI", "ROUND"}, {"ARRONDI.SUP", "ROUNDUP"}, {"ARRONDI.INF", "ROUNDDOWN"},
        {"PLAFOND", "CEILING"}, {"PLANCHER", "FLOOR"}, {"SI", "IF"}, {"SIERREUR", "IFERROR"}, {"ET", "AND"}, {"OU", "OR"},
        {"NON", "NOT"}, {"ESTVIDE", "ISBLANK"}, {"ESTNUM", "ISNUMBER"}, {"ESTTEXTE", "ISTEXT"}, {"ESTERREUR", "ISERROR"},
        {"NBCAR", "LEN"}, {"GAUCHE", "LEFT"}, {"DROITE", "RIGHT"}, {"STXT", "MID"}, {"MAJUSCULE", "UPPER"}, {"MINUSCULE", "LOWER"},
        {"NOMPROPRE", "PROPER"}, {"SUPPRESPACE", "TRIM"}, {"SUBSTITUE", "SUBSTITUTE"}, {"CONCATENER", "CONCATENATE"},
        {"JOINDRE", "TEXTJOIN"}, {"TROUVE", "FIND"}, {"TEXTE", "TEXT"}, {"CNUM", "VALUE"}, {"AUJOURDHUI", "TODAY"},
        {"MAINTENANT", "NOW"}, {"ANNEE", "YEAR"}, {"MOIS", "MONTH"}, {"JOUR", "DAY"}, {"SOMME.SI", "SUMIF"}, {"NB.SI", "COUNTIF"},
        {"MOYENNE.SI", "AVERAGEIF"}, {"SOMME.SI.ENS", "SUMIFS"}, {"NB.SI.ENS", "COUNTIFS"}, {"SOMMEPROD", "SUMPRODUCT"},
        {"RECHERCHEV", "VLOOKUP"}, {"EQUIV", "MATCH"}, {"VPM", "PMT"}, {"VAN", "NPV"}, {"ALEA.ENTRE.BORNES", "RANDBETWEEN"},
    };
    return a;
}

// Reduces both values to a negative, zero or positive cmp, then applies the operator. An error on
// the left takes precedence over one on the right.
V comparer(const std::string& op, const V& a, const V& b) {
    if (isErr(a)) return a;
    if (isErr(b)) return b;
    int cmp = 0;
    auto texteBas = [](const V& v) {
        const V t = versTexte(v);
        return isErr(t) ? std::string() : minuscules(std::get<std::string>(t));
    };
    // One number is enough to try a numeric comparison, so 5="5" is true and an empty cell equals
    // 0. If a side does not convert, both are compared as lower-cased text.
    if (std::holds_alternative<double>(a) || std::holds_alternative<double>(b)) {
        const V x = versNombre(a), y = versNombre(b);
        if (!isErr(x) && !isErr(y)) cmp = num(x) < num(y) ? -1 : num(x) > num(y) ? 1 : 0;
        else cmp = u16(texteBas(a)).compare(u16(texteBas(b)));
    } else if (std::holds_alternative<bool>(a) || std::holds_alternative<bool>(b)) {
        // std::get cannot fail here: errors were returned above, and the values arrive through
        // scalaire, so versBooleen gives a bool.
        const bool x = std::get<bool>(versBooleen(a)), y = std::get<bool>(versBooleen(b));
        cmp = int(x) - int(y);
    } else {
        cmp = u16(texteBas(a)).compare(u16(texteBas(b)));
    }
    if (op == "=") return cmp == 0;
    if (op == "<>") return cmp != 0;
    if (op == "<") return cmp < 0;
    if (op == ">") return cmp > 0;
    if (op == "<=") return cmp <= 0;
    // Only ">=" is left at this point.
    return cmp >= 0;
}

// Computes a tree from the leaves up. A range node gives a Plage, which the operators reduce to
// its first cell and the functions receive whole.
V Evaluateur::eval(const Noeud& n) {
    // Every frame counts, whichever way the recursion went (through references or down a
    // tree): past kPileMax the value is #VALUE! and no stack is exhausted.
    struct Cadre {
        // Refers to the counter itself, so the destructor lowers it on each return and also when
        // an exception passes through.
        int& n;
        explicit Cadre(int& n) : n(++n) {}
        ~Cadre() { --n; }
    } cadre(pile_);
    if (pile_ > kPileMax) return Erreur::Value;
    switch (n.type) {
        case Noeud::Type::Nombre: return n.nombre;
        case Noeud::Type::Texte: return n.texte;
        case Noeud::Type::Booleen: return n.nombre != 0;
        case Noeud::Type::Nom: return Erreur::Name;
        case Noeud::Type::Ref: {
            const auto p = parseRef(n.texte);
            if (!p || p->r < 0 || p->c < 0) return Erreur::Ref;
            return cellule(p->r, p->c);
        }
        case Noeud::Type::Plage: {
            const auto p = parseRef(n.texte), q = parseRef(n.texte2);
            if (!p || !q || p->r < 0 || q->r < 0 || p->c < 0 || q->c < 0) return Erreur::Ref;
            // The corners are put in order, so B3:A1 is the same range as A1:B3 and the loops over
            // a range can rely on r1 <= r2 and c1 <= c2.
            return Plage{std::min(p->r, q->r), std::min(p->c, q->c), std::max(p->r, q->r), std::max(p->c, q->c)};
        }
        case Noeud::Type::Moins:
        case Noeud::Type::Plus:
        case Noeud::Type::Pourcent: {
            const V x = versNombre(scalaire(eval(*n.enfants[0])));
            if (isErr(x)) return x;
            if (n.type == Noeud::Type::Moins) return -num(x);
            if (n.type == Noeud::Type::Pourcent) return num(x) / 100;
            // A unary plus still converts: the text "5" comes out as the number 5.
            return x;
        }
        case Noeud::Type::Binaire: {
            const V a = scalaire(eval(*n.enfants[0]));
            const V b = scalaire(eval(*n.enfants[1]));
            const std::string& o = n.texte;
            if (o == "&") {
                const V x = versTexte(a), y = versTexte(b);
                if (isErr(x)) return x;
                if (isErr(y)) return y;
                return std::get<std::string>(x) + std::get<std::string>(y);
            }
            // Comes before the numeric conversion, which would turn a comparison of two words into
            // #VALUE!.
            if (o == "=" || o == "<>" || o == "<" || o == ">" || o == "<=" || o == ">=") return comparer(o, a, b);
            const V x = versNombre(a), y = versNombre(b);
            if (isErr(x)) return x;
            if (isErr(y)) return y;
            const double u = num(x), v = num(y);
            if (o == "+") return u + v;
            if (o == "-") return u - v;
            if (o == "*") return u * v;
            if (o == "/") return v == 0 ? V(Erreur::Div0) : V(u / v);
            // Only "^" is left here. A result that is infinite or not a number, such as 0^-1 or
            // (-8)^0.5, becomes #NUM!.
            const double r = std::pow(u, v);
            return std::isfinite(r) ? V(r) : V(Erreur::Num);
        }
        case Noeud::Type::Appel: {
            std::string nom = n.texte;
            auto f = fonctions().find(nom);
            if (f == fonctions().end()) {
                auto al = alias().find(nom);
                if (al == alias().end()) return Erreur::Name;
                f = fonctions().find(al->second);
            }
            Args args;
            // All arguments are evaluated before the function runs, both branches of IF included.
            for (const Formule& e : n.enfants) args.push_back(eval(*e));
            // nom is still the name as written, so French and English spellings are both listed. A
            // new function that has to see errors must be added here; otherwise a direct error
            // argument is returned before it is called.
            if (nom != "IFERROR" && nom != "SIERREUR" && nom != "ISERROR" && nom != "ESTERREUR" && nom != "IFNA")
                for (const V& x : args)
                    if (isErr(x)) return x;
            try {
                return f->second(*this, args);
            } catch (...) {
                return Erreur::Value;
            }
        }
    }
    return Erreur::Value;
}

// ---- TEXT and display ---------------------------------------------------------------------

std::string grouper(const std::string& entier, const std::string& sep) {
    std::string out;
    const std::size_t n = entier.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i && (n - i) % 3 == 0) out += sep;
        out.push_back(entier[i]);
    }
    return out;
}

// A fixed-point text ("-1234.50") with its integer part grouped by `sep` and the decimal comma.
std::string enFrancais(const std::string& fixe, const std::string& sep) {
    // Text with an exponent has no plain integer part to group, so it is returned unchanged.
    if (fixe.find('e') != std::string::npos) return fixe;
    std::string s = fixe;
    const bool negatif = !s.empty() && s[0] == '-';
    // The sign is set aside so that it does not count as a digit when grouping.
    if (negatif) s.erase(0, 1);
    const std::size_t point = s.find('.');
    std::string entier = s.substr(0, point), frac = point == std::string::npos ? "" : s.substr(point + 1);
    std::string out = (negatif ? "-" : "") + (sep.empty() ? entier : grouper(entier, sep));
    if (!frac.empty()) out += "," + frac;
    return out;
}

// Decides whether a TEXT format describes a date: it must contain a run of day or year letters, as
// in "jj/mm/aaaa", and neither "#" nor "0". Hours, minutes and seconds alone do not qualify.
bool runDate(const std::string& f) {
    if (f.find('#') != std::string::npos || f.find('0') != std::string::npos) return false;
    for (std::size_t i = 0; i < f.size();) {
        // Bytes compared as unsigned values: a byte above 0x7F must still match itself, or the
        // run would be empty and the walk would not advance.
        const int c = std::tolower(std::uint8_t(f[i]));
        std::size_t j = i + 1;
        while (j < f.size() && std::tolower(std::uint8_t(f[j])) == c) ++j;
        const std::size_t n = j - i;
        if ((c == 'd' || c == 'j') && n >= 1 && n <= 4) return true;
        if ((c == 'a' || c == 'y') && n >= 2 && n <= 4) return true;
        i = j;
    }
    return false;
}

std::string texteFormat(Evaluateur&, const V& valeur, const std::string& format) {
    std::optional<double> n;
    if (auto d = std::get_if<double>(&valeur)) n = *d;
    else if (auto s = std::get_if<std::string>(&valeur)) {
        // Blank text is left unset so that it is returned as it is instead of being formatted as
        // 0.
        if (!trimAscii(*s).empty()) n = lireDecimal(*s);
    }
    // Values that are not numbers ignore the format and come back as text.
    if (!n) return std::get<std::string>(versTexte(valeur));
    if (runDate(format) && dansLesDates(*n)) {
        const Instant t = instantDe(*n);
        std::string out;
        // The letter m means minutes after an hour and months otherwise. Separators leave the flag
        // alone, so in "jj/mm hh:mm" the first "mm" is the month and the second the minutes.
        bool apresHeure = false;
        for (std::size_t i = 0; i < format.size();) {
            const int c = std::tolower(std::uint8_t(format[i]));
            std::size_t j = i + 1;
            while (j < format.size() && std::tolower(std::uint8_t(format[j])) == c) ++j;
            const std::size_t k = j - i;
            auto deux = [](long long v, bool d) { return d ? fmt::format("{:02}", v) : std::to_string(v); };
            if (c == 'd' || c == 'j') out += deux(t.d, k >= 2), apresHeure = false;
            else if (c == 'a' || c == 'y') out += k >= 3 ? fmt::format("{:04}", t.y) : fmt::format("{:02}", t.y % 100), apresHeure = false;
            else if (c == 'h') out += deux(t.h, k >= 2), apresHeure = true;
            else if (c == 's') out += deux(t.s, k >= 2), apresHeure = false;
            else if (c == 'm') out += apresHeure ? deux(t.mi, k >= 2) : deux(t.m, k >= 2), apresHeure = false;
            else out += format.substr(i, k);
            i = j;
        }
        return out;
    }
    int decimales = 0;
    if (auto p = format.find_first_of(".,"); p != std::string::npos) {
        std::size_t j = p + 1;
        while (j < format.size() && format[j] == '0') ++j;
        // Counts the zeros right after the first separator: "0,00" asks for 2 decimals, while
        // "#,##0" asks for none because a "#" follows the comma.
        decimales = int(j - p - 1);
    }
    // The value is scaled by 100 and not grouped: 0.256 with "0,0%" has one decimal and gives
    // "25,6 %".
    if (format.find('%') != std::string::npos) return enFrancais(fixedPoint(*n * 100, decimales), "") + " %";
    bool groupe = format.find("# ##0") != std::string::npos;
    // Looks for the comma form of grouping, allowing spaces around the comma.
    for (std::size_t p = format.find('#'); p != std::string::npos && !groupe; p = format.find('#', p + 1)) {
        std::size_t j = p + 1;
        while (j < format.size() && format[j] == ' ') ++j;
        if (j < format.size() && format[j] == ',') {
            ++j;
            while (j < format.size() && format[j] == ' ') ++j;
            groupe = format.compare(j, 3, "##0") == 0;
        }
    }
    return enFrancais(fixedPoint(*n, decimales), groupe ? " " : "");
}

}  // namespace

// Writes v with exactly d decimals and a point, halves rounded away from zero. Values from 1e21
// on, and those that are not finite, get the shortest form instead, which enFrancais can leave as
// it is when it has an exponent.
std::string fixedPoint(double v, int d) {
    if (!std::isfinite(v)) return shortestNumber(v);
    if (std::fabs(v) >= 1e21) return shortestNumber(v);
    d = std::clamp(d, 0, 100);
    // The exact value, far enough to see a tie, then rounded half away from zero by hand.
    std::string s = fmt::format("{:.{}f}", std::fabs(v), d + 60);
    const std::size_t point = s.find('.');
    // Integer digits and wanted decimals in one string without the point, so that a carry can pass
    // from one part to the other.
    std::string chiffres = s.substr(0, point) + s.substr(point + 1, std::size_t(d));
    // The next digit decides from the stored binary value: 2.5 with no decimals becomes 3, but
    // 1.005 with two gives 1.00, because the double is slightly less than 1.005.
    const bool monte = s[point + 1 + std::size_t(d)] >= '5';
    if (monte) {
        int k = int(chiffres.size()) - 1;
        for (; k >= 0; --k) {
            if (chiffres[std::size_t(k)] == '9') chiffres[std::size_t(k)] = '0';
            else {
                ++chiffres[std::size_t(k)];
                break;
            }
        }
        // A carry out of the first digit adds one: 9.99 with one decimal has digits "99", which
        // become "00", then "100", written 10.0.
        if (k < 0) chiffres.insert(chiffres.begin(), '1');
    }
    // Measured after a possible extra digit, so the point is counted from the right.
    const std::size_t entier = chiffres.size() - std::size_t(d);
    std::string out = chiffres.substr(0, entier);
    if (d) out += "." + chiffres.substr(entier);
    // Avoids a negative zero: -0.001 with two decimals is "0.00".
    bool zero = out.find_first_not_of("0.") == std::string::npos;
    return (v < 0 && !zero ? "-" : "") + out;
}

// Types the text of a cell that is not a formula. Text that is not recognised is returned
// untouched, surrounding blanks included. Only plain forms become numbers: "1e5" and "1 234" stay
// text, though versNombre can still convert them when a formula uses them.
ValeurCellule literal(const std::string& texte) {
    const std::string t = trimAscii(texte);
    if (t.empty()) return Vide{};
    std::size_t i = t[0] == '-' ? 1 : 0;
    // A leading zero followed by a digit marks a code rather than a quantity, so "007" keeps its
    // zeros; "0.5" is not affected.
    if (i + 1 < t.size() && t[i] == '0' && std::isdigit(std::uint8_t(t[i + 1]))) return texte;
    std::size_t j = i, chiffres = 0;
    while (j < t.size() && std::isdigit(std::uint8_t(t[j]))) ++j, ++chiffres;
    if (chiffres) {
        std::string n = t.substr(0, j);
        if (j < t.size() && (t[j] == '.' || t[j] == ',') && j + 1 < t.size() && std::isdigit(std::uint8_t(t[j + 1]))) {
            n += '.';
            ++j;
            while (j < t.size() && std::isdigit(std::uint8_t(t[j]))) n.push_back(t[j++]);
        }
        if (j == t.size()) return std::strtod(n.c_str(), nullptr);
        std::size_t k = j;
        while (k < t.size() && t[k] == ' ') ++k;
        // The percent sign must be the last character, with only spaces before it: "25 %" is 0.25.
        if (k + 1 == t.size() && t[k] == '%') return std::strtod(n.c_str(), nullptr) / 100;
    }
    const std::string u = majusculesAscii(t);
    if (u == "VRAI" || u == "TRUE") return true;
    if (u == "FAUX" || u == "FALSE") return false;
    return texte;
}

// Returns a rectangle as wide as the longest row, with empties where a row is shorter. One
// evaluator serves all cells, so a cell holding a random draw shows the same value that other
// formulas read from it.
ResultGrid evaluateGrid(const std::vector<std::vector<std::string>>& raw, const Contexte& contexte) {
    Evaluateur ev(raw, contexte);
    ResultGrid g;
    g.rows = raw.size();
    for (const auto& r : raw) g.cols = std::max(g.cols, r.size());
    g.values.assign(g.rows, std::vector<ValeurCellule>(g.cols, Vide{}));
    for (std::size_t r = 0; r < g.rows; ++r)
        for (std::size_t c = 0; c < g.cols; ++c) g.values[r][c] = ev.scalaire(ev.cellule((long long)r, (long long)c));
    return g;
}

// Errors, text and booleans ignore fmt; it only applies to numbers. A name that is not recognised
// falls through to the general form at the end.
std::string display(const ValeurCellule& v, std::string_view fmt) {
    static const std::string kFine = "\xE2\x80\xAF";  // U+202F
    if (auto e = std::get_if<Erreur>(&v)) return codeErreur(*e);
    if (std::holds_alternative<Vide>(v)) return "";
    if (auto b = std::get_if<bool>(&v)) return *b ? "VRAI" : "FAUX";
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (std::holds_alternative<Plage>(v)) return "#VALUE!";
    const double n = std::get<double>(v);
    if (!std::isfinite(n)) return shortestNumber(n);  // an overflowing product: "Infinity"
    if (fmt == "int") return enFrancais(fixedPoint(n, 0), kFine);
    if (fmt == "num2") return enFrancais(fixedPoint(n, 2), kFine);
    if (fmt == "money") return enFrancais(fixedPoint(n, 2), kFine) + kFine + "€";
    // The factor 100 belongs to the display alone: 0.256 is shown as 25,60 with the percent sign.
    if (fmt == "pct") return enFrancais(fixedPoint(n * 100, 2), "") + kFine + "%";
    if (fmt == "date") {
        // A number that cannot be a date is shown plainly instead of as serial 0.
        if (!dansLesDates(n)) return shortestNumber(n);
        const Instant t = instantDe(n);
        return fmt::format("{:02}/{:02}/{:04}", t.d, t.m, t.y);
    }
    if (fmt == "text") return shortestNumber(n);
    if (std::isfinite(n) && n == std::floor(n)) return enFrancais(fixedPoint(n, 0), kFine);
    // Hides rounding residue: 0.1+0.2-0.3 leaves about 5.6e-17, which is shown as 0.
    if (std::fabs(n) < 1e-9) return "0";
    // Ten decimals are enough to drop binary noise: 0.30000000000000004 becomes 0.3 and is shown
    // as 0,3.
    const double r = std::strtod(fixedPoint(n, 10).c_str(), nullptr);
    return enFrancais(shortestNumber(r), kFine);
}

// Lists English and French names together, sorted and without duplicates, as the two tables hold
// them. The list is built once, and the returned reference stays valid for the rest of the
// program.
const std::vector<std::string>& FUNCTIONS() {
    static const std::vector<std::string> noms = [] {
        std::vector<std::string> v;
        for (const auto& [n, f] : fonctions()) v.push_back(n);
        for (const auto& [n, f] : alias())
            if (!fonctions().count(n)) v.push_back(n);
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    }();
    return noms;
}

const std::vector<std::string>& SHEET_LIMITS() {
    static const std::vector<std::string> l = {
        "une seule feuille par classeur à l'enregistrement",
        "aucun graphique, aucune mise en forme conditionnelle, aucune macro",
        "pas de référence entre feuilles ni de plage nommée",
        "pas de formule matricielle dynamique",
        "la mise en forme d'un fichier importé n'est pas conservée à l'enregistrement",
    };
    return l;
}

// Columns are numbered from 0, so n = 3 asks for columns 0, 1 and 2, and n = 0 gives an empty
// list.
std::vector<std::string> headerLetters(std::size_t n) {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < n; ++i) v.push_back(colName((long long)i));
    return v;
}

}  // namespace quorix::office
