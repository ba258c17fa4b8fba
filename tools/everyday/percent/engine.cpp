#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "money.h"

#include <cmath>

namespace quorix::everyday {

using core::arrondi;
using engine::EngineError;

namespace {

// A value typed stays within a thousand billion and a percentage within ten thousand; an
// answer, given to the hundredth, within ten thousand billion, so that its count of
// hundredths (up to 10¹⁵) is still a whole number a double holds exactly (below 2⁵³).
constexpr double kValeurMax = 1e12;
constexpr double kPourcentageMax = 1e4;
constexpr double kResultatMax = 1e13;

void exigerValeur(double v, const char* champ) {
    if (!(std::fabs(v) <= kValeurMax))
        throw EngineError("valeurHorsPlage", "Saisissez un nombre entre −1\u202f000\u202f000\u202f000\u202f000 et 1\u202f000\u202f000\u202f000\u202f000.",
                          {{"champ", champ}, {"max", kValeurMax}});
}

void exigerPourcentage(double v, const char* champ) {
    if (!(std::fabs(v) <= kPourcentageMax))
        throw EngineError("pourcentageHorsPlage", "Saisissez un pourcentage entre −10\u202f000 et 10\u202f000 %.", {{"champ", champ}, {"max", kPourcentageMax}});
}

void exigerRemise(double remise) {
    if (!(remise >= 0 && remise <= 100)) throw EngineError("remiseInvalide", "Saisissez une remise entre 0 et 100 %.", {{"champ", "remise"}});
}

// An answer to the hundredth, refused beyond what the hundredths can be trusted to.
double resultat(double r) {
    if (!(std::fabs(r) <= kResultatMax)) throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.");
    return arrondi(r, 2);
}

}  // namespace

double pourcentageDe(double x, double y) {
    exigerPourcentage(x, "x");
    exigerValeur(y, "y");
    return resultat(x / 100 * y);
}

double partEnPourcentage(double a, double b) {
    exigerValeur(a, "a");
    exigerValeur(b, "b");
    if (b == 0) throw EngineError("totalNul", "Le total ne peut pas être nul.");
    return resultat(a / b * 100);
}

Remise appliquerRemise(double prix, double remise) {
    exigerValeur(prix, "prix");
    exigerRemise(remise);
    return {resultat(prix * remise / 100), resultat(prix * (1 - remise / 100))};
}

Evolution evolution(double a, double b) {
    exigerValeur(a, "a");
    exigerValeur(b, "b");
    if (a == 0) throw EngineError("departNul", "La valeur de départ ne peut pas être nulle.");
    return {resultat((b - a) / a * 100), resultat(b - a), b >= a};
}

double prixAvantRemise(double prixFinal, double remise) {
    exigerValeur(prixFinal, "prix");
    if (remise >= 100) throw EngineError("remiseTropForte", "La remise doit être inférieure à 100 %.");
    exigerRemise(remise);
    return resultat(prixFinal / (1 - remise / 100));
}

}  // namespace quorix::everyday
