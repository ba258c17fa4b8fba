// The discount-agios entries: a bank's discount statement of bills, and the annual cost of a
// settlement discount granted for early payment.
#include "engine.h"

namespace quorix::finance {

void enregistrer_discount_agios(engine::Registry& registry) {
    registry.add({"discount-agios", "discount-agios",
                  "escompte d'effets : {taux, base, joursBanque, commission, tvaCommission, minimum, effets: [{reference, nominal, jours}]} → bordereau",
                  [](const engine::Call& c) { return engine::Result{calculerEscompte(c.args), {}}; }});
    registry.add({"discount-agios.settlement", "discount-agios",
                  "escompte pour paiement anticipé : {remise, jours, echeance, financement, base} → coût annuel équivalent",
                  [](const engine::Call& c) { return engine::Result{calculerRemise(c.args), {}}; }});
}

}  // namespace quorix::finance
