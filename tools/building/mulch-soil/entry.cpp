// The mulch-soil entries: the calculation and its presets.
#include "engine.h"
#include "entrees.h"

namespace quorix::building {

void enregistrer_mulch_soil(engine::Registry& registry) {
    ajouterCalculateur(registry, "mulch-soil", "Terre, paillage et gravier", calculerPaillage, presetsPaillage);
}

}  // namespace quorix::building
