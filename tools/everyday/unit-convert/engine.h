// Unit conversion: lengths, masses, volumes, areas, speeds and temperatures, by exact
// factors to each quantity's base unit.
//
// grandeurs() lists the quantities and their units, in the order the page offers them.
// convertirUnite(grandeur, de, vers, valeur) gives valeur × from ÷ to rounded to 8
// decimals; temperatures go through Celsius. Safe for untrusted input: an unknown quantity
// gives an EngineError with code "grandeurInconnue" (value `grandeur`), a unit the
// quantity does not have "uniteInconnue" (value `unite`), a temperature below absolute zero
// "zeroAbsolu", and NaN, infinity or a value beyond 10¹⁵ "horsLimites", never a crash.
#pragma once

#include <string>
#include <vector>

namespace quorix::everyday {

struct Unite {
    std::string id;
    double facteur;  // to the base unit of its quantity (temperature: 0, converted by formula)
};
struct Grandeur {
    std::string id;  // "longueur", "masse", "volume", "surface", "vitesse", "temperature"
    std::vector<Unite> unites;
};
const std::vector<Grandeur>& grandeurs();
// value × from ÷ to, rounded to 8 decimals; temperatures go through Celsius.
double convertirUnite(const std::string& grandeur, const std::string& de, const std::string& vers, double valeur);

}  // namespace quorix::everyday
