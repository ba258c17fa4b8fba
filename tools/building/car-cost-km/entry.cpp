// The car-cost-km entries: the calculation and its presets.
#include "engine.h"
#include "entrees.h"

namespace quorix::building {

void enregistrer_car_cost_km(engine::Registry& registry) {
    ajouterCalculateur(registry, "car-cost-km", "Coût au kilomètre", calculerCoutKm, presetsCoutKm);
}

}  // namespace quorix::building
