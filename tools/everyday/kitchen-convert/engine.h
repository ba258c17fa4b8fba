// Kitchen conversions: volumes between cooking measures, volume to weight and back for an
// ingredient, and oven temperatures.
//
// mesuresCuisine() lists the measures in millilitres and ingredients() the ingredients
// with their density in g/mL. convertirVolumeCuisine(quantite, de, vers) converts between
// two measures (two decimals). volumeVersPoids(quantite, mesure, ingredient) gives the
// millilitres and the grams (one decimal) of a quantity in a measure, and
// poidsVersVolume(grammes, mesure, ingredient) the volume of a weight in that measure.
// convertirFour(valeur, unite) reads a temperature in "c", "f" or "thermostat" (the French
// oven dial, °C ÷ 30) and gives all three, to one decimal. Safe for untrusted input: a
// negative quantity or weight gives an EngineError with code "quantiteNegative", an
// unknown measure "mesureInconnue" (value `mesure`), an unknown ingredient
// "ingredientInconnu" (value `ingredient`), an unknown oven unit "uniteInconnue" (value
// `unite`), an oven below 0 °C "fourNegatif", and NaN, infinity or a value beyond 10¹⁵
// "horsLimites", never a crash.
#pragma once

#include <string>
#include <vector>

namespace quorix::everyday {

struct MesureCuisine {
    std::string id;  // "ml", "cl", "l", "cupUs", "cupMetrique", "cuillereSoupeUs", …
    double ml;
};
struct Ingredient {
    std::string id;    // "eau", "farineBle", …
    double densite;    // g/mL
};
const std::vector<MesureCuisine>& mesuresCuisine();
const std::vector<Ingredient>& ingredients();
double convertirVolumeCuisine(double quantite, const std::string& de, const std::string& vers);  // 2 decimals
struct PoidsVolume {
    double ml, grammes, quantite;  // quantite: the volume in the chosen measure
};
PoidsVolume volumeVersPoids(double quantite, const std::string& mesure, const std::string& ingredient);  // grams 1 decimal
PoidsVolume poidsVersVolume(double grammes, const std::string& mesure, const std::string& ingredient);
struct Four {
    double celsius, fahrenheit, thermostat;  // French oven thermostat = °C ÷ 30
};
Four convertirFour(double valeur, const std::string& unite);  // unite: "c", "f", "thermostat"

}  // namespace quorix::everyday
