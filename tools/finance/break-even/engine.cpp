/*
 * Derives the whole break-even picture from one margin rate. Variable costs are first brought to
 * an amount whichever way they were typed; the margin, result and threshold follow, and a loop
 * replays the result at other revenues with the rate and fixed costs held constant. Ratios that
 * have no meaning for the given figures leave as null.
 */
#include "engine.h"

#include <cmath>

namespace quorix::finance {

namespace {
// The value is computed before the call even when it is not wanted, so a division by zero may
// already have given an infinity or NaN; it is dropped here.
Json ouNul(bool present, double v) { return present ? Json(v) : Json(nullptr); }
}  // namespace

Json calculerSeuil(const Json& args) {
    const double ca = figurePositive(args, "chiffreAffaires", 0);
    const std::string mode = choix(args, "mode", {"montant", "taux"});
    const double saisie = figurePositive(args, "variables", 0, mode == "taux" ? kTauxMax : kMontantMax);
    const double fixes = figurePositive(args, "fixes", 0);
    const int base = baseJours(args, "base", 360, {360, 365, 300});
    const double prix = figurePositive(args, "prix", 0), coutUnitaire = figurePositive(args, "coutUnitaire", 0);
    // Everything below divides by revenue, directly or through the margin rate.
    if (!(ca > 0)) refuserIncomplet("chiffreAffaires");
    const double variables = mode == "taux" ? ca * saisie / 100 : saisie;
    const double marge = ca - variables, taux = marge / ca, resultat = marge - fixes;
    const bool seuilExiste = taux > 0;
    // The 0 is only a placeholder: each answer built on it goes through ouNul with seuilExiste.
    // With revenue 1000, variable costs 600 and fixed costs 300, the rate is 0.4 and the threshold
    // 750, reached on day 270 of 360.
    const double seuil = seuilExiste ? fixes / taux : 0;
    const double margeUnitaire = prix - coutUnitaire;
    Json sensibilite = Json::array();
    for (int variation = -30; variation <= 30; variation += 10) {
        // In that same example the −10 % row has margin 360 and result 60 against 100, a change of
        // −0.4, which is the leverage of 4 times −10 %.
        const double c = ca * (1 + variation / 100.0), m = c * taux, r = m - fixes;
        sensibilite.push_back({{"variation", variation}, {"chiffreAffaires", c}, {"marge", m}, {"resultat", r},
                               {"ecart", ouNul(resultat != 0, (r - resultat) / std::fabs(resultat))}});
    }
    return {{"variables", variables},
            {"marge", marge},
            {"tauxMarge", taux},
            {"resultat", resultat},
            {"seuil", ouNul(seuilExiste, seuil)},
            {"joursSeuil", ouNul(seuilExiste, seuil / ca * base)},
            {"margeSecurite", ouNul(seuilExiste, ca - seuil)},
            {"indiceSecurite", ouNul(seuilExiste, (ca - seuil) / ca)},
            {"levier", ouNul(resultat != 0, marge / resultat)},
            {"margeUnitaire", ouNul(prix > 0, margeUnitaire)},
            {"unites", ouNul(prix > 0 && margeUnitaire > 0, fixes / margeUnitaire)},
            {"sensibilite", sensibilite}};
}

}  // namespace quorix::finance
