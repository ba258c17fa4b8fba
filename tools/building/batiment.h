// Shared groundwork of the building and home calculators: reading a call's arguments
// against a tool's defaults, numbers written with their unit, texts with placeholders,
// the material of a calculation note, and the cheapest purchase in commercial containers.
// Each calculator's engine is in its tool's folder (<tool-id>/engine.h), registered by its
// entry.cpp through entrees.h.
//
// Contract of every calculator of the family (one JSON object in, one out):
// - an absent argument takes the tool's default (published by its ".presets" entry);
// - `locale` (BCP 47 tag, default "fr-FR") formats the numbers written into texts;
// - `saisis` (array of argument names) lists the fields the user touched: an assumption of
//   the calculation note is marked `saisie` exactly when its field is listed;
// - a required value that is null (an emptied field), zero or negative stops the
//   calculation with the tool's fill-in sentence: EngineError whose values carry
//   `incomplet: true` and `champ`; the page shows the sentence as its headline, clears the
//   results and offers no note. Every other refusal (a text where a number is expected, a
//   non-finite number, a value above kPlafond, an unknown choice) is a plain EngineError
//   with a clear French message. No input crashes, hangs or returns NaN.
// The answer holds:
// - the figures, unrounded apart from binary noise, under the names the tool's engine.h lists;
// - `titre` and `detail`: the headline and the line under it, as texts {cle, texte, valeurs};
// - `etapes`: the calculation block, steps in figures and keys (below);
// - `prudence`: the caution text, when the tool has one;
// - `noteCles` and `note` (the tools whose engine.h says so): the calculation note in keys
//   and raw figures (below), which a page words in its language with `etapes`; and the same
//   note request worded in French, without its author — {outil, objet, hypotheses, etapes,
//   resultat, reference, prudence} — for a reader of the runner's answer.
//
// A step carries no words and no formatted number: the page words it in its language from
// its keys, through the tool's module strings, and formats its figures in its locale.
//   {cle, libelle, expression: {cle, valeurs, modele?, arrondi?, decimales?}, resultat, unite,
//    decimales, valeursLibelle?, textesLibelle?, motsLibelle?, signe?, texte}
// - `cle` names the step's label: the tool's string `etape_<cle>`, whose {placeholders} are
//   filled from `valeursLibelle` (numbers, written as operands), `textesLibelle` (texts
//   placed as they stand: a name the user typed) and `motsLibelle` (words of the tool:
//   {cle, fr}, the tool's string `cle`, worded `fr` in French);
// - `expression.cle` is one of the family's shapes, `valeurs` its raw operands:
//     produit {facteurs: [..]}       a × b × c
//     quotient {a, b}                a / b
//     somme {termes: [..]}           a + b + c
//     difference {a, b}              a − b
//     formule {…} with `modele`      a pattern of figures and symbols only ("63 − 2 × {h}",
//                                    "√({r}² + {H}²)"), each {name} one of the values;
//                                    a figure written in it is whole and below 1000
//                                    (any other constant is a value, to be formatted)
//     contenants {contenants: [{taille, nombre}], unite}   2 × 25 kg + 1 × 5 kg
//     saisie {}                      the value typed as it stands (string `expr_saisie`)
//     mots {…} with `modele`         a reading in words (a table looked up, a range searched):
//                                    the tool's string `expr_<modele>`, each {name} one of
//                                    the values written as an operand (a list of values is
//                                    written as their sum, "a + b + c", or "0" when empty);
//                                    `modeleFr` is its French wording, for `texte` and the
//                                    engine's note
//   `arrondi` adds the rounding the result took: "superieur" (rounded up: string
//   `expr_arrondiSuperieur`) or "auMoins" (to the nearest, at least `valeurs.min`: string
//   `expr_auMoins`). Operands are written with exactly `expression.decimales` decimals
//   when it is given, else with up to 3, or 4 significant digits below 1 (trailing zeros
//   dropped);
// - `resultat` is the raw figure (null when there is none: then `resultatCle` names the
//   string `resultat_<resultatCle>` said instead), written with exactly `decimales`
//   decimals, with its sign when `signe` is true;
// - `unite` is a symbol (m², kg, %…) written as it stands, or a unit in words (sac, degre,
//   carreau…) that the tool's string `unite_<unite>` words;
// - `texte` is the French line, for a reader of the runner's answer only: a page never
//   shows it.
#pragma once

