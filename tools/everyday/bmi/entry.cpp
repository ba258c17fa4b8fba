// The bmi entry: {poids, taille, unites: metriques|imperiales} → {imc, classe, poidsMin,
// poidsMax}.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::everyday {

using engine::Call;
using engine::Result;
using engine::number;
using engine::text;

namespace {

Result imc(const Call& c) {
    const auto r = calculerImc({number(c.args, "poids"), number(c.args, "taille"), text(c.args, "unites", "metriques") == "imperiales"});
    return {{{"imc", r.imc}, {"classe", r.classe}, {"poidsMin", r.poidsMin}, {"poidsMax", r.poidsMax}}, {}};
}

}  // namespace

void enregistrer_bmi(engine::Registry& registry) {
    registry.add({"bmi", "bmi", "IMC : {poids, taille, unites: metriques|imperiales} → {imc, classe, poidsMin, poidsMax}", imc});
}

}  // namespace quorix::everyday
