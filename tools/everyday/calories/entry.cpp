// The calories entry: {sexe: femme|homme, age, poids, taille} → {basal, besoins[5], facteurs}.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::everyday {

using engine::Call;
using engine::EngineError;
using engine::Result;
using engine::number;
using engine::text;

namespace {

Result calories(const Call& c) {
    const std::string sexe = text(c.args, "sexe", "femme");
    if (sexe != "femme" && sexe != "homme") throw EngineError("argument", "Sexe inconnu : " + sexe + ".", {{"champ", "sexe"}});
    const auto r = calculerCalories({sexe == "homme", number(c.args, "age"), number(c.args, "poids"), number(c.args, "taille")});
    return {{{"basal", r.basal}, {"besoins", r.besoins}, {"facteurs", facteursActivite()}}, {}};
}

}  // namespace

void enregistrer_calories(engine::Registry& registry) {
    registry.add({"calories", "calories", "Calories : {sexe, age, poids, taille} → {basal, besoins[5]}", calories});
}

}  // namespace quorix::everyday
