// The base64 entry: a text encoded or decoded.
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

namespace quorix::text {

using engine::EngineError;

namespace {

// {texte, sens: encoder|decoder} → {texte}
engine::Result base64(const engine::Call& c) {
    const std::string sens = engine::text(c.args, "sens", "encoder");
    const std::string texte = engine::text(c.args, "texte");
    if (sens == "encoder") return {{{"texte", encoderBase64(texte)}}, {}};
    if (sens == "decoder") return {{{"texte", decoderBase64(texte)}}, {}};
    throw EngineError("argument", "Sens inconnu : " + sens + ".", {{"champ", "sens"}});
}

}  // namespace

void enregistrer_base64(engine::Registry& registry) {
    registry.add({"base64", "base64", "Base64 : {texte, sens: encoder|decoder} → {texte}", base64});
}

}  // namespace quorix::text
