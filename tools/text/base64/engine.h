// Base64 of UTF-8 text: a text encoded as standard Base64, and Base64 decoded back to text,
// as the page's btoa and atob would do it on the text's UTF-8 bytes.
//
// encoderBase64(texte) is standard Base64 (with padding) of the UTF-8 bytes of `texte`. Text
// that is not valid UTF-8 cannot be written as such bytes: it gives an EngineError with code
// "encodage", "Encodage impossible.".
//
// decoderBase64(texte) trims the white space the page's trim() removes, then decodes standard
// Base64 as the page's atob() does: ASCII white space ignored, padding optional but only at
// the end and completing a group of four, a lone last character refused. The bytes are read as
// UTF-8, every ill-formed sequence becoming U+FFFD. Safe for untrusted input: anything else
// gives an EngineError with code "base64Invalide", "Ce n'est pas du Base64 valide.", never a
// crash; both passes are linear in the input.
#pragma once

#include <string>
#include <string_view>

namespace quorix::text {

std::string encoderBase64(std::string_view texte);
std::string decoderBase64(std::string_view texte);

}  // namespace quorix::text
