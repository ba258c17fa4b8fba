// The apr-calc entry: the loan's terms and fees in, the effective rates out.
#include "engine.h"

namespace quorix::finance {

void enregistrer_apr_calc(engine::Registry& registry) {
    registry.add({"apr-calc", "apr-calc", "TAEG : {capital, annualRate, periods, perYear, upfront, perPeriod, balloon}",
                  [](const engine::Call& c) { return engine::Result{calculerTaeg(c.args), {}}; }});
}

}  // namespace quorix::finance
