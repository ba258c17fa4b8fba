/*
 * Checks the hashes, Base64 and the UTF-8 repair against fixed expected values, and the hashes
 * also against the system's command-line tools. Hashes are exercised both in one call and in two
 * updates followed by finish, because the streaming form has to carry a partly filled block from
 * one update to the next. Failure messages name the length, split or case, since most checks run
 * inside loops over tables.
 */
#include "base64.h"
#include "sha1.h"
#include "sha256.h"
#include "sha512.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace quorix::core {
namespace {

// A block is 64 bytes, and padding adds one marker byte and an 8-byte length. 55 bytes therefore
// fill one block exactly, 56 spill into a second, and 64 leave a block made of padding only.
TEST(Sha256, KnownVectors) {
    // FIPS 180-4 examples plus the block-boundary lengths where padding changes shape.
    struct Case {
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
    // The factor 7 is odd, so the pattern takes all 256 byte values before repeating. A misplaced
    // or repeated block then changes the digest, which a run of one letter could hide.
    for (int i = 0; i < 1000; ++i) data += char(i * 7);
    // 0 makes the first update empty; 63, 64 and 65 end it just before, on and just after a block
    // boundary; 500 and 999 leave a partial block after several full ones.
    for (std::size_t split : {0u, 1u, 63u, 64u, 65u, 500u, 999u}) {
        Sha256 s;
        s.update(std::string_view(data).substr(0, split));
        s.update(std::string_view(data).substr(split));
        EXPECT_EQ(s.finish(), sha256(data)) << "split at " << split;
    }
}

// SHA-1, SHA-384 and SHA-512 on the FIPS 180-4 examples, the empty message and a million
// "a"; the padding lengths where a second block starts (55/56 bytes for SHA-1, 111/112 for
// the 64-bit ones) are digested against coreutils' sha1sum, sha384sum and sha512sum.
TEST(Sha, KnownVectorsOfTheOtherAlgorithms) {
    const std::string deuxBlocs = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    // 112 bytes plus the marker and a 16-byte length make 129, one more than the 128-byte block of
    // SHA-384 and SHA-512, so these need a second block.
    const std::string long112 =
        "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
    const std::string million(1000000, 'a');
    struct Case {
        // Points at the strings declared around the table, so the million-byte message is not
        // copied; those strings must outlive `cases`.
        const std::string* input;
        const char *sha1, *sha384, *sha512;
    };
    const std::string vide, abc = "abc";
    const Case cases[] = {
        {&vide, "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
        {&abc, "a9993e364706816aba3e25717850c26c9cd0d89d",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {&deuxBlocs, "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
         "3391fdddfc8dc7393707a65b1b4709397cf8b1d162af05abfe8f450de5f36bc6b0455a8520bc4e6f5fe95b1fe3c8452b",
         "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c33596fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445"},
        {&long112, "a49b2446a02c645bf419f995b67091253a04a259",
         "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039",
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
        {&million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
         "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985",
         "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.input->size()));
        const auto d1 = sha1(*c.input);
        const auto d384 = sha384(*c.input);
        const auto d512 = sha512(*c.input);
        EXPECT_EQ(toHex(d1.data(), d1.size()), c.sha1);
        EXPECT_EQ(toHex(d384.data(), d384.size()), c.sha384);
        EXPECT_EQ(toHex(d512.data(), d512.size()), c.sha512);
    }
}

TEST(Sha, PaddingBoundariesAndStreamingAgreeWithCoreutils) {
    // The expected digests come from these tools, so the test is skipped where one of the commands
    // is not found.
    if (std::system("command -v sha1sum sha384sum sha512sum >/dev/null 2>&1") != 0) GTEST_SKIP() << "no coreutils";
    // Writes the input to a file, runs the command on it and returns the digest, which the tool
    // prints before the first space.
    const auto outil = [](const char* commande, const std::string& entree) {
        const std::string chemin = "/tmp/quorix-sha-" + std::to_string(::getpid());
        // The stream is a temporary destroyed at the end of this statement, which flushes and
        // closes the file before the command reads it. Binary mode keeps the bytes unchanged.
        std::ofstream(chemin, std::ios::binary) << entree;
        std::string sortie;
        // If the command cannot be started, the output stays empty and the comparison fails
        // instead of crashing.
        if (FILE* p = popen((std::string(commande) + " " + chemin).c_str(), "r")) {
            char tampon[256];
            while (std::fgets(tampon, sizeof tampon, p)) sortie += tampon;
            pclose(p);
        }
        std::remove(chemin.c_str());
        return sortie.substr(0, sortie.find(' '));
    };
    // These lengths surround the points where padding needs another block: 55/56 for 64-byte
    // blocks and 111/112 for 128-byte ones, with 119 as 64 + 55. The others sit on or next to a
    // block boundary, and 1000 spans several blocks.
    for (const std::size_t n : {55u, 56u, 63u, 64u, 111u, 112u, 119u, 127u, 128u, 129u, 1000u}) {
        std::string data;
        for (std::size_t i = 0; i < n; ++i) data.push_back(char(i * 131 + 7));
        SCOPED_TRACE("length " + std::to_string(n));
        // In two pieces cut anywhere, the same digest as in one.
        Sha1 s1;
        // The `true` selects SHA-384, which shares its class with SHA-512.
        Sha512 s384(true), s512;
        // For 1000 bytes the cut falls at 333, inside a block for both sizes (5 × 64 + 13 and 2 ×
        // 128 + 77), so the second update has to complete a partial block.
        const std::size_t coupe = n / 3;
        s1.update(std::string_view(data).substr(0, coupe));
        s1.update(std::string_view(data).substr(coupe));
        s384.update(std::string_view(data).substr(0, coupe));
        s384.update(std::string_view(data).substr(coupe));
        s512.update(std::string_view(data).substr(0, coupe));
        s512.update(std::string_view(data).substr(coupe));
        const auto d1 = s1.finish();
        const auto d384 = s384.finish();
        const auto d512 = s512.finish();
        EXPECT_EQ(toHex(d1.data(), d1.size()), outil("sha1sum", data));
        // Both variants return the same type from finish, but a SHA-384 digest is only 48 bytes
        // long, hence the explicit length in place of size().
        EXPECT_EQ(toHex(d384.data(), 48), outil("sha384sum", data));
        EXPECT_EQ(toHex(d512.data(), d512.size()), outil("sha512sum", data));
    }
}

TEST(Base64, RoundTripsAndRejects) {
    struct Case {
        // A std::string rather than a C string, because one case starts with a zero byte; its
        // explicit length of 3 keeps that byte. 00 FF FE encodes to AP/+, which covers the two
        // symbols that are neither letters nor digits.
        std::string raw;
        const char* text;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
                 {std::string("\0\xff\xfe", 3), "AP/+"}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(c.raw), c.text);
        EXPECT_EQ(base64Decode(c.text), c.raw);
    }
    EXPECT_EQ(base64Decode("Zm9v\nYmFy"), "foobar");
    EXPECT_FALSE(base64Decode("Zm9v*"));
    // A single character carries six bits, too few for a byte.
    EXPECT_FALSE(base64Decode("Z"));
    // Nothing but padding or white space may follow the first "=".
    EXPECT_FALSE(base64Decode("Zg==Zg"));
}

// One replacement stands for the longest prefix that could still have begun a valid character. E2
// 82 is such a prefix and gives one. C0 can never start a character, ED cannot be followed by A0,
// nor F4 by 90, so in those cases each byte is replaced separately: two, three and four marks.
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
    for (const auto& c : cases) EXPECT_EQ(toValidUtf8(c.in), c.out) << c.about;
}

}  // namespace
}  // namespace quorix::core
