#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

namespace quorix::everyday {

using core::arrondi;
using engine::EngineError;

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

Remise appliquerRemise(double prix, double remise) {
    const double m = prix * remise / 100, f = prix * (1 - remise / 100);
    exigerFini(m);
    exigerFini(f);
    return {arrondi(m, 2), arrondi(f, 2)};
}

Evolution evolution(double a, double b) {
    if (a == 0) throw EngineError("departNul", "La valeur de départ ne peut pas être nulle.");
    const double p = (b - a) / a * 100;
    exigerFini(p);
    return {arrondi(p, 2), arrondi(b - a, 2), b >= a};
}

double prixAvantRemise(double prixFinal, double remise) {
    if (remise >= 100) throw EngineError("remiseTropForte", "La remise doit être inférieure à 100 %.");
    const double r = prixFinal / (1 - remise / 100);
    exigerFini(r);
    return arrondi(r, 2);
}

}  // namespace quorix::everyday
