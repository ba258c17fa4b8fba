// The late-penalty entry: invoices, a statement date and the typed rate and indemnity in;
// the days late, penalties, indemnities and amounts claimable out.
#include "engine.h"

namespace quorix::finance {

void enregistrer_late_penalty(engine::Registry& registry) {
    registry.add({"late-penalty", "late-penalty",
                  "pénalités de retard : {taux, indemnite, base, depart, assiette, dateArrete, factures: [{reference, montant, echeance}]} → décompte par facture",
                  [](const engine::Call& c) { return engine::Result{calculerPenalites(c.args), {}}; }});
}

}  // namespace quorix::finance
