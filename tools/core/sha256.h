// SHA-256 (FIPS 180-4) over byte spans, and the Base64 text of a digest.
//
// Plain functions with no state beyond the streaming context; safe for any input
// length. Used at build time for the content-security script hashes and by engines
// that digest files.
#pragma once

#include "tampon_blocs.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorix::core {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Streaming SHA-256: update() any number of times, then finish() once.
class Sha256 {
public:
    Sha256();
    void update(const std::uint8_t* data, std::size_t size);
    void update(std::string_view bytes) {
        update(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    Sha256Digest finish();

private:
    void block(const std::uint8_t* p);
    std::array<std::uint32_t, 8> h_;
    TamponBlocs<64> tampon_;
};

Sha256Digest sha256(std::string_view bytes);

// Lower-case hexadecimal of a digest (64 characters), or of any bytes.
std::string toHex(const Sha256Digest& digest);
std::string toHex(const std::uint8_t* bytes, std::size_t size);

}  // namespace quorix::core
