#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

namespace quorix::everyday {

using core::arrondi;
using engine::EngineError;

namespace {

// The bounds of a grown person's measure, in the unit the engine reads, and as the page
// asks for it (the metric height is typed in cm and read in m).
struct Plage {
    double min, max;
    double minAffiche, maxAffiche;
    const char* unite;
    const char* message;
};
// Round bounds around grown people: the tallest and heaviest on record stood under 2.80 m
// and weighed under 650 kg, the shortest stood over 50 cm; beyond them a figure is a slip.
constexpr Plage kPoidsKg{10, 650, 10, 650, "kg", "Saisissez un poids entre 10 et 650 kg."};
constexpr Plage kPoidsLb{22, 1430, 22, 1430, "lb", "Saisissez un poids entre 22 et 1\u202f430 lb."};
constexpr Plage kTailleM{0.5, 2.8, 50, 280, "cm", "Saisissez une taille entre 50 et 280 cm."};
constexpr Plage kTaillePo{20, 110, 20, 110, "po", "Saisissez une taille entre 20 et 110 pouces."};

void exigerPlage(double v, const Plage& p, const char* code, const char* champ) {
    if (v < p.min || v > p.max)
        throw EngineError(code, p.message, {{"champ", champ}, {"min", p.minAffiche}, {"max", p.maxAffiche}, {"unite", p.unite}});
}

}  // namespace

ImcResultat calculerImc(const ImcEntree& e) {
    if (!(e.poids > 0)) throw EngineError("poidsInvalide", "Saisissez un poids supérieur à zéro.");
    if (!(e.taille > 0)) throw EngineError("tailleInvalide", "Saisissez une taille supérieure à zéro.");
    exigerPlage(e.poids, e.imperial ? kPoidsLb : kPoidsKg, "poidsHorsPlage", "poids");
    exigerPlage(e.taille, e.imperial ? kTaillePo : kTailleM, "tailleHorsPlage", "taille");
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
    return {arrondiImc, classe, arrondi(18.5 * carre / facteur, 1), arrondi(25.0 * carre / facteur, 1)};
}

}  // namespace quorix::everyday
