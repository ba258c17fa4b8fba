// The flate decoder (flate.h): a table-driven decoder that treats its input as hostile.
// Every read is bounds-checked, every code table is validated before use and the output can
// only grow up to the caller's limits.
#include "flate.h"
#include "flate_tables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>

namespace quorix::core {

namespace {

using namespace flate;

// Thrown inside the decoder when the input ends early; the entry points turn it into either
// the partial output or a FlateError.
struct Truncated {};

[[noreturn]] void fail(const char* what) { throw FlateError(std::string("inflate: ") + what); }

// A decoding table entry: symbol (or sub-table offset) in the low 16 bits, total code length in
// bits 16..23, kind in bits 24..31.
enum : std::uint32_t { kSymbol = 0, kLink = 1, kInvalid = 2 };
constexpr std::uint32_t entry(std::uint32_t kind, std::uint32_t len, std::uint32_t value) {
    return kind << 24 | len << 16 | value;
}

// Two-level decoding table: the first `rootBits` bits index the root; longer codes go through a
// sub-table sized for the longest code sharing that prefix.
struct HuffTable {
    int rootBits = 9;
    std::vector<std::uint32_t> t;

    enum class Use { CodeLengths, LitLen, Dist };

    // Builds the table from code lengths; throws on over-subscribed or (unless it is the one
    // incomplete shape RFC 1951 tolerates, a single code of one bit) incomplete sets.
    void build(const std::uint8_t* lens, int n, int root, Use use) {
        rootBits = root;
        int count[kMaxBits + 1] = {};
        for (int i = 0; i < n; ++i) ++count[lens[i]];
        count[0] = 0;
        int maxLen = 0;
        for (int l = 1; l <= kMaxBits; ++l)
            if (count[l]) maxLen = l;
        int left = 1;
        for (int l = 1; l <= kMaxBits; ++l) {
            left <<= 1;
            left -= count[l];
            if (left < 0) fail(use == Use::CodeLengths ? "over-subscribed code-length code" : "over-subscribed Huffman code");
        }
        if (left > 0) {
            // No code at all is acceptable for distances (a block of literals only); one code of
            // one bit is what a single used symbol looks like. Anything else is damage.
            bool none = maxLen == 0 && use == Use::Dist;
            bool single = maxLen == 1 && use != Use::CodeLengths;
            if (!none && !single) fail(use == Use::CodeLengths ? "incomplete code-length code" : "incomplete Huffman code");
        }

        t.assign(std::size_t{1} << rootBits, entry(kInvalid, 0, 0));
        int nextCode[kMaxBits + 2] = {};
        int code = 0;
        for (int l = 1; l <= kMaxBits; ++l) {
            code = (code + count[l - 1]) << 1;
            nextCode[l] = code;
        }
        // Sub-table sizes: the longest code under each root prefix.
        std::vector<std::uint8_t> subBits;
        if (maxLen > rootBits) {
            subBits.assign(std::size_t{1} << rootBits, 0);
            int nc[kMaxBits + 2];
            std::copy(std::begin(nextCode), std::end(nextCode), std::begin(nc));
            for (int s = 0; s < n; ++s) {
                int l = lens[s];
                if (l <= rootBits) {
                    if (l) ++nc[l];
                    continue;
                }
                std::uint32_t rev = reverseBits(std::uint32_t(nc[l]++), l);
                std::uint32_t prefix = rev & ((1u << rootBits) - 1);
                subBits[prefix] = std::max<std::uint8_t>(subBits[prefix], std::uint8_t(l - rootBits));
            }
            for (std::uint32_t p = 0; p < subBits.size(); ++p) {
                if (!subBits[p]) continue;
                std::size_t offset = t.size();
                t[p] = entry(kLink, subBits[p], std::uint32_t(offset));
                t.resize(offset + (std::size_t{1} << subBits[p]), entry(kInvalid, 0, 0));
            }
        }
        for (int s = 0; s < n; ++s) {
            int l = lens[s];
            if (!l) continue;
            std::uint32_t rev = reverseBits(std::uint32_t(nextCode[l]++), l);
            if (l <= rootBits) {
                for (std::uint32_t i = rev; i < (1u << rootBits); i += 1u << l) t[i] = entry(kSymbol, std::uint32_t(l), std::uint32_t(s));
            } else {
                std::uint32_t link = t[rev & ((1u << rootBits) - 1)];
                std::uint32_t offset = link & 0xFFFF, bits = (link >> 16) & 0xFF;
                for (std::uint32_t i = rev >> rootBits; i < (1u << bits); i += 1u << (l - rootBits))
                    t[offset + i] = entry(kSymbol, std::uint32_t(l), std::uint32_t(s));
            }
        }
    }
};

class Inflater {
public:
    Inflater(ByteView in, std::size_t cap) : in_(in.data()), size_(in.size()), cap_(cap) {
        // A first guess at the output size; growth doubles from there, never past the cap.
        std::size_t guess = std::min<std::size_t>(cap_, std::max<std::size_t>(in.size() * 4, 1024));
        grow(guess);
    }

