/*
 * Percent-encodes UTF-8 text byte by byte and turns it back, with the same EngineError in both
 * directions for text that is not valid UTF-8. The encoder checks its input before the loop. The
 * decoder checks its output, since the escapes must first become bytes.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "caracteres.h"

namespace quorix::text {

using engine::EngineError;

std::string encoderUrl(std::string_view texte, EncodageUrl mode) {
    if (!estUtf8Valide(texte)) throw EngineError("invalide", "Entrée invalide.");
    static constexpr std::string_view kNonReserves = "-_.!~*'()";
    static constexpr std::string_view kReserves = ";/?:@&=+$,#";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(texte.size() * 3 / 2 + 8);
    for (const char c : texte) {
        // Unsigned, so that b >> 4 and b & 15 stay within kHex: byte 0xC3 gives 12 and 3, written
        // "%C3".
        const auto b = static_cast<unsigned char>(c);
        const bool garde = (b < 0x80 && ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9'))) ||
                           (b < 0x80 && kNonReserves.find(c) != std::string_view::npos) ||
                           (mode == EncodageUrl::UrlEntiere && b < 0x80 && kReserves.find(c) != std::string_view::npos);
        if (garde) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 15]);
        }
    }
    return out;
}

std::string decoderUrl(std::string_view texte) {
    std::string out;
    out.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] != '%') {
            out.push_back(texte[i]);
            continue;
        }
        // A "%" needs two characters after it. For "%2", i + 2 equals the size, so h is -1 and l
        // becomes -1 without a read past the end.
        const int h = i + 2 < texte.size() ? valeurHex(texte[i + 1]) : -1;
        const int l = h >= 0 ? valeurHex(texte[i + 2]) : -1;
        if (l < 0) throw EngineError("invalide", "Entrée invalide.");
        out.push_back(static_cast<char>(h * 16 + l));
        i += 2;
    }
    // Escaped bytes must form whole, well-formed UTF-8 characters; the rest of the text
    // already does.
    if (!estUtf8Valide(out)) throw EngineError("invalide", "Entrée invalide.");
    return out;
}

}  // namespace quorix::text
