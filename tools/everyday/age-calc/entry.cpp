// The age-calc entry: {debut, fin: AAAA-MM-JJ} → {annees, mois, jours, totalJours, semaines,
// heures…}.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::everyday {

using engine::Call;
using engine::Result;
using engine::text;

namespace {

Result age(const Call& c) {
    const std::string debut = text(c.args, "debut");
    const std::string fin = text(c.args, "fin");
    const auto r = calculerAge(debut, fin);
    return {{{"debut", r.debut}, {"fin", r.fin}, {"inverse", r.inverse}, {"annees", r.annees}, {"mois", r.mois}, {"jours", r.jours},
             {"totalJours", r.totalJours}, {"semaines", r.semaines}, {"joursRestants", r.joursRestants}, {"heures", r.heures}}, {}};
}

}  // namespace

void enregistrer_age_calc(engine::Registry& registry) {
    registry.add({"age-calc", "age-calc", "Âge : {debut, fin: AAAA-MM-JJ} → {annees, mois, jours, totalJours, semaines, heures}", age});
}

}  // namespace quorix::everyday
