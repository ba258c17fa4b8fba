// The concrete-mix entries: the calculation and its presets.
#include "engine.h"
#include "entrees.h"

namespace quorix::building {

void enregistrer_concrete_mix(engine::Registry& registry) {
    ajouterCalculateur(registry, "concrete-mix", "Béton et mortier", calculerBeton, presetsBeton);
}

}  // namespace quorix::building
