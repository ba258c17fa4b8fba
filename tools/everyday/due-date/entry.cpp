// The due-date entry: {depuis: regles|conception, date, cycle, aujourdhui} → {terme, regles,
// conception, semaines, jours…}.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::everyday {

using engine::Call;
using engine::EngineError;
using engine::Result;
using engine::number;
using engine::text;

namespace {

Result terme(const Call& c) {
    const std::string depuis = text(c.args, "depuis", "regles");
    // Checked here because calculerTerme only receives a boolean: without this test a misspelt
    // starting point would be silently treated as the last period.
    if (depuis != "regles" && depuis != "conception") throw EngineError("argument", "Point de départ inconnu : " + depuis + ".", {{"champ", "depuis"}});
    // The values fill TermeEntree by position, so their order must follow the order of its fields.
    // A missing cycle counts as 28 days.
    const auto r = calculerTerme({depuis == "conception", text(c.args, "date"), number(c.args, "cycle", 28), text(c.args, "aujourdhui")});
    return {{{"terme", r.terme}, {"regles", r.regles}, {"conception", r.conception}, {"joursAmenorrhee", r.joursAmenorrhee},
             {"semaines", r.semaines}, {"jours", r.jours}, {"joursRestants", r.joursRestants}}, {}};
}

}  // namespace

void enregistrer_due_date(engine::Registry& registry) {
    // The keys listed in this description are the ones terme reads from its arguments, so the two
    // change together.
    registry.add({"due-date", "due-date", "Terme : {depuis: regles|conception, date, cycle, aujourdhui} → {terme, semaines, jours}", terme});
}

}  // namespace quorix::everyday
