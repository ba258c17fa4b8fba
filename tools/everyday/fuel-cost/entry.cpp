// The fuel-cost entry: {litres, distance, trajet, prix} → {litresAux100, mpgUs, mpgUk,
// litresTrajet, coutTrajet}.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::everyday {

using engine::Call;
using engine::Result;
using engine::number;

namespace {

Result carburant(const Call& c) {
    const auto r = calculerCarburant({number(c.args, "litres"), number(c.args, "distance"), number(c.args, "trajet", 0), number(c.args, "prix", 0)});
    return {{{"litresAux100", r.litresAux100}, {"mpgUs", r.mpgUs}, {"mpgUk", r.mpgUk}, {"litresTrajet", r.litresTrajet}, {"coutTrajet", r.coutTrajet}}, {}};
}

}  // namespace

void enregistrer_fuel_cost(engine::Registry& registry) {
    registry.add({"fuel-cost", "fuel-cost", "Carburant : {litres, distance, trajet, prix} → {litresAux100, mpgUs, mpgUk, coutTrajet}", carburant});
}

}  // namespace quorix::everyday
