/*
 * Computes SHA-1 digests, either in one call or piece by piece. Input goes through tampon_, which
 * hands 64-byte blocks to blocks(), and that folds each one into the five words of h_. finish()
 * has the buffer complete the message, then writes h_ out as 20 bytes. The order of the bytes fed
 * in matters, since each block starts from the state the previous one left.
 */
#include "sha1.h"

#include <algorithm>
#include <cstring>

namespace quorix::core {
namespace {

// n must stay within 1 to 31: at 0 the right shift would be by 32, which is undefined.
constexpr std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Reading byte by byte works at any alignment and on any host byte order.
std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

}  // namespace

Sha1::Sha1() : h_{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0} {}

// count is in blocks, not bytes: p must have count × 64 readable bytes.
void Sha1::blocks(const std::uint8_t* p, std::size_t count) {
    std::uint32_t h0 = h_[0], h1 = h_[1], h2 = h_[2], h3 = h_[3], h4 = h_[4];
    for (; count > 0; --count, p += 64) {
        // The message schedule kept as a ring of 16 words.
        std::uint32_t w[16];
        for (int i = 0; i < 16; ++i) w[i] = be32(p + 4 * i);
        std::uint32_t a = h0, b = h1, c = h2, d = h3, e = h4;
        // Five rounds a step, the variables renamed instead of moved, so that the compiler
        // keeps them all in registers.
        const auto mot = [&w](int i) {
            // These are the words 3, 8, 14 and 16 places back, modulo 16. For i = 16 it mixes
            // w[13], w[8], w[2] and w[0], then overwrites w[0], so each i must be asked for once
            // and in increasing order.
            const std::uint32_t v = rotl(w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ w[i & 15], 1);
            w[i & 15] = v;
            return v;
        };
// m appears once in the expansion, because mot() changes the ring. The sum uses b through f, so b
// is rotated only afterwards.
#define QUORIX_SHA1_TOUR(f, k, m, a, b, c, d, e) \
    do {                                          \
        e += rotl(a, 5) + (f) + (k) + (m);        \
        b = rotl(b, 30);                          \
    } while (0)
// After five rounds each variable is back in its own role, so these groups can follow one another.
#define QUORIX_SHA1_CINQ(F, k, i, M)                             \
    do {                                                          \
        QUORIX_SHA1_TOUR(F(b, c, d), k, M(i), a, b, c, d, e);     \
        QUORIX_SHA1_TOUR(F(a, b, c), k, M(i + 1), e, a, b, c, d); \
        QUORIX_SHA1_TOUR(F(e, a, b), k, M(i + 2), d, e, a, b, c); \
        QUORIX_SHA1_TOUR(F(d, e, a), k, M(i + 3), c, d, e, a, b); \
        QUORIX_SHA1_TOUR(F(c, d, e), k, M(i + 4), b, c, d, e, a); \
    } while (0)
// Takes y's bits where x is 1 and z's elsewhere: 1100, 1010, 0110 give 1010.
#define QUORIX_SHA1_CHOIX(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define QUORIX_SHA1_PARITE(x, y, z) ((x) ^ (y) ^ (z))
// Each bit is the value held by at least two inputs: 1100, 1010, 0110 give 1110.
#define QUORIX_SHA1_MAJORITE(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))
#define QUORIX_SHA1_DIRECT(i) w[i]
        for (int i = 0; i < 15; i += 5) QUORIX_SHA1_CINQ(QUORIX_SHA1_CHOIX, 0x5A827999u, i, QUORIX_SHA1_DIRECT);
        // Rounds 15 to 19 are written out because the first still reads a loaded word while the
        // other four need computed ones.
        QUORIX_SHA1_TOUR(QUORIX_SHA1_CHOIX(b, c, d), 0x5A827999u, w[15], a, b, c, d, e);
        QUORIX_SHA1_TOUR(QUORIX_SHA1_CHOIX(a, b, c), 0x5A827999u, mot(16), e, a, b, c, d);
        QUORIX_SHA1_TOUR(QUORIX_SHA1_CHOIX(e, a, b), 0x5A827999u, mot(17), d, e, a, b, c);
        QUORIX_SHA1_TOUR(QUORIX_SHA1_CHOIX(d, e, a), 0x5A827999u, mot(18), c, d, e, a, b);
        QUORIX_SHA1_TOUR(QUORIX_SHA1_CHOIX(c, d, e), 0x5A827999u, mot(19), b, c, d, e, a);
        for (int i = 20; i < 40; i += 5) QUORIX_SHA1_CINQ(QUORIX_SHA1_PARITE, 0x6ED9EBA1u, i, mot);
        for (int i = 40; i < 60; i += 5) QUORIX_SHA1_CINQ(QUORIX_SHA1_MAJORITE, 0x8F1BBCDCu, i, mot);
        for (int i = 60; i < 80; i += 5) QUORIX_SHA1_CINQ(QUORIX_SHA1_PARITE, 0xCA62C1D6u, i, mot);
#undef QUORIX_SHA1_DIRECT
#undef QUORIX_SHA1_MAJORITE
#undef QUORIX_SHA1_PARITE
#undef QUORIX_SHA1_CHOIX
#undef QUORIX_SHA1_CINQ
#undef QUORIX_SHA1_TOUR
        h0 += a; h1 += b; h2 += c; h3 += d; h4 += e;
    }
    h_ = {h0, h1, h2, h3, h4};
}

void Sha1::update(const std::uint8_t* data, std::size_t size) {
    tampon_.ajouter(data, size, [this](const std::uint8_t* p, std::size_t n) { blocks(p, n); });
}

Sha1Digest Sha1::finish() {
    // Has to run before h_ is read, as its callback can still change the state.
    tampon_.completer(8, [this](const std::uint8_t* p, std::size_t n) { blocks(p, n); });
    Sha1Digest out;
    // Most significant byte first: the shifts go 24, 16, 8, 0, and h_[1] fills bytes 4 to 7.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) out[4 * i + j] = std::uint8_t(h_[i] >> (24 - 8 * j));
    return out;
}

Sha1Digest sha1(std::string_view bytes) {
    Sha1 s;
    s.update(bytes);
    return s.finish();
}

}  // namespace quorix::core
