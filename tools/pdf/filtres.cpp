/*
 * Turns the encoded bytes of PDF streams back into plain bytes, with one independent function per
 * encoding and no state kept between calls. The decoders whose output can grow far beyond their
 * input (flate, LZW, run-length) compute a cap from `DecodeLimits` and throw once the output would
 * pass it. Damaged input is mostly tolerated: the decoders tend to stop early and return what they
 * have. `applyPredictor` is a later step, run on data already decompressed, that undoes the
 * differences stored between neighbouring pixels or rows.
 */
#include "filtres.h"

#include "flate.h"

#include <algorithm>

namespace quorix::pdf {

namespace {

bool isWhite(std::uint8_t c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

// Returns -1 for anything that is not a hex digit, which `decodeAsciiHex` uses to skip the byte.
int hexDigit(std::uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn]] void tropGrand() { throw PdfError(codes::kFluxTropGrand, kFluxTropGrand); }

}  // namespace

// The cap is the smaller of the absolute limit and input × ratio, raised to the floor for short
// inputs, yet never above a nonzero absolute limit. With input 10, ratio 100, absolute 3000 and
// floor 5000, the ratio gives 1000 and the floor, cut to 3000, wins. A zero ratio or absolute
// limit means that limit does not apply.
std::size_t DecodeLimits::bound(std::size_t input) const {
    // Tests for zero before dividing, and compares by division because input × ratio could
    // overflow.
    std::size_t byRatio = ratio == 0 || input > (std::size_t(-1) / ratio) ? std::size_t(-1) : input * ratio;
    std::size_t b = std::min(absolute == 0 ? std::size_t(-1) : absolute, byRatio);
    return std::max(b, std::min(floor, absolute == 0 ? floor : absolute));
}

// Tries several readings of the data, each first strictly and then accepting partial output. The
// first strict success or nonempty partial result wins, so partial zlib output is preferred to a
// later raw reading.
Bytes inflateBorne(ByteView data, const DecodeLimits& limits) {
    if (data.empty()) return {};
    const core::InflateLimits cap{limits.bound(data.size()), 0};
    using Decoder = Bytes (*)(ByteView, const core::InflateLimits&, bool);
    struct Attempt {
        Decoder decode;
        std::size_t skip;
    };
    // The zlib wrapper starts with a two-byte header. Raw deflate after skipping 2 bytes can
    // therefore still read a stream whose header is damaged.
    const Attempt attempts[] = {{core::inflateZlib, 0}, {core::inflateRaw, 0}, {core::inflateRaw, 1}, {core::inflateRaw, 2}};
    bool overLimit = false;
    // An output beyond the cap is a bomb, whichever way of reading the stream reached it.
    auto note = [&](const core::FlateError& e) {
        if (dynamic_cast<const core::FlateLimitError*>(&e)) overLimit = true;
    };
    for (const Attempt& a : attempts) {
        // The skips only grow, so once one reaches the end of the data no later attempt can fit.
        if (a.skip >= data.size()) break;
        ByteView view = data.subspan(a.skip);
        try {
            return a.decode(view, cap, false);
        } catch (const core::FlateError& e) {
            note(e);
        }
        // Stops before any retry: another reading could otherwise return something for a stream
        // already known to exceed the cap.
        if (overLimit) tropGrand();
        try {
            Bytes partial = a.decode(view, cap, true);
            if (!partial.empty()) return partial;
        } catch (const core::FlateError& e) {
            note(e);
        }
        if (overLimit) tropGrand();
    }
    throw PdfError(codes::kFluxIllisible, "Flux compressé illisible.");
}

Bytes decodeLzw(ByteView data, int earlyChange, const DecodeLimits& limits) {
    const std::size_t cap = limits.bound(data.size());
    Bytes out;
    // The table as (prefix entry, last byte, length, first byte): every entry is one byte
    // longer than an earlier one, so strings are rebuilt backwards without storing them.
    struct Entry {
        std::int32_t prefix;
        std::uint8_t last;
        std::uint8_t first;
        std::uint32_t length;
    };
    std::vector<Entry> table;
    // The table never grows past 4096 entries, the reach of a 12-bit code, so this single
    // allocation lasts through every reset.
    table.reserve(4096);
    auto reset = [&] {
        table.clear();
        for (int i = 0; i < 256; ++i) table.push_back({-1, std::uint8_t(i), std::uint8_t(i), 1});
        // The two control codes take up slots so that a code is also its index in the table; the
        // first learned string gets 258.
        table.push_back({-1, 0, 0, 0});  // 256: clear
        table.push_back({-1, 0, 0, 0});  // 257: end
    };
    reset();
    int width = 9;
    std::uint32_t buffer = 0;
    int bits = 0;
    std::size_t pos = 0;
    std::int32_t previous = -1;
    // Checks the cap before growing the output, then writes the string from its last byte to its
    // first by following the prefixes, one step per byte of its length.
    auto emit = [&](std::int32_t code) {
        const Entry& e = table[std::size_t(code)];
        if (out.size() + e.length > cap) tropGrand();
        std::size_t end = out.size() + e.length;
        out.resize(end);
        std::int32_t c = code;
        for (std::size_t i = end; i-- > end - e.length;) {
            out[i] = table[std::size_t(c)].last;
            c = table[std::size_t(c)].prefix;
        }
    };
    while (true) {
        // Codes are packed high bit first. At most 11 bits are pending when a byte comes in, so
        // the 32-bit buffer never loses an unread one.
        while (bits < width && pos < data.size()) {
            buffer = (buffer << 8) | data[pos++];
            bits += 8;
        }
        // Too few bits for a whole code: the data ended without an end code, and the output so far
        // is returned.
        if (bits < width) break;
        const std::int32_t code = std::int32_t((buffer >> (bits - width)) & ((1u << width) - 1));
        bits -= width;
        if (code == 256) {
            reset();
            width = 9;
            previous = -1;
            continue;
        }
        if (code == 257) break;
        if (previous < 0) {
            if (code > 255) break;  // nothing to build on: damaged data
            emit(code);
            previous = code;
            continue;
        }
        const std::size_t size = table.size();
        if (std::size_t(code) < size) {
            emit(code);
            if (size < 4096) {
                const Entry& p = table[std::size_t(previous)];
                // The new entry is the previous string plus the first byte of the current one:
                // after codes 65 and 66, entry 258 is "AB". Once the table is full, decoding goes
                // on with the entries it has.
                table.push_back({previous, table[std::size_t(code)].first, p.first, p.length + 1});
            }
        } else if (std::size_t(code) == size && size < 4096) {
            // The code names the entry about to be created, so its string must be the previous one
            // plus that string's own first byte. Code 65 followed by 258 makes entry 258 "AA". It
            // has to be added before `emit` reads it.
            const Entry& p = table[std::size_t(previous)];
            table.push_back({previous, p.first, p.first, p.length + 1});
            emit(code);
        } else {
            break;  // a code from nowhere: stop with what was decoded
        }
        previous = code;
        // With `earlyChange` 1 the width goes from 9 to 10 bits at 511 entries, with 0 at 512. It
        // never passes 12.
        if (table.size() + std::size_t(earlyChange) >= (std::size_t(1) << width) && width < 12) ++width;
    }
    return out;
}

Bytes decodeAscii85(ByteView data) {
    Bytes out;
    out.reserve(data.size() / 5 * 4 + 4);
    std::uint32_t group[5];
    int n = 0;
    // Reads the group as a base-85 number and writes its high bytes first, one fewer than the
    // digits given. "9jqo^" has digits 24, 73, 80, 78, 61, giving 0x4D616E20, or "Man ". A short
    // group is filled up with the highest digit, 84, so that the cut leaves its kept bytes right.
    auto flush = [&](int count) {
        std::uint64_t v = 0;
        for (int i = 0; i < 5; ++i) v = v * 85 + (i < count ? group[i] : 84);
        // An overflowing group (beyond 2^32) is invalid; its low 32 bits are kept.
        std::uint32_t w = std::uint32_t(v);
        for (int i = 0; i < count - 1; ++i) out.push_back(std::uint8_t(w >> (24 - 8 * i)));
    };
    for (std::uint8_t c : data) {
        if (c == '~') break;
        if (isWhite(c)) continue;
        // Shorthand for four zero bytes, valid only between groups. Inside a group, "z" fails the
        // range test below and is skipped.
        if (c == 'z' && n == 0) {
            out.insert(out.end(), 4, 0);
            continue;
        }
        if (c < '!' || c > 'u') continue;
        group[n++] = c - '!';
        if (n == 5) {
            flush(5);
            n = 0;
        }
    }
    // A single leftover digit cannot make up a byte and is dropped.
    if (n >= 2) flush(n);
    return out;
}

Bytes decodeAsciiHex(ByteView data) {
    Bytes out;
    out.reserve(data.size() / 2 + 1);
    int high = -1;
    for (std::uint8_t c : data) {
        if (c == '>') break;
        int d = hexDigit(c);
        if (d < 0) continue;
        if (high < 0) {
            high = d;
        } else {
            out.push_back(std::uint8_t(high << 4 | d));
            high = -1;
        }
    }
    // An odd last digit counts as followed by 0: "4" alone gives 0x40.
    if (high >= 0) out.push_back(std::uint8_t(high << 4));
    return out;
}

// A length byte of 0 to 127 copies the next len + 1 bytes, 129 to 255 repeats the next byte 257 −
// len times (254 gives 3), and 128 ends the data.
Bytes decodeRunLength(ByteView data, const DecodeLimits& limits) {
    const std::size_t cap = limits.bound(data.size());
    Bytes out;
    std::size_t i = 0;
    while (i < data.size()) {
        const std::uint8_t len = data[i++];
        if (len == 128) break;
        if (len < 128) {
            // A copy that runs past the end of the data is cut to the bytes that remain.
            std::size_t n = std::min<std::size_t>(len + 1u, data.size() - i);
            if (out.size() + n > cap) tropGrand();
            out.insert(out.end(), data.begin() + std::ptrdiff_t(i), data.begin() + std::ptrdiff_t(i + n));
            i += n;
        } else {
            if (i >= data.size()) break;
            std::size_t n = 257u - len;
            if (out.size() + n > cap) tropGrand();
            out.insert(out.end(), n, data[i++]);
        }
    }
    return out;
}

Bytes applyPredictor(Bytes data, const Predicteur& p) {
    if (p.predictor <= 1) return data;
    if (p.colors < 1 || p.colors > 64 || p.bitsPerComponent < 1 || p.bitsPerComponent > 32 || p.columns < 1 ||
        p.columns > (1 << 24))
        throw PdfError(codes::kPredicteur, "Paramètres de prédicteur invalides.");
    const std::size_t bitsPerPixel = std::size_t(p.colors) * std::size_t(p.bitsPerComponent);
    // Distance in bytes to the matching byte of the pixel on the left, at least 1 even when pixels
    // are smaller than a byte. Three 8-bit colours give 3.
    const std::size_t bpp = std::max<std::size_t>(1, (bitsPerPixel + 7) / 8);
    // Rows are padded to whole bytes: 10 columns of one bit take 2.
    const std::size_t row = (bitsPerPixel * std::size_t(p.columns) + 7) / 8;
    if (p.predictor == 2) {
        if (p.bitsPerComponent != 8) return data;
        // Works in place from left to right, so the byte added is already decoded. An incomplete
        // last row is left as it is.
        for (std::size_t start = 0; start + row <= data.size(); start += row)
            for (std::size_t i = bpp; i < row; ++i) data[start + i] = std::uint8_t(data[start + i] + data[start + i - bpp]);
        return data;
    }
    // PNG: each row carries its own filter byte.
    Bytes out;
    // Each encoded row is one byte longer than its output because of the filter byte. An
    // incomplete last row is dropped.
    const std::size_t rows = data.size() / (row + 1);
    out.resize(rows * row);
    std::vector<std::uint8_t> zero(row, 0);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::uint8_t* in = data.data() + r * (row + 1);
        const std::uint8_t filter = in[0];
        ++in;
        std::uint8_t* cur = out.data() + r * row;
        // Points at the row above as already decoded, so rows must be handled from top to bottom.
        // The first row uses a row of zeros.
        const std::uint8_t* up = r ? out.data() + (r - 1) * row : zero.data();
        for (std::size_t i = 0; i < row; ++i) {
            const int a = i >= bpp ? cur[i - bpp] : 0;
            const int b = up[i];
            const int c = i >= bpp ? up[i - bpp] : 0;
            int v = in[i];
            switch (filter) {
                case 1: v += a; break;
                case 2: v += b; break;
                case 3: v += (a + b) / 2; break;
                case 4: {
                    // The Paeth filter: the estimate is a + b − c, and these are its distances to
                    // a, b and c. The nearest neighbour is added, ties going to a, then b. With a
                    // = 10, b = 20, c = 12 the distances are 8, 2 and 6, so b is added.
                    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                    v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    break;
                }
                default: break;
            }
            // Sums are made in `int` and only here reduced modulo 256, as the filters require.
            cur[i] = std::uint8_t(v);
        }
    }
    return out;
}

}  // namespace quorix::pdf
