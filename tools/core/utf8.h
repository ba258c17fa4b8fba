// UTF-8 validation with replacement.
#pragma once

#include <string>
#include <string_view>

namespace quorix::core {

// Returns `bytes` with every ill-formed sequence replaced by U+FFFD, one replacement
// per maximal ill-formed subpart (the Unicode "best practice" that browsers follow).
// Valid input comes back unchanged.
std::string toValidUtf8(std::string_view bytes);

}  // namespace quorix::core
