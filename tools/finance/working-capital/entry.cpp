// The working-capital entry: balance-sheet items and revenue in; the working-capital
// requirement, the working capital, net cash and their days of revenue out.
#include "engine.h"

namespace quorix::finance {

void enregistrer_working_capital(engine::Registry& registry) {
    registry.add({"working-capital", "working-capital",
                  "besoin en fonds de roulement : {stocks, creances, …, capitauxPermanents, immobilisations, tresorerie, concours, chiffreAffaires, base} → BFR, FR, trésorerie",
                  [](const engine::Call& c) { return engine::Result{calculerBfr(c.args), {}}; }});
}

}  // namespace quorix::finance
