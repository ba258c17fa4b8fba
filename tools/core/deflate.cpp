// The flate encoder (flate.h): a classic LZ77 + Huffman encoder. Hash chains run over the
// whole input (it is all in memory, so no window is slid), lazy matching from level 4 up,
// and per block the cheapest of stored, fixed and dynamic Huffman coding.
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

// Packs bit fields into bytes, the first bit written being the lowest. Between calls fewer than 32
// bits wait in buf_, so adding up to 32 more fits in its 64. A stream must end with alignToByte(),
// or the last bits are never written out.
class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}

    // The value must have no bit set above its low n: it is ORed in without a mask, so a stray bit
    // would spoil the next field. For example put(1, 1) then put(2, 2) leaves binary 101 with
    // count_ at 3.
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

    // Fills the last byte up with zero bits. Ten waiting bits give two bytes, count_ going 10, 2,
    // 0; with nothing waiting, nothing is written.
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

// Lookup tables that turn a match length or distance into its code without a search. They are
// filled from the base and extra-bit tables, so they cannot drift from what writeSymbols()
// subtracts.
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
                // Distances up to 256 have a slot each; longer ones share a slot per 128, which
                // works because their codes span whole multiples of 128. Distance 300 gives 256 +
                // (299 >> 7) = 258, the slot shared by 257 to 384.
                if (d <= 256) dist[d - 1] = std::uint8_t(c);
                else dist[256 + ((d - 1) >> 7)] = std::uint8_t(c);
            }
        }
    }
    int distCode(std::uint32_t d) const { return d <= 256 ? dist[d - 1] : dist[256 + ((d - 1) >> 7)]; }
};
// Built on the first call and shared from then on; the language makes this initialisation happen
// once even with several threads.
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
    // The steps below read a[0] and a[1], so two entries must exist. The added symbols get a code
    // of their own although the block never uses them.
    for (int i = 0; syms.size() < 2 && i < n; ++i)
        if (!freq[i]) syms.push_back({1, i});
    std::sort(syms.begin(), syms.end(), [](const Sym& a, const Sym& b) { return a.f != b.f ? a.f < b.f : a.s < b.s; });

    // Moffat and Katajainen's in-place computation of minimum-redundancy code lengths.
    int m = int(syms.size());
    std::vector<std::uint32_t> a(std::size_t(m), 0);
    for (int i = 0; i < m; ++i) a[std::size_t(i)] = syms[std::size_t(i)].f;
    {
        // First pass, over frequencies in ascending order: the two smallest weights, leaves or
        // earlier sums, are merged each time. A consumed sum's slot is reused for the index of its
        // parent. With 1, 1, 2 the first sum is 2, then 2 + 2 makes the root.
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
        // Second pass: parent indexes become depths, from the root down, each node one deeper than
        // its parent.
        for (int next = m - 3; next >= 0; --next) a[next] = a[a[next]] + 1;
        // Third pass: at each depth, the places not taken by internal nodes are leaves, handed out
        // from the most frequent symbol back. Frequencies 1, 1, 2 end as lengths 2, 2, 1.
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
    // Each round drops one maxLen code and splits a shorter one into two that are a bit longer:
    // the number of codes stays the same and the sum falls by one. With maxLen 3, lengths 1, 2, 3,
    // 4, 4 fold to a sum of 9 against 8; one round gives 1, 3, 3, 3, 3.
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
    // Codes of one length are consecutive in symbol order, and each length starts after the
    // shorter ones. Lengths 2, 1, 2 give 10, 0, 11 before the reversal. count[0] is cleared
    // because symbols without a code must not shift the others.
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

// Search effort for one level. chain caps the candidates tried, and is quartered once the match to
// beat has length good; nice ends the search at once. With lazyMatching, a match of length lazy is
// taken without trying the next position; without it, lazy is the longest match whose inner
// positions are indexed.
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
// A block is closed at this many symbols, so the Huffman codes can follow changes in the data.
constexpr std::size_t kBlockSymbols = 16383;
// Positions are kept in 32 bits; a longer input is encoded in independent segments.
constexpr std::size_t kSegment = std::size_t{1} << 30;

// Encodes one input: greedy() or lazy() turns bytes into symbols in syms_, and flush() writes them
// as a block whenever enough have gathered and at the end of each segment. head_ gives the latest
// position for a hash and prev_ the one before it. The level must already lie in 0 to 9, as it
// indexes kLevels, and the input must outlive the object.
class Deflater {
public:
    Deflater(ByteView data, int level, Bytes& out)
        : data_(data.data()), size_(data.size()), cfg_(kLevels[level]), bw_(out) {}

    void run(bool storedOnly) {
        if (storedOnly || size_ == 0) {
            if (size_ == 0 && !storedOnly) {
                // One fixed block holding just the end-of-block code.
                bw_.put(1 | (1 << 1), 3);
                // The end-of-block code is seven zero bits in the fixed code, so the whole output
                // is the two bytes 03 00.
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
            // Links are relative to base_, so entries left from the previous segment would point
            // at wrong positions. No match reaches back across a segment boundary.
            std::fill(head_.begin(), head_.end(), 0);
            blockStart_ = seg;
            if (cfg_.lazyMatching) lazy();
            else greedy();
            // Runs even when syms_ has just been emptied: the block carrying the final flag must
            // still be written, if only with its end code.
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

    // Reads three bytes, so callers first check that at least kMinMatch bytes remain.
    std::uint32_t hashAt(std::size_t p) const {
        std::uint32_t v = std::uint32_t(data_[p]) | std::uint32_t(data_[p + 1]) << 8 | std::uint32_t(data_[p + 2]) << 16;
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    // Links position p into its chain and returns the previous head (segment-relative position
    // plus one, or 0).
    std::uint32_t insert(std::size_t p) {
        std::uint32_t h = hashAt(p);
        std::uint32_t old = head_[h];
        // prev_ is a ring indexed by the low bits of the position, so this overwrites the link of
        // the position exactly kWindow back.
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
        // Past this test byte `best` of the scan lies inside the segment, which the two-byte load
        // at best - 1 relies on. best must be at least 2, as both callers ensure.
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
            // A longer match must agree at offsets best - 1 and best, so most candidates fail here
            // without a full comparison. The first two bytes are checked as well, which is why len
            // starts at 2.
            if (load16(m + best - 1) == scanEnd && load16(m) == scanStart) {
                int len = 2;
                while (len + 8 <= maxLen) {
                    std::uint64_t x, y;
                    std::memcpy(&x, m + len, 8);
                    std::memcpy(&y, scan + len, 8);
                    std::uint64_t diff = x ^ y;
                    if (diff) {
                        // In little-endian order the lowest differing bit lies in the first
                        // differing byte: a lowest set bit of 19 means 19 >> 3 = 2 more equal
                        // bytes.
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
                    // nice is at most maxLen, so a match that reaches the limit leaves here,
                    // before the load below could read past the segment.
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

    // Takes the first acceptable match at each position. p is inserted before the search, which
    // then starts from the previous head and so never meets p itself.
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
                // Indexing inside long matches is skipped to save time; later matches starting
                // there are not found.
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

    // Holds each match back for one position, to see whether the next byte starts a longer one. If
    // a match of 4 waits at p - 1 and p has one of 6, the byte at p - 1 goes out as a literal and
    // the 6 waits in turn.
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
                    // With prevLen as the length to beat, a match that is no longer returns 0; len
                    // then stays at 2 and the waiting match wins below.
                    int l = longestMatch(p, cand, prevLen, from);
                    if (l >= kMinMatch && !(l == kMinMatch && p - from > kTooFar)) len = l;
                }
            }
            if (prevLen >= kMinMatch && len <= prevLen) {
                // The match found at p - 1 wins: emit it and index the positions it covers.
                std::size_t start = p - 1;
                match(start, prevFrom, prevLen);
                std::size_t stop = start + std::size_t(prevLen);
                // p - 1 and p are already in their chains, and inserting one twice would link it
                // to itself. For a match of 5 at 10, p is 11 and 12 to 14 are added.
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
        // The segment's last byte can still be waiting when the loop ends, and would otherwise be
        // lost.
        if (pending) {
            if (prevLen >= kMinMatch) match(p - 1, prevFrom, prevLen);
            else literal(p - 1);
        }
    }

    // Copies the range unpacked, in pieces of at most 65535 bytes since the length field has 16
    // bits. The do loop writes one block even for an empty range, so level 0 on empty input still
    // gives a complete stream.
    void storedBlocks(std::size_t from, std::size_t to, bool last) {
        do {
            std::size_t n = std::min<std::size_t>(65535, to - from);
            bool final = last && from + n == to;
            bw_.put(final ? 1 : 0, 3);
            bw_.alignToByte();
            // The length is followed by its complement, low byte first: 5 bytes give 05 00 FA FF.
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
        // Every block ends with this symbol exactly once, so it needs a code even though it is not
        // in syms_.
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
        // Literal and distance lengths form one sequence, so a run may cross from one to the
        // other. Eight lengths of 5 become a 5, a repeat of 6 and another 5; 140 zeros become a
        // repeat of 138 and two single zeros, since a repeat covers at least three.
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
        // These lengths are sent in three bits each, hence the limit of 7.
        buildLengths(clFreq, 19, 7, clLens);
        int hclen = 19;
        while (hclen > 4 && clLens[kClOrder[hclen - 1]] == 0) --hclen;

        // Costs in bits of each form.
        std::uint64_t extraBits = 0;
        for (int c = 0; c < 29; ++c) extraBits += std::uint64_t(litFreq[257 + c]) * kLengthExtra[c];
        for (int c = 0; c < 30; ++c) extraBits += std::uint64_t(distFreq[c]) * kDistExtra[c];
        // Each sum must match what is written further down bit for bit; a change to the output of
        // one form needs the same change here, or the choice goes astray.
        std::uint64_t dynamicCost = 3 + 14 + 3 * std::uint64_t(hclen) + extraBits;
        for (const Rle& r : rle) dynamicCost += clLens[r.sym] + (r.sym == 16 ? 2 : r.sym == 17 ? 3 : r.sym == 18 ? 7 : 0);
        for (int i = 0; i < 286; ++i) dynamicCost += std::uint64_t(litFreq[i]) * litLens[i];
        for (int i = 0; i < 30; ++i) dynamicCost += std::uint64_t(distFreq[i]) * distLens[i];
        std::uint64_t fixedCost = 3 + extraBits;
        for (int i = 0; i < 286; ++i) fixedCost += std::uint64_t(litFreq[i]) * (i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8);
        for (int i = 0; i < 30; ++i) fixedCost += std::uint64_t(distFreq[i]) * 5;
        std::size_t rawLen = upTo - blockStart_;
        // Padding after the three header bits depends on the bits already waiting: none waiting
        // means 5 of padding, five waiting means 0. Each further 65535 bytes adds a header of 40
        // bits.
        std::uint64_t storedCost = (8 - ((bw_.pendingBits() + 3) & 7)) % 8 + 3 + 32 + 8 * std::uint64_t(rawLen) +
                                   (rawLen / 65535) * (3 + 5 + 32);

        if (storedCost <= fixedCost && storedCost <= dynamicCost) {
            storedBlocks(blockStart_, upTo, last);
        } else if (fixedCost <= dynamicCost) {
            // All 288 lengths are needed although symbols 286 and 287 are never sent: they count
            // among the 8-bit codes, and leaving them out would shift every 9-bit code.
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
        // The next block's raw bytes start here, so upTo must be exactly where the symbols just
        // written end; a stored block would otherwise repeat or lose input.
        blockStart_ = upTo;
    }

    // Writes syms_ with the given codes, then the end-of-block code. The order is fixed: length
    // code, its extra bits, distance code, its extra bits. Distance 300 goes out as the code with
    // base 257, then 43 in seven bits.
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

// Out-of-range levels are accepted: -1 acts as 0, which only stores, and 12 acts as 9.
int clampLevel(int level) { return std::clamp(level, 0, 9); }

}  // namespace

// Gives the bare stream with no header or checksum, so the reader must know where it comes from
// and gets no check of the content.
Bytes deflateRaw(ByteView data, int level) {
    level = clampLevel(level);
    Bytes out;
    out.reserve(data.size() / 2 + 64);
    Deflater(data, level, out).run(level == 0);
    return out;
}

// Wraps the same stream in the zlib format: two header bytes before it and a checksum after it.
Bytes deflate(ByteView data, int level) {
    level = clampLevel(level);
    Bytes out;
    out.reserve(data.size() / 2 + 64);
    // The level hint of the header (FLEVEL) follows the usual convention; decoders ignore it.
    std::uint8_t flg = level <= 1 ? 0x01 : level <= 5 ? 0x5E : level == 6 ? 0x9C : 0xDA;
    // The two header bytes, read as one big-endian number, must be a multiple of 31, so neither
    // can change alone: 0x789C is 30876, or 31 times 996.
    out.push_back(0x78);
    out.push_back(flg);
    Deflater(data, level, out).run(level == 0);
    // The checksum covers the input, not the compressed bytes, and goes out high byte first,
    // unlike the stored-block lengths.
    std::uint32_t a = adler32(data);
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(a >> s));
    return out;
}

}  // namespace quorix::core
