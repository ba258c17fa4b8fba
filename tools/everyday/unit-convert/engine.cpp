/*
 * Converts a value through its quantity's base unit, and temperatures by formula through Celsius.
 * The table in grandeurs() feeds both the listing and the lookups, which hand back references into
 * it. convertirUnite refuses a bad value, quantity or unit, in that order, before computing
 * anything.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

namespace quorix::everyday {

using core::arrondi;
using engine::EngineError;

const std::vector<Grandeur>& grandeurs() {
    // Built on the first call and kept until the program ends, which is what keeps the references
    // returned by the lookups valid.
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
const Grandeur& trouverGrandeur(const std::string& id) {
    for (const auto& g : grandeurs())
        if (g.id == id) return g;
    throw EngineError("grandeurInconnue", "Grandeur inconnue : " + id + ".", {{"grandeur", id}});
}
const Unite& trouverUnite(const Grandeur& g, const std::string& id) {
    for (const auto& u : g.unites)
        if (u.id == id) return u;
    throw EngineError("uniteInconnue", "Unité inconnue : " + id + ".", {{"unite", id}});
}
}  // namespace

double convertirUnite(const std::string& grandeur, const std::string& de, const std::string& vers, double valeur) {
    exigerRaisonnable(valeur);
    const Grandeur& g = trouverGrandeur(grandeur);
    const Unite& u1 = trouverUnite(g, de);
    const Unite& u2 = trouverUnite(g, vers);
    double r;
    if (g.id == "temperature") {
        // The product comes first because 5 / 9 alone would be an integer division giving 0: 212
        // °F is 180 × 5 / 9 = 100 °C.
        const double c = de == "f" ? (valeur - 32) * 5 / 9 : de == "k" ? valeur - 273.15 : valeur;
        // Compared after rounding so that 0 K typed as such, or −459.67 °F, is accepted.
        if (arrondi(c, 8) < -273.15)
            throw EngineError("zeroAbsolu", "Une température ne peut pas être inférieure au zéro absolu (−273,15 °C).");
        r = vers == "f" ? c * 9 / 5 + 32 : vers == "k" ? c + 273.15 : c;
    } else {
        // The same unit on both sides skips the factors, whose multiplication and division could
        // shift the last digit. Otherwise 1 ft to in is 1 × 0.3048 / 0.0254 = 12.
        r = u1.id == u2.id ? valeur : valeur * u1.facteur / u2.facteur;
    }
    exigerFini(r);
    return arrondi(r, 8);
}

}  // namespace quorix::everyday
