// The rental-yield entries: the calculation and its presets.
#include "engine.h"
#include "entrees.h"

namespace quorix::building {

void enregistrer_rental_yield(engine::Registry& registry) {
    ajouterCalculateur(registry, "rental-yield", "Rendement locatif", calculerRendement, presetsRendement);
}

}  // namespace quorix::building
