/*
 * Computes VAT, percentages and body-mass index as plain functions that share no changing state.
 * Each one rejects the inputs its formula cannot take, computes in double, checks that the result
 * is finite and rounds last; failures leave as EngineError with a code and a French message. The
 * VAT rounding differs on purpose from the rest: the tax is derived from two rounded ends.
 */
#include "calculs.h"

#include "engine.h"
#include "money.h"

#include <cmath>

namespace quorix::everyday {

using engine::EngineError;
using core::arrondi;
using core::arrondiCentimes;

namespace {
// Catches both infinity and NaN, so an overflow on huge inputs becomes a message instead of a
// figure.
void exigerFini(double v) {
    if (!std::isfinite(v)) throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.");
}
}  // namespace

// Removing 10 % from 10 gives 10 / 1.1 = 9.0909, rounded to 9.09, and a tax of 10 - 9.09 = 0.91.
// Since negative rates are refused, the divisor is at least 1.
TvaResultat calculerTva(const TvaEntree& e) {
    if (e.taux < 0) throw EngineError("tauxNegatif", "Le taux de TVA ne peut pas être négatif.");
    double ht, ttc;
    if (e.retirer) {
        ttc = e.montant;
        ht = e.montant / (1 + e.taux / 100);
    } else {
        ht = e.montant;
        ttc = e.montant * (1 + e.taux / 100);
    }
    // Both ends are rounded first and the VAT is their difference, so the three figures
    // always add up on the invoice.
    const double htC = arrondiCentimes(ht), ttcC = arrondiCentimes(ttc);
    exigerFini(htC);
    exigerFini(ttcC);
    exigerFini(ttcC - htC);
    // The difference of two rounded amounts can carry binary noise, so it is rounded again.
    return {htC, arrondiCentimes(ttcC - htC), ttcC};
}

// Built on first use and returned by reference to the one shared table; its order is the order
// callers see.
const std::vector<TauxPredefini>& tauxPredefinis() {
    static const std::vector<TauxPredefini> taux = {
        {"fr", "normal", 20}, {"fr", "intermediaire", 10}, {"fr", "reduit", 5.5}, {"fr", "particulier", 2.1},
        {"be", "normal", 21}, {"be", "intermediaire", 12}, {"be", "reduit", 6},
        {"lu", "normal", 17}, {"lu", "intermediaire", 14}, {"lu", "reduit", 8},
        {"ch", "normal", 8.1}, {"ch", "reduit", 2.6},
        {"ma", "normal", 20}, {"ma", "intermediaire", 14}, {"ma", "reduit", 10},
        {"ca", "gst", 5},
    };
    return taux;
}

double pourcentageDe(double x, double y) {
    const double r = x / 100 * y;
    exigerFini(r);
    return arrondi(r, 2);
}

double partEnPourcentage(double a, double b) {
    if (b == 0) throw EngineError("totalNul", "Le total ne peut pas être nul.");
    const double r = a / b * 100;
    exigerFini(r);
    return arrondi(r, 2);
}

// Both figures come from the unrounded price: 80 with 15 % off gives 12 and 80 × 0.85 = 68.
Remise appliquerRemise(double prix, double remise) {
    const double m = prix * remise / 100, f = prix * (1 - remise / 100);
    exigerFini(m);
    exigerFini(f);
    return {arrondi(m, 2), arrondi(f, 2)};
}

// An unchanged value counts as a rise, because hausse is b >= a.
Evolution evolution(double a, double b) {
    if (a == 0) throw EngineError("departNul", "La valeur de départ ne peut pas être nulle.");
    const double p = (b - a) / a * 100;
    exigerFini(p);
    return {arrondi(p, 2), arrondi(b - a, 2), b >= a};
}

// Undoes appliquerRemise: 68 after 15 % off gives 68 / 0.85 = 80. At 100 % the divisor would be
// zero, and beyond it negative.
double prixAvantRemise(double prixFinal, double remise) {
    if (remise >= 100) throw EngineError("remiseTropForte", "La remise doit être inférieure à 100 %.");
    const double r = prixFinal / (1 - remise / 100);
    exigerFini(r);
    return arrondi(r, 2);
}

ImcResultat calculerImc(const ImcEntree& e) {
    // Written as a negated comparison so that NaN, which compares false, is refused too.
    if (!(e.poids > 0)) throw EngineError("poidsInvalide", "Saisissez un poids supérieur à zéro.");
    if (!(e.taille > 0)) throw EngineError("tailleInvalide", "Saisissez une taille supérieure à zéro.");
    // Imperial: 703 × lb ÷ in², and the healthy range back in pounds.
    const double facteur = e.imperial ? 703.0 : 1.0;
    const double carre = e.taille * e.taille;
    const double imc = facteur * e.poids / carre;
    exigerFini(imc);
    const double arrondiImc = arrondi(imc, 1);
    // Classes are read on the rounded figure shown to the user, so 24.96 (shown 25.0)
    // is "surpoids", consistently with what the user reads.
    std::string classe;
    if (arrondiImc < 16.0) classe = "denutrition";
    else if (arrondiImc < 18.5) classe = "maigreur";
    else if (arrondiImc < 25.0) classe = "normal";
    else if (arrondiImc < 30.0) classe = "surpoids";
    else if (arrondiImc < 35.0) classe = "obesite1";
    else if (arrondiImc < 40.0) classe = "obesite2";
    else classe = "obesite3";
    // The range inverts the index formula at 18.5 and 25: for 1.75 m, 18.5 × 3.0625 = 56.7 and 25
    // × 3.0625 = 76.6.
    return {arrondiImc, classe, arrondi(18.5 * carre / facteur, 1), arrondi(25.0 * carre / facteur, 1)};
}

}  // namespace quorix::everyday