    // Decodes blocks until the final one.
    void run() {
        bool last = false;
        while (!last) {
            last = bits(1);
            std::uint32_t type = bits(2);
            if (type == 0) stored();
            else if (type == 1) huffman(fixedTables().first, fixedTables().second);
            else if (type == 2) dynamic();
            else fail("invalid block type");
        }
    }

    // Drops the bits left in the current byte and returns the index of the next unread byte.
    std::size_t alignedPosition() {
        drop(count_ & 7);
        return pos_ - count_ / 8;
    }

    Bytes take() const { return Bytes(out_.get(), out_.get() + outPos_); }

private:
    const std::uint8_t* in_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::uint64_t buf_ = 0;
    unsigned count_ = 0;
    std::size_t cap_;
    // The output grows with realloc rather than in a vector: no zero-filling of space about to
    // be written, and a large block is usually extended in place or remapped without a copy.
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t, Free> out_;
    std::size_t outSize_ = 0;
    std::size_t outPos_ = 0;
    HuffTable lit_, dist_;

    static const std::pair<HuffTable, HuffTable>& fixedTables() {
        static const std::pair<HuffTable, HuffTable> tables = [] {
            std::uint8_t lens[288];
            std::fill(lens, lens + 144, 8);
            std::fill(lens + 144, lens + 256, 9);
            std::fill(lens + 256, lens + 280, 7);
            std::fill(lens + 280, lens + 288, 8);
            std::pair<HuffTable, HuffTable> p;
            p.first.build(lens, 288, 9, HuffTable::Use::LitLen);
            // 32 five-bit codes, so the tree is complete; 30 and 31 are refused when used.
            std::uint8_t d[32];
            std::fill(d, d + 32, 5);
            p.second.build(d, 32, 5, HuffTable::Use::Dist);
            return p;
        }();
        return tables;
    }

    void refill() {
        if constexpr (std::endian::native == std::endian::little) {
            if (size_ - pos_ >= 8) {
                std::uint64_t w;
                std::memcpy(&w, in_ + pos_, 8);
                buf_ |= w << count_;
                pos_ += (63 - count_) >> 3;
                count_ |= 56;
                return;
            }
        }
        while (count_ <= 56 && pos_ < size_) {
            buf_ |= std::uint64_t(in_[pos_++]) << count_;
            count_ += 8;
        }
    }

    std::uint32_t bits(unsigned n) {
        if (count_ < n) {
            refill();
            if (count_ < n) throw Truncated{};
        }
        std::uint32_t v = std::uint32_t(buf_ & ((std::uint64_t{1} << n) - 1));
        drop(n);
        return v;
    }

    void drop(unsigned n) {
        buf_ >>= n;
        count_ -= n;
    }

    std::uint32_t decode(const HuffTable& h) {
        if (count_ < kMaxBits) refill();
        std::uint32_t e = h.t[buf_ & ((1u << h.rootBits) - 1)];
        if ((e >> 24) == kLink) {
            std::uint32_t sub = (e >> 16) & 0xFF;
            e = h.t[(e & 0xFFFF) + ((buf_ >> h.rootBits) & ((1u << sub) - 1))];
        }
        unsigned len = (e >> 16) & 0xFF;
        if ((e >> 24) == kInvalid) {
            // With fewer bits at hand than the longest code, the pattern may only look invalid
            // because the stream stops here.
            if (count_ < kMaxBits) throw Truncated{};
            fail("invalid Huffman code");
        }
        if (len > count_) throw Truncated{};
        drop(len);
        return e & 0xFFFF;
    }

    void grow(std::size_t size) {
        if (size == 0) return;
        auto* p = static_cast<std::uint8_t*>(std::realloc(out_.get(), size));
        if (!p) throw std::bad_alloc();
        out_.release();
        out_.reset(p);
        outSize_ = size;
    }

    // Makes room for n more output bytes, refusing to pass the cap.
    void room(std::size_t n) {
        if (outSize_ - outPos_ >= n) return;
        if (n > cap_ - outPos_)
            throw FlateLimitError("inflate: output exceeds the limit of " + std::to_string(cap_) + " bytes");
        std::size_t want = std::max(outPos_ + n, std::max<std::size_t>(outSize_ * 2, 65536));
        grow(std::min(want, cap_));
    }

    void stored() {
        drop(count_ & 7);
        std::uint32_t len = bits(16);
        std::uint32_t nlen = bits(16);
        if ((len ^ 0xFFFF) != nlen) fail("stored block length does not match its complement");
        // Whole bytes still in the bit buffer were read from the input in order: give them back.
        pos_ -= count_ / 8;
        buf_ = 0;
        count_ = 0;
        std::size_t avail = std::min<std::size_t>(len, size_ - pos_);
        room(avail);
        if (avail) std::memcpy(out_.get() + outPos_, in_ + pos_, avail);
        outPos_ += avail;
        pos_ += avail;
        if (avail < len) throw Truncated{};
    }

