/*
 * Turns a calculator's JSON arguments into checked values, and its results into steps, notes and
 * purchase lists. Saisie reads each argument or its default and refuses bad values by throwing
 * EngineError. A calculator then describes its work with the Expression builders, and etape()
 * turns each description into JSON that keeps the raw figures. The French wording is derived from
 * that same JSON through expressionFr, resultatFr and enFrancais, so figures and words share one
 * source. packs() stands apart: it searches for the containers to buy, and its result can be shown
 * as text or used as a step's expression.
 */
#include "batiment.h"

#include "format.h"
#include "money.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace quorix::building {

using engine::EngineError;

void refuserIncomplet(const Incomplet& si, const std::string& champ) {
    throw EngineError(si.code, si.message, {{"incomplet", true}, {"champ", champ}});
}

void refuserHorsLimites(const std::string& champ) {
    throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.", {{"champ", champ}});
}

// ---- Formatting ------------------------------------------------------------------------

std::string Format::nf(double v, int d) const { return core::formatNombre(core::arrondi(v, d), locale_, d, d); }
std::string Format::nf0(double v) const { return core::formatNombre(core::arrondi(v, 0), locale_, 0, 0); }
// The value is rounded first, then written with 0 to d decimals: 2.5 with d = 2 gives "2,5" in
// French, where nf gives "2,50".
std::string Format::nfs(double v, int d) const { return core::formatNombre(core::arrondi(v, d), locale_, 0, d); }
// The no-break space keeps the unit on the same line as its number.
std::string Format::u(double v, const std::string& unite, int d) const { return nf(v, d) + "\u00a0" + unite; }
std::string Format::eur(double v) const { return core::formatMonnaie(core::arrondiCentimes(v), "EUR", locale_); }

// ---- Reading the arguments ----------------------------------------------------------------

Saisie::Saisie(const Json& args, const Json& defauts)
    : args_(args), defauts_(defauts), format_(engine::text(args, "locale", "fr-FR")) {
    // args_ and defauts_ are references, so both objects must outlive this Saisie. The locale and
    // the names in saisis are copied.
    if (!args.is_object()) throw EngineError("argument", "Données de calcul invalides.");
    if (args.contains("saisis") && !args["saisis"].is_null()) {
        const Json& s = args["saisis"];
        if (!s.is_array()) throw EngineError("argument", "Liste des champs saisis attendue : saisis.", {{"champ", "saisis"}});
        // Entries that are no strings are skipped without an error, while a saisis that is no
        // array was refused above.
        for (const auto& x : s)
            if (x.is_string()) saisis_.push_back(x.get<std::string>());
    }
}

bool Saisie::saisi(const std::string& champ) const { return std::find(saisis_.begin(), saisis_.end(), champ) != saisis_.end(); }

// Presence decides, not content: an argument given as null is returned as null and does not fall
// back to the default. That is how an emptied field stays distinct from an absent one. A name
// found in neither object reads as null.
const Json& Saisie::valeur(const char* champ) const {
    if (args_.contains(champ)) return args_[champ];
    if (defauts_.contains(champ)) return defauts_[champ];
    // Static because the method returns a reference, which would dangle on a plain local.
    static const Json rien = nullptr;
    return rien;
}

double Saisie::nombre(const char* champ) const {
    const Json& v = valeur(champ);
    // NaN stands for "nothing typed". The numeric readers below each turn it into a refusal, a
    // zero or a minimum; a caller of nombre() itself has to handle it.
    if (v.is_null()) return std::nan("");
    double x;
    if (v.is_number()) {
        x = v.get<double>();
    } else {
        throw EngineError("argument", std::string("Valeur numérique attendue : ") + champ + ".", {{"champ", champ}});
    }
    if (!std::isfinite(x)) throw EngineError("argument", std::string("Valeur numérique attendue : ") + champ + ".", {{"champ", champ}});
    // The limit itself is accepted: 1e9 passes, and so does -1e9.
    if (std::fabs(x) > kPlafond) refuserHorsLimites(champ);
    // Below a billionth nothing typed is meant: read as 0 rather than divided by.
    if (std::fabs(x) < kPlancher) return 0;
    return x;
}

