/*
 * Computes the everyday tools (bill splitting, ages, units, cooking measures, fuel, calories, due
 * dates) and offers them as registry entries. The handlers near the end read the JSON arguments,
 * call a calculation and lay its result out as JSON; the calculations know nothing of JSON and
 * refuse bad input by throwing EngineError. Dates arrive as text, are parsed into DateCivile, and
 * are compared or shifted as day numbers. The tables of units, measures, ingredients and activity
 * factors are built once and serve both the calculations and what the entries list.
 */
#include "quotidien.h"

#include "engine.h"
#include "money.h"
#include "registre.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorix::everyday {

using core::arrondi;
using core::arrondiCentimes;
using engine::EngineError;

namespace {

// Refuses NaN and both infinities. It is also applied to results, since a quotient of two
// acceptable values can still overflow when the divisor is tiny.
void exigerFini(double v) {
    if (!std::isfinite(v)) throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.");
}

// Values typed by people stay far below this; anything larger is a typo or an attack on
// the arithmetic, and is refused before it can overflow a product.
constexpr double kPlafond = 1e15;

// The finite check has to come first: NaN compared with kPlafond gives false and would pass the
// second test.
void exigerRaisonnable(double v) {
    exigerFini(v);
    if (std::fabs(v) > kPlafond) throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.");
}

}  // namespace

// ---- Calendar dates ------------------------------------------------------------------

