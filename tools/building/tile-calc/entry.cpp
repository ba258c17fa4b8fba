// The tile-calc entries: the calculation and its presets.
#include "engine.h"
#include "entrees.h"

namespace quorix::building {

void enregistrer_tile_calc(engine::Registry& registry) {
    ajouterCalculateur(registry, "tile-calc", "Carrelage", calculerCarrelage, presetsCarrelage);
}

}  // namespace quorix::building