double Saisie::positif(const char* champ, const Incomplet& si) const {
    const double v = nombre(champ);
    // Written as a negation so that NaN is caught too; v <= 0 would let an emptied field through.
    // A magnitude under kPlancher has become 0 by now and is refused as well.
    if (!(v > 0)) refuserIncomplet(si, champ);
    return v;
}

double Saisie::positifOuNul(const char* champ) const {
    const double v = nombre(champ);
    // NaN fails the comparison, so null gives 0 just as a negative value does.
    return v > 0 ? v : 0;
}

double Saisie::compte(const char* champ, double minimum) const {
    const double v = nombre(champ);
    // NaN alone differs from itself, so this line catches the null field.
    if (!(v == v)) return minimum;
    // Rounding comes before the minimum: with a minimum of 1, 0.4 becomes 0 and then 1, while 2.5
    // becomes 3.
    return std::max(minimum, std::round(v));
}

bool Saisie::coche(const char* champ) const {
    const Json& v = valeur(champ);
    if (v.is_null()) return false;
    // Nothing is converted: 0, 1 and "true" are refused, and null has already counted as unticked.
    if (!v.is_boolean()) throw EngineError("argument", std::string("Vrai ou faux attendu : ") + champ + ".", {{"champ", champ}});
    return v.get<bool>();
}

std::string Saisie::choix(const char* champ, const std::vector<std::string>& permis) const {
    const Json& v = valeur(champ);
    // A value that is no string is compared by its JSON text, so the number 25 matches the key
    // "25". Null becomes the empty string and passes if the tool lists that among its keys.
    const std::string s = v.is_string() ? v.get<std::string>() : v.is_null() ? "" : v.dump();
    if (std::find(permis.begin(), permis.end(), s) == permis.end())
        throw EngineError("choixInconnu", std::string("Choix inconnu pour ") + champ + " : " + s.substr(0, 40) + ".", {{"champ", champ}, {"valeur", s.substr(0, 40)}});
    return s;
}

// Reads the value directly and not through nombre(), so the kPlafond and kPlancher rules do not
// apply; the list of allowed numbers is the only bound. The comparison is exact.
double Saisie::choixNombre(const char* champ, const std::vector<double>& permis) const {
    const Json& v = valeur(champ);
    double x = std::nan("");
    if (v.is_number()) x = v.get<double>();
    else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        char* fin = nullptr;
        x = std::strtod(s.c_str(), &fin);
        // The whole text must be a number: "25 kg" leaves characters unread and becomes NaN. The
        // empty text needs its own test, since strtod reads it as 0 with nothing left over. NaN
        // equals no allowed value, so it ends in the refusal below.
        if (s.empty() || *fin) x = std::nan("");
    }
    for (double p : permis)
        if (x == p) return p;
    const std::string s = v.is_string() ? v.get<std::string>() : v.dump();
    throw EngineError("choixInconnu", std::string("Choix inconnu pour ") + champ + " : " + s.substr(0, 40) + ".", {{"champ", champ}, {"valeur", s.substr(0, 40)}});
}

// ---- Texts and note material ---------------------------------------------------------------

std::string remplir(const std::string& modele, const std::map<std::string, std::string>& valeurs) {
    std::string out;
    // One pass from left to right. Inserted values are not scanned again, so a typed name that
    // contains braces stays as it is.
    for (std::size_t i = 0; i < modele.size();) {
        if (modele[i] == '{') {
            const std::size_t fin = modele.find('}', i);
            if (fin != std::string::npos) {
                const auto it = valeurs.find(modele.substr(i + 1, fin - i - 1));
                if (it != valeurs.end()) {
                    out += it->second;
                    i = fin + 1;
                    continue;
                }
            }
        }
        // A brace without a match or with an unknown name is copied as a plain character and the
        // scan moves on by one. In "{a{b}" with b known, "{a" is kept and "{b}" is still replaced.
        out += modele[i++];
    }
    return out;
}

