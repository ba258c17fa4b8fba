// SHA-1 (FIPS 180-4) over byte spans. Kept for comparing with digests published in SHA-1:
// it no longer resists deliberate collisions. Plain streaming context, safe for any input
// length.
#pragma once

#include "tampon_blocs.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorix::core {

using Sha1Digest = std::array<std::uint8_t, 20>;

// Streaming SHA-1: update() any number of times, then finish() once.
class Sha1 {
public:
    Sha1();
    void update(const std::uint8_t* data, std::size_t size);
    void update(std::string_view bytes) { update(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()); }
    Sha1Digest finish();

private:
    void blocks(const std::uint8_t* p, std::size_t count);
    std::array<std::uint32_t, 5> h_;
    TamponBlocs<64> tampon_;
};

Sha1Digest sha1(std::string_view bytes);

}  // namespace quorix::core
