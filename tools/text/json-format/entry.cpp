// The json-format entry: a document formatted, compacted or only checked.
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

namespace quorix::text {

using engine::EngineError;

namespace {

engine::Json repere(const RepereJson& r) {
    return {{"position", r.position}, {"ligne", r.ligne}, {"colonne", r.colonne}};
}

// {texte, mode: formater|compacter|valider} → {sortie (empty when validating), doublons:
// [{cle, chemin, position, ligne, colonne, premier: {position, ligne, colonne}}],
// nombreDoublons}.
engine::Result jsonFormat(const engine::Call& c) {
    const std::string mode = engine::text(c.args, "mode", "formater");
    SortieJson sortie;
    if (mode == "formater") sortie = SortieJson::Indentee;
    else if (mode == "compacter") sortie = SortieJson::Compacte;
    else if (mode == "valider") sortie = SortieJson::Validation;
    else throw EngineError("argument", "Mode inconnu : " + mode + ".", {{"champ", "mode"}});
    ResultatJson r = formaterJson(engine::text(c.args, "texte"), sortie);
    engine::Json doublons = engine::Json::array();
    for (const DoublonJson& d : r.doublons) {
        engine::Json j = repere(d.repere);
        j["cle"] = d.cle;
        j["chemin"] = d.chemin;
        j["premier"] = repere(d.premier);
        doublons.push_back(std::move(j));
    }
    return {{{"sortie", std::move(r.sortie)}, {"doublons", std::move(doublons)}, {"nombreDoublons", r.nombreDoublons}}, {}};
}

}  // namespace

void enregistrer_json_format(engine::Registry& registry) {
    registry.add({"json-format", "json-format",
                  "JSON : {texte, mode: formater|compacter|valider} → {sortie, doublons, nombreDoublons} (erreur : position, ligne, colonne)", jsonFormat});
}

}  // namespace quorix::text