Json texte(const std::string& cle, const std::string& modele, const std::map<std::string, std::string>& valeurs) {
    Json v = Json::object();
    for (const auto& [k, x] : valeurs) v[k] = x;
    return {{"cle", cle}, {"texte", remplir(modele, valeurs)}, {"valeurs", v}};
}

// The test is on the magnitude, so 1.5 and -1 take the singular and 2 takes the plural.
std::string pluriel(double n, const char* un, const char* plusieurs) { return std::fabs(n) < 2 ? un : plusieurs; }

// ---- Steps in figures and keys ----------------------------------------------------------------

Expression produit(const std::vector<double>& facteurs) { return {"produit", {{"facteurs", facteurs}}}; }
// These builders fill the shape's name and its operands and leave the other fields at their
// defaults. expressionFr picks its wording by that name, so a new shape needs a branch there too.
Expression quotient(double a, double b) { return {"quotient", {{"a", a}, {"b", b}}}; }
Expression somme(const std::vector<double>& termes) { return {"somme", {{"termes", termes}}}; }
Expression difference(double a, double b) { return {"difference", {{"a", a}, {"b", b}}}; }
Expression formule(const std::string& modele, const std::map<std::string, double>& valeurs) {
    Expression e{"formule"};
    for (const auto& [k, v] : valeurs) e.valeurs[k] = v;
    e.modele = modele;
    return e;
}
Expression contenants(const std::vector<Contenant>& c, const std::string& unite) {
    return {"contenants", {{"contenants", jsonContenants(c)}, {"unite", unite}}};
}
Expression saisie() { return {"saisie"}; }
// For this shape modele holds a string key, not a pattern; the French pattern goes into modeleFr,
// which is where expressionFr looks for it.
Expression mots(const std::string& cle, const std::string& francais, const std::map<std::string, double>& valeurs) {
    Expression e{"mots"};
    for (const auto& [k, v] : valeurs) e.valeurs[k] = v;
    e.modele = cle;
    e.modeleFr = francais;
    return e;
}
Expression mots(const std::string& cle, const std::string& francais, const std::map<std::string, double>& valeurs,
                const std::map<std::string, std::vector<double>>& sommes) {
    Expression e = mots(cle, francais, valeurs);
    // Lists share one set of names with the single values, so a list replaces a value of the same
    // name.
    for (const auto& [k, v] : sommes) e.valeurs[k] = v;
    return e;
}
// Records how the result was rounded, for the wording only. The caller must round Etape::resultat
// itself.
Expression arrondiSuperieur(Expression e) {
    e.arrondi = "superieur";
    return e;
}
Expression auMoins(Expression e, double minimum) {
    e.arrondi = "auMoins";
    // The minimum is stored among the operands, so it replaces an operand already named min.
    e.valeurs["min"] = minimum;
    return e;
}
Expression decimales(Expression e, int d) {
    e.decimales = d;
    return e;
}

