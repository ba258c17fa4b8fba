// The media-plan entry: {budget, cpm, portee, population?, frequenceCible, ctr? (%),
// tauxConversion? (%)} → {impressions, frequence, grp, budgetNecessaire, clics, cpc,
// conversions, cpa, p0, porteeImpossible, porteeEffective, repartition: [{k, part, auMoins}]}
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "chiffres.h"

namespace quorix::marketing {

using engine::Call;
using engine::Json;
using engine::Result;

namespace {

Result media(const Call& c) {
    MediaEntree e;
    e.budget = lire(c.args, "budget");
    e.cpm = lire(c.args, "cpm");
    e.portee = lire(c.args, "portee");
    e.population = lireOptionnel(c.args, "population");
    e.frequenceCible = engine::number(c.args, "frequenceCible", 3);
    e.ctr = lireOptionnel(c.args, "ctr");
    e.tauxConversion = lireOptionnel(c.args, "tauxConversion");
    const auto r = planifierMedia(e);
    Json repartition = Json::array();
    for (const auto& x : r.repartition) repartition.push_back({{"k", x.k}, {"part", x.part}, {"auMoins", x.auMoins}});
    return {{{"impressions", r.impressions}, {"frequence", r.frequence}, {"grp", figure(r.grp)}, {"budgetNecessaire", r.budgetNecessaire},
             {"clics", figure(r.clics)}, {"cpc", figure(r.cpc)}, {"conversions", figure(r.conversions)}, {"cpa", figure(r.cpa)},
             {"p0", r.p0}, {"porteeImpossible", r.porteeImpossible}, {"porteeEffective", r.porteeEffective}, {"repartition", repartition}},
            {}};
}

}  // namespace

void enregistrer_media_plan(engine::Registry& registry) {
    registry.add({"media-plan", "media-plan",
                  "Plan média : {budget, cpm, portee, population?, frequenceCible, ctr?, tauxConversion?} → {impressions, frequence, grp…}", media});
}

}  // namespace quorix::marketing
