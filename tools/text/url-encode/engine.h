// URL percent-encoding: a text encoded as a whole address or as one value, and encoded text
// decoded back, as the page's encodeURI, encodeURIComponent and decodeURIComponent do.
//
// encoderUrl(texte, mode) percent-encodes the UTF-8 bytes of `texte` (upper-case
// hexadecimal), leaving the characters the mode keeps. Text that is not valid UTF-8 gives an
// EngineError with code "invalide", "Entrée invalide.".
//
// decoderUrl(texte) reverses percent-encoding as decodeURIComponent: every "%XX" becomes its
// byte, and the result must be valid UTF-8. Safe for untrusted input: a "%" without two
// hexadecimal digits after it, or escaped bytes that are not UTF-8, give an EngineError with
// code "invalide", "Entrée invalide.", never a crash; both passes are linear in the input.
#pragma once

#include <string>
#include <string_view>

namespace quorix::text {

enum class EncodageUrl {
    UrlEntiere,  // as encodeURI: letters, digits, - _ . ! ~ * ' ( ) and ; / ? : @ & = + $ , # stay
    Valeur,      // as encodeURIComponent: only letters, digits and - _ . ! ~ * ' ( ) stay
};

std::string encoderUrl(std::string_view texte, EncodageUrl mode);
std::string decoderUrl(std::string_view texte);

}  // namespace quorix::text
