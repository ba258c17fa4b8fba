/*
 * Runs the qrcode entry through the registry and checks three outcomes in turn: the matrix inside
 * the JSON when no format is asked, a lone file when one is, and an error code without any file on
 * bad arguments. One registry and one file vector serve the whole test, so the vector is emptied
 * between runs that may fill it.
 */
#include "qr.h"

#include <engine.h>  // tools/core's registry

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorix::text {
void enregistrer_qrcode(engine::Registry& registry);  // entry.cpp
}

namespace {

using namespace quorix::text;

TEST(QrEntryPoint, ValueFilesAndErrors) {
    quorix::engine::Registry r;
    enregistrer_qrcode(r);
    std::vector<quorix::engine::File> fichiers;
    // At level M, version 1 holds 14 bytes and version 2 holds 26, so 17 letters need version 2,
    // whose side is 17 + 4 × 2 = 25.
    auto j = quorix::engine::runToJson(r, "qrcode", {{{"texte", std::string(17, 'a')}, {"niveau", "M"}}, {}}, fichiers);
    ASSERT_TRUE(j["ok"]) << j.dump();
    EXPECT_EQ(j["value"]["version"], 2);
    EXPECT_EQ(j["value"]["taille"], 25);
    EXPECT_EQ(j["value"]["niveau"], "M");
    EXPECT_EQ(j["value"]["modules"].size(), 25u);
    // The row crosses the top-left finder pattern: seven dark modules, then one light separator.
    EXPECT_EQ(j["value"]["modules"][0].get<std::string>().substr(0, 8), "11111110");
    EXPECT_TRUE(fichiers.empty());

    // With a format, the file comes alone: the page only downloads it.
    j = quorix::engine::runToJson(r, "qrcode", {{{"texte", "abc"}, {"format", "png"}}, {}}, fichiers);
    ASSERT_EQ(fichiers.size(), 1u);
    EXPECT_EQ(fichiers[0].name, "qrcode.png");
    EXPECT_EQ(fichiers[0].type, "image/png");
    EXPECT_EQ(fichiers[0].bytes, qrPng(encoderQr("abc", Niveau::M)));
    EXPECT_EQ(j["value"]["niveau"], "M");  // the default level
    EXPECT_EQ(j["value"]["taille"], 21);
    EXPECT_FALSE(j["value"].contains("modules")) << j.dump();
    fichiers.clear();
    j = quorix::engine::runToJson(r, "qrcode", {{{"texte", "abc"}, {"format", "svg"}, {"niveau", "H"}}, {}}, fichiers);
    ASSERT_EQ(fichiers.size(), 1u);
    EXPECT_EQ(fichiers[0].name, "qrcode.svg");
    EXPECT_EQ(fichiers[0].type, "image/svg+xml");
    const std::string svg = qrSvg(encoderQr("abc", Niveau::H));
    EXPECT_EQ(fichiers[0].bytes, std::vector<std::uint8_t>(svg.begin(), svg.end()));
    EXPECT_FALSE(j["value"].contains("modules")) << j.dump();

    // Version 40 at level L holds 2953 bytes, so 2954 is the smallest byte text that must fail.
    const std::vector<std::pair<quorix::engine::Json, const char*>> erreurs = {
        {{{"texte", std::string(2954, 'a')}, {"niveau", "L"}}, "tropLong"},
        {{{"texte", "abc"}, {"niveau", "Z"}}, "invalide"},
        {{{"texte", "abc"}, {"format", "gif"}}, "argument"},
        {{{"texte", 12}}, "argument"},
    };
    for (const auto& [args, code] : erreurs) {
        fichiers.clear();
        j = quorix::engine::runToJson(r, "qrcode", {args, {}}, fichiers);
        EXPECT_FALSE(j["ok"]) << args.dump();
        EXPECT_EQ(j["error"]["code"], code) << args.dump();
        EXPECT_TRUE(fichiers.empty()) << "no half-made file on failure";
    }
}

}  // namespace
