// The cable-section entries: the calculation and its presets.
#include "engine.h"
#include "entrees.h"

namespace quorix::building {

void enregistrer_cable_section(engine::Registry& registry) {
    ajouterCalculateur(registry, "cable-section", "Section de câble et chute de tension", calculerSectionCable, presetsSectionCable);
}

}  // namespace quorix::building
