// The borrow-capacity entry: income, charges and terms in, the capital within reach out.
#include "engine.h"

namespace quorix::finance {

void enregistrer_borrow_capacity(engine::Registry& registry) {
    registry.add({"borrow-capacity", "borrow-capacity", "capacité d'emprunt : {income, charges, ratio, annualRate, years, insRate, deposit}",
                  [](const engine::Call& c) { return engine::Result{calculerCapacite(c.args), {}}; }});
}

}  // namespace quorix::finance
