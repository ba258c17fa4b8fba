// The loan-payment entry: {capital, annualRate, years, insRate} → the payment and its totals.
#include "engine.h"

namespace quorix::finance {

void enregistrer_loan_payment(engine::Registry& registry) {
    registry.add({"loan-payment", "loan-payment", "mensualité d'un prêt : {capital, annualRate, years, insRate}",
                  [](const engine::Call& c) { return engine::Result{calculerMensualite(c.args), {}}; }});
}

}  // namespace quorix::finance
