/*
 * Runs the encoder and decoder beside an oracle that answers for encodeURI, encodeURIComponent and
 * decodeURIComponent, and expects the same results. Each list goes to the oracle in one call, so
 * answers are matched to inputs by index.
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

// ---- URL ----------------------------------------------------------------------------------

TEST(DeveloppeurUrl, EncodesAndDecodesAsThePlatform) {
    ORACLE_REQUIS();
    std::string ascii;
    // Starts at 1: every ASCII character but NUL, so both sets of kept characters are checked in
    // full.
    for (int c = 1; c < 128; ++c) ascii.push_back(static_cast<char>(c));
    const std::vector<std::string> textes = {
        ascii, "https://exemple.fr/chemin d'accès?q=crème brûlée&x=1#ancre", "é😀€ ", "%41", "",
    };
    const auto entieres = oracle("encodeURI", textes);
    const auto valeurs = oracle("encodeURIComponent", textes);
    for (std::size_t i = 0; i < textes.size(); ++i) {
        EXPECT_EQ(encoderUrl(textes[i], EncodageUrl::UrlEntiere), entieres[i].get<std::string>()) << textes[i];
        EXPECT_EQ(encoderUrl(textes[i], EncodageUrl::Valeur), valeurs[i].get<std::string>()) << textes[i];
        EXPECT_EQ(decoderUrl(encoderUrl(textes[i], EncodageUrl::Valeur)), textes[i]);
    }

    // Valid escapes, a "+" that must stay as it is, cut or non-hexadecimal escapes such as "%2"
    // and "%G1", and escapes whose bytes do not form UTF-8, such as "%C3%28".
    const std::vector<std::string> saisies = {
        "a%20b+c", "%C3%A9%c3%a9", "%F0%9F%98%80", "%2F%3F%26%23", "caf%C3%A9 é", "%", "%2", "%G1", "100%",
        "%E9", "%C3", "%C3%28", "%C0%AF", "%ED%A0%80", "%F4%90%80%80", "%E2%82", "%E2%82%AC%", "%00",
    };
    const auto decodes = oracle("decodeURIComponent", saisies);
    for (std::size_t i = 0; i < saisies.size(); ++i) {
        SCOPED_TRACE(saisies[i]);
        // A null answer stands for a refusal, which must surface here as the EngineError.
        if (decodes[i].is_null()) {
            try {
                decoderUrl(saisies[i]);
                ADD_FAILURE() << "accepted";
            } catch (const EngineError& e) {
                EXPECT_EQ(e.code, "invalide");
                EXPECT_STREQ(e.what(), "Entrée invalide.");
            }
        } else {
            EXPECT_EQ(decoderUrl(saisies[i]), decodes[i].get<std::string>());
        }
    }
}

}  // namespace
}  // namespace quorix::text
