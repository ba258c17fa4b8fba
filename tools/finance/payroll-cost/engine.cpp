/*
 * Computes a payslip's net paid and employer cost from a gross salary and typed contribution
 * lines. The scalar figures are read first, then one loop validates each line, prices it and adds
 * it to the employee or employer total. Tax, net, cost and the ratios are then derived from those
 * two totals.
 */
#include "engine.h"

#include <string>

namespace quorix::finance {

using engine::EngineError;

Json calculerCoutEmployeur(const Json& args) {
    const double brut = figurePositive(args, "brut", 0);
    const double extras = figurePositive(args, "extras", 0);
    const double tauxImpot = figurePositive(args, "tauxImpot", 0, kTauxMax);
    const std::string baseImpot = choix(args, "baseImpot", {"net", "brut"});
    const double heures = figurePositive(args, "heures", 0);
    const double mois = figurePositive(args, "mois", 12, 1000);
    const Json& liste = lignes(args, "lignes");
    // The two rates in the answer divide by brut, so a zero gross has to stop here. Written as a
    // negation, the test also catches NaN.
    if (!(brut > 0)) refuserIncomplet("brut");
    Json sortie = Json::array();
    double salarie = 0, employeur = 0;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const Json& l = liste[i];
        const Json numero = static_cast<std::uint64_t>(i + 1);
        const std::string cote = texteLigne(l, "cote", i + 1), nature = texteLigne(l, "nature", i + 1);
        if (cote != "salarie" && cote != "employeur") throw EngineError("argument", "Côté de cotisation inconnu.", {{"champ", "cote"}, {"ligne", numero}});
        if (nature != "taux" && nature != "montant") throw EngineError("argument", "Nature de cotisation inconnue.", {{"champ", "nature"}, {"ligne", numero}});
        const double valeur = figureLigne(l, "valeur", i + 1);
        if (nature == "taux" && valeur > kTauxMax)
            throw EngineError("horsLimites", "Valeur trop grande pour être calculée.", {{"champ", "valeur"}, {"ligne", numero}});
        // With a gross of 2000, a rate of 7.3 gives 146.00, while a fixed amount ignores the
        // gross. Rounding before adding makes the totals match the amounts shown on the lines.
        const double montant = nature == "taux" ? cents(brut * valeur / 100) : cents(valeur);
        (cote == "salarie" ? salarie : employeur) = cents((cote == "salarie" ? salarie : employeur) + montant);
        sortie.push_back({{"ligne", numero}, {"cote", cote}, {"libelle", texteLigne(l, "libelle", i + 1)}, {"nature", nature}, {"valeur", valeur},
                          {"base", nature == "taux" ? Json(brut) : Json(nullptr)}, {"montant", montant}});
    }
    const double netImposable = cents(brut - salarie);
    const double assiette = baseImpot == "brut" ? brut : netImposable;
    const double impot = cents(assiette * tauxImpot / 100);
    // Extras come in after the tax, so they are neither taxed nor counted in the employer cost.
    // Gross 2000, employee total 400, tax 10 % of the net and extras 50 give 1600 − 160 + 50 =
    // 1490.
    const double netPaye = cents(netImposable - impot + extras);
    const double cout = cents(brut + employeur);
    return {{"lignes", sortie},
            {"totalSalarie", salarie},
            {"totalEmployeur", employeur},
            {"netImposable", netImposable},
            {"baseImpot", assiette},
            {"impot", impot},
            {"netPaye", netPaye},
            {"coutEmployeur", cout},
            {"tauxApparent", employeur / brut},
            {"tauxTotal", (salarie + employeur) / brut},
            {"ratioNet", cout > 0 ? Json(netPaye / cout) : Json(nullptr)},
            {"coutHoraire", heures > 0 ? Json(cout / heures) : Json(nullptr)},
            {"coutAnnuel", cents(cout * mois)},
            {"netAnnuel", cents(netPaye * mois)}};
}

}  // namespace quorix::finance
