// The loan-schedule entry: the loan's terms in, the whole schedule out.
#include "engine.h"

namespace quorix::finance {

void enregistrer_loan_schedule(engine::Registry& registry) {
    registry.add({"loan-schedule", "loan-schedule",
                  "tableau d'amortissement : {capital, annualRate, periods|years, perYear, mode, deferred, insRate, insBase}",
                  [](const engine::Call& c) {
                      const ScheduleArgs a = lireEcheancier(c.args);
                      return engine::Result{jsonEcheancier(buildSchedule(a), a.perYear), {}};
                  }});
}

}  // namespace quorix::finance
