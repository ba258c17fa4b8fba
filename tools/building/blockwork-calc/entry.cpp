// The blockwork-calc entries: the calculation and its presets.
#include "engine.h"
#include "entrees.h"

namespace quorix::building {

void enregistrer_blockwork_calc(engine::Registry& registry) {
    ajouterCalculateur(registry, "blockwork-calc", "Parpaings et blocs", calculerParpaings, presetsParpaings);
}

}  // namespace quorix::building
