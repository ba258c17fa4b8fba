// SHA-512 and SHA-384 (FIPS 180-4) over byte spans: one 64-bit compression, SHA-384 being
// SHA-512 from other initial values, its digest cut to 48 bytes. Plain streaming context,
// safe for any input length.
#pragma once

#include "tampon_blocs.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorix::core {

using Sha512Digest = std::array<std::uint8_t, 64>;
using Sha384Digest = std::array<std::uint8_t, 48>;

// Streaming SHA-512 (or SHA-384): update() any number of times, then finish() once.
class Sha512 {
public:
    explicit Sha512(bool sha384 = false);
    void update(const std::uint8_t* data, std::size_t size);
    void update(std::string_view bytes) { update(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()); }
    // The 64 bytes of the digest; for SHA-384, its first 48 are the digest.
    Sha512Digest finish();

private:
    void blocks(const std::uint8_t* p, std::size_t count);
    std::array<std::uint64_t, 8> h_;
    TamponBlocs<128> tampon_;
};

Sha512Digest sha512(std::string_view bytes);
Sha384Digest sha384(std::string_view bytes);

}  // namespace quorix::core
