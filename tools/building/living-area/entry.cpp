// The living-area entries: the calculation and its presets.
#include "engine.h"
#include "entrees.h"

namespace quorix::building {

void enregistrer_living_area(engine::Registry& registry) {
    ajouterCalculateur(registry, "living-area", "Surface habitable et surface Carrez", calculerSurfaces, presetsSurfaces);
}

}  // namespace quorix::building