namespace {

// The French words of the units a step may name in words.
std::string uniteFr(const std::string& u) {
    static const std::map<std::string, std::string> mots = {{"sac", "sacs"}, {"degre", "degrés"}, {"carreau", "carreaux"}, {"paquet", "paquets"},
                                                            {"bloc", "blocs"}, {"rang", "rangs"}, {"bigBag", "big bags"}, {"plein", "pleins"}};
    const auto it = mots.find(u);
    // A unit that is not in the table, such as m², is returned unchanged.
    return it == mots.end() ? u : it->second;
}

// The French texts of steps and notes use this fixed format, whatever locale the call asked for.
const Format kFr("fr-FR");

// Up to 3 decimals, and 4 significant digits below 1 (0.03661 m³ of mortar).
int decimalesOperande(double x) {
    const double a = std::fabs(x);
    // For 0.03661, log10 is about -1.44, its floor is -2, and 3 + 2 gives 5 decimals, that is four
    // significant digits. Zero is kept out because its logarithm is infinite, and the cap of 20
    // bounds the decimals for tiny values.
    return a > 0 && a < 1 ? std::min(20, std::max(3, 3 - int(std::floor(std::log10(a))))) : 3;
}

// Declared ahead because operande and joindre call each other.
std::string joindre(const Json& liste, const char* sep, int d);

// A list of terms among the values of a reading in words is written as their sum.
std::string operande(const Json& v, int d) {
    if (v.is_array()) return v.empty() ? "0" : joindre(v, " + ", d);
    const double x = v.is_number() ? v.get<double>() : 0;
    // A d of zero or more means exactly that many decimals; a negative d means no fixed count, so
    // trailing zeros are dropped.
    return d >= 0 ? kFr.nf(x, d) : kFr.nfs(x, decimalesOperande(x));
}

std::string joindre(const Json& liste, const char* sep, int d) {
    std::string out;
    for (const auto& v : liste) out += (out.empty() ? "" : sep) + operande(v, d);
    return out;
}

// Works from the JSON written by etape(), not from the Expression struct. A shape name it does not
// know gives an empty wording.
std::string expressionFr(const Json& e) {
    const std::string cle = e.value("cle", std::string());
    const Json& v = e["valeurs"];
    const int d = e.value("decimales", -1);
    std::string out;
    if (cle == "produit") out = joindre(v["facteurs"], " × ", d);
    else if (cle == "somme") out = joindre(v["termes"], " + ", d);
    else if (cle == "quotient") out = operande(v["a"], d) + " / " + operande(v["b"], d);
    else if (cle == "difference") out = operande(v["a"], d) + " − " + operande(v["b"], d);
    else if (cle == "saisie") out = "valeur saisie";
    else if (cle == "contenants") {
        // The list was stored by jsonContenants and is turned back into structs so that
        // texteContenants can write it; the keys taille and nombre must stay the same in both
        // places.
        std::vector<Contenant> c;
        for (const auto& x : v["contenants"]) c.push_back({x["taille"].get<double>(), x["nombre"].get<long long>()});
        out = texteContenants(c, kFr, v["unite"].get<std::string>());
    } else if (cle == "formule" || cle == "mots") {
        std::map<std::string, std::string> valeurs;
        for (const auto& [k, x] : v.items()) valeurs[k] = operande(x, d);
        out = remplir(e.value(cle == "mots" ? "modeleFr" : "modele", std::string()), valeurs);
    }
    const std::string arrondi = e.value("arrondi", std::string());
    // The rounding note is added after any shape. The minimum is written without the fixed
    // decimals of the other operands: a minimum of 1 reads "1" even in a step written with two
    // decimals.
    if (arrondi == "superieur") out += ", arrondi à l'unité supérieure";
    else if (arrondi == "auMoins") out += ", arrondi (au moins " + operande(v["min"], -1) + ")";
    return out;
}

std::string resultatFr(const Json& etape) {
    // A null result means the step ends in words, and these are returned in place of a figure.
    if (!etape["resultat"].is_number()) return etape.value("resultatFr", std::string());
    const double r = etape["resultat"].get<double>();
    const std::string t = kFr.nf(r, etape.value("decimales", 2));
    // Only the plus sign is added here; a negative figure already carries its own minus.
    return etape.value("signe", false) && r > 0 ? "+" + t : t;
}

}  // namespace

// Takes a step already built as JSON. The unit is dropped when the result is words, since there is
// no figure to attach it to.
Json etapeNote(const Json& e) {
    return {{"libelle", e.value("libelle", std::string())}, {"expression", expressionFr(e["expression"])}, {"resultat", resultatFr(e)},
            {"unite", e["resultat"].is_number() ? uniteFr(e.value("unite", std::string())) : std::string()}};
}

Json etapesNote(const Json& etapes) {
    Json out = Json::array();
    for (const auto& e : etapes) out.push_back(etapeNote(e));
    return out;
}