    void dynamic() {
        std::uint32_t hlit = bits(5) + 257, hdist = bits(5) + 1, hclen = bits(4) + 4;
        if (hlit > 286 || hdist > 30) fail("too many length or distance codes");
        std::uint8_t clLens[19] = {};
        for (std::uint32_t i = 0; i < hclen; ++i) clLens[kClOrder[i]] = std::uint8_t(bits(3));
        HuffTable cl;
        cl.build(clLens, 19, 7, HuffTable::Use::CodeLengths);

        std::uint8_t lens[286 + 30] = {};
        std::uint32_t n = 0;
        while (n < hlit + hdist) {
            std::uint32_t sym = decode(cl);
            if (sym < 16) {
                lens[n++] = std::uint8_t(sym);
                continue;
            }
            std::uint32_t repeat;
            std::uint8_t value = 0;
            if (sym == 16) {
                if (n == 0) fail("code length repeat with no previous length");
                value = lens[n - 1];
                repeat = 3 + bits(2);
            } else if (sym == 17) {
                repeat = 3 + bits(3);
            } else {
                repeat = 11 + bits(7);
            }
            if (n + repeat > hlit + hdist) fail("code length repeat overflows the code lengths");
            std::fill(lens + n, lens + n + repeat, value);
            n += repeat;
        }
        if (lens[256] == 0) fail("missing end-of-block code");
        lit_.build(lens, int(hlit), 10, HuffTable::Use::LitLen);
        dist_.build(lens + hlit, int(hdist), 8, HuffTable::Use::Dist);
        huffman(lit_, dist_);
    }

    void huffman(const HuffTable& lit, const HuffTable& dist) {
        for (;;) {
            std::uint32_t sym = decode(lit);
            if (sym < 256) {
                if (outPos_ == outSize_) room(1);
                out_.get()[outPos_++] = std::uint8_t(sym);
                continue;
            }
            if (sym == 256) return;
            sym -= 257;
            if (sym >= 29) fail("invalid length code");
            std::uint32_t len = kLengthBase[sym] + bits(kLengthExtra[sym]);
            std::uint32_t dsym = decode(dist);
            if (dsym >= 30) fail("invalid distance code");
            std::uint32_t d = kDistBase[dsym] + bits(kDistExtra[dsym]);
            if (d > outPos_) fail("distance too far back");
            room(len);
            std::uint8_t* o = out_.get() + outPos_;
            const std::uint8_t* from = o - d;
            if (d >= len) {
                std::memcpy(o, from, len);
            } else if (d >= 8) {
                // Overlapping copy in steps no longer than the distance.
                std::uint32_t done = 0;
                while (done + 8 <= len) {
                    std::memcpy(o + done, from + done, 8);
                    done += 8;
                }
                while (done < len) { o[done] = from[done]; ++done; }
            } else {
                for (std::uint32_t i = 0; i < len; ++i) o[i] = from[i];
            }
            outPos_ += len;
        }
    }
};

// Every stream may produce up to `absolute` bytes; beyond that only a plausible expansion of its
// own size (`ratio`) is allowed, which is where crafted bombs fail.
std::size_t outputCap(std::size_t inputSize, const InflateLimits& limits) {
    // Both bounds hold: the absolute one caps memory, the ratio one stops a few kilobytes from
    // claiming that whole budget (deflate cannot honestly exceed about 1032:1). Zero turns a
    // bound off.
    constexpr std::size_t kAucune = std::numeric_limits<std::size_t>::max();
    const std::size_t absolute = limits.absolute != 0 ? limits.absolute : kAucune;
    const std::size_t byRatio = limits.ratio == 0 || inputSize > kAucune / limits.ratio ? kAucune : inputSize * limits.ratio;
    return std::min(absolute, byRatio);
}

}  // namespace

Bytes inflateRaw(ByteView data, const InflateLimits& limits, bool partialOk) {
    Inflater inf(data, outputCap(data.size(), limits));
    try {
        inf.run();
    } catch (const Truncated&) {
        if (!partialOk) throw FlateError("inflate: the compressed stream is truncated");
    }
    return inf.take();
}

Bytes inflateZlib(ByteView data, const InflateLimits& limits, bool partialOk) {
    if (data.size() < 2) {
        if (partialOk) return {};
        throw FlateError("inflate: the compressed stream is truncated");
    }
    std::uint8_t cmf = data[0], flg = data[1];
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (std::uint32_t(cmf) << 8 | flg) % 31 != 0)
        throw FlateError("inflate: not a zlib stream (bad header)");
    if (flg & 0x20) throw FlateError("inflate: zlib streams with a preset dictionary are not supported");
    Inflater inf(data.subspan(2), outputCap(data.size(), limits));
    try {
        inf.run();
    } catch (const Truncated&) {
        if (!partialOk) throw FlateError("inflate: the compressed stream is truncated");
        return inf.take();
    }
    std::size_t at = 2 + inf.alignedPosition();
    Bytes out = inf.take();
    if (data.size() - at < 4) {
        if (partialOk) return out;
        throw FlateError("inflate: the compressed stream is truncated (no Adler-32 checksum)");
    }
    std::uint32_t expected = std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
                             std::uint32_t(data[at + 2]) << 8 | data[at + 3];
    if (adler32(out) != expected) throw FlateError("inflate: Adler-32 checksum mismatch");
    return out;
}

}  // namespace quorix::core
