// The url-encode entry: a text encoded as an address or a value, or decoded.
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

namespace quorix::text {

using engine::EngineError;

namespace {

// {texte, mode: url|parametre|decoder} → {texte}
engine::Result urlEncode(const engine::Call& c) {
    const std::string mode = engine::text(c.args, "mode", "url");
    const std::string texte = engine::text(c.args, "texte");
    if (mode == "url") return {{{"texte", encoderUrl(texte, EncodageUrl::UrlEntiere)}}, {}};
    if (mode == "parametre") return {{{"texte", encoderUrl(texte, EncodageUrl::Valeur)}}, {}};
    if (mode == "decoder") return {{{"texte", decoderUrl(texte)}}, {}};
    throw EngineError("argument", "Mode inconnu : " + mode + ".", {{"champ", "mode"}});
}

}  // namespace

void enregistrer_url_encode(engine::Registry& registry) {
    registry.add({"url-encode", "url-encode", "Encodage d'URL : {texte, mode: url|parametre|decoder} → {texte}", urlEncode});
}

}  // namespace quorix::text
