// The countdown entry: {maintenant, cible (ms since 1970)} → {passe, totalMs, jours, heures,
// minutes, secondes}.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::everyday::mecanismes {
namespace {

using engine::Call;
using engine::Result;
using engine::number;

Result compteARebours(const Call& c) {
    // Read one after the other: the field the user fills is named first when both are missing.
    const double cible = number(c.args, "cible");
    const double maintenant = number(c.args, "maintenant");
    const auto e = ecartEntre(maintenant, cible);
    return {{{"passe", e.passe}, {"totalMs", e.totalMs}, {"jours", e.jours}, {"heures", e.heures}, {"minutes", e.minutes},
             {"secondes", e.secondes}},
            {}};
}

}  // namespace
}  // namespace quorix::everyday::mecanismes

namespace quorix::everyday {

void enregistrer_countdown(engine::Registry& registry) {
    using namespace mecanismes;
    registry.add({"countdown", "countdown",
                  "Compte à rebours : {maintenant, cible (ms depuis 1970)} → {passe, totalMs, jours, heures, minutes, secondes}",
                  compteARebours});
}

}  // namespace quorix::everyday
