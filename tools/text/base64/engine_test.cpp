/*
 * Checks Base64 encoding and decoding of text against a few fixed pairs, then against an oracle
 * asked for btoa and atob answers. Each answer is matched to its input by index, and a null answer
 * marks an input the decoder must refuse. Refusals are compared by error code and by message.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorix::text {
namespace {

using engine::EngineError;
using essai::oracle;

// ---- Base64 -------------------------------------------------------------------------------

TEST(DeveloppeurBase64, CheckValues) {
    EXPECT_EQ(encoderBase64("é"), "w6k=");
    EXPECT_EQ(decoderBase64("w6k="), "é");
    EXPECT_EQ(encoderBase64(""), "");
    EXPECT_EQ(decoderBase64("  \n"), "");
}

TEST(DeveloppeurBase64, EncodesAndDecodesAsThePlatform) {
    ORACLE_REQUIS();
    // The NUL entry gives its length, 9, because a plain literal would end at the NUL and lose the
    // bytes after it.
    const std::vector<std::string> textes = {
        "", "a", "ab", "abc", "Man is", "é", "Café crème — 😀 مرحبا", std::string("nul\0octet", 9), "\n\t ~\x7f",
    };
    const auto encodes = oracle("btoa", textes);
    for (std::size_t i = 0; i < textes.size(); ++i) {
        EXPECT_EQ(encoderBase64(textes[i]), encodes[i].get<std::string>()) << textes[i];
        EXPECT_EQ(decoderBase64(encoderBase64(textes[i])), textes[i]);
    }

    // What the page accepts and what it gives back, bytes that are not UTF-8 included.
    const std::vector<std::string> saisies = {
        "w6k=", "w6k", " w6k= \n", "\xc2\xa0w6k=\xe3\x80\x80", "w6\nk=", "w6 k =", "w6k==", "w6k=x", "=w6k",
        "w6k===", "w6==", "w6=", "w6", "/w==", "/w", "a", "abcde", "ab=c", "w6-_", "w6k!", "TWFu\fTWFu",
        "4pyTIMOgIGxhIG1vZGU=", "gICA", "7aCA", "8J+YgA==", "8J+Y", "=", "==", "é", "YQ==YQ==",
    };
    // "/w==" is a full group of four and yields the single byte FF, which comes back as U+FFFD;
    // "w6k==" has five characters, so its padding is refused.
    const auto decodes = oracle("atob", saisies);
    for (std::size_t i = 0; i < saisies.size(); ++i) {
        SCOPED_TRACE(saisies[i]);
        if (decodes[i].is_null()) {
            try {
                decoderBase64(saisies[i]);
                // Reached only when the decoder returns normally; without it a missing exception
                // would pass unnoticed.
                ADD_FAILURE() << "accepted";
            } catch (const EngineError& e) {
                EXPECT_EQ(e.code, "base64Invalide");
                EXPECT_STREQ(e.what(), "Ce n'est pas du Base64 valide.");
            }
        } else {
            EXPECT_EQ(decoderBase64(saisies[i]), decodes[i].get<std::string>());
        }
    }
}

TEST(DeveloppeurBase64, TextThatIsNotUtf8CannotBeEncoded) {
    try {
        encoderBase64("a\xed\xa0\x80");  // a lone surrogate, as the page would have it
        ADD_FAILURE() << "accepted";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code, "encodage");
        EXPECT_STREQ(e.what(), "Encodage impossible.");
    }
}

}  // namespace
}  // namespace quorix::text
