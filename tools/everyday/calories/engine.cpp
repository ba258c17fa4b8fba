/*
 * Computes a resting energy need from weight, height, age and sex, then multiplies it by each
 * activity factor to give the daily needs, in the factors' order.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

namespace quorix::everyday {

using core::arrondi;
using engine::EngineError;

const std::vector<double>& facteursActivite() {
    static const std::vector<double> f = {1.2, 1.375, 1.55, 1.725, 1.9};
    return f;
}

Calories calculerCalories(const CaloriesEntree& e) {
    for (double v : {e.age, e.poids, e.taille}) exigerRaisonnable(v);
    if (!(e.poids > 0)) throw EngineError("poidsInvalide", "Saisissez un poids supérieur à zéro.");
    if (!(e.taille > 0)) throw EngineError("tailleInvalide", "Saisissez une taille supérieure à zéro.");
    // The equation was fitted on adults; below 15 it has no meaning.
    if (!(e.age >= 15 && e.age <= 120)) throw EngineError("ageInvalide", "Cette formule vaut pour les adultes : saisissez un âge entre 15 et 120 ans.");
    // A man of 30, 70 kg and 175 cm gives 700 + 1093.75 - 150 + 5 = 1648.75.
    const double basal = 10 * e.poids + 6.25 * e.taille - 5 * e.age + (e.homme ? 5 : -161);
    // Small measures with a high age can go below zero: a woman of 100, 10 kg and 50 cm gives
    // -248.5.
    if (!(basal > 0)) throw EngineError("basalInvalide", "Ces mesures ne donnent pas un métabolisme plausible : vérifiez le poids et la taille.");
    Calories r{arrondi(basal, 2), {}};
    // Uses the unrounded figure, so rounding happens once per result.
    for (double f : facteursActivite()) r.besoins.push_back(arrondi(basal * f, 1));
    return r;
}

}  // namespace quorix::everyday
