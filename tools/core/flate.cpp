#include "flate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <limits>
#include <string>

// The flate codec. Inflate is a table-driven decoder that treats its input as hostile: every
// read is bounds-checked, every code table is validated before use and the output can only
// grow up to the caller's limits. Deflate is a classic LZ77 + Huffman encoder: hash chains
// over the whole input (it is all in memory, so no window is slid), lazy matching from level 4
// up, and per block the cheapest of stored, fixed and dynamic Huffman coding.

namespace quorix::core {

namespace {

// ---------------------------------------------------------------------------------------------
// Checksums

constexpr std::array<std::array<std::uint32_t, 256>, 8> makeCrcTables() {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    // Slicing by eight: table k advances the CRC of a byte followed by k zero bytes.
    for (std::uint32_t n = 0; n < 256; ++n)
        for (int k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
}
constexpr auto kCrc = makeCrcTables();

// ---------------------------------------------------------------------------------------------
// Tables shared by both directions (RFC 1951 §3.2.5)

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                         193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// Order in which the code-length code lengths are sent.
constexpr std::uint8_t kClOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

constexpr int kMaxBits = 15;
constexpr std::size_t kWindow = 32768;

std::uint32_t reverseBits(std::uint32_t code, int len) {
    std::uint32_t r = 0;
    for (int i = 0; i < len; ++i) {
        r = (r << 1) | (code & 1);
        code >>= 1;
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Inflate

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

// ---------------------------------------------------------------------------------------------
// Deflate

class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}

    void put(std::uint32_t value, unsigned n) {
        buf_ |= std::uint64_t(value) << count_;
        count_ += n;
        if (count_ >= 32) {
            std::uint8_t b[4] = {std::uint8_t(buf_), std::uint8_t(buf_ >> 8), std::uint8_t(buf_ >> 16), std::uint8_t(buf_ >> 24)};
            out_.insert(out_.end(), b, b + 4);
            buf_ >>= 32;
            count_ -= 32;
        }
    }

    void alignToByte() {
        while (count_ > 0) {
            out_.push_back(std::uint8_t(buf_));
            buf_ >>= 8;
            count_ = count_ > 8 ? count_ - 8 : 0;
        }
        buf_ = 0;
    }

    void bytes(const std::uint8_t* p, std::size_t n) {
        alignToByte();
        out_.insert(out_.end(), p, p + n);
    }

    unsigned pendingBits() const { return count_; }

private:
    Bytes& out_;
    std::uint64_t buf_ = 0;
    unsigned count_ = 0;
};

struct LengthCodes {
    std::uint8_t code[259] = {};  // length → symbol - 257
    std::uint8_t dist[512] = {};  // see distCode()
    LengthCodes() {
        for (int c = 0; c < 29; ++c) {
            int top = c == 28 ? 258 : kLengthBase[c] + (1 << kLengthExtra[c]) - 1;
            for (int l = kLengthBase[c]; l <= top; ++l) code[l] = std::uint8_t(c);
        }
        code[258] = 28;  // 258 has its own code, not the top of code 27's range
        for (int c = 0; c < 30; ++c) {
            int lo = kDistBase[c], hi = kDistBase[c] + (1 << kDistExtra[c]) - 1;
            for (int d = lo; d <= hi; ++d) {
                if (d <= 256) dist[d - 1] = std::uint8_t(c);
                else dist[256 + ((d - 1) >> 7)] = std::uint8_t(c);
            }
        }
    }
    int distCode(std::uint32_t d) const { return d <= 256 ? dist[d - 1] : dist[256 + ((d - 1) >> 7)]; }
};
const LengthCodes& lengthCodes() {
    static const LengthCodes t;
    return t;
}

// Huffman code lengths limited to maxLen bits, from symbol frequencies. Symbols of frequency 0
// get no code; at least two symbols always get one, so every tree is complete, which is what
// every decoder accepts.
void buildLengths(const std::uint32_t* freq, int n, int maxLen, std::uint8_t* lens) {
    struct Sym {
        std::uint32_t f;
        int s;
    };
    std::vector<Sym> syms;
    syms.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        lens[i] = 0;
        if (freq[i]) syms.push_back({freq[i], i});
    }
    for (int i = 0; syms.size() < 2 && i < n; ++i)
        if (!freq[i]) syms.push_back({1, i});
    std::sort(syms.begin(), syms.end(), [](const Sym& a, const Sym& b) { return a.f != b.f ? a.f < b.f : a.s < b.s; });

    // Moffat and Katajainen's in-place computation of minimum-redundancy code lengths.
    int m = int(syms.size());
    std::vector<std::uint32_t> a(std::size_t(m), 0);
    for (int i = 0; i < m; ++i) a[std::size_t(i)] = syms[std::size_t(i)].f;
    {
        a[0] += a[1];
        int root = 0, leaf = 2;
        for (int next = 1; next < m - 1; ++next) {
            if (leaf >= m || a[root] < a[leaf]) {
                a[next] = a[root];
                a[root++] = std::uint32_t(next);
            } else {
                a[next] = a[leaf++];
            }
            if (leaf >= m || (root < next && a[root] < a[leaf])) {
                a[next] += a[root];
                a[root++] = std::uint32_t(next);
            } else {
                a[next] += a[leaf++];
            }
        }
        a[m - 2] = 0;
        for (int next = m - 3; next >= 0; --next) a[next] = a[a[next]] + 1;
        int avail = 1, used = 0, depth = 0;
        root = m - 2;
        int next = m - 1;
        while (avail > 0) {
            while (root >= 0 && int(a[root]) == depth) {
                ++used;
                --root;
            }
            while (avail > used) {
                a[next--] = std::uint32_t(depth);
                --avail;
            }
            avail = 2 * used;
            ++depth;
            used = 0;
        }
    }
    // Count codes per length, fold the too-long ones to maxLen, then restore the Kraft equality
    // by lengthening the longest codes that still have room.
    int count[64] = {};
    for (int i = 0; i < m; ++i) ++count[std::min<std::uint32_t>(a[std::size_t(i)], 63)];
    for (int l = maxLen + 1; l < 64; ++l) {
        count[maxLen] += count[l];
        count[l] = 0;
    }
    std::uint64_t total = 0;
    for (int l = 1; l <= maxLen; ++l) total += std::uint64_t(count[l]) << (maxLen - l);
    while (total > (std::uint64_t{1} << maxLen)) {
        --count[maxLen];
        for (int l = maxLen - 1; l > 0; --l) {
            if (count[l]) {
                --count[l];
                count[l + 1] += 2;
                break;
            }
        }
        --total;
    }
    // Most frequent symbols take the shortest codes.
    int j = m;
    for (int l = 1; l <= maxLen; ++l)
        for (int k = count[l]; k > 0; --k) lens[syms[std::size_t(--j)].s] = std::uint8_t(l);
}

// Canonical codes, bit-reversed for LSB-first output.
void buildCodes(const std::uint8_t* lens, int n, std::uint16_t* codes) {
    int count[kMaxBits + 1] = {};
    for (int i = 0; i < n; ++i) ++count[lens[i]];
    count[0] = 0;
    int next[kMaxBits + 2] = {};
    int code = 0;
    for (int l = 1; l <= kMaxBits; ++l) {
        code = (code + count[l - 1]) << 1;
        next[l] = code;
    }
    for (int i = 0; i < n; ++i)
        codes[i] = lens[i] ? std::uint16_t(reverseBits(std::uint32_t(next[lens[i]]++), lens[i])) : 0;
}

struct LevelConfig {
    int good, lazy, nice, chain;
    bool lazyMatching;
};
constexpr LevelConfig kLevels[10] = {
    {0, 0, 0, 0, false},          {4, 4, 8, 4, false},        {4, 5, 16, 8, false},
    {4, 6, 32, 32, false},        {4, 4, 16, 16, true},       {8, 16, 32, 32, true},
    {8, 16, 128, 128, true},      {8, 32, 128, 256, true},    {32, 128, 258, 1024, true},
    {32, 258, 258, 4096, true},
};

constexpr int kMinMatch = 3, kMaxMatch = 258;
constexpr std::uint32_t kTooFar = 4096;  // a 3-byte match farther than this rarely pays
constexpr int kHashBits = 15;
constexpr std::size_t kBlockSymbols = 16383;
// Positions are kept in 32 bits; a longer input is encoded in independent segments.
constexpr std::size_t kSegment = std::size_t{1} << 30;

class Deflater {
public:
    Deflater(ByteView data, int level, Bytes& out)
        : data_(data.data()), size_(data.size()), cfg_(kLevels[level]), bw_(out) {}

