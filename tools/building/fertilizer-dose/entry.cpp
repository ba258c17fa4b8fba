// The fertilizer-dose entries: the calculation and its presets.
#include "engine.h"
#include "entrees.h"

namespace quorix::building {

void enregistrer_fertilizer_dose(engine::Registry& registry) {
    ajouterCalculateur(registry, "fertilizer-dose", "Dose d'engrais ou de traitement", calculerDose, presetsDose);
}

}  // namespace quorix::building
