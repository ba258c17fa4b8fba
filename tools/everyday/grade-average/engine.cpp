#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "csv.h"
#include "limites.h"
#include "lignes.h"
#include "money.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace quorix::everyday {

using core::arrondi;
using core::CelluleCsv;
using core::champCsv;
using engine::EngineError;

namespace {

// A figure in a French message: decimal comma, at most two places ("7,5", "-2").
std::string chiffreFr(double v) { return champCsv(CelluleCsv(v, 2)); }

// Arabic-Indic and Eastern Arabic-Indic digits (U+0660…, U+06F0…) and the Arabic decimal
// separator (U+066B) as their ASCII counterparts, so "٨٫٥" reads as 8.5; the minus sign
// (U+2212) and the fraction slash (U+2044) as "-" and "/".
std::string chiffresAscii(const std::string& l) {
    std::string out;
    for (std::size_t i = 0; i < l.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(l[i]);
        if ((c == 0xD9 || c == 0xDB) && i + 1 < l.size()) {
            const unsigned char n = static_cast<unsigned char>(l[i + 1]);
            if ((c == 0xD9 && n >= 0xA0 && n <= 0xA9) || (c == 0xDB && n >= 0xB0 && n <= 0xB9)) {
                out += static_cast<char>('0' + (n & 0x0F));
                ++i;
                continue;
            }
            if (c == 0xD9 && n == 0xAB) {
                out += ',';
                ++i;
                continue;
            }
        }
        if (l.compare(i, 3, "\xE2\x88\x92") == 0) {
            out += '-';
            i += 2;
            continue;
        }
        if (l.compare(i, 3, "\xE2\x81\x84") == 0) {
            out += '/';
            i += 2;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

// The length of the blank at `i`: ASCII white space, or a no-break space (U+00A0, U+202F).
std::size_t blanc(const std::string& l, std::size_t i) {
    const char c = l[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') return 1;
    if (l.compare(i, 2, "\xC2\xA0") == 0) return 2;
    if (l.compare(i, 3, "\xE2\x80\xAF") == 0) return 3;
    return 0;
}

// A word of a line that is a number: its value, and the scale after a slash (0 when none).
struct Valeur {
    std::size_t debut;  // where the word starts in the line
    double nombre;
    bool fraction;      // written "a/b"
    double sur;         // b
    bool marque;        // written "x2", "×2" or "*2": a coefficient
};

// Digits with at most one decimal point or comma between digits, from `i`; the text read
// goes to `n` with a point.
bool lireChiffres(const std::string& w, std::size_t& i, std::string& n) {
    const std::size_t d = i;
    while (i < w.size() && chiffre(w[i])) n += w[i++];
    if (i == d) return false;
    if (i + 1 < w.size() && (w[i] == '.' || w[i] == ',') && chiffre(w[i + 1])) {
        n += '.';
        ++i;
        while (i < w.size() && chiffre(w[i])) n += w[i++];
    }
    return true;
}

// The word as a number, or nothing: "12", "8,5", "-2", "12/20", "(2)", "x2", "×3", "12,";
// "n°2", "2e", "2." or "12-14" are not numbers.
std::optional<Valeur> valeurDuMot(std::string w, std::size_t debut) {
    while (!w.empty() && (w.front() == '(' || w.front() == '[' || w.front() == ':' || w.front() == '=')) w.erase(0, 1);
    // A final point stays: "2." is an ordinal ("2. Klausur"), part of the label.
    while (!w.empty() && (w.back() == ')' || w.back() == ']' || w.back() == ',' || w.back() == ';' || w.back() == ':')) w.pop_back();
    std::size_t i = 0;
    bool marque = false;
    if (w.compare(0, 2, "\xC3\x97") == 0) i = 2, marque = true;  // ×
    else if (!w.empty() && (w[0] == 'x' || w[0] == 'X' || w[0] == '*')) i = 1, marque = true;
    bool negatif = false;
    if (!marque && i < w.size() && (w[i] == '-' || w[i] == '+')) negatif = w[i++] == '-';
    std::string n;
    if (!lireChiffres(w, i, n)) return std::nullopt;
    double sur = 0;
    const bool fraction = !marque && i < w.size() && w[i] == '/';
    if (fraction) {
        std::string s;
        ++i;
        if (!lireChiffres(w, i, s)) return std::nullopt;
        sur = std::strtod(s.c_str(), nullptr);
        exigerFini(sur);
    }
    if (i != w.size()) return std::nullopt;
    // strtod reads "12.5" the same in every locale only for the "C" locale, which is the
    // one a program starts in and the one our builds never change.
    const double v = std::strtod(n.c_str(), nullptr);
    exigerFini(v);
    return Valeur{debut, negatif ? -v : v, fraction, sur, marque};
}

}  // namespace

std::vector<NoteLue> lireNotes(const std::string& texte) {
    std::vector<NoteLue> out;
    int numero = 0;
    for (const auto& brute : lignes(texte)) {
        ++numero;
        const std::string l = chiffresAscii(brute);
        std::vector<Valeur> vs;
        for (std::size_t i = 0; i < l.size();) {
            if (const std::size_t b = blanc(l, i)) {
                i += b;
                continue;
            }
            const std::size_t debut = i;
            while (i < l.size() && !blanc(l, i)) ++i;
            if (auto v = valeurDuMot(l.substr(debut, i - debut), debut)) vs.push_back(*v);
        }
        // A marked coefficient counts only as the last value, after a grade: anywhere else
        // such a word ("Exercice X1") belongs to the label.
        for (std::size_t k = vs.size(); k-- > 0;)
            if (vs[k].marque && (k + 1 != vs.size() || std::none_of(vs.begin(), vs.begin() + k, [](const Valeur& v) { return !v.marque; })))
                vs.erase(vs.begin() + static_cast<std::ptrdiff_t>(k));
        if (vs.empty()) continue;
        // The last two values are the grade and its coefficient, unless the last one is a
        // grade over a scale ("Contrôle n°2 14 2", "DS 12/20 2", "Oral 15/20").
        const bool seule = vs.size() == 1 || vs.back().fraction;
        const Valeur& note = seule ? vs.back() : vs[vs.size() - 2];
        const double coef = seule ? 1 : vs.back().nombre;
        const std::string ligne = std::to_string(numero);
        if (note.nombre < 0)
            throw EngineError("noteNegative", "Une note ne peut pas être négative : " + chiffreFr(note.nombre) + " à la ligne " + ligne + ".",
                              {{"note", note.nombre}, {"ligne", numero}});
        if (coef < 0)
            throw EngineError("coefNegatif", "Un coefficient ne peut pas être négatif : " + chiffreFr(coef) + " à la ligne " + ligne + ".",
                              {{"coef", coef}, {"ligne", numero}});
        if (note.fraction && !(note.sur > 0))
            throw EngineError("surZero", "Une note ne peut pas être sur 0 : ligne " + ligne + ".", {{"ligne", numero}});
        std::string libelle = rogner(l.substr(0, note.debut));
        // "Contrôle : 12" reads as the label "Contrôle".
        while (!libelle.empty() && (libelle.back() == ':' || libelle.back() == '=')) libelle = rogner(libelle.substr(0, libelle.size() - 1));
        out.push_back({libelle, note.nombre, coef, note.sur, numero});
    }
    return out;
}

MoyenneResultat calculerMoyenne(const MoyenneEntree& e) {
    if (!std::isfinite(e.bareme) || !(e.bareme > 0)) throw EngineError("baremeInvalide", "Le barème doit être un nombre supérieur à zéro.");
    if (!std::isfinite(e.objectif) || e.objectif < 0 || e.objectif > e.bareme)
        throw EngineError("objectifInvalide", "La moyenne visée doit rester dans le barème.");
    if (!std::isfinite(e.coefSuivant) || e.coefSuivant < 0.5)
        throw EngineError("coefSuivantInvalide", "Le coefficient du prochain devoir doit valoir au moins 0,5.");
    MoyenneResultat r{};
    const auto lues = lireNotes(e.texte);
    if (lues.empty()) throw EngineError("aucuneNote", "Saisissez au moins une note, une par ligne.");
    bool premiere = true;
    for (const auto& n : lues) {
        const double sur = n.sur > 0 ? n.sur : e.bareme;
        if (n.note > sur)
            throw EngineError("noteHorsBareme", "Une note dépasse le barème : " + chiffreFr(n.note) + " pour un barème de " + chiffreFr(sur) + ".",
                              {{"note", n.note}, {"bareme", sur}, {"ligne", n.ligne}});
        // A grade typed over another scale counts at the same share of the tool's scale.
        const double note = n.sur > 0 ? n.note / n.sur * e.bareme : n.note;
        exigerFini(note);
        const bool exclue = n.coef == 0;
        r.notes.push_back({n.libelle, note, n.coef, n.note, n.sur, exclue, n.ligne});
        if (exclue) {
            ++r.exclues;
            continue;
        }
        r.sommeProduits += note * n.coef;
        r.sommeCoefs += n.coef;
        r.meilleure = premiere ? note : std::max(r.meilleure, note);
        r.pire = premiere ? note : std::min(r.pire, note);
        premiere = false;
    }
    if (premiere)
        throw EngineError("coefficientsNuls", "Toutes les notes ont un coefficient de 0 : aucune ne compte dans la moyenne.");
    exigerFini(r.sommeProduits);
    exigerFini(r.sommeCoefs);
    const double moyenne = r.sommeProduits / r.sommeCoefs;
    const double x = (e.objectif * (r.sommeCoefs + e.coefSuivant) - r.sommeProduits) / e.coefSuivant;
    exigerFini(moyenne);
    exigerFini(x);
    r.moyenne = arrondi(moyenne, 2);
    r.pourcentage = arrondi(moyenne / e.bareme * 100, 1);
    r.necessaire = arrondi(x, 2);
    r.objectifAtteint = r.necessaire <= 0;
    r.horsBareme = r.necessaire > e.bareme;
    r.sommeProduits = arrondi(r.sommeProduits, 4);
    r.sommeCoefs = arrondi(r.sommeCoefs, 4);
    return r;
}

}  // namespace quorix::everyday
