// The npv-irr entry: an investment and its cash flows in, the net present value and every
// internal rate out.
#include "engine.h"

namespace quorix::finance {

void enregistrer_npv_irr(engine::Registry& registry) {
    registry.add({"npv-irr", "npv-irr", "VAN et TRI : {investment, rate, flows} → npv et tous les taux de rentabilité interne",
                  [](const engine::Call& c) { return engine::Result{calculerVanTri(c.args), {}}; }});
}

}  // namespace quorix::finance