Json etape(const Etape& x) {
    // The optional members are written only when set. Missing decimales is read back as -1 by
    // expressionFr, which restores the default.
    Json expression = {{"cle", x.expression.cle}, {"valeurs", x.expression.valeurs}};
    if (!x.expression.modele.empty()) expression["modele"] = x.expression.modele;
    if (!x.expression.modeleFr.empty()) expression["modeleFr"] = x.expression.modeleFr;
    if (!x.expression.arrondi.empty()) expression["arrondi"] = x.expression.arrondi;
    if (x.expression.decimales >= 0) expression["decimales"] = x.expression.decimales;
    Json e = {{"cle", x.cle}, {"expression", expression}, {"unite", x.unite}, {"decimales", x.d}};
    // Gathers the French form of every label placeholder from the three maps below. If a name
    // appears in more than one, the later map wins: texts over numbers, words over both.
    std::map<std::string, std::string> fr;
    if (!x.valeursLibelle.empty()) {
        Json v = Json::object();
        for (const auto& [k, n] : x.valeursLibelle) {
            v[k] = n;
            fr[k] = x.expression.decimales >= 0 ? kFr.nf(n, x.expression.decimales) : kFr.nfs(n, 3);
        }
        e["valeursLibelle"] = v;
    }
    if (!x.textesLibelle.empty()) {
        Json v = Json::object();
        for (const auto& [k, t] : x.textesLibelle) v[k] = fr[k] = t;
        e["textesLibelle"] = v;
    }
    if (!x.motsLibelle.empty()) {
        Json v = Json::object();
        for (const auto& [k, m] : x.motsLibelle) {
            v[k] = {{"cle", m.cle}, {"fr", m.fr}};
            fr[k] = m.fr;
        }
        e["motsLibelle"] = v;
    }
    // The label is filled after the three maps have been read; any earlier and their placeholders
    // would stay in the text.
    e["libelle"] = remplir(x.libelle, fr);
    if (x.resultatCle.empty()) e["resultat"] = x.resultat;
    else {
        e["resultat"] = nullptr;
        e["resultatCle"] = x.resultatCle;
        e["resultatFr"] = x.resultatFr;
    }
    if (x.signe) e["signe"] = true;
    // etapeNote reads the object built so far, so libelle, resultat, signe and the expression must
    // all be in place before this call. A product of 2 and 3 in m² with two decimals gives
    // "Surface : 2 × 3 = 6,00 m²" for the label "Surface".
    const Json n = etapeNote(e);
    const std::string u = n["unite"].get<std::string>();
    e["texte"] = n["libelle"].get<std::string>() + " : " + n["expression"].get<std::string>() + " = " + n["resultat"].get<std::string>() +
                 (u.empty() ? "" : "\u00a0" + u);
    return e;
}

Json resultatNote(const std::string& libelle, const std::string& valeur, const std::string& unite) {
    return {{"libelle", libelle}, {"valeur", valeur}, {"unite", unite}};
}

Json phrase(const std::string& cle, const std::string& fr, const std::map<std::string, Json>& valeurs) {
    Json p = {{"cle", cle}, {"fr", fr}};
    if (!valeurs.empty()) {
        p["valeurs"] = Json::object();
        for (const auto& [k, v] : valeurs) p["valeurs"][k] = v;
    }
    return p;
}

Json tel(const std::string& texte) { return {{"texte", texte}}; }

// The kind of phrase is told by its members: nombre first, then texte, otherwise a French pattern.
// The values of a pattern are phrases themselves, so the function calls itself for each one before
// filling it in.
std::string enFrancais(const Json& p) {
    if (p.contains("nombre")) {
        const int min = p.value("min", 0), max = p.value("max", 2);
        return core::formatNombre(core::arrondi(p["nombre"].get<double>(), max), "fr-FR", min, max);
    }
    if (p.contains("texte")) return p["texte"].get<std::string>();
    std::map<std::string, std::string> valeurs;
    if (p.contains("valeurs"))
        for (const auto& [k, v] : p["valeurs"].items()) valeurs[k] = enFrancais(v);
    return remplir(p.value("fr", std::string()), valeurs);
}

// cle serves both as the assumption's key and as the argument name looked up in saisis, so it must
// be spelled like the argument for the mark to appear.
Json hypothese(const Saisie& s, const std::string& cle, Json libelle, Json valeur, const std::string& unite) {
    return {{"cle", cle}, {"libelle", std::move(libelle)}, {"valeur", std::move(valeur)}, {"unite", unite}, {"saisie", s.saisi(cle)}};
}

