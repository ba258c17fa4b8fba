// The aging-balance entry: receivables and a statement date in; the aged balance per client and
// bucket, its concentration and provisions out.
#include "engine.h"

namespace quorix::finance {

void enregistrer_aging_balance(engine::Registry& registry) {
    registry.add({"aging-balance", "aging-balance",
                  "balance âgée : {dateArrete, pas, taux: [5], creances: [{client, reference, montant, echeance}]} → tranches par client",
                  [](const engine::Call& c) { return engine::Result{calculerBalanceAgee(c.args), {}}; }});
}

}  // namespace quorix::finance