#include "engine.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace quorix::building {

using engine::Json;

// Any magnitude typed by a person stays far below this; above it the value is a slip and
// is refused before it can overflow a product or size a table.
constexpr double kPlafond = 1e9;
// A magnitude below this is read as 0 (so that 1e-300 is "nothing", never a divisor).
constexpr double kPlancher = 1e-9;

// π, for the circles, tyres and slopes of the calculators.
constexpr double kPi = 3.14159265358979323846;

// A fill-in sentence and its stable code.
struct Incomplet {
    const char* code;
    const char* message;
};

[[noreturn]] void refuserIncomplet(const Incomplet& si, const std::string& champ);
[[noreturn]] void refuserHorsLimites(const std::string& champ);

// Numbers in the page's locale, the unit always attached.
class Format {
public:
    explicit Format(std::string locale) : locale_(std::move(locale)) {}
    const std::string& locale() const { return locale_; }
    std::string nf(double v, int d = 2) const;   // exactly d decimals
    std::string nf0(double v) const;             // an integer (bags, tiles, steps)
    std::string nfs(double v, int d = 2) const;  // up to d decimals, no trailing zeros
    std::string u(double v, const std::string& unite, int d = 2) const;  // nf, a space, the unit
    std::string eur(double v) const;             // money in euros, to the cent

private:
    std::string locale_;
};

// One call's arguments read against the tool's defaults.
class Saisie {
public:
    Saisie(const Json& args, const Json& defauts);

    const Format& format() const { return format_; }
    bool saisi(const std::string& champ) const;

    // The raw number: absent → default; null → NaN. A non-number, a non-finite number or a
    // magnitude above kPlafond is refused; a magnitude below kPlancher reads as 0.
    double nombre(const char* champ) const;
    // A required value: null, zero or negative gives the fill-in sentence `si`.
    double positif(const char* champ, const Incomplet& si) const;
    // An optional amount or percentage: null counts as 0, a negative value is clamped to 0.
    double positifOuNul(const char* champ) const;
    // A count of identical items: rounded to an integer, at least `minimum` (null too).
    double compte(const char* champ, double minimum) const;
    bool coche(const char* champ) const;
    // One of the allowed keys, else a clear refusal naming the field.
    std::string choix(const char* champ, const std::vector<std::string>& permis) const;
    // A choice between numbers (a dose, a bag size…), given as a number or its text.
    double choixNombre(const char* champ, const std::vector<double>& permis) const;

    const Json& args() const { return args_; }

private:
    const Json& valeur(const char* champ) const;
    const Json& args_;
    const Json& defauts_;
    Format format_;
    std::vector<std::string> saisis_;
};

// A text of the page with its key in the tool's strings, its French wording filled in,
// and the formatted values of its placeholders (so that another locale can refill it).
Json texte(const std::string& cle, const std::string& modele, const std::map<std::string, std::string>& valeurs = {});
std::string remplir(const std::string& modele, const std::map<std::string, std::string>& valeurs);
// The word for a count: `un` below 2 (0 and 1 take the singular in French), else `plusieurs`.
std::string pluriel(double n, const char* un, const char* plusieurs);

// Cheapest purchase in commercial containers: the least material, and for equal material
// the fewest containers. Empty when `besoin` is not positive or `tailles` is empty.
struct Contenant {
    double taille;
    long long nombre;
};
std::vector<Contenant> packs(double besoin, const std::vector<double>& tailles);
double totalContenants(const std::vector<Contenant>& c);
// "2 × 25 kg + 1 × 5 kg"; "—" when empty.
std::string texteContenants(const std::vector<Contenant>& c, const Format& f, const std::string& unite);
Json jsonContenants(const std::vector<Contenant>& c);

