// The flate codec held against the system zlib, in both directions, plus damaged and
// truncated streams and output limits.
#include "flate.h"
#include "flate_samples.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quorix::core {
namespace {

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    // Only the low 8 bits of each draw are kept, which leaves data with practically nothing to
    // compress.
    for (auto& x : b) x = std::uint8_t(rng());
    return b;
}

// Prose-like text: words drawn from a small vocabulary, with punctuation and line breaks.
Bytes text(std::size_t n, unsigned seed) {
    static const char* words[] = {"le",      "la",       "facture", "montant", "total",    "de",       "TVA",
                                  "client",  "adresse",  "article", "quantité", "prix",     "unitaire", "remise",
                                  "échéance", "paiement", "the",     "invoice", "document", "page",     "2024"};
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n) {
        s += words[rng() % std::size(words)];
        unsigned r = rng() % 20;
        s += r == 0 ? ".\n" : r == 1 ? ", " : " ";
    }
    // The cut may fall inside a word or an accented letter; that is harmless, as the codec sees
    // only bytes.
    s.resize(n);
    return bytesOf(s);
}

struct Sample {
    const char* about;
    Bytes data;
};

const std::vector<Sample>& corpus() {
    // Built once on first use and shared by the tests that loop over it, so they must not depend
    // on changing it.
    static const std::vector<Sample> samples = [] {
        std::vector<Sample> v;
        v.push_back({"empty", {}});
        v.push_back({"one byte", {0x41}});
        v.push_back({"short text", bytesOf("Hello, hello, hello world!")});
        v.push_back({"text", text(200000, 1)});
        v.push_back({"page content", pageContent(150000, 2)});
        // A stored block holds at most 65535 bytes, so level 0 has to split these 70000 bytes over
        // several blocks.
        v.push_back({"random bytes past 64 KiB", randomBytes(70000, 3)});
        v.push_back({"1 MB of one byte", Bytes(1 << 20, 0x20)});
        Bytes block = randomBytes(32768, 4);
        // 32768 is the largest distance deflate can express (kWindow), so a match here sits right
        // on the edge of the window.
        Bytes at32k = block;
        at32k.insert(at32k.end(), block.begin(), block.end());  // repeats exactly 32 KiB back
        v.push_back({"repeat at distance 32768", at32k});
        Bytes past = randomBytes(32769, 5);
        past.insert(past.end(), past.begin(), past.begin() + 1000);  // one byte too far to match
        v.push_back({"repeat at distance 32769", past});
        Bytes mixed;
        // Even turns add 30000 bytes of text and odd turns 20000 random bytes, 150000 in all, so
        // the statistics change sharply along the stream.
        for (unsigned i = 0; i < 6; ++i) {
            Bytes r = i % 2 ? randomBytes(20000, 10 + i) : text(30000, 20 + i);
            mixed.insert(mixed.end(), r.begin(), r.end());
        }
        v.push_back({"text and random in turn", mixed});
        Bytes ramp(300000);
        // `%` binds tighter than `^`: a cycle of 251 bytes is XORed with a value that steps every
        // 997 bytes. For i = 1000 that is 247 ^ 1 = 246.
        for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = std::uint8_t(i % 251 ^ (i / 997));
        v.push_back({"slowly changing pattern", ramp});
        return v;
    }();
    return samples;
}

// --- the oracle ---

