// The payroll-cost entry: a gross salary and the contribution lines typed in; the net paid,
// the employer cost and the rates that follow from the lines out.
#include "engine.h"

namespace quorix::finance {

void enregistrer_payroll_cost(engine::Registry& registry) {
    registry.add({"payroll-cost", "payroll-cost",
                  "coût employeur : {brut, extras, tauxImpot, baseImpot, heures, mois, lignes: [{cote, libelle, nature, valeur}]} → net et coût total",
                  [](const engine::Call& c) { return engine::Result{calculerCoutEmployeur(c.args), {}}; }});
}

}  // namespace quorix::finance