// The expression of a step (see the top of this file): its shape, its operands and, for a
// `formule`, its pattern.
struct Expression {
    std::string cle;
    Json valeurs = Json::object();
    std::string modele;
    std::string arrondi;
    int decimales = -1;
    std::string modeleFr;  // `mots` only: the French wording of the string `expr_<modele>`
};
Expression produit(const std::vector<double>& facteurs);
Expression quotient(double a, double b);
Expression somme(const std::vector<double>& termes);
Expression difference(double a, double b);
Expression formule(const std::string& modele, const std::map<std::string, double>& valeurs);
Expression contenants(const std::vector<Contenant>& c, const std::string& unite);
Expression saisie();
// A reading in words: the string `expr_<cle>`, worded `francais` in French.
Expression mots(const std::string& cle, const std::string& francais, const std::map<std::string, double>& valeurs = {});
// The same with lists of terms among its values (each written as a sum).
Expression mots(const std::string& cle, const std::string& francais, const std::map<std::string, double>& valeurs,
                const std::map<std::string, std::vector<double>>& sommes);
// The same expression, its result rounded up / to the nearest but at least `minimum`.
Expression arrondiSuperieur(Expression e);
Expression auMoins(Expression e, double minimum);
// Operands written with exactly `d` decimals (money, a table's figures).
Expression decimales(Expression e, int d);

// A word of a tool: its string `cle`, worded `fr` in French.
struct Mot {
    std::string cle, fr;
};

// A step: `cle` its label's key and `libelle` its French label ({placeholders} filled from
// `valeursLibelle`, `textesLibelle` and `motsLibelle`), the expression, the raw result
// written with `d` decimals, its unit.
struct Etape {
    std::string cle, libelle;
    Expression expression;
    double resultat;
    std::string unite;
    int d = 2;
    std::map<std::string, double> valeursLibelle = {};
    bool signe = false;
    // When the result is no figure: the key of what is said instead, and its French words.
    std::string resultatCle = {}, resultatFr = {};
    std::map<std::string, std::string> textesLibelle = {};
    std::map<std::string, Mot> motsLibelle = {};
};
Json etape(const Etape& e);
// The French wording of a step, as the calculation note takes it: {libelle, expression,
// resultat, unite}; and of a list of them.
Json etapeNote(const Json& etape);
Json etapesNote(const Json& etapes);

// The calculation note in keys (`noteCles` of the answer, for the tools whose engine.h says
// so): the page words it in the note's language from the tool's module strings, as it words
// the steps; the engine's `note` is its French wording, for a reader of the runner's answer.
//   {objet, hypotheses: [{cle, libelle, valeur, unite, saisie}], resultat: {libelle, valeur,
//    unite}, reference, prudence}
// where every text is a phrase:
//   {cle, fr, valeurs?}   the tool's string `cle`, worded `fr` in French, each {name} filled
//                          from `valeurs`, themselves phrases;
//   {nombre, min, max}    a figure written with min to max decimals in the note's language;
//   {texte}               a text placed as it stands (a name the user typed).
// Units are symbols (m, m², kg/m³, %), written as they stand.
Json phrase(const std::string& cle, const std::string& fr, const std::map<std::string, Json>& valeurs = {});
Json tel(const std::string& texte);
namespace chiffre {
inline Json nf(double v, int d = 2) { return {{"nombre", v}, {"min", d}, {"max", d}}; }     // exactly d decimals
inline Json nfs(double v, int d = 2) { return {{"nombre", v}, {"min", 0}, {"max", d}}; }    // up to d decimals
inline Json nf0(double v) { return nf(v, 0); }                                              // an integer
}  // namespace chiffre
// The French words of a phrase.
std::string enFrancais(const Json& phrase);
// An assumption in keys, marked `saisie` exactly when the user touched the field `cle`; and
// one the tool proposes (a reference value, never typed).
Json hypothese(const Saisie& s, const std::string& cle, Json libelle, Json valeur, const std::string& unite = "");
Json proposee(const std::string& cle, Json libelle, Json valeur, const std::string& unite = "");
// The note in keys; and the note request in French built from it, its steps worded too.
Json noteCles(Json objet, Json hypotheses, Json resultatLibelle, Json resultatValeur, Json reference, Json prudence,
              const std::string& resultatUnite = "");
Json noteFrancaise(const std::string& outil, const Json& cles, const Json& etapes);

// The result of a French note request.
Json resultatNote(const std::string& libelle, const std::string& valeur, const std::string& unite);

// Figures handed back are cleared of binary noise, to the millionth (2.4000000000000004 m³
// is 2.4 m³).
double net(double v);
// Rounded up, tolerant of binary noise: 840.0000000001 kg in 35 kg bags is 24 bags.
double plafond(double v);
// A whole count as a JSON integer.
Json entier(double v);

}  // namespace quorix::building
