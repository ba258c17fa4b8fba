// The json-format entry: a document formatted, compacted or only checked.
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

namespace quorix::text {

using engine::EngineError;

namespace {

// {texte, mode: formater|compacter|valider} → {sortie} (empty when validating).
engine::Result jsonFormat(const engine::Call& c) {
    const std::string mode = engine::text(c.args, "mode", "formater");
    SortieJson sortie;
    if (mode == "formater") sortie = SortieJson::Indentee;
    else if (mode == "compacter") sortie = SortieJson::Compacte;
    else if (mode == "valider") sortie = SortieJson::Validation;
    else throw EngineError("argument", "Mode inconnu : " + mode + ".", {{"champ", "mode"}});
    return {{{"sortie", formaterJson(engine::text(c.args, "texte"), sortie)}}, {}};
}

}  // namespace

void enregistrer_json_format(engine::Registry& registry) {
    registry.add({"json-format", "json-format",
                  "JSON : {texte, mode: formater|compacter|valider} → {sortie} (erreur : position, ligne, colonne)", jsonFormat});
}

}  // namespace quorix::text