Bytes zlibDeflate(const Bytes& in, int level, bool raw, int strategy = Z_DEFAULT_STRATEGY, std::size_t flushEvery = 0) {
    z_stream z{};
    // Negative window bits ask zlib for raw deflate without header or trailer; 15 stands for the
    // full 32 KiB window in both cases.
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, raw ? -15 : 15, 8, strategy), Z_OK);
    // deflateBound does not allow for the extra sync flushes. With a flush every 1000 bytes,
    // in.size() / 100 adds 10 bytes per piece, while the empty stored block of a flush takes about
    // 5.
    Bytes out(deflateBound(&z, uLong(in.size())) + in.size() / 100 + 1024);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    std::size_t pos = 0;
    for (;;) {
        // With flushEvery 0 the whole input is one piece and the loop runs once.
        std::size_t chunk = flushEvery ? std::min(flushEvery, in.size() - pos) : in.size() - pos;
        z.next_in = const_cast<Bytef*>(in.data() + pos);
        z.avail_in = uInt(chunk);
        pos += chunk;
        // Tested after `pos` moves, so the last piece is the one sent with Z_FINISH. Empty input
        // counts as the end at once and still yields a complete stream.
        bool end = pos == in.size();
        // The leading `::` names zlib's function, which shares its name with ours.
        int rc = ::deflate(&z, end ? Z_FINISH : Z_SYNC_FLUSH);
        if (end) {
            EXPECT_EQ(rc, Z_STREAM_END);
            break;
        }
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Inflates with zlib; nullopt unless the stream ends properly.
std::optional<Bytes> zlibInflate(const Bytes& in, bool raw) {
    z_stream z{};
    if (inflateInit2(&z, raw ? -15 : 15) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    Bytes out;
    std::uint8_t buf[65536];
    int rc;
    // Goes round again while zlib returns Z_OK, even with the input used up, if `buf` came back
    // full, since more output may be waiting. Input used up with room left in `buf` means the
    // stream was cut short: rc is still Z_OK then, and the result is nullopt.
    do {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        rc = ::inflate(&z, Z_NO_FLUSH);
        // avail_out counts the bytes left unused, so only the filled part of `buf` is appended.
        out.insert(out.end(), buf, buf + (sizeof buf - z.avail_out));
    } while (rc == Z_OK && !(z.avail_in == 0 && z.avail_out != 0));
    // Called before rc is judged, so the zlib state is released on success and failure alike.
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// Writes a hand-made raw stream, bit by bit, to build exact faults.
struct BitSink {
    Bytes out;
    // Number of bits taken in the last byte. Starting at 8, as if that byte were full, makes the
    // first bit append a byte, so out.back() is never called on an empty vector.
    unsigned used = 8;
    void bits(std::uint32_t v, unsigned n) {  // value, least significant bit first
        for (unsigned i = 0; i < n; ++i) {
            if (used == 8) {
                out.push_back(0);
                used = 0;
            }
            // Bytes fill from their lowest bit upwards, as deflate packs them: bits(1, 1) then
            // bits(1, 2) leaves 0b011, or 0x03.
            out.back() |= std::uint8_t(((v >> i) & 1) << used++);
        }
    }
    void code(std::uint32_t c, unsigned n) {  // Huffman code, most significant bit first
        // `i-- > 0` tests before it decrements, so the body sees n - 1 down to 0 and the unsigned
        // counter ends the loop correctly.
        for (unsigned i = n; i-- > 0;) bits((c >> i) & 1, 1);
    }
};

// --- round trips ---

TEST(Flate, OurStreamsInflateWithZlibAtEveryLevel) {
    for (const auto& s : corpus()) {
        for (int level = 0; level <= 9; ++level) {
            SCOPED_TRACE(std::string(s.about) + ", level " + std::to_string(level));
            Bytes z = deflate(s.data, level);
            auto back = zlibInflate(z, false);
            // An ASSERT and not an EXPECT, because the next line dereferences the optional.
            ASSERT_TRUE(back.has_value());
            EXPECT_TRUE(*back == s.data);
            Bytes raw = deflateRaw(s.data, level);
            auto backRaw = zlibInflate(raw, true);
            ASSERT_TRUE(backRaw.has_value());
            EXPECT_TRUE(*backRaw == s.data);
            // The raw stream is also read back by our own decoder, so a fault shared by encoder
            // and decoder still shows in the zlib check above.
            EXPECT_TRUE(inflateRaw(raw) == s.data);
        }
    }
}

TEST(Flate, ZlibStreamsInflateWithOurs) {
    // The strategies and levels steer zlib towards stored, fixed and dynamic blocks, so each
    // decoder path meets streams that our own encoder might not write.
    struct Variant {
        const char* about;
        int level, strategy;
        std::size_t flushEvery;
    } variants[] = {
        {"level 0 (stored)", 0, Z_DEFAULT_STRATEGY, 0},
        {"level 1", 1, Z_DEFAULT_STRATEGY, 0},
        {"level 6", 6, Z_DEFAULT_STRATEGY, 0},
        {"level 9", 9, Z_DEFAULT_STRATEGY, 0},
        {"fixed codes only", 6, Z_FIXED, 0},
        {"Huffman only", 6, Z_HUFFMAN_ONLY, 0},
        {"run lengths", 6, Z_RLE, 0},
        {"sync flush every 1000 bytes (empty stored blocks)", 6, Z_DEFAULT_STRATEGY, 1000},
    };
    for (const auto& s : corpus()) {
        for (const auto& v : variants) {
            SCOPED_TRACE(std::string(s.about) + ", " + v.about);
            EXPECT_TRUE(inflateZlib(zlibDeflate(s.data, v.level, false, v.strategy, v.flushEvery)) == s.data);
            EXPECT_TRUE(inflateRaw(zlibDeflate(s.data, v.level, true, v.strategy, v.flushEvery)) == s.data);
        }
    }
}

TEST(Flate, TrailingBytesAfterTheStreamAreIgnored) {
    // PDF streams often carry an end-of-line before "endstream".
    Bytes data = text(5000, 7);
    // The zlib form ends at its Adler-32 trailer. The raw form below has no trailer, so the
    // decoder must stop at the end of the final block.
    Bytes z = deflate(data);
    z.push_back('\n');
    EXPECT_TRUE(inflateZlib(z) == data);
    Bytes raw = deflateRaw(data);
    raw.insert(raw.end(), {'\r', '\n'});
    EXPECT_TRUE(inflateRaw(raw) == data);
}

TEST(Flate, Level6StaysCloseToZlibInSize) {
    // A ratio, not a speed: within 10 % of zlib's own default level on the kinds of data the
    // PDF and office writers compress.
    for (const auto& s : corpus()) {
        // Leaves out the empty, one-byte and short samples, where a few bytes of overhead would
        // swamp a percentage.
        if (s.data.size() < 1000) continue;
        Bytes ours = deflate(s.data, 6);
        Bytes theirs = zlibDeflate(s.data, 6, false);
        // The 16 bytes are a fixed allowance on top of the 10 %: against 1000 bytes from zlib,
        // ours may take up to 1116.
        EXPECT_LE(double(ours.size()), double(theirs.size()) * 1.10 + 16) << s.about;
    }
}

// --- damaged streams ---

Bytes rawDistanceTooFar() {
    BitSink b;
    b.bits(1, 1);  // final
    b.bits(1, 2);  // fixed codes
    // Fixed codes for literals 0 to 143 are 8 bits long and start at 0x30, so 'a' (0x61) is sent
    // as 0x91. It is the only byte of output when the match asks for distance 2.
    b.code(0x30 + 'a', 8);
    b.code(0x01, 7);  // length 3 (symbol 257)
    b.code(1, 5);     // distance 2, one byte further back than there is output
    b.code(0, 7);     // end of block
    return b.out;
}

// Builds a dynamic block that stops after its code-length code. The lengths are given in kClOrder
// order (16, 17, 18, 0, 8, ...), and there must be 4 to 19 of them, as the header stores their
// count minus 4.
Bytes rawDynamicHeader(const std::vector<unsigned>& clLengths) {
    BitSink b;
    b.bits(1, 1);
    b.bits(2, 2);
    b.bits(0, 5);  // 257 literal/length codes
    b.bits(0, 5);  // 1 distance code
    b.bits(unsigned(clLengths.size() - 4), 4);
    for (unsigned l : clLengths) b.bits(l, 3);
    b.bits(0, 32);  // something to read after the header
    return b.out;
}

TEST(Flate, DamagedStreamsAreRefused) {
    Bytes good = deflate(text(3000, 8));
    Bytes badAdler = good;
    // The Adler-32 is the last four bytes of a zlib stream, so the compressed data stays intact
    // and only the checksum is wrong.
    badAdler.back() ^= 1;
    Bytes badCheck = good;
    // The two header bytes, read as one big-endian number, must be a multiple of 31; changing the
    // number by 1 breaks that.
    badCheck[1] ^= 1;
    Bytes notDeflate = good;
    // The low four bits of the first byte name the method, and 8 is deflate. Going from 0x78 to
    // 0x79 also adds 256, which is no multiple of 31, so the header check fails as well; the
    // expected message covers both.
    notDeflate[0] = 0x79;
    // 0x78BB is 30907 = 31 × 997, so the check passes and only the dictionary flag, bit 5 of 0xBB,
    // is left to object to.
    Bytes dictionary = {0x78, 0xBB, 0, 0, 0, 1};  // FDICT set, header check valid
    // The hand-made bytes start with the final bit and two type bits: 0x07 is final with type 3,
    // 0x01 is final and stored. In the stored case the length is 5, whose complement would be
    // 0xFFFA, but 0 is sent. Nineteen one-bit codes are over-subscribed because only two can
    // exist; a single one-bit code is incomplete.
    struct Case {
        const char* about;
        Bytes data;
        bool zlib;
        const char* names;  // part of the message
    } cases[] = {
        {"header check bits wrong", badCheck, true, "bad header"},
        {"compression method is not deflate", notDeflate, true, "bad header"},
        {"preset dictionary", dictionary, true, "preset dictionary"},
        {"Adler-32 does not match", badAdler, true, "Adler-32"},
        {"block type 3", {0x07, 0, 0, 0}, false, "invalid block type"},
        {"stored length and complement disagree", {0x01, 0x05, 0x00, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e'}, false, "complement"},
        {"distance before the start of the output", rawDistanceTooFar(), false, "distance too far back"},
        {"over-subscribed code-length code", rawDynamicHeader(std::vector<unsigned>(19, 1)), false, "over-subscribed"},
        {"incomplete code-length code", rawDynamicHeader({1, 0, 0, 0}), false, "incomplete code-length code"},
        // Codes 16 and 17 of one bit each; the zero bits that follow select 16 first.
        {"repeat of a previous length with none before", rawDynamicHeader({1, 1, 0, 0}), false, "no previous length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.about);
        try {
            c.zlib ? inflateZlib(c.data) : inflateRaw(c.data);
            ADD_FAILURE() << "accepted";
        } catch (const FlateError& e) {
            // Checking the text proves that each stream fails for its own reason and not for some
            // earlier one, so rewording an error message in the decoder means updating `names`
            // here.
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
        // The zlib cases are decoded again with partialOk, which must not hide damage. The raw
        // cases are put to zlib instead, to confirm that the hand-made streams really are invalid.
        if (c.zlib) EXPECT_THROW(inflateZlib(c.data, {}, true), FlateError) << "damage is not truncation";
        else EXPECT_FALSE(zlibInflate(c.data, true).has_value()) << "the oracle agrees the stream is bad";
    }
}

TEST(Flate, EveryTruncatedPrefixThrowsOrReturnsAPrefixWhenPartialIsAllowed) {
    struct Case {
        const char* about;
        Bytes stream;
        bool zlib;
    };
    Bytes data = text(6000, 9);
    Bytes stored = randomBytes(3000, 10);
    const Case cases[] = {
        {"our dynamic blocks", deflate(data, 6), true},
        {"zlib fixed codes", zlibDeflate(data, 6, true, Z_FIXED), false},
        {"stored blocks", deflateRaw(stored, 0), false},
    };
    for (const auto& c : cases) {
        // Comparing with a std::string compares the characters, not the two pointers.
        const Bytes& full = c.about == std::string("stored blocks") ? stored : data;
        std::size_t lastSize = 0;
        // n starts at 0, so empty input is covered, and stops one short of the size, so each cut
        // lacks at least one byte and must throw in strict mode.
        for (std::size_t n = 0; n < c.stream.size(); ++n) {
            SCOPED_TRACE(std::string(c.about) + ", first " + std::to_string(n) + " bytes");
            Bytes cut(c.stream.begin(), c.stream.begin() + std::ptrdiff_t(n));
            EXPECT_THROW(c.zlib ? inflateZlib(cut) : inflateRaw(cut), FlateError);
            Bytes part = c.zlib ? inflateZlib(cut, {}, true) : inflateRaw(cut, {}, true);
            ASSERT_LE(part.size(), full.size());
            EXPECT_TRUE(std::equal(part.begin(), part.end(), full.begin()));
            EXPECT_GE(part.size(), lastSize) << "more input never gives less output";
            lastSize = part.size();
        }
        // The longest cut of the zlib stream lacks only the last checksum byte, so all data must
        // be there. The raw cases compare lastSize with itself and pass, because their last byte
        // can still carry data: the stored one loses a byte of its 3000.
        EXPECT_EQ(lastSize, c.zlib ? full.size() : lastSize) << "a zlib stream cut in its checksum keeps all the data";
    }
}

TEST(Flate, MutatedStreamsAgreeWithZlib) {
    // Flipped bits anywhere in valid streams: our decoder must never crash and must accept
    // exactly what zlib accepts, with the same output.
    std::mt19937 rng(11);
    std::vector<Bytes> seeds = {deflateRaw(text(4000, 12), 6), deflateRaw(pageContent(4000, 13), 1),
                                zlibDeflate(text(3000, 14), 6, true, Z_FIXED), zlibDeflate(randomBytes(300, 15), 6, true)};
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        // Works on a copy, taking the seeds in turn, so damage does not pile up from round to
        // round.
        Bytes s = seeds[std::size_t(round) % seeds.size()];
        int flips = 1 + int(rng() % 4);
        // Two flips can hit the same bit and cancel out, which simply leaves a valid stream.
        for (int f = 0; f < flips; ++f) s[rng() % s.size()] ^= std::uint8_t(1u << (rng() % 8));
        auto theirs = zlibInflate(s, true);
        std::optional<Bytes> ours;
        try {
            // Without partialOk a truncated stream throws, which matches zlibInflate returning
            // nullopt for one.
            ours = inflateRaw(s);
        } catch (const FlateError&) {
        }
        // Stops the test on disagreement, so *theirs is only read below when both sides hold a
        // value.
        ASSERT_EQ(ours.has_value(), theirs.has_value()) << "round " << round;
        if (ours) {
            EXPECT_TRUE(*ours == *theirs) << "round " << round;
            ++accepted;
        }
    }
    EXPECT_GT(accepted, 0) << "some mutations land in literals and still decode";
}

TEST(Flate, RandomInputNeverCrashes) {
    std::mt19937 rng(16);
    for (int round = 0; round < 2000; ++round) {
        Bytes b = randomBytes(1 + rng() % 200, unsigned(round));
        try {
            // Even rounds allow partial output and odd rounds do not. Nothing is asserted about
            // the result: returning or throwing FlateError is fine, while any other exception
            // escapes and fails the test.
            inflateRaw(b, {}, round % 2 == 0);
        } catch (const FlateError&) {
        }
        // 0x789C is 30876 = 31 × 996, a valid header. Without it nearly all random input would be
        // turned away at the header and the code behind it would hardly run.
        b.insert(b.begin(), {0x78, 0x9C});
        try {
            inflateZlib(b, {}, round % 2 == 0);
        } catch (const FlateError&) {
        }
    }
}

// --- output limits ---

TEST(Flate, BombIsRefusedUnderTightLimits) {
    Bytes zeros(10 << 20, 0);
    Bytes bomb = zlibDeflate(zeros, 9, false);
    ASSERT_LT(bomb.size(), 20000u);
    EXPECT_TRUE(inflateZlib(bomb) == zeros) << "the default limits let a genuine 10 MB through";
    // The lower bound wins: at most 1 MiB, or 100 times a stream of under 20000 bytes. Either way
    // it is far below the 10 MiB this stream holds.
    InflateLimits tight{1 << 20, 100};
    try {
        inflateZlib(bomb, tight);
        FAIL() << "no error";
    } catch (const FlateLimitError& e) {
        EXPECT_NE(std::string(e.what()).find("limit"), std::string::npos) << e.what();
    }
    EXPECT_THROW(inflateZlib(bomb, tight, true), FlateLimitError) << "a limit is not a truncation";
    Bytes damaged = bomb;
    // Bytes 0 and 1 are the zlib header, so byte 2 opens the first block; its bits 1 and 2 are the
    // block type, and setting both gives type 3.
    damaged[2] |= 0x06;  // the first block's type becomes the reserved one
    // FlateLimitError derives from FlateError, so its handler must come first or the general one
    // would swallow it and the test could not tell them apart.
    try {
        inflateZlib(damaged, tight);
        FAIL() << "no error";
    } catch (const FlateLimitError&) {
        FAIL() << "damage reported as a limit";
    } catch (const FlateError&) {
    }
}

TEST(Flate, BothLimitsHold) {
    Bytes data = text(50000, 17);
    Bytes z = deflate(data);
    // Division rounded up. If z were 18000 bytes, (50000 + 17999) / 18000 = 3, and 3 × 18000
    // covers 50000 where 2 × 18000 does not.
    const std::size_t justEnough = (data.size() + z.size() - 1) / z.size();  // ratio × input ≥ output
    // A 0 switches a bound off, so the first cases test each bound alone. `justEnough - 1` must
    // therefore not reach 0, which holds as long as this text compresses to less than its own
    // size. The last case relies on that too: ratio 1 allows only as many bytes as the stream has.
    struct Case {
        const char* about;
        InflateLimits limits;
        bool passes;
    } cases[] = {
        {"absolute exactly the output, no ratio", {data.size(), 0}, true},
        {"absolute one byte short", {data.size() - 1, 0}, false},
        {"ratio just enough, no absolute", {0, justEnough}, true},
        {"ratio one short although absolute allows it", {data.size() * 2, justEnough - 1}, false},
        {"absolute short although ratio allows it", {data.size() - 1, justEnough}, false},
        {"both allow it", {data.size(), justEnough}, true},
        {"a small stream cannot claim the whole absolute budget", {std::size_t{1} << 30, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.about);
        if (c.passes) EXPECT_TRUE(inflateZlib(z, c.limits) == data);
        else EXPECT_THROW(inflateZlib(z, c.limits), FlateLimitError);
    }
}

// --- checksums ---

TEST(Checksums, KnownValues) {
    Bytes check = bytesOf("123456789");
    EXPECT_EQ(crc32(check), 0xCBF43926u);
    // Empty input returns the starting value unchanged, 0 here and 1 for Adler-32.
    EXPECT_EQ(crc32({}), 0u);
    // The low half is 1 plus the sum of the bytes: 1 + 919 = 920 = 0x0398.
    EXPECT_EQ(adler32(bytesOf("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(adler32({}), 1u);
}

TEST(Checksums, MatchZlibAndChainAcrossPieces) {
    Bytes data = randomBytes(1 << 20, 18);
    data.insert(data.end(), 100000, 0xFF);  // long runs of high bytes stress Adler-32's deferred modulo
    // 5552 is the most bytes whose Adler-32 sums are sure to fit 32 bits before a modulo, so 5552
    // and 5553 sit on either side of that edge. Only the full size reaches the 0xFF run.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9}, std::size_t{5552},
                          std::size_t{5553}, data.size()}) {
        ByteView v(data.data(), n);
        EXPECT_EQ(crc32(v), ::crc32(0, data.data(), uInt(n))) << n;
        EXPECT_EQ(adler32(v), ::adler32(1, data.data(), uInt(n))) << n;
    }
    ByteView all(data);
    for (std::size_t split : {std::size_t{0}, std::size_t{3}, std::size_t{4096}, std::size_t{700001}}) {
        // The checksum of the first piece is the starting value for the rest, and the result must
        // equal one pass over everything. Split 0 makes the first piece empty, so it must hand on
        // the default start.
        EXPECT_EQ(crc32(all.subspan(split), crc32(all.first(split))), crc32(all)) << split;
        EXPECT_EQ(adler32(all.subspan(split), adler32(all.first(split))), adler32(all)) << split;
    }
}

}  // namespace
}  // namespace quorix::core