Json proposee(const std::string& cle, Json libelle, Json valeur, const std::string& unite) {
    return {{"cle", cle}, {"libelle", std::move(libelle)}, {"valeur", std::move(valeur)}, {"unite", unite}, {"saisie", false}};
}

Json noteCles(Json objet, Json hypotheses, Json resultatLibelle, Json resultatValeur, Json reference, Json prudence,
              const std::string& resultatUnite) {
    return {{"objet", std::move(objet)}, {"hypotheses", std::move(hypotheses)},
            {"resultat", {{"libelle", std::move(resultatLibelle)}, {"valeur", std::move(resultatValeur)}, {"unite", resultatUnite}}},
            {"reference", std::move(reference)}, {"prudence", std::move(prudence)}};
}

// Expects the shape built by noteCles, whose members are read without testing for them. Each
// phrase becomes French text, while the key, unit and saisie mark of an assumption are carried
// over unchanged.
Json noteFrancaise(const std::string& outil, const Json& cles, const Json& etapes) {
    Json hyps = Json::array();
    for (const auto& x : cles["hypotheses"])
        hyps.push_back({{"cle", x["cle"]}, {"libelle", enFrancais(x["libelle"])}, {"valeur", enFrancais(x["valeur"])}, {"unite", x["unite"]},
                        {"saisie", x["saisie"]}});
    const Json& r = cles["resultat"];
    return {{"outil", outil},
            {"objet", enFrancais(cles["objet"])},
            {"hypotheses", hyps},
            {"etapes", etapesNote(etapes)},
            {"resultat", resultatNote(enFrancais(r["libelle"]), enFrancais(r["valeur"]), r["unite"].get<std::string>())},
            {"reference", enFrancais(cles["reference"])},
            {"prudence", enFrancais(cles["prudence"])}};
}


double net(double v) { return core::arrondi(v, 6); }

// The tolerance is a billionth of the value, and at least 1e-9. 840.0000000001 / 35 is a hair over
// 24 and still gives 24, while 24.001 gives 25.
double plafond(double v) { return std::ceil(v - 1e-9 * std::max(1.0, std::fabs(v))); }

Json entier(double v) {
    // Below this bound a double holds whole numbers exactly and the value fits a long long. Larger
    // values and NaN stay floating point.
    if (std::fabs(v) < 9e15) return Json(static_cast<long long>(std::llround(v)));
    return Json(v);
}

// ---- Containers ---------------------------------------------------------------------------

