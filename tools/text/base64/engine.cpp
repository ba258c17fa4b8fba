#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "base64.h"
#include "caracteres.h"
#include "utf8.h"

#include <optional>

namespace quorix::text {

using engine::EngineError;

std::string encoderBase64(std::string_view texte) {
    if (!estUtf8Valide(texte)) throw EngineError("encodage", "Encodage impossible.");
    return core::base64Encode(texte);
}

std::string decoderBase64(std::string_view texte) {
    const auto invalide = [] { return EngineError("base64Invalide", "Ce n'est pas du Base64 valide."); };
    // The page's trim() first: white space of every kind at both ends.
    const std::string valide = core::toValidUtf8(texte);
    const std::u32string points = decoderUtf8(valide);
    const std::u32string_view rogne = rogner(points);
    // Then atob(): ASCII white space anywhere is ignored; "=" only as the last one or two
    // characters of a whole number of four-character groups.
    std::string compact;
    compact.reserve(rogne.size());
    for (const char32_t c : rogne) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') continue;
        if (c >= 0x80) throw invalide();
        compact.push_back(static_cast<char>(c));
    }
    std::size_t egaux = 0;
    while (egaux < compact.size() && compact[compact.size() - 1 - egaux] == '=') ++egaux;
    if (egaux > 0 && (egaux > 2 || compact.size() % 4 != 0)) throw invalide();
    compact.resize(compact.size() - egaux);
    if (compact.size() % 4 == 1) throw invalide();
    const std::optional<std::string> octets = core::base64Decode(compact);
    if (!octets) throw invalide();
    return core::toValidUtf8(*octets);
}

}  // namespace quorix::text
