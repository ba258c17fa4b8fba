// The stair-calc entries: the calculation and its presets.
#include "engine.h"
#include "entrees.h"

namespace quorix::building {

void enregistrer_stair_calc(engine::Registry& registry) {
    ajouterCalculateur(registry, "stair-calc", "Escalier droit", calculerEscalier, presetsEscalier);
}

}  // namespace quorix::building
