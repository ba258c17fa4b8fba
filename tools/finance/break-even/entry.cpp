// The break-even entry: revenue, variable and fixed costs in; the margin, the break-even revenue
// and day, the safety margin, leverage and the sensitivity table out.
#include "engine.h"

namespace quorix::finance {

void enregistrer_break_even(engine::Registry& registry) {
    registry.add({"break-even", "break-even",
                  "seuil de rentabilité : {chiffreAffaires, variables, mode, fixes, base, prix, coutUnitaire} → seuil, point mort, levier, sensibilité",
                  [](const engine::Call& c) { return engine::Result{calculerSeuil(c.args), {}}; }});
}

}  // namespace quorix::finance