    void run(bool storedOnly) {
        if (storedOnly || size_ == 0) {
            if (size_ == 0 && !storedOnly) {
                // One fixed block holding just the end-of-block code.
                bw_.put(1 | (1 << 1), 3);
                bw_.put(0, 7);
            } else {
                storedBlocks(0, size_, true);
            }
            bw_.alignToByte();
            return;
        }
        head_.assign(std::size_t{1} << kHashBits, 0);
        prev_.assign(kWindow, 0);
        syms_.reserve(kBlockSymbols + 2);
        for (std::size_t seg = 0; seg < size_; seg += kSegment) {
            base_ = seg;
            end_ = std::min(size_, seg + kSegment);
            std::fill(head_.begin(), head_.end(), 0);
            blockStart_ = seg;
            if (cfg_.lazyMatching) lazy();
            else greedy();
            flush(end_, end_ == size_);
        }
        bw_.alignToByte();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    LevelConfig cfg_;
    BitWriter bw_;
    std::size_t base_ = 0, end_ = 0;  // current segment
    std::size_t blockStart_ = 0;
    // Chains hold segment-relative positions plus one, so 0 means "none".
    std::vector<std::uint32_t> head_, prev_;
    // A literal is (0, byte); a match is (distance, length).
    struct Sym {
        std::uint16_t dist, litOrLen;
    };
    std::vector<Sym> syms_;

    std::uint32_t hashAt(std::size_t p) const {
        std::uint32_t v = std::uint32_t(data_[p]) | std::uint32_t(data_[p + 1]) << 8 | std::uint32_t(data_[p + 2]) << 16;
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    // Links position p into its chain and returns the previous head (segment-relative position
    // plus one, or 0).
    std::uint32_t insert(std::size_t p) {
        std::uint32_t h = hashAt(p);
        std::uint32_t old = head_[h];
        prev_[p & (kWindow - 1)] = old;
        head_[h] = std::uint32_t(p - base_ + 1);
        return old;
    }

    static std::uint16_t load16(const std::uint8_t* p) {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }

    // Longest match for p along its chain starting at `candidate` (as insert() returns it);
    // only a match longer than `best` counts. Returns its length (0 when none) and its start.
    int longestMatch(std::size_t p, std::uint32_t candidate, int best, std::size_t& matchPos) const {
        int maxLen = int(std::min<std::size_t>(kMaxMatch, end_ - p));
        if (best >= maxLen) return 0;
        int chain = cfg_.chain;
        if (best >= cfg_.good) chain >>= 2;
        int nice = std::min(cfg_.nice, maxLen);
        const std::uint8_t* seg = data_ + base_;
        const std::uint8_t* scan = data_ + p;
        std::uint32_t rel = std::uint32_t(p - base_);
        std::uint32_t oldest = rel > kWindow ? rel - std::uint32_t(kWindow) : 0;
        std::uint16_t scanStart = load16(scan), scanEnd = load16(scan + best - 1);
        int found = 0;
        for (std::uint32_t c = candidate; c != 0; c = prev_[(c - 1) & (kWindow - 1)]) {
            std::uint32_t cur = c - 1;
            if (cur < oldest) break;
            const std::uint8_t* m = seg + cur;
            if (load16(m + best - 1) == scanEnd && load16(m) == scanStart) {
                int len = 2;
                while (len + 8 <= maxLen) {
                    std::uint64_t x, y;
                    std::memcpy(&x, m + len, 8);
                    std::memcpy(&y, scan + len, 8);
                    std::uint64_t diff = x ^ y;
                    if (diff) {
                        if constexpr (std::endian::native == std::endian::little) len += std::countr_zero(diff) >> 3;
                        else while (m[len] == scan[len]) ++len;
                        goto done;
                    }
                    len += 8;
                }
                while (len < maxLen && m[len] == scan[len]) ++len;
            done:
                if (len > best) {
                    best = len;
                    found = len;
                    matchPos = base_ + cur;
                    if (len >= nice) break;
                    scanEnd = load16(scan + best - 1);
                }
            }
            // The slot of the oldest position in the window already holds a newer position's
            // link, so the chain stops there.
            if (cur == oldest || --chain == 0) break;
        }
        return found;
    }

    void literal(std::size_t p) {
        syms_.push_back({0, data_[p]});
        if (syms_.size() >= kBlockSymbols) flush(p + 1, false);
    }

    void match(std::size_t p, std::size_t from, int len) {
        syms_.push_back({std::uint16_t(p - from), std::uint16_t(len)});
        if (syms_.size() >= kBlockSymbols) flush(p + std::size_t(len), false);
    }

    void greedy() {
        std::size_t p = base_;
        while (p < end_) {
            int len = 0;
            std::size_t from = 0;
            if (end_ - p >= std::size_t(kMinMatch)) {
                std::uint32_t cand = insert(p);
                if (cand) len = longestMatch(p, cand, kMinMatch - 1, from);
            }
            if (len >= kMinMatch) {
                match(p, from, len);
                if (len <= cfg_.lazy) {
                    for (std::size_t q = p + 1; q < p + std::size_t(len); ++q)
                        if (end_ - q >= std::size_t(kMinMatch)) insert(q);
                }
                p += std::size_t(len);
            } else {
                literal(p);
                ++p;
            }
        }
    }

    void lazy() {
        std::size_t p = base_;
        int prevLen = kMinMatch - 1;
        std::size_t prevFrom = 0;
        bool pending = false;  // a literal at p - 1 waits for the decision at p
        while (p < end_) {
            int len = kMinMatch - 1;
            std::size_t from = 0;
            if (end_ - p >= std::size_t(kMinMatch)) {
                std::uint32_t cand = insert(p);
                if (cand && prevLen < cfg_.lazy) {
                    int l = longestMatch(p, cand, prevLen, from);
                    if (l >= kMinMatch && !(l == kMinMatch && p - from > kTooFar)) len = l;
                }
            }
            if (prevLen >= kMinMatch && len <= prevLen) {
                // The match found at p - 1 wins: emit it and index the positions it covers.
                std::size_t start = p - 1;
                match(start, prevFrom, prevLen);
                std::size_t stop = start + std::size_t(prevLen);
                for (std::size_t q = p + 1; q < stop; ++q)
                    if (end_ - q >= std::size_t(kMinMatch)) insert(q);
                p = stop;
                pending = false;
                prevLen = kMinMatch - 1;
                continue;
            }
            if (pending) literal(p - 1);
            pending = true;
            prevLen = len;
            prevFrom = from;
            ++p;
        }
        if (pending) {
            if (prevLen >= kMinMatch) match(p - 1, prevFrom, prevLen);
            else literal(p - 1);
        }
    }

    void storedBlocks(std::size_t from, std::size_t to, bool last) {
        do {
            std::size_t n = std::min<std::size_t>(65535, to - from);
            bool final = last && from + n == to;
            bw_.put(final ? 1 : 0, 3);
            bw_.alignToByte();
            std::uint8_t hdr[4] = {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t(~n >> 8)};
            bw_.bytes(hdr, 4);
            bw_.bytes(data_ + from, n);
            from += n;
        } while (from < to);
    }

    // Writes the symbols gathered since blockStart_ (covering input up to `upTo`) as one block,
    // in whichever of the three forms is shortest.
    void flush(std::size_t upTo, bool last) {
        const LengthCodes& lc = lengthCodes();
        std::uint32_t litFreq[286] = {}, distFreq[30] = {};
        for (const Sym& s : syms_) {
            if (s.dist == 0) {
                ++litFreq[s.litOrLen];
            } else {
                ++litFreq[257 + lc.code[s.litOrLen]];
                ++distFreq[lc.distCode(s.dist)];
            }
        }
        litFreq[256] = 1;

        std::uint8_t litLens[286], distLens[30];
        buildLengths(litFreq, 286, 15, litLens);
        buildLengths(distFreq, 30, 15, distLens);
        int hlit = 286;
        while (hlit > 257 && litLens[hlit - 1] == 0) --hlit;
        int hdist = 30;
        while (hdist > 1 && distLens[hdist - 1] == 0) --hdist;

        // Run-length encode the code lengths with the repeat codes 16, 17 and 18.
        std::uint8_t all[316];
        std::memcpy(all, litLens, std::size_t(hlit));
        std::memcpy(all + hlit, distLens, std::size_t(hdist));
        int total = hlit + hdist;
        struct Rle {
            std::uint8_t sym, extra;
        };
        std::vector<Rle> rle;
        std::uint32_t clFreq[19] = {};
        for (int i = 0; i < total;) {
            std::uint8_t v = all[i];
            int run = 1;
            while (i + run < total && all[i + run] == v) ++run;
            int left = run;
            if (v == 0) {
                while (left >= 11) {
                    int k = std::min(left, 138);
                    rle.push_back({18, std::uint8_t(k - 11)});
                    left -= k;
                }
                if (left >= 3) {
                    rle.push_back({17, std::uint8_t(left - 3)});
                    left = 0;
                }
            } else {
                rle.push_back({v, 0});
                --left;
                while (left >= 3) {
                    int k = std::min(left, 6);
                    rle.push_back({16, std::uint8_t(k - 3)});
                    left -= k;
                }
            }
            while (left-- > 0) rle.push_back({v, 0});
            i += run;
        }
        for (const Rle& r : rle) ++clFreq[r.sym];
        std::uint8_t clLens[19];
        buildLengths(clFreq, 19, 7, clLens);
        int hclen = 19;
        while (hclen > 4 && clLens[kClOrder[hclen - 1]] == 0) --hclen;

        // Costs in bits of each form.
        std::uint64_t extraBits = 0;
        for (int c = 0; c < 29; ++c) extraBits += std::uint64_t(litFreq[257 + c]) * kLengthExtra[c];
        for (int c = 0; c < 30; ++c) extraBits += std::uint64_t(distFreq[c]) * kDistExtra[c];
        std::uint64_t dynamicCost = 3 + 14 + 3 * std::uint64_t(hclen) + extraBits;
        for (const Rle& r : rle) dynamicCost += clLens[r.sym] + (r.sym == 16 ? 2 : r.sym == 17 ? 3 : r.sym == 18 ? 7 : 0);
        for (int i = 0; i < 286; ++i) dynamicCost += std::uint64_t(litFreq[i]) * litLens[i];
        for (int i = 0; i < 30; ++i) dynamicCost += std::uint64_t(distFreq[i]) * distLens[i];
        std::uint64_t fixedCost = 3 + extraBits;
        for (int i = 0; i < 286; ++i) fixedCost += std::uint64_t(litFreq[i]) * (i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8);
        for (int i = 0; i < 30; ++i) fixedCost += std::uint64_t(distFreq[i]) * 5;
        std::size_t rawLen = upTo - blockStart_;
        std::uint64_t storedCost = (8 - ((bw_.pendingBits() + 3) & 7)) % 8 + 3 + 32 + 8 * std::uint64_t(rawLen) +
                                   (rawLen / 65535) * (3 + 5 + 32);

        if (storedCost <= fixedCost && storedCost <= dynamicCost) {
            storedBlocks(blockStart_, upTo, last);
        } else if (fixedCost <= dynamicCost) {
            std::uint8_t fl[288], fd[30];
            std::fill(fl, fl + 144, 8);
            std::fill(fl + 144, fl + 256, 9);
            std::fill(fl + 256, fl + 280, 7);
            std::fill(fl + 280, fl + 288, 8);
            std::fill(fd, fd + 30, 5);
            std::uint16_t lcodes[288], dcodes[30];
            buildCodes(fl, 288, lcodes);
            buildCodes(fd, 30, dcodes);
            bw_.put(last ? 1 : 0, 1);
            bw_.put(1, 2);
            writeSymbols(fl, lcodes, fd, dcodes);
        } else {
            std::uint16_t lcodes[286], dcodes[30], clCodes[19];
            buildCodes(litLens, 286, lcodes);
            buildCodes(distLens, 30, dcodes);
            buildCodes(clLens, 19, clCodes);
            bw_.put(last ? 1 : 0, 1);
            bw_.put(2, 2);
            bw_.put(std::uint32_t(hlit - 257), 5);
            bw_.put(std::uint32_t(hdist - 1), 5);
            bw_.put(std::uint32_t(hclen - 4), 4);
            for (int i = 0; i < hclen; ++i) bw_.put(clLens[kClOrder[i]], 3);
            for (const Rle& r : rle) {
                bw_.put(clCodes[r.sym], clLens[r.sym]);
                if (r.sym == 16) bw_.put(r.extra, 2);
                else if (r.sym == 17) bw_.put(r.extra, 3);
                else if (r.sym == 18) bw_.put(r.extra, 7);
            }
            writeSymbols(litLens, lcodes, distLens, dcodes);
        }
        syms_.clear();
        blockStart_ = upTo;
    }

    void writeSymbols(const std::uint8_t* litLens, const std::uint16_t* lcodes, const std::uint8_t* distLens,
                      const std::uint16_t* dcodes) {
        const LengthCodes& lc = lengthCodes();
        for (const Sym& s : syms_) {
            if (s.dist == 0) {
                bw_.put(lcodes[s.litOrLen], litLens[s.litOrLen]);
                continue;
            }
            int c = lc.code[s.litOrLen];
            bw_.put(lcodes[257 + c], litLens[257 + c]);
            if (kLengthExtra[c]) bw_.put(s.litOrLen - kLengthBase[c], kLengthExtra[c]);
            int d = lc.distCode(s.dist);
            bw_.put(dcodes[d], distLens[d]);
            if (kDistExtra[d]) bw_.put(s.dist - kDistBase[d], kDistExtra[d]);
        }
        bw_.put(lcodes[256], litLens[256]);
    }
};

int clampLevel(int level) { return std::clamp(level, 0, 9); }

}  // namespace

// ---------------------------------------------------------------------------------------------

Bytes deflateRaw(ByteView data, int level) {
    level = clampLevel(level);
    Bytes out;
    out.reserve(data.size() / 2 + 64);
    Deflater(data, level, out).run(level == 0);
    return out;
}

Bytes deflate(ByteView data, int level) {
    level = clampLevel(level);
    Bytes out;
    out.reserve(data.size() / 2 + 64);
    // The level hint of the header (FLEVEL) follows the usual convention; decoders ignore it.
    std::uint8_t flg = level <= 1 ? 0x01 : level <= 5 ? 0x5E : level == 6 ? 0x9C : 0xDA;
    out.push_back(0x78);
    out.push_back(flg);
    Deflater(data, level, out).run(level == 0);
    std::uint32_t a = adler32(data);
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(a >> s));
    return out;
}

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

std::uint32_t crc32(ByteView data, std::uint32_t crc) {
    crc = ~crc;
    const std::uint8_t* p = data.data();
    std::size_t n = data.size();
    while (n >= 8) {
        std::uint32_t lo = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                  std::uint32_t(p[3]) << 24);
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
        a %= kMod;
        b %= kMod;
    }
    return b << 16 | a;
}

}  // namespace quorix::core
