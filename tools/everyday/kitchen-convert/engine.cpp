/*
 * Converts kitchen volumes by way of millilitres, weights by way of a density, and oven
 * temperatures by way of Celsius. Each conversion checks its input number first, looks up its
 * units in the constant tables, and rounds only the values it returns, so no rounded figure feeds
 * a later step.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

namespace quorix::everyday {

using core::arrondi;
using engine::EngineError;

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<MesureCuisine>& mesuresCuisine() {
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
// Ids are compared exactly, case included. A match gives a positive size, so callers can divide by
// it.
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
// The range check runs first because NaN would pass the `q < 0` test. Zero is accepted.
void exigerQuantite(double q) {
    exigerRaisonnable(q);
    if (q < 0) throw EngineError("quantiteNegative", "La quantité ne peut pas être négative.");
}
}  // namespace

double convertirVolumeCuisine(double quantite, const std::string& de, const std::string& vers) {
    exigerQuantite(quantite);
    // One cupUs in cuillereSoupeUs is 236.588 / 14.7868 = 15.99995, which rounds to 16.
    const double r = quantite * mlDe(de) / mlDe(vers);
    exigerFini(r);
    return arrondi(r, 2);
}

PoidsVolume volumeVersPoids(double quantite, const std::string& mesure, const std::string& ingredient) {
    exigerQuantite(quantite);
    const double ml = quantite * mlDe(mesure);
    // Uses the unrounded millilitres: one cupUs of farineBle is 236.588 × 0.53 = 125.39, returned
    // as 125.4 g.
    const double g = ml * densiteDe(ingredient);
    exigerFini(g);
    return {arrondi(ml, 2), arrondi(g, 1), arrondi(quantite, 2)};
}

PoidsVolume poidsVersVolume(double grammes, const std::string& mesure, const std::string& ingredient) {
    exigerQuantite(grammes);
    const double ml = grammes / densiteDe(ingredient);
    // 250 g of beurre is 250 / 0.96 = 260.42 ml, then 260.42 / 236.588 = 1.10 cupUs.
    const double q = ml / mlDe(mesure);
    exigerFini(q);
    return {arrondi(ml, 2), arrondi(grammes, 1), arrondi(q, 2)};
}

Four convertirFour(double valeur, const std::string& unite) {
    exigerRaisonnable(valeur);
    double c;
    if (unite == "c") c = valeur;
    else if (unite == "f") c = (valeur - 32) * 5 / 9;
    else if (unite == "thermostat") c = valeur * 30;
    else throw EngineError("uniteInconnue", "Unité inconnue : " + unite + ".", {{"unite", unite}});
    // Rounding to six decimals before the sign test lets a tiny negative left by floating-point
    // arithmetic count as zero. 32 °F gives exactly 0 and passes; -10 °C is refused.
    if (arrondi(c, 6) < 0) throw EngineError("fourNegatif", "Une température de four ne peut pas être négative.");
    return {arrondi(c, 1), arrondi(c * 9 / 5 + 32, 1), arrondi(c / 30, 1)};
}

}  // namespace quorix::everyday
