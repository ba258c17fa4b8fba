// The paint-calc entries: the calculation and its presets.
#include "engine.h"
#include "entrees.h"

namespace quorix::building {

void enregistrer_paint_calc(engine::Registry& registry) {
    ajouterCalculateur(registry, "paint-calc", "Peinture", calculerPeinture, presetsPeinture);
}

}  // namespace quorix::building
