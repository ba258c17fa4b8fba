// Campaign values cleaned up the way a campaign link writes them (utm_source, utm_medium…):
// shared by the campaign link builder (utm-builder) and the test data (fake-data), whose
// e-mail addresses are the fictional names folded the same way.
//
// normaliserValeurUtm(valeur, options) trims the value; removes invisible characters
// (controls, zero-width and bidirectional marks, the byte-order mark) and typographic quotes;
// then, as asked, strips the accents of Latin letters, lower-cases letters (Latin, Greek,
// Cyrillic) and turns white-space runs (no-break spaces included) into "-" with repeated
// dashes collapsed; no-break spaces left over are removed, and the result trimmed again.
// Safe for untrusted input: text that is not valid UTF-8 gives an EngineError with code
// "utf8" (value `position`), never a crash; any other value is cleaned, possibly to nothing.
//
// minusculeUtm(c) is the simple lower-case mapping it uses: ASCII, Latin-1 and Latin
// Extended-A, Greek and Cyrillic capitals; any other character is left as it is.
#pragma once

#include <string>
#include <string_view>

namespace quorix::text {

struct OptionsUtm {
    bool minuscules = true;  // "Tout en minuscules"
    bool tirets = true;      // "Remplacer les espaces par des tirets" (and collapse repeated dashes)
    bool accents = true;     // "Retirer les accents"
};

std::string normaliserValeurUtm(std::string_view valeur, const OptionsUtm& options);

char32_t minusculeUtm(char32_t c);

}  // namespace quorix::text
