// Base64 (RFC 4648 §4, with padding) and its URL-safe form without padding (§5).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorix::core {

std::string base64Encode(const std::uint8_t* data, std::size_t size);
inline std::string base64Encode(std::string_view bytes) {
    return base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Decodes standard Base64; white space is ignored, padding is optional.
// Returns nothing on any other character or on a dangling single character.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace quorix::core
