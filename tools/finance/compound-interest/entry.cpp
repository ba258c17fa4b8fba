// The compound-interest entry: {capital, contribution, annualRate, years} → the savings reached.
#include "engine.h"

namespace quorix::finance {

void enregistrer_compound_interest(engine::Registry& registry) {
    registry.add({"compound-interest", "compound-interest", "intérêts composés : {capital, contribution, annualRate, years}",
                  [](const engine::Call& c) { return engine::Result{calculerInterets(c.args), {}}; }});
}

}  // namespace quorix::finance
