// CRC-32 (slicing by eight) and Adler-32 (flate.h).
#include "flate.h"

#include <algorithm>
#include <array>

namespace quorix::core {

namespace {

// Evaluated at compile time, so there is no table to initialise before the first call.
constexpr std::array<std::array<std::uint32_t, 256>, 8> makeCrcTables() {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // 0xEDB88320 is the CRC-32 polynomial in reflected form, hence the shift to the right and
        // the test on the lowest bit.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    // Slicing by eight: table k advances the CRC of a byte followed by k zero bytes.
    for (std::uint32_t n = 0; n < 256; ++n)
        for (int k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
}
constexpr auto kCrc = makeCrcTables();

}  // namespace

// `crc` is the result for the preceding bytes: the inversion here undoes the one on return, so
// data can be fed in successive pieces.
std::uint32_t crc32(ByteView data, std::uint32_t crc) {
    crc = ~crc;
    const std::uint8_t* p = data.data();
    std::size_t n = data.size();
    while (n >= 8) {
        std::uint32_t lo = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                  std::uint32_t(p[3]) << 24);
        // The first byte still has seven behind it, so it uses table 7; the last uses table 0.
        crc = kCrc[7][lo & 0xFF] ^ kCrc[6][(lo >> 8) & 0xFF] ^ kCrc[5][(lo >> 16) & 0xFF] ^ kCrc[4][lo >> 24] ^
              kCrc[3][p[4]] ^ kCrc[2][p[5]] ^ kCrc[1][p[6]] ^ kCrc[0][p[7]];
        p += 8;
        n -= 8;
    }
    while (n--) crc = kCrc[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(ByteView data, std::uint32_t adler) {
    constexpr std::uint32_t kMod = 65521;
    constexpr std::size_t kMaxRun = 5552;  // longest run before the sums could overflow 32 bits
    std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
    const std::uint8_t* p = data.data();
    std::size_t n = data.size();
    while (n > 0) {
        std::size_t run = std::min(n, kMaxRun);
        n -= run;
        while (run--) {
            a += *p++;
            b += a;
        }
        // Reducing once a run is enough: from sums below 65521, 5552 bytes of 255 bring b to
        // 4294690200, just under 2³².
        a %= kMod;
        b %= kMod;
    }
    return b << 16 | a;
}

}  // namespace quorix::core
