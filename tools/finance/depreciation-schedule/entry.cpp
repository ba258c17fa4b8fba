// The depreciation-schedule entry: the asset and the method in, the plan out.
#include "engine.h"

namespace quorix::finance {

void enregistrer_depreciation_schedule(engine::Registry& registry) {
    registry.add({"depreciation-schedule", "depreciation-schedule",
                  "plan d'amortissement : {value, residual, years, mode, coefficient, service, startMonth0}",
                  [](const engine::Call& c) { return engine::Result{calculerPlan(c.args), {}}; }});
}

}  // namespace quorix::finance
