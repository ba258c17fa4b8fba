/*
 * Connects the building calculators to the engine's registry under the names that callers use.
 * Each one goes through `ajouter`, which registers two entries: the tool itself, which passes its
 * arguments to the calculator, and a ".presets" companion that supplies what a form needs before
 * any calculation. Both wrap plain function pointers, so a calculator must keep the signature
 * taking and returning `Json`.
 */
#include "registre.h"

#include "electricite.h"
#include "jardin.h"
#include "logement.h"
#include "ouvrages.h"

namespace quorix::building {

namespace {

using engine::Call;
using engine::Json;
using engine::Result;

// One calculator and its ".presets" entry (defaults, lists and reference tables).
void ajouter(engine::Registry& registry, const char* outil, const char* resume, Json (*calculer)(const Json&), Json (*presets)()) {
    // No arguments at all is the tool's worked example: every default applies.
    registry.add({outil, outil, resume, [calculer](const Call& c) { return Result{calculer(c.args.is_null() ? Json::object() : c.args), {}}; }});
    // The name is derived from the tool's, so "tile-calc" also answers as "tile-calc.presets".
    // Call arguments are ignored here.
    registry.add({std::string(outil) + ".presets", outil, std::string(resume) + " : valeurs proposées et tables",
                  [presets](const Call&) { return Result{presets(), {}}; }});
}

}  // namespace

// The strings are the public names, and the tests call tools by them, so renaming one breaks its
// callers even though everything still compiles.
void enregistrer(engine::Registry& registry) {
    ajouter(registry, "concrete-mix", "Béton et mortier", calculerBeton, presetsBeton);
    ajouter(registry, "blockwork-calc", "Parpaings et blocs", calculerParpaings, presetsParpaings);
    ajouter(registry, "tile-calc", "Carrelage", calculerCarrelage, presetsCarrelage);
    ajouter(registry, "paint-calc", "Peinture", calculerPeinture, presetsPeinture);
    ajouter(registry, "stair-calc", "Escalier droit", calculerEscalier, presetsEscalier);
    ajouter(registry, "cable-section", "Section de câble et chute de tension", calculerSectionCable, presetsSectionCable);
    ajouter(registry, "mulch-soil", "Terre, paillage et gravier", calculerPaillage, presetsPaillage);
    ajouter(registry, "fertilizer-dose", "Dose d'engrais ou de traitement", calculerDose, presetsDose);
    ajouter(registry, "living-area", "Surface habitable et surface Carrez", calculerSurfaces, presetsSurfaces);
    ajouter(registry, "rental-yield", "Rendement locatif", calculerRendement, presetsRendement);
    ajouter(registry, "tire-size", "Dimensions de pneus", calculerPneus, presetsPneus);
    ajouter(registry, "car-cost-km", "Coût au kilomètre", calculerCoutKm, presetsCoutKm);
}

}  // namespace quorix::building
