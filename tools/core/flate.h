// The flate codec (RFC 1950 zlib streams and RFC 1951 raw deflate), CRC-32 and Adler-32.
//
// Our own code: the engines are also compiled to WebAssembly, where no system zlib exists.
// Natively the tests hold it against the system zlib in both directions.
//
// Two error channels:
//  - `inflate` of damaged data throws FlateError (or returns the output so far, see below);
//  - `deflate`/`deflateRaw` never fail on valid input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace quorix::core {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

struct FlateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The stream would inflate beyond its InflateLimits: a possible decompression bomb, told
// apart from damaged data (a plain FlateError) so that callers can say which it is.
struct FlateLimitError : FlateError {
    using FlateError::FlateError;
};

// Limits on inflated output: a crafted stream of a few kilobytes can claim gigabytes.
// Output beyond min(absolute, ratio × input size) is refused with FlateError; 0 turns a bound off.
struct InflateLimits {
    std::size_t absolute = std::size_t{1} << 30;  // 1 GiB
    std::size_t ratio = 1200;                     // beyond deflate's best case (~1032:1)
};

// Level 0 (stored) to 9; 6 is the default trade-off.
Bytes deflate(ByteView data, int level = 6);     // zlib wrapper (FlateDecode)
Bytes deflateRaw(ByteView data, int level = 6);  // raw deflate (ZIP method 8)

// Decoders. `zlibWrapped` selects the 2-byte header and Adler-32 trailer. A truncated
// stream returns what was decoded when `partialOk` is true, else throws FlateError.
Bytes inflateZlib(ByteView data, const InflateLimits& limits = {}, bool partialOk = false);
Bytes inflateRaw(ByteView data, const InflateLimits& limits = {}, bool partialOk = false);

std::uint32_t crc32(ByteView data, std::uint32_t crc = 0);
std::uint32_t adler32(ByteView data, std::uint32_t adler = 1);

}  // namespace quorix::core
