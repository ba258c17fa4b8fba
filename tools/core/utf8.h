// UTF-8 validation with replacement.
#pragma once

#include <string>
#include <string_view>

namespace quorix::core {

// Returns `bytes` with every ill-formed sequence replaced by U+FFFD, one replacement
// per maximal ill-formed subpart (the Unicode "best practice" that browsers follow).
// Valid input comes back unchanged.
std::string toValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of `cp`. A surrogate code point keeps its three-byte form, which is
// not valid UTF-8 but lets a writer of escapes turn it back into its \u form; callers that
// need valid text replace surrogates first. A value beyond U+10FFFF is written as U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

// Text escaped for HTML content and quoted attribute values: & < > " ' (the one HTML escaper:
// the page generator and every engine that writes HTML use it).
std::string echapperHtml(std::string_view texte);

}  // namespace quorix::core
