// The print-size entries: {mode: taille|pixels|resolution, pxLargeur, pxHauteur, ppi,
// papier|mmLargeur+mmHauteur, distance, fondPerdu}, and the paper sizes offered.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <algorithm>

namespace quorix::everyday {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

namespace {

// Builds the input from the arguments, with the same defaults as ImpressionEntree, and lets
// calculerImpression do the range checks. The fields are read whatever the mode; the figure the
// mode computes is simply ignored by the calculation.
Result impression(const Call& c) {
    const std::string mode = text(c.args, "mode", "taille");
    ImpressionEntree e;
    if (mode == "taille") e.mode = ModeImpression::Taille;
    else if (mode == "pixels") e.mode = ModeImpression::Pixels;
    else if (mode == "resolution") e.mode = ModeImpression::Resolution;
    else throw EngineError("argument", "Mode inconnu : " + mode + ".", {{"champ", "mode"}});
    e.pxLargeur = number(c.args, "pxLargeur", 6000);
    e.pxHauteur = number(c.args, "pxHauteur", 4000);
    e.ppi = number(c.args, "ppi", 300);
    // The default "perso" is the id of no listed format, so leaving `papier` out leads to the
    // custom size below.
    const std::string papier = text(c.args, "papier", "perso");
    const auto& f = formatsPapier();
    const auto it = std::find_if(f.begin(), f.end(), [&](const FormatPapier& x) { return x.id == papier; });
    // A listed format takes precedence: mmLargeur and mmHauteur are then not read at all. With any
    // other id the size comes from those two fields, or 300 × 200 mm when they are absent.
    if (it != f.end()) {
        e.mmLargeur = it->largeur;
        e.mmHauteur = it->hauteur;
    } else {
        e.mmLargeur = number(c.args, "mmLargeur", 300);
        e.mmHauteur = number(c.args, "mmHauteur", 200);
    }
    e.distance = number(c.args, "distance", 0.35);
    e.fondPerdu = number(c.args, "fondPerdu", 0);
    const auto r = calculerImpression(e);
    return {{{"pxLargeur", r.pxLargeur}, {"pxHauteur", r.pxHauteur}, {"mmLargeur", r.mmLargeur}, {"mmHauteur", r.mmHauteur}, {"ppi", r.ppi},
             {"ppiNecessaire", r.ppiNecessaire}, {"marge", r.marge}, {"verdict", r.verdict}, {"ppiA2m", r.ppiA2m}, {"megapixels", r.megapixels},
             {"pxFondPerduL", r.pxFondPerduL}, {"pxFondPerduH", r.pxFondPerduH}, {"ppi03", r.ppi03}, {"ppi1", r.ppi1}, {"ppi3", r.ppi3},
             {"ppi10", r.ppi10}, {"px300L", r.px300L}, {"px300H", r.px300H}, {"px150L", r.px150L}, {"px150H", r.px150H}},
            {}};
}

// Lists the formats from the same table that `impression` searches, so each `id` returned here can
// be sent back as `papier`. The sizes are in millimetres.
Result impressionPresets(const Call&) {
    Json papiers = Json::array();
    for (const auto& p : formatsPapier()) papiers.push_back({{"id", p.id}, {"nom", p.nom}, {"largeur", p.largeur}, {"hauteur", p.hauteur}});
    return {{{"papiers", papiers}}, {}};
}

}  // namespace

// Two entries share the tool "print-size": the calculation itself, and the list of papers that a
// form needs before calling it.
void enregistrer_print_size(engine::Registry& registry) {
    registry.add({"print-size", "print-size",
                  "Impression : {mode: taille|pixels|resolution, pxLargeur, pxHauteur, ppi, papier|mmLargeur+mmHauteur, distance, fondPerdu}", impression});
    registry.add({"print-size.presets", "print-size", "Impression : les formats de papier proposés", impressionPresets});
}

}  // namespace quorix::everyday
