#include "engine.h"

#include <vector>

namespace quorix::text {

namespace {

bool blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool chiffre(char c) { return c >= '0' && c <= '9'; }
bool hexa(char c) { return chiffre(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char minuscule(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// A character that continues a name (bytes of non-ASCII characters included).
bool carNom(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || chiffre(c) || c == '-' || c == '_' ||
           c == '\\';
}
// Two characters that would fuse into one token if nothing separated them.
bool colle(char a, char b) {
    const bool nomA = carNom(a) || a == '#' || a == '@';
    return (nomA && (carNom(b) || b == '%' || b == '(')) || (chiffre(a) && b == '.') || (a == '.' && chiffre(b));
}
bool dans(char c, std::string_view liste) { return c != '\0' && liste.find(c) != std::string_view::npos; }

// Functions whose "+" and "-" operators must be surrounded by white space.
bool fonctionMath(std::string nom) {
    for (std::string_view prefixe : {"-webkit-", "-moz-", "-o-", "-ms-"})
        if (nom.rfind(prefixe, 0) == 0) nom.erase(0, prefixe.size());
    static const char* const kNoms[] = {"calc", "min",  "max",  "clamp", "round", "mod",   "rem",  "sin",
                                        "cos",  "tan",  "asin", "acos",  "atan",  "atan2", "pow",  "sqrt",
                                        "hypot", "log", "exp",  "abs",   "sign"};
    for (const char* n : kNoms)
        if (nom == n) return true;
    return false;
}

// At-rules whose block holds rules rather than declarations (at the top level).
bool blocDeRegles(const std::string& nom) {
    static const char* const kNoms[] = {"media", "supports", "document", "-moz-document", "container",
                                        "layer", "scope",    "starting-style"};
    for (const char* n : kNoms)
        if (nom == n) return true;
    return nom.size() >= 9 && nom.compare(nom.size() - 9, 9, "keyframes") == 0;
}

enum class Bloc { Regles, Declarations };

class Minifieur {
public:
    Minifieur(std::string_view src, bool raccourcir) : s_(src), raccourcir_(raccourcir) {
        out_.reserve(src.size());
        blocs_.push_back(Bloc::Regles);
    }

    CssMinifie executer() {
        const std::size_t n = s_.size();
        while (i_ < n) {
            const char c = s_[i_];
            if (c == '/' && i_ + 1 < n && s_[i_ + 1] == '*') {
                commentaire();
            } else if (blanc(c)) {
                attente_ = true;
                ++i_;
            } else if (c == '"' || c == '\'') {
                chaine(c);
            } else if (c == '\\') {
                echappement();
            } else if ((c == 'u' || c == 'U') && url()) {
                // written by url()
            } else if (c == ';') {
                pointVirgule();
            } else if (c == '{') {
                ouvrirBloc();
            } else if (c == '}') {
                fermerBloc();
            } else if (c == '(') {
                ouvrirParenthese();
            } else if (c == ')') {
                resoudre(')');
                ecrire(')');
                if (!parens_.empty()) parens_.pop_back();
                ++i_;
            } else if (c == ':') {
                deuxPoints();
            } else if (c == '#' && couleur()) {
                // written by couleur()
            } else {
                resoudre(c);
                if (c == '0' && zeroInutile()) {
                    ++i_;  // "0.5" → ".5": the "." follows as an ordinary character
                    continue;
                }
                ecrire(c);
                ++i_;
            }
        }
        // Trim: nothing but a pending blank can trail, and nothing leads.
        while (!out_.empty() && blanc(out_.back())) out_.pop_back();
        return {std::move(out_), commentaires_};
    }

private:
    std::string_view s_;
    bool raccourcir_;
    std::string out_;
    std::size_t i_ = 0;
    std::size_t commentaires_ = 0;

    bool attente_ = false;     // a run of white space waits for the next character to be judged
    char dernier_ = '\0';      // last character written that is not white space
    std::size_t finEchappement_ = std::string::npos;  // out_ size right after an escape's own blank

    std::vector<Bloc> blocs_;
    std::vector<bool> parens_;  // open parentheses: true inside a math function

    // The statement being written: a selector, an at-rule prelude or a declaration.
    std::size_t debutInstruction_ = 0;  // where it starts in out_
    bool vide_ = true;                  // nothing significant written yet
    bool arobase_ = false;              // it is an at-rule
    bool valeur_ = false;               // past the ":" of a declaration
    bool regleImbriquee_ = false;       // an ident followed by ":" that turned out to be a selector

    void nouvelleInstruction() {
        debutInstruction_ = out_.size();
        vide_ = true;
        arobase_ = valeur_ = regleImbriquee_ = false;
    }

    void ecrire(char c) {
        if (vide_) {
            vide_ = false;
            arobase_ = c == '@';
        }
        out_.push_back(c);
        dernier_ = c;
    }
    void ecrire(std::string_view t, char dernier) {
        if (vide_) {
            vide_ = false;
            arobase_ = !t.empty() && t.front() == '@';
        }
        out_.append(t);
        dernier_ = dernier;
    }

    bool dansMath() const { return !parens_.empty() && parens_.back(); }

    // Rule of white space: one space stays only when both neighbours exist and neither asks
    // for none. Exceptions that keep meaning: "(" only cuts the space after it (a word before
    // "(" would become a function name), ")" only the space before it (":not(.a) .b" is a
    // descendant), ":" cuts the space before it only where it cannot be a pseudo-class, and
    // math functions keep the spaces their "+" and "-" require.
    void resoudre(char suivant, bool deuxPointsLibre = false) {
        if (!attente_) return;
        attente_ = false;
        if (dernier_ == '\0') return;
        const bool operateur = dans(dernier_, "+-") || dans(suivant, "+-");
        if (dansMath() && operateur && !dans(dernier_, "(,") && !dans(suivant, "),")) {
            out_.push_back(' ');
            return;
        }
        if (dans(dernier_, "{}:;,>+~(")) return;
        if (dans(suivant, "{};,>+~)")) return;
        if (suivant == ':' && deuxPointsLibre) return;
        out_.push_back(' ');
    }

    void commentaire() {
        const std::size_t fin = s_.find("*/", i_ + 2);
        const std::size_t stop = fin == std::string_view::npos ? s_.size() : fin + 2;
        if (i_ + 2 < s_.size() && s_[i_ + 2] == '!') {
            // A licence notice: copied as written; it does not start the statement.
            resoudre('/');
            const bool debut = vide_;
            out_.append(s_.substr(i_, stop - i_));
            dernier_ = '/';
            if (debut) debutInstruction_ = out_.size();
        } else {
            ++commentaires_;
            // "a/**/b" holds two names: written side by side they would read as one, so an
            // empty comment stays between them.
            if (!attente_ && !out_.empty() && stop < s_.size() && colle(out_.back(), s_[stop])) out_.append("/**/");
        }
        i_ = stop;
    }

    void chaine(char guillemet) {
        resoudre(guillemet);
        std::size_t j = i_ + 1;
        while (j < s_.size() && s_[j] != guillemet) j += s_[j] == '\\' ? 2 : 1;
        const std::size_t stop = std::min(j + 1, s_.size());
        ecrire(s_.substr(i_, stop - i_), guillemet);
        i_ = stop;
    }

    void echappement() {
        resoudre('\\');
        const std::size_t n = s_.size();
        std::size_t j = i_ + 1;
        if (j < n && hexa(s_[j])) {
            while (j < n && j < i_ + 7 && hexa(s_[j])) ++j;
            std::size_t fin = j;
            // The blank that ends a hexadecimal escape belongs to it.
            if (fin + 1 < n && s_[fin] == '\r' && s_[fin + 1] == '\n') fin += 2;
            else if (fin < n && blanc(s_[fin])) fin += 1;
            ecrire(s_.substr(i_, fin - i_), '\\');
            if (fin > j) finEchappement_ = out_.size();
            i_ = fin;
        } else {
            const std::size_t fin = std::min(i_ + 2, n);
            ecrire(s_.substr(i_, fin - i_), '\\');
            i_ = fin;
        }
    }

    bool debutDeMot() const { return attente_ || out_.empty() || !carNom(out_.back()); }

    // "url(" whose content holds no quote: the content is trimmed and kept as it is.
    bool url() {
        const std::size_t n = s_.size();
        if (i_ + 4 > n || !debutDeMot()) return false;
        for (std::size_t k = 0; k < 4; ++k)
            if (minuscule(s_[i_ + k]) != "url("[k]) return false;
        std::size_t j = i_ + 4;
        while (j < n && s_[j] != ')') {
            if (s_[j] == '"' || s_[j] == '\'') return false;
            j += s_[j] == '\\' ? 2 : 1;
        }
        resoudre('u');
        if (j >= n) {
            // Unterminated: the rest of the sheet is its content, copied unchanged.
            ecrire(s_.substr(i_), ')');
            i_ = n;
            return true;
        }
        std::size_t a = i_ + 4, b = j;
        while (a < b && blanc(s_[a])) ++a;
        while (b > a && blanc(s_[b - 1]) && !(b - 1 > a && s_[b - 2] == '\\')) --b;
        std::string t = "url(";
        t.append(s_.substr(a, b - a));
        t.push_back(')');
        ecrire(t, ')');
        i_ = j + 1;
        return true;
    }

    void pointVirgule() {
        resoudre(';');
        if (!parens_.empty()) {
            ecrire(';');
            ++i_;
            return;
        }
        std::size_t j = i_ + 1;
        while (j < s_.size() && (blanc(s_[j]) || s_[j] == ';')) ++j;
        if (!(j < s_.size() && s_[j] == '}')) {
            ecrire(';');
        }
        i_ = j;
        nouvelleInstruction();
    }

    void ouvrirBloc() {
        resoudre('{');
        Bloc type = Bloc::Declarations;
        if (arobase_ && !valeur_) {
            std::string nom;
            for (std::size_t k = debutInstruction_ + 1; k < out_.size() && carNom(out_[k]); ++k)
                nom.push_back(minuscule(out_[k]));
            // Nested in a style rule, a conditional rule holds declarations again.
            if (blocDeRegles(nom) && blocs_.back() == Bloc::Regles) type = Bloc::Regles;
        }
        ecrire('{');
        blocs_.push_back(type);
        parens_.clear();
        ++i_;
        nouvelleInstruction();
    }

    void fermerBloc() {
        resoudre('}');
        ecrire('}');
        if (blocs_.size() > 1) blocs_.pop_back();
        parens_.clear();
        ++i_;
        nouvelleInstruction();
    }

    void ouvrirParenthese() {
        resoudre('(');
        std::size_t k = out_.size();
        while (k > 0 && carNom(out_[k - 1])) --k;
        std::string nom;
        for (std::size_t m = k; m < out_.size(); ++m) nom.push_back(minuscule(out_[m]));
        parens_.push_back(nom.empty() ? dansMath() : fonctionMath(nom));
        ecrire('(');
        ++i_;
    }

    // The statement written so far is a bare name (a property, or a type selector).
    bool instructionEstUnNom() const {
        if (debutInstruction_ >= out_.size() || chiffre(out_[debutInstruction_])) return false;
        for (std::size_t k = debutInstruction_; k < out_.size(); ++k)
            if (!carNom(out_[k])) return false;
        return true;
    }

    // Looks ahead from the ":" at i_: a declaration ends at ";" or "}", a nested rule's
    // selector reaches "{" first. Strings and comments are stepped over.
    bool declarationSuit() const {
        const std::size_t n = s_.size();
        int profondeur = 0;
        for (std::size_t j = i_ + 1; j < n;) {
            const char c = s_[j];
            if (c == '/' && j + 1 < n && s_[j + 1] == '*') {
                const std::size_t fin = s_.find("*/", j + 2);
                if (fin == std::string_view::npos) return true;
                j = fin + 2;
                continue;
            }
            if (c == '"' || c == '\'') {
                ++j;
                while (j < n && s_[j] != c) j += s_[j] == '\\' ? 2 : 1;
                ++j;
                continue;
            }
            if (c == '\\') {
                j += 2;
                continue;
            }
            if (c == '(') ++profondeur;
            else if (c == ')' && profondeur > 0) --profondeur;
            else if (profondeur == 0 && (c == ';' || c == '}')) return true;
            else if (profondeur == 0 && c == '{') return false;
            ++j;
        }
        return true;
    }

    void deuxPoints() {
        bool libre = false;
        if (valeur_) {
            libre = true;
        } else if (arobase_) {
            libre = !parens_.empty();
        } else if (blocs_.back() == Bloc::Declarations && parens_.empty() && !regleImbriquee_ &&
                   instructionEstUnNom()) {
            if (declarationSuit()) {
                valeur_ = true;
                libre = true;
            } else {
                regleImbriquee_ = true;
            }
        }
        resoudre(':', libre);
        ecrire(':');
        ++i_;
    }

    // "#aabbcc" → "#abc" inside a declaration value (an id selector is never touched).
    bool couleur() {
        if (!raccourcir_ || !valeur_ || !debutDeMot()) return false;
        const std::size_t n = s_.size();
        std::size_t j = i_ + 1;
        while (j < n && carNom(s_[j])) ++j;
        if (j - i_ != 7) return false;
        const std::string_view h = s_.substr(i_ + 1, 6);
        for (std::size_t k = 0; k < 6; ++k)
            if (!hexa(h[k])) return false;
        for (std::size_t k = 0; k < 6; k += 2)
            if (minuscule(h[k]) != minuscule(h[k + 1])) return false;
        resoudre('#');
        const std::string court = {'#', h[0], h[2], h[4]};
        ecrire(court, h[4]);
        i_ = j;
        return true;
    }

    // A "0." that starts a number in a value, right after ":" or a kept space, and is
    // followed by a digit. After a comma (its space removed) the number stays as written.
    bool zeroInutile() const {
        if (!raccourcir_ || !(valeur_ || arobase_) || out_.empty()) return false;
        const bool apres = out_.back() == ':' || (out_.back() == ' ' && out_.size() != finEchappement_);
        return apres && i_ + 2 < s_.size() && s_[i_ + 1] == '.' && chiffre(s_[i_ + 2]);
    }
};

}  // namespace

CssMinifie minifierCss(std::string_view source, bool raccourcir) { return Minifieur(source, raccourcir).executer(); }

}  // namespace quorix::text
