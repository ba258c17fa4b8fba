// The dso-dpo entry: balance-sheet amounts, annual flows and the latest months of sales in;
// payment periods by ratio and by count-back, and the cash conversion cycle out.
#include "engine.h"

namespace quorix::finance {

void enregistrer_dso_dpo(engine::Registry& registry) {
    registry.add({"dso-dpo", "dso-dpo",
                  "délais de paiement : {creances, dettes, stocks, ventes, achats, coutVentes, base, mois: [{ventes, jours}]} → jours par ratio et par épuisement",
                  [](const engine::Call& c) { return engine::Result{calculerDelais(c.args), {}}; }});
}

}  // namespace quorix::finance
