// The tire-size entries: the calculation and its presets.
#include "engine.h"
#include "entrees.h"

namespace quorix::building {

void enregistrer_tire_size(engine::Registry& registry) {
    ajouterCalculateur(registry, "tire-size", "Dimensions de pneus", calculerPneus, presetsPneus);
}

}  // namespace quorix::building
