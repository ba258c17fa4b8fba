// The dof-calc entries: {capteur|largeur+hauteur, focale, ouverture, distance, cocAuto, coc,
// megapixels} → {proche, lointain, hyperfocale…}, and the sensors and apertures offered.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "money.h"

namespace quorix::everyday {

using core::arrondi;
using engine::Call;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

namespace {

// Reads the arguments, lets calculerProfondeur check the ranges, and shapes the answer as JSON.
// Nothing is caught here, so a refusal reaches the caller as an EngineError.
Result profondeur(const Call& c) {
    ProfondeurEntree e;
    e.capteur = text(c.args, "capteur", "ff");
    // The defaults from here on repeat those of ProfondeurEntree; change both together, or a call
    // with missing arguments will differ from calculerProfondeur({}).
    e.largeur = number(c.args, "largeur", 36);
    e.hauteur = number(c.args, "hauteur", 24);
    e.focale = number(c.args, "focale", 50);
    e.ouverture = number(c.args, "ouverture", 8);
    e.distance = number(c.args, "distance", 3);
    e.cocAuto = engine::flag(c.args, "cocAuto", e.cocAuto);
    e.coc = number(c.args, "coc", 0.029);
    e.megapixels = number(c.args, "megapixels", 24);
    const auto r = calculerProfondeur(e);
    const auto& n = r.nettete;
    // These keys are present in every answer, even when the focus distance is not beyond the focal
    // length.
    Json v = {{"valide", n.valide}, {"hyperfocale", n.hyperfocale}, {"coc", r.coc}, {"cocAuto", r.cocAuto}, {"cocRelevee", r.cocRelevee},
              {"largeur", r.largeur}, {"hauteur", r.hauteur}};
    // The other fields are still zero at this point; leaving them out keeps a reader from taking
    // them for measurements.
    if (!n.valide) return {v, {}};
    // JSON has no infinity: the far limit, the total and the back depth are null then.
    const Json rien = nullptr;
    // Adds to the keys above. The near limit, avant and the magnification remain finite when
    // infini is true, so they are sent as numbers.
    v.update({{"proche", n.proche}, {"lointain", n.infini ? rien : Json(n.lointain)}, {"infini", n.infini},
              {"total", n.infini ? rien : Json(n.total)}, {"avant", n.avant}, {"arriere", n.infini ? rien : Json(n.arriere)},
              {"grandissement", n.grandissement}, {"airy", r.airy}, {"ouvertureLimite", r.ouvertureLimite}, {"diffraction", r.diffraction},
              {"angleH", r.angleH}, {"angleV", r.angleV}, {"angleD", r.angleD}, {"couvertureL", r.couvertureL}, {"couvertureH", r.couvertureH},
              {"recadrage", r.recadrage}, {"pasUm", r.pasUm}, {"regle500", r.regle500}, {"regleNpf", r.regleNpf}});
    return {v, {}};
}

Result profondeurPresets(const Call&) {
    Json liste = Json::array();
    // Each circle is rounded to 4 decimals exactly as calculerProfondeur does with cocAuto, so a
    // preset shows the value the calculation will use.
    for (const auto& s : capteurs())
        liste.push_back({{"id", s.id}, {"nom", s.nom}, {"largeur", s.largeur}, {"hauteur", s.hauteur}, {"coc", arrondi(cocZeiss(s.largeur, s.hauteur), 4)}});
    return {{{"capteurs", liste}, {"ouvertures", ouvertures()}}, {}};
}

}  // namespace

void enregistrer_dof_calc(engine::Registry& registry) {
    registry.add({"dof-calc", "dof-calc",
                  "Profondeur de champ : {capteur|largeur+hauteur, focale, ouverture, distance, cocAuto, coc, megapixels} → {proche, lointain, "
                  "hyperfocale…}",
                  profondeur});
    // Takes no arguments; the sensors keep the order of capteurs(), full frame first.
    registry.add({"dof-calc.presets", "dof-calc", "Profondeur de champ : capteurs et ouvertures proposés", profondeurPresets});
}

}  // namespace quorix::everyday