std::vector<Contenant> packs(double besoin, const std::vector<double>& tailles) {
    if (!(besoin > 0) || tailles.empty() || !std::isfinite(besoin)) return {};
    // Beyond this the count of containers no longer fits the integer grid: nothing sensible
    // to tally (callers refuse such quantities before they get here).
    if (besoin > 1e13) return {};
    // Work in whole grid units: 1 when every size is whole, else hundredths.
    const bool entiers = std::all_of(tailles.begin(), tailles.end(), [](double t) { return t == std::floor(t); });
    const double grille = entiers ? 1 : 100;
    std::vector<long long> pas;
    // At least one step, since a step of 0 would make a total depend on itself in the table below.
    for (double t : tailles) pas.push_back(std::max(1LL, std::llround(t * grille)));
    const long long plusGrand = *std::max_element(pas.begin(), pas.end());
    // The need is rounded up to the grid, less a tiny margin so that binary noise does not add a
    // step.
    long long cible = std::max(1LL, static_cast<long long>(std::ceil(besoin * grille - 0.000001)));

    // A large need is mostly bought in the largest container, and this stays exact: among
    // any plusGrand / g smaller containers (g the gcd of the steps) some subset sums to a
    // multiple of plusGrand and could be swapped for fewer large ones, so a best purchase
    // holds fewer than plusGrand / g smaller containers, worth less than that × plusGrand.
    // The large ones beyond that window are set aside and the table stays small.
    long long g = 0;
    // Starting from 0 works because the gcd of 0 and p is p.
    for (long long p : pas) g = std::gcd(g, p);
    // With sizes 25 and 5, g is 5 and the formula gives (5 + 1) × 25 = 150, so the floor of 1000
    // applies. A need of 1030 then sets aside (1030 - 1000) / 25 = 1 large container and leaves
    // 1005 to search.
    const long long fenetre = std::max(1000LL, (plusGrand / g + 1) * plusGrand);
    long long reserve = 0;
    if (cible > fenetre) {
        reserve = (cible - fenetre) / plusGrand;
        cible -= reserve * plusGrand;
    }
    // A multiple of the largest size falls within any stretch of that length, so the table reaches
    // at least one total that covers the target.
    const long long borne = cible + plusGrand;
    // compte[v] is the fewest containers that add up to exactly v, with LLONG_MAX for a total that
    // cannot be made; choix[v] is the last size used to get there.
    std::vector<long long> compte(std::size_t(borne + 1), LLONG_MAX);
    std::vector<int> choix(std::size_t(borne + 1), -1);
    compte[0] = 0;
    // Totals are filled in ascending order, so compte[v - s] is final when it is read and one size
    // can be used many times. The LLONG_MAX test also keeps the + 1 from overflowing.
    for (long long v = 1; v <= borne; ++v)
        for (std::size_t i = 0; i < pas.size(); ++i) {
            const long long s = pas[i];
            if (s > v || compte[std::size_t(v - s)] == LLONG_MAX) continue;
            // Strictly fewer only: ties keep the size given first.
            if (compte[std::size_t(v - s)] + 1 < compte[std::size_t(v)]) {
                compte[std::size_t(v)] = compte[std::size_t(v - s)] + 1;
                choix[std::size_t(v)] = int(i);
            }
        }
    // The first reachable total at or above the target is the least material, and compte has
    // already settled the fewest containers for it. For a need of 57 with sizes 25 and 5, 57 to 59
    // cannot be made, so 60 is taken.
    long long total = cible;
    while (total <= borne && compte[std::size_t(total)] == LLONG_MAX) ++total;
    if (total > borne) return {};  // unreachable: the largest step always reaches it
    std::vector<long long> nombres(pas.size(), 0);
    // Walks back from the total, removing the size recorded at each stop until 0 is left: 60 gives
    // two of 25 and two of 5.
    for (long long v = total; v > 0; v -= pas[std::size_t(choix[std::size_t(v)])]) ++nombres[std::size_t(choix[std::size_t(v)])];
    const auto iGrand = std::size_t(std::max_element(pas.begin(), pas.end()) - pas.begin());
    // The large containers set aside before the search are added back here; without this a big
    // need would come out short.
    nombres[iGrand] += reserve;

    std::vector<Contenant> out;
    for (std::size_t i = 0; i < tailles.size(); ++i)
        if (nombres[i] > 0) out.push_back({tailles[i], nombres[i]});
    // Largest size first, whatever order the sizes were given in.
    std::sort(out.begin(), out.end(), [](const Contenant& a, const Contenant& b) { return a.taille > b.taille; });
    return out;
}

double totalContenants(const std::vector<Contenant>& c) {
    double t = 0;
    for (const auto& x : c) t += x.taille * double(x.nombre);
    // Two decimals match the hundredths used by packs and clear the noise of the sum.
    return core::arrondi(t, 2);
}

std::string texteContenants(const std::vector<Contenant>& c, const Format& f, const std::string& unite) {
    if (c.empty()) return "—";
    std::string out;
    for (const auto& x : c) {
        if (!out.empty()) out += " + ";
        // The count is written as an integer and the size with up to two decimals, in the format
        // passed in: the call's own for a page, kFr for a step.
        out += f.nf0(double(x.nombre)) + " × " + f.nfs(x.taille) + "\u00a0" + unite;
    }
    return out;
}

Json jsonContenants(const std::vector<Contenant>& c) {
    Json a = Json::array();
    for (const auto& x : c) a.push_back({{"taille", x.taille}, {"nombre", x.nombre}});
    return a;
}

}  // namespace quorix::building
