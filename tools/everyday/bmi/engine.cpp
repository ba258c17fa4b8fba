#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

namespace quorix::everyday {

using core::arrondi;
using engine::EngineError;

ImcResultat calculerImc(const ImcEntree& e) {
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
    return {arrondiImc, classe, arrondi(18.5 * carre / facteur, 1), arrondi(25.0 * carre / facteur, 1)};
}

}  // namespace quorix::everyday