int longueurMois(int annee, int mois) {
    // Indexed by month − 1, so `mois` must already be between 1 and 12; nothing here checks it.
    static const int longueurs[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when divisible by 400: 2000 has a 29 February, 1900 does
    // not.
    const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
    return mois == 2 && bissextile ? 29 : longueurs[mois - 1];
}

// The caller supplies the code and the message, so each date field is refused in its own words
// while the parsing stays the same.
DateCivile lireDateCivile(const std::string& texte, const char* code, const char* message) {
    // Exactly YYYY-MM-DD: the page's date fields give this form, and anything else is a
    // mistake worth showing rather than guessing.
    const bool forme = texte.size() == 10 && texte[4] == '-' && texte[7] == '-' &&
                       std::all_of(texte.begin(), texte.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
    if (!forme) throw EngineError(code, message);
    const int a = std::stoi(texte.substr(0, 4)), m = std::stoi(texte.substr(5, 2)), j = std::stoi(texte.substr(8, 2));
    // The month is tested before the day on purpose: `||` stops at the first true condition, so
    // longueurMois is never asked for a month outside its table. 2023-02-29 is refused here,
    // 2024-02-29 accepted.
    if (a < 1 || m < 1 || m > 12 || j < 1 || j > longueurMois(a, m)) throw EngineError(code, message);
    return {a, m, j};
}

std::string ecrireDateCivile(const DateCivile& d) {
    char tampon[16];
    // Zero padding gives years 1 to 9999 the same form that lireDateCivile reads. A due date can
    // run into year 10000, and its eleven characters still fit the buffer.
    std::snprintf(tampon, sizeof tampon, "%04d-%02d-%02d", d.annee, d.mois, d.jour);
    return tampon;
}

// Civil-date arithmetic on the proleptic Gregorian calendar, by 400-year eras.
long joursCivils(const DateCivile& d) {
    // Years are counted from 1 March, so January and February belong to the year before. The leap
    // day then falls at the very end of a year and shifts no other month.
    const long y = d.annee - (d.mois <= 2 ? 1 : 0);
    // Integer division truncates towards zero, so negative years are moved down by 399 to get the
    // floor: year −1 falls in era −1, not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Days since 1 March. From March on, month lengths repeat 31, 30, 31, 30, 31, which makes 153
    // days for five months; (153 × m + 2) / 5 gives the days before month m, for example 31 for
    // April (m = 1).
    const long doy = (153 * (d.mois + (d.mois > 2 ? -3 : 9)) + 2) / 5 + d.jour - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years always has 146 097 days. The constant 719 468 is the number of days from
    // 1 March of year 0 to 1 January 1970, which therefore becomes day 0.
    return era * 146097 + doe - 719468;
}

// Inverse of joursCivils, following the same steps backwards. Day 59 becomes 719 527, that is era
// 4 and day 135 139 of it, then year 370 of the era and day 0 of that year: 1 March 1970.
DateCivile dateCivile(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes out the leap days passed since the start of the era before dividing by 365: one more
    // every 1 460 days, one fewer each century, and a last correction for the final day of the
    // era.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int jour = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous March-based year, so they get their
    // calendar year back here.
    return {static_cast<int>(yoe + era * 400 + (mois <= 2 ? 1 : 0)), mois, jour};
}

// ---- Bill splitting --------------------------------------------------------------------

namespace {
// Shared by both ways of splitting. Zero is a valid tip; NaN is stopped by the first check, since
// it would not compare below zero.
void verifierPourboire(double pourboire) {
    exigerRaisonnable(pourboire);
    if (pourboire < 0) throw EngineError("pourboireNegatif", "Le pourboire ne peut pas être négatif.");
}
}  // namespace

// Splits a bill into equal shares, optionally raised to whole units, with the excess counted as
// extra tip. For 100 with a 10 % tip among 3, the total is 110 and the share 36.67; rounded up,
// each pays 37, 111 is collected, the surplus is 1 and the final tip 11.
PartageEgal partagerEgal(const PartageEgalEntree& e) {
    exigerRaisonnable(e.addition);
    if (e.addition < 0) throw EngineError("additionNegative", "Le montant de l'addition ne peut pas être négatif.");
    verifierPourboire(e.pourboire);
    exigerRaisonnable(e.personnes);
    // Excludes zero, which would divide the total by nothing, and fractions such as 2.5, which
    // differ from their floor.
    if (!(e.personnes >= 1) || e.personnes != std::floor(e.personnes))
        throw EngineError("personnesInvalide", "Le nombre de convives doit être un nombre entier d'au moins 1.");
    // The tip is taken on the bill itself, never on a rounded total.
    const double pourboire = arrondiCentimes(e.addition * e.pourboire / 100);
    const double total = arrondiCentimes(e.addition + pourboire);
    double part = arrondiCentimes(total / e.personnes);
    double surplus = 0;
    if (e.arrondir) {
        // Rounded up from the share to the cent, so that 24.00 stays 24 and never
        // becomes 25 through a binary remainder.
        part = std::ceil(part);
        surplus = arrondiCentimes(part * e.personnes - total);
    }
    // Without rounding up, the total itself is reported rather than share × people: 100 among 3
    // gives shares of 33.33, whose product would be 99.99.
    const double collecte = e.arrondir ? arrondiCentimes(part * e.personnes) : total;
    return {pourboire, total, part, surplus, arrondiCentimes(pourboire + surplus), collecte};
}

// Reads one consumption per line, a name followed by an amount, and returns them in the order of
// the text. "Alice - 12,50 €" gives "Alice" and 12.50: what follows the number is dropped, and the
// dash is trimmed as a separator.
std::vector<Consommation> lireConsommations(const std::string& texte) {
    std::vector<Consommation> liste;
    std::size_t debutLigne = 0;
    // With `<=`, a text without a final newline, or an empty one, still goes through the loop
    // normally; an empty line is simply skipped further down.
    while (debutLigne <= texte.size()) {
        std::size_t finLigne = texte.find('\n', debutLigne);
        if (finLigne == std::string::npos) finLigne = texte.size();
        const std::string ligne = texte.substr(debutLigne, finLigne - debutLigne);
        // Moved on before the line is parsed, because the `continue` below would otherwise read
        // the same line forever.
        debutLigne = finLigne + 1;
        // The last number of the line is the amount: "Table 2 15,50" is 15.50 for "Table 2".
        std::size_t i = ligne.size(), debutNombre = std::string::npos, finNombre = 0;
        // Walks back from the end to the last digit, then extends left over digits and separators
        // to find where that number begins.
        while (i > 0) {
            const char c = ligne[i - 1];
            if (c >= '0' && c <= '9') {
                finNombre = i;
                std::size_t k = i;
                while (k > 0 && ((ligne[k - 1] >= '0' && ligne[k - 1] <= '9') || ligne[k - 1] == ',' || ligne[k - 1] == '.')) --k;
                // A number cannot start with its separator.
                while (k < finNombre && (ligne[k] == ',' || ligne[k] == '.')) ++k;
                debutNombre = k;
                break;
            }
            --i;
        }
        // A line without a digit, such as a blank one or a heading, is skipped without an error.
        if (debutNombre == std::string::npos) continue;
        std::string chiffres = ligne.substr(debutNombre, finNombre - debutNombre);
        // One decimal separator: the last one; any earlier one is a typing slip we refuse
        // to guess about, so the line keeps only the part after it.
        const std::size_t sep = chiffres.find_last_of(",.");
        // "1.234,56" has two separators: everything up to the first is dropped and 234,56 remains.
        // "15,50" has one and is left whole.
        if (sep != std::string::npos) {
            const std::size_t avant = chiffres.find_first_of(",.");
            if (avant != sep) chiffres = chiffres.substr(avant + 1);
        }
        for (char& c : chiffres)
            if (c == ',') c = '.';
        // Bounding the length before conversion keeps the value finite; partagerInegal applies the
        // tighter limit on amounts.
        if (chiffres.size() > 30) throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.");
        const double montant = std::strtod(chiffres.c_str(), nullptr);
        std::string nom = ligne.substr(0, debutNombre);
        // Characters trimmed from both ends of the name. Those inside it stay, so "Jean-Paul : 12"
        // keeps its hyphen; a line holding only a number gives an empty name.
        const auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == ':' || c == '-' || c == ';'; };
        while (!nom.empty() && blanc(nom.back())) nom.pop_back();
        std::size_t d = 0;
        while (d < nom.size() && blanc(nom[d])) ++d;
        liste.push_back({nom.substr(d), montant});
        // Tested after the insertion, so 1 000 entries are accepted and the next one is refused.
        if (liste.size() > 1000) throw EngineError("tropDeConvives", "Au plus 1 000 convives.");
    }
    return liste;
}

// Each guest pays for their own consumption plus the tip on it, at the same rate for everyone.
// Amounts are validated one by one, so the first bad one stops the whole split.
PartageInegal partagerInegal(const std::vector<Consommation>& consommations, double pourboire) {
    verifierPourboire(pourboire);
    if (consommations.empty())
        throw EngineError("aucuneConsommation", "Saisissez au moins une consommation, une par ligne.");
    PartageInegal r{{}, 0, 0, 0};
    double addition = 0;
    for (const auto& c : consommations) {
        exigerRaisonnable(c.montant);
        if (c.montant < 0) throw EngineError("additionNegative", "Le montant de l'addition ne peut pas être négatif.");
        // The sum takes the amounts as given, not the rounded ones shown for each guest.
        addition += c.montant;
        const double part = arrondiCentimes(c.montant * pourboire / 100);
        r.convives.push_back({c.nom, arrondiCentimes(c.montant), part, arrondiCentimes(c.montant + part)});
    }
    r.addition = arrondiCentimes(addition);
    // The tip is computed on the whole bill, so the guests' rounded parts may differ from it by
    // some cents: three amounts of 1.04 at 10 % give 0.10 each, but 0.31 overall.
    r.pourboire = arrondiCentimes(addition * pourboire / 100);
    // Added from the two rounded figures so that bill, tip and total agree as displayed.
    r.total = arrondiCentimes(r.addition + r.pourboire);
    return r;
}

// ---- Age ---------------------------------------------------------------------------------------

Age calculerAge(const std::string& debut, const std::string& fin) {
    DateCivile a = lireDateCivile(debut, "dateDebutInvalide", "Date de naissance ou de début invalide.");
    DateCivile b = lireDateCivile(fin, "dateFinInvalide", "Date de fin invalide.");
    // Dates given in the wrong order are swapped rather than refused, and `inverse` reports it.
    // Everything below relies on a not being after b.
    const bool inverse = joursCivils(a) > joursCivils(b);
    if (inverse) std::swap(a, b);
    // Differences field by field, which may be negative; days are settled first because borrowing
    // a month can in turn make the months negative.
    int annees = b.annee - a.annee, mois = b.mois - a.mois, jours = b.jour - a.jour;
    if (jours < 0) {
        // Borrow the month that precedes the end date's month.
        --mois;
        // January borrows from December of the previous year. In the ordinary case, 20 January to
        // 5 March 2023 gives 2 months and −15 days, then 1 month and −15 + 28 = 13 days.
        const int precedent = b.mois == 1 ? 12 : b.mois - 1;
        jours += longueurMois(b.mois == 1 ? b.annee - 1 : b.annee, precedent);
        // Born on the 31st and that month is shorter: the monthly anniversary falls on its
        // last day, so the days are counted from there (31 January → 1 March is one month
        // and one day, not "one month and −2 days").
        if (jours < 0) jours = b.jour;
    }
    // From 15 November 2023 to 10 February 2024 the differences are 1 year, −9 months, −5 days;
    // the days borrow and leave −10 months, which become 0 years and 2 months, with 26 days.
    if (mois < 0) {
        --annees;
        mois += 12;
    }
    // Counted from day numbers, independently of the years, months and days above, whose lengths
    // vary. After the swap it cannot be negative, so neither can the remainder in weeks. The hours
    // count 24 for every day.
    const long total = joursCivils(b) - joursCivils(a);
    return {ecrireDateCivile(a), ecrireDateCivile(b), inverse, annees, mois, jours, total, total / 7, total % 7, total * 24};
}

// ---- Units ---------------------------------------------------------------------------------------

const std::vector<Grandeur>& grandeurs() {
    // Each factor is the value of one unit in the first unit of its list, so any pair converts
    // through it. The zeros under temperature are not factors: a scale with an offset cannot be
    // written as one, and convertirUnite handles it apart, using the entries only to recognise the
    // ids.
    static const std::vector<Grandeur> liste = {
        {"longueur", {{"m", 1}, {"mm", 0.001}, {"cm", 0.01}, {"km", 1000}, {"in", 0.0254}, {"ft", 0.3048}, {"yd", 0.9144}, {"mi", 1609.344}}},
        {"masse", {{"kg", 1}, {"g", 0.001}, {"t", 1000}, {"oz", 0.028349523125}, {"lb", 0.45359237}}},
        {"volume", {{"l", 1}, {"ml", 0.001}, {"m3", 1000}, {"galUs", 3.785411784}, {"ptUs", 0.473176473}}},
        {"surface", {{"m2", 1}, {"cm2", 0.0001}, {"ha", 10000}, {"km2", 1e6}, {"acre", 4046.8564224}}},
        // The knot is one nautical mile (1 852 m) per hour, exactly.
        {"vitesse", {{"ms", 1}, {"kmh", 1 / 3.6}, {"mph", 0.44704}, {"kn", 1852.0 / 3600.0}}},
        {"temperature", {{"c", 0}, {"f", 0}, {"k", 0}}},
    };
    return liste;
}

namespace {
// Returns a reference into the static list, which stays valid after the call. An unknown id
// throws, so callers have no missing case to test.
const Grandeur& trouverGrandeur(const std::string& id) {
    for (const auto& g : grandeurs())
        if (g.id == id) return g;
    throw EngineError("grandeurInconnue", "Grandeur inconnue : " + id + ".", {{"grandeur", id}});
}
// Searches within one quantity only, so "kg" is refused for a length even though it exists under
// mass.
const Unite& trouverUnite(const Grandeur& g, const std::string& id) {
    for (const auto& u : g.unites)
        if (u.id == id) return u;
    throw EngineError("uniteInconnue", "Unité inconnue : " + id + ".", {{"unite", id}});
}
}  // namespace

double convertirUnite(const std::string& grandeur, const std::string& de, const std::string& vers, double valeur) {
    exigerRaisonnable(valeur);
    const Grandeur& g = trouverGrandeur(grandeur);
    // Both units are looked up before the temperature branch, which lets the formulas there treat
    // anything other than "f" and "k" as Celsius.
    const Unite& u1 = trouverUnite(g, de);
    const Unite& u2 = trouverUnite(g, vers);
    double r;
    if (g.id == "temperature") {
        const double c = de == "f" ? (valeur - 32) * 5 / 9 : de == "k" ? valeur - 273.15 : valeur;
        // Compared after rounding so that 0 K typed as such, or −459.67 °F, is accepted.
        if (arrondi(c, 8) < -273.15)
            throw EngineError("zeroAbsolu", "Une température ne peut pas être inférieure au zéro absolu (−273,15 °C).");
        // Every temperature goes through Celsius, so three scales need no formula for each pair.
        r = vers == "f" ? c * 9 / 5 + 32 : vers == "k" ? c + 273.15 : c;
    } else {
        // The same unit on both sides returns the value itself, as multiplying and then dividing
        // by a factor could change its last bits. Otherwise 3 mi to km is 3 × 1609.344 / 1000 =
        // 4.828032.
        r = u1.id == u2.id ? valeur : valeur * u1.facteur / u2.facteur;
    }
    exigerFini(r);
    return arrondi(r, 8);
}

// ---- Kitchen -------------------------------------------------------------------------------------

const std::vector<MesureCuisine>& mesuresCuisine() {
    // Millilitres in one of each measure. US and metric spoons and cups are distinct ids because
    // their volumes differ.
    static const std::vector<MesureCuisine> liste = {
        {"ml", 1}, {"cl", 10}, {"l", 1000},
        {"cupUs", 236.588}, {"cupMetrique", 250},
        {"cuillereSoupeUs", 14.7868}, {"cuillereCafeUs", 4.92892},
        {"cuillereSoupe", 15}, {"cuillereCafe", 5},
        {"onceLiquideUs", 29.5735}, {"pintUs", 473.176},
    };
    return liste;
}

const std::vector<Ingredient>& ingredients() {
    // Density in grams per millilitre. volumeVersPoids multiplies by it and poidsVersVolume
    // divides by it, so a value added here must be above zero.
    static const std::vector<Ingredient> liste = {
        {"eau", 1}, {"lait", 1.03}, {"creme", 1.01}, {"huile", 0.918}, {"beurre", 0.96},
        {"miel", 1.42}, {"siropErable", 1.32}, {"farineBle", 0.53}, {"farineComplete", 0.51},
        {"maizena", 0.48}, {"sucre", 0.845}, {"sucreGlace", 0.56}, {"sucreRoux", 0.93},
        {"sel", 1.2}, {"riz", 0.85}, {"semoule", 0.67}, {"flocons", 0.35},
        {"poudreAmande", 0.40}, {"cacao", 0.42}, {"chocolat", 0.55},
    };
    return liste;
}

namespace {
double mlDe(const std::string& mesure) {
    for (const auto& m : mesuresCuisine())
        if (m.id == mesure) return m.ml;
    throw EngineError("mesureInconnue", "Mesure inconnue : " + mesure + ".", {{"mesure", mesure}});
}
double densiteDe(const std::string& ingredient) {
    for (const auto& i : ingredients())
        if (i.id == ingredient) return i.densite;
    throw EngineError("ingredientInconnu", "Ingrédient inconnu : " + ingredient + ".", {{"ingredient", ingredient}});
}
// Zero is accepted and converts to zero; only negative or unreasonable quantities are refused.
void exigerQuantite(double q) {
    exigerRaisonnable(q);
    if (q < 0) throw EngineError("quantiteNegative", "La quantité ne peut pas être négative.");
}
}  // namespace

// Converts through millilitres: 2 US cups are 473.176 ml, or 47.32 cl once rounded.
double convertirVolumeCuisine(double quantite, const std::string& de, const std::string& vers) {
    exigerQuantite(quantite);
    const double r = quantite * mlDe(de) / mlDe(vers);
    exigerFini(r);
    return arrondi(r, 2);
}

// Goes from measure to millilitres, then to grams: one metric cup of farineBle is 250 ml, times
// 0.53, so 132.5 g. The input quantity is returned too, so that both directions fill the same
// structure.
PoidsVolume volumeVersPoids(double quantite, const std::string& mesure, const std::string& ingredient) {
    exigerQuantite(quantite);
    const double ml = quantite * mlDe(mesure);
    const double g = ml * densiteDe(ingredient);
    exigerFini(g);
    return {arrondi(ml, 2), arrondi(g, 1), arrondi(quantite, 2)};
}

// The reverse path: 132.5 g of farineBle divided by 0.53 gives 250 ml, which is one metric cup.
// Rounding waits until the end, so the quantity does not depend on the rounded millilitres.
PoidsVolume poidsVersVolume(double grammes, const std::string& mesure, const std::string& ingredient) {
    exigerQuantite(grammes);
    const double ml = grammes / densiteDe(ingredient);
    const double q = ml / mlDe(mesure);
    exigerFini(q);
    return {arrondi(ml, 2), arrondi(grammes, 1), arrondi(q, 2)};
}

// Brings any scale to Celsius, then derives all three from it. One thermostat step is 30 °C here:
// 6 gives 180 °C and 356 °F.
Four convertirFour(double valeur, const std::string& unite) {
    exigerRaisonnable(valeur);
    double c;
    if (unite == "c") c = valeur;
    else if (unite == "f") c = (valeur - 32) * 5 / 9;
    else if (unite == "thermostat") c = valeur * 30;
    else throw EngineError("uniteInconnue", "Unité inconnue : " + unite + ".", {{"unite", unite}});
    // Rounded before the comparison so that a binary remainder just under zero is not taken for a
    // negative temperature.
    if (arrondi(c, 6) < 0) throw EngineError("fourNegatif", "Une température de four ne peut pas être négative.");
    return {arrondi(c, 1), arrondi(c * 9 / 5 + 32, 1), arrondi(c / 30, 1)};
}

// ---- Fuel ------------------------------------------------------------------------------------------

Carburant calculerCarburant(const CarburantEntree& e) {
    // All four are checked for NaN and size first; the simple `< 0` tests further down would let
    // NaN through.
    for (double v : {e.litres, e.distance, e.trajet, e.prix}) exigerRaisonnable(v);
    if (!(e.litres > 0)) throw EngineError("litresInvalides", "Saisissez un nombre de litres supérieur à zéro.");
    // Zero must be refused as well, since the distance is the divisor of the consumption.
    if (!(e.distance > 0)) throw EngineError("distanceInvalide", "Saisissez une distance parcourue supérieure à zéro.");
    if (e.trajet < 0) throw EngineError("trajetNegatif", "La distance du trajet ne peut pas être négative.");
    if (e.prix < 0) throw EngineError("prixNegatif", "Le prix du litre ne peut pas être négatif.");
    // 40 litres over 500 km give 8 litres per 100 km. A minute distance can push this quotient to
    // infinity, hence the check that follows.
    const double l100 = e.litres * 100 / e.distance;
    exigerFini(l100);
    // The trip is costed from the unrounded consumption; only the displayed figures round.
    const double litresTrajet = e.trajet / 100 * l100;
    const double cout = litresTrajet * e.prix;
    exigerFini(cout);
    // Miles per gallon runs opposite to litres per 100 km, so it is a constant divided by the
    // consumption, one for each gallon: 8 l/100 km gives 29.4 US and 35.3 UK.
    return {arrondi(l100, 4), arrondi(235.215 / l100, 1), arrondi(282.481 / l100, 1), arrondi(litresTrajet, 2), arrondiCentimes(cout)};
}

// ---- Calories -------------------------------------------------------------------------------------------

const std::vector<double>& facteursActivite() {
    // Multipliers from the least to the most active. calculerCalories keeps this order in
    // `besoins`, and the entry returns both lists side by side.
    static const std::vector<double> f = {1.2, 1.375, 1.55, 1.725, 1.9};
    return f;
}

Calories calculerCalories(const CaloriesEntree& e) {
    for (double v : {e.age, e.poids, e.taille}) exigerRaisonnable(v);
    if (!(e.poids > 0)) throw EngineError("poidsInvalide", "Saisissez un poids supérieur à zéro.");
    if (!(e.taille > 0)) throw EngineError("tailleInvalide", "Saisissez une taille supérieure à zéro.");
    // The equation was fitted on adults; below 15 it has no meaning.
    if (!(e.age >= 15 && e.age <= 120)) throw EngineError("ageInvalide", "Cette formule vaut pour les adultes : saisissez un âge entre 15 et 120 ans.");
    // With a weight of 70, a height of 175 and an age of 30, a man gets 700 + 1093.75 − 150 + 5 =
    // 1648.75; a woman's constant of −161 gives 1482.75.
    const double basal = 10 * e.poids + 6.25 * e.taille - 5 * e.age + (e.homme ? 5 : -161);
    // Positive inputs can still lead below zero, since age is subtracted: a woman of 120 weighing
    // 20 and measuring 60 would get −186.
    if (!(basal > 0)) throw EngineError("basalInvalide", "Ces mesures ne donnent pas un métabolisme plausible : vérifiez le poids et la taille.");
    Calories r{arrondi(basal, 2), {}};
    // Multiplied from the unrounded basal figure: 1648.75 × 1.2 gives 1978.5 for the first level.
    for (double f : facteursActivite()) r.besoins.push_back(arrondi(basal * f, 1));
    return r;
}

// ---- Due date -------------------------------------------------------------------------------------------

Terme calculerTerme(const TermeEntree& e) {
    const DateCivile d = lireDateCivile(e.date, "dateInvalide", "Date invalide.");
    // Today's date is an argument, not read from the clock, so the same input always gives the
    // same answer.
    const DateCivile aujourdhui = lireDateCivile(e.aujourdhui, "dateInvalide", "Date invalide.");
    const long jd = joursCivils(d), jt = joursCivils(aujourdhui);
    // Today itself is allowed. This also keeps the elapsed count below from being negative.
    if (jd > jt) throw EngineError("dateFuture", "Cette date est dans le futur : saisissez une date passée ou celle d'aujourd'hui.");
    long regles, conception, terme;
    // From conception, the start is set 14 days earlier and the term 266 days later, 280 days in
    // all, as for a 28-day cycle. The cycle is neither used nor checked in this case.
    if (e.conception) {
        conception = jd;
        regles = jd - 14;
        terme = jd + 266;
    } else {
        exigerRaisonnable(e.cycle);
        if (!(e.cycle >= 20 && e.cycle <= 45) || e.cycle != std::floor(e.cycle))
            throw EngineError("cycleInvalide", "La durée du cycle doit être un nombre entier de 20 à 45 jours.");
        // A cycle longer or shorter than 28 days moves conception and term by the same difference:
        // with 30 days, conception falls on day 16 and the term on day 282.
        const long ecart = static_cast<long>(e.cycle) - 28;
        regles = jd;
        conception = jd + 14 + ecart;
        terme = jd + 280 + ecart;
    }
    // Counted from `regles` in both cases, even when the starting point was conception. The days
    // left, terme − jt, become negative once the term has passed.
    const long sa = jt - regles;
    return {ecrireDateCivile(dateCivile(terme)), ecrireDateCivile(dateCivile(regles)), ecrireDateCivile(dateCivile(conception)),
            sa, sa / 7, sa % 7, terme - jt};
}

// ---- Entry points ----------------------------------------------------------------------------------------

namespace {

using engine::Call;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

// An absent key or a value that is not a JSON boolean, such as 1 or "true", counts as no. The
// presence test comes first so that the key is only looked up when it exists.
bool oui(const Json& args, const char* key) { return args.contains(key) && args[key].is_boolean() && args[key].get<bool>(); }

Result partage(const Call& c) {
    const std::string mode = text(c.args, "mode", "egal");
    if (mode == "egal") {
        // The structure is filled by position, so the order of these values matters. The tip may
        // be left out and is then 0 %.
        const auto r = partagerEgal({number(c.args, "addition"), number(c.args, "pourboire", 0), number(c.args, "personnes"), oui(c.args, "arrondir")});
        return {{{"pourboire", r.pourboire}, {"total", r.total}, {"part", r.part}, {"surplus", r.surplus},
                 {"pourboireFinal", r.pourboireFinal}, {"collecte", r.collecte}}, {}};
    }
    if (mode == "inegal") {
        // The text is parsed into a list first; a text without any amount gives an empty list,
        // which partagerInegal refuses.
        const auto r = partagerInegal(lireConsommations(text(c.args, "consommations")), number(c.args, "pourboire", 0));
        Json convives = Json::array();
        for (const auto& p : r.convives)
            convives.push_back({{"nom", p.nom}, {"consommation", p.consommation}, {"pourboire", p.pourboire}, {"aPayer", p.aPayer}});
        return {{{"convives", convives}, {"addition", r.addition}, {"pourboire", r.pourboire}, {"total", r.total}}, {}};
    }
    throw EngineError("argument", "Mode inconnu : " + mode + ".", {{"champ", "mode"}});
}

// The dates returned are in chronological order, so with `inverse` true they are the reverse of
// those received.
Result age(const Call& c) {
    const auto r = calculerAge(text(c.args, "debut"), text(c.args, "fin"));
    return {{{"debut", r.debut}, {"fin", r.fin}, {"inverse", r.inverse}, {"annees", r.annees}, {"mois", r.mois}, {"jours", r.jours},
             {"totalJours", r.totalJours}, {"semaines", r.semaines}, {"joursRestants", r.joursRestants}, {"heures", r.heures}}, {}};
}

Result unites(const Call& c) {
    return {{{"resultat", convertirUnite(text(c.args, "grandeur"), text(c.args, "de"), text(c.args, "vers"), number(c.args, "valeur"))}}, {}};
}

// Gives only the ids that `unites` accepts, in table order; the conversion factors stay on this
// side.
Result unitesListe(const Call&) {
    Json liste = Json::array();
    for (const auto& g : grandeurs()) {
        Json ids = Json::array();
        for (const auto& u : g.unites) ids.push_back(u.id);
        liste.push_back({{"id", g.id}, {"unites", ids}});
    }
    return {{{"grandeurs", liste}}, {}};
}

Result cuisine(const Call& c) {
    const std::string bloc = text(c.args, "bloc");
    if (bloc == "volume")
        return {{{"resultat", convertirVolumeCuisine(number(c.args, "quantite"), text(c.args, "de"), text(c.args, "vers"))}}, {}};
    // The two directions differ in their input, `quantite` or `grammes`, but share one result
    // structure and so one JSON layout.
    if (bloc == "poids" || bloc == "volumeDepuisPoids") {
        const auto r = bloc == "poids" ? volumeVersPoids(number(c.args, "quantite"), text(c.args, "mesure"), text(c.args, "ingredient"))
                                       : poidsVersVolume(number(c.args, "grammes"), text(c.args, "mesure"), text(c.args, "ingredient"));
        return {{{"ml", r.ml}, {"grammes", r.grammes}, {"quantite", r.quantite}}, {}};
    }
    if (bloc == "four") {
        const auto r = convertirFour(number(c.args, "valeur"), text(c.args, "unite", "c"));
        return {{{"celsius", r.celsius}, {"fahrenheit", r.fahrenheit}, {"thermostat", r.thermostat}}, {}};
    }
    throw EngineError("argument", "Bloc inconnu : " + bloc + ".", {{"champ", "bloc"}});
}

// Publishes the tables the conversions search, so an id listed here is accepted as a measure or an
// ingredient.
Result cuisineListe(const Call&) {
    Json mesures = Json::array(), ingr = Json::array();
    for (const auto& m : mesuresCuisine()) mesures.push_back({{"id", m.id}, {"ml", m.ml}});
    for (const auto& i : ingredients()) ingr.push_back({{"id", i.id}, {"densite", i.densite}});
    return {{{"mesures", mesures}, {"ingredients", ingr}}, {}};
}

Result carburant(const Call& c) {
    // Trip and price default to 0, so the consumption alone can be asked for; the trip's litres
    // and cost are then 0.
    const auto r = calculerCarburant({number(c.args, "litres"), number(c.args, "distance"), number(c.args, "trajet", 0), number(c.args, "prix", 0)});
    return {{{"litresAux100", r.litresAux100}, {"mpgUs", r.mpgUs}, {"mpgUk", r.mpgUk}, {"litresTrajet", r.litresTrajet}, {"coutTrajet", r.coutTrajet}}, {}};
}

Result calories(const Call& c) {
    const std::string sexe = text(c.args, "sexe", "femme");
    // Checked here because the calculation receives only a boolean: an unknown word would
    // otherwise be silently counted as "femme".
    if (sexe != "femme" && sexe != "homme") throw EngineError("argument", "Sexe inconnu : " + sexe + ".", {{"champ", "sexe"}});
    const auto r = calculerCalories({sexe == "homme", number(c.args, "age"), number(c.args, "poids"), number(c.args, "taille")});
    return {{{"basal", r.basal}, {"besoins", r.besoins}, {"facteurs", facteursActivite()}}, {}};
}

Result terme(const Call& c) {
    const std::string depuis = text(c.args, "depuis", "regles");
    // As with `sexe` above, the word is reduced to a boolean just below, so anything else must be
    // refused before that.
    if (depuis != "regles" && depuis != "conception") throw EngineError("argument", "Point de départ inconnu : " + depuis + ".", {{"champ", "depuis"}});
    // The default cycle of 28 days adds no shift to the dates.
    const auto r = calculerTerme({depuis == "conception", text(c.args, "date"), number(c.args, "cycle", 28), text(c.args, "aujourdhui")});
    return {{{"terme", r.terme}, {"regles", r.regles}, {"conception", r.conception}, {"joursAmenorrhee", r.joursAmenorrhee},
             {"semaines", r.semaines}, {"jours", r.jours}, {"joursRestants", r.joursRestants}}, {}};
}

}  // namespace

// Connects each handler to the name it is called by. The two listing entries, with a suffix after
// the dot, carry the same second field as the tool they serve.
void enregistrerQuotidien(engine::Registry& registry) {
    registry.add({"bill-split", "bill-split", "Addition : {mode: egal|inegal, addition, pourboire, personnes, arrondir | consommations} → parts", partage});
    registry.add({"age-calc", "age-calc", "Âge : {debut, fin: AAAA-MM-JJ} → {annees, mois, jours, totalJours, semaines, heures}", age});
    registry.add({"unit-convert", "unit-convert", "Unités : {grandeur, de, vers, valeur} → {resultat}", unites});
    registry.add({"unit-convert.unites", "unit-convert", "Unités : les grandeurs et leurs unités", unitesListe});
    registry.add({"kitchen-convert", "kitchen-convert", "Cuisine : {bloc: volume|poids|volumeDepuisPoids|four, …}", cuisine});
    registry.add({"kitchen-convert.donnees", "kitchen-convert", "Cuisine : mesures et ingrédients", cuisineListe});
    registry.add({"fuel-cost", "fuel-cost", "Carburant : {litres, distance, trajet, prix} → {litresAux100, mpgUs, mpgUk, coutTrajet}", carburant});
    registry.add({"calories", "calories", "Calories : {sexe, age, poids, taille} → {basal, besoins[5]}", calories});
    registry.add({"due-date", "due-date", "Terme : {depuis: regles|conception, date, cycle, aujourdhui} → {terme, semaines, jours}", terme});
}

}  // namespace quorix::everyday
