/*
 * Tests the hashing, Base64 and UTF-8 repair helpers against fixed expected values. Hashing is
 * also compared with itself, in one call and in two pieces.
 */
#include "base64.h"
#include "sha256.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix::core {
namespace {

TEST(Sha256, KnownVectors) {
    // FIPS 180-4 examples plus the block-boundary lengths where padding changes shape.
    struct Case {
        // 55 bytes, the 0x80 marker and the 8-byte length fill one 64-byte block exactly; with 56
        // the length no longer fits and a second block is needed.
        std::string input;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) EXPECT_EQ(toHex(sha256(c.input)), c.hex) << "length " << c.input.size();
}

TEST(Sha256, StreamingMatchesOneShot) {
    std::string data;
    for (int i = 0; i < 1000; ++i) data += char(i * 7);
    // The cuts fall just before, on and just after the 64-byte block edge, where buffered input is
    // handed over. 0 makes the first update empty, and 999 leaves a single byte for the second.
    for (std::size_t split : {0u, 1u, 63u, 64u, 65u, 500u, 999u}) {
        Sha256 s;
        s.update(std::string_view(data).substr(0, split));
        s.update(std::string_view(data).substr(split));
        EXPECT_EQ(s.finish(), sha256(data)) << "split at " << split;
    }
}

TEST(Base64, RoundTripsAndRejects) {
    struct Case {
        std::string raw;
        const char* text;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
                 {std::string("\0\xff\xfe", 3), "AP/+"}};
    // The last case gives its length explicitly, since a plain literal would end at its leading
    // zero byte.
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(c.raw), c.text);
        EXPECT_EQ(base64Decode(c.text), c.raw);
    }
    // White space is skipped, but a foreign character, a lone character and data after padding are
    // refused.
    EXPECT_EQ(base64Decode("Zm9v\nYmFy"), "foobar");
    EXPECT_FALSE(base64Decode("Zm9v*"));
    EXPECT_FALSE(base64Decode("Z"));
    EXPECT_FALSE(base64Decode("Zg==Zg"));
}

TEST(Utf8, ReplacesIllFormedSubparts) {
    struct Case {
        const char* about;
        std::string in, out;
    } cases[] = {
        {"valid text is untouched", "calcul-tva é 😀", "calcul-tva é 😀"},
        {"lone continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
        {"truncated 3-byte sequence is one replacement", "a\xE2\x82z", "a\xEF\xBF\xBDz"},
        {"overlong encoding of '/'", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate half", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"truncated at the end", "ok\xF0\x9F\x98", "ok\xEF\xBF\xBD"},
    };
    // A valid but cut-off prefix such as E2 82 becomes one U+FFFD. In ED A0 80 the second byte can
    // never follow the first, so each byte is replaced separately.
    for (const auto& c : cases) EXPECT_EQ(toValidUtf8(c.in), c.out) << c.about;
}

}  // namespace
}  // namespace quorix::core
