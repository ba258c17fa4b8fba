// The entries of several text tools at once, through the family's registry.
#include "engine.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quorix::text {

void enregistrerFamille(engine::Registry& registry);  // written by quorix_family from the tool folders

namespace {

using engine::Json;

TEST(DeveloppeurRegistre, EntriesAnswerAndRefuseWithTheirCodes) {
    engine::Registry r;
    enregistrerFamille(r);
    std::vector<engine::File> fichiers;
    // A refusal comes back as JSON under "error", as a result does under "value", so both are
    // checked by field.
    const auto appel = [&](const char* nom, Json args) {
        engine::Call c;
        c.args = std::move(args);
        return engine::runToJson(r, nom, c, fichiers);
    };
    EXPECT_EQ(appel("json-format", {{"texte", "{\"a\" : [1.0]}"}, {"mode", "formater"}})["value"]["sortie"],
              "{\n  \"a\": [\n    1.0\n  ]\n}");
    EXPECT_EQ(appel("json-format", {{"texte", "[1]"}, {"mode", "valider"}})["value"]["sortie"], "");
    // With no line feed before it, the comma at position 2 gives column 2 - (-1) = 3: the refusal
    // points at the trailing comma, not at the bracket after it.
    const Json refus = appel("json-format", {{"texte", "[1,]"}, {"mode", "compacter"}});
    EXPECT_EQ(refus["error"]["code"], "jsonVirgule");
    EXPECT_EQ(refus["error"]["values"]["colonne"], 3);
    // The text is valid JSON, so it is the unknown mode that causes this refusal.
    EXPECT_EQ(appel("json-format", {{"texte", "1"}, {"mode", "joli"}})["error"]["code"], "argument");
    EXPECT_EQ(appel("base64", {{"texte", "é"}, {"sens", "encoder"}})["value"]["texte"], "w6k=");
    // Decoding accepts the text without the "=" that encoding writes.
    EXPECT_EQ(appel("base64", {{"texte", "w6k"}, {"sens", "decoder"}})["value"]["texte"], "é");
    // A slash separates the parts of a whole URL and stays, while inside a single value it must
    // become %2F.
    EXPECT_EQ(appel("url-encode", {{"texte", "a b/c"}, {"mode", "url"}})["value"]["texte"], "a%20b/c");
    EXPECT_EQ(appel("url-encode", {{"texte", "a b/c"}, {"mode", "parametre"}})["value"]["texte"], "a%20b%2Fc");
    EXPECT_EQ(appel("url-encode", {{"texte", "%zz"}, {"mode", "decoder"}})["error"]["code"], "invalide");
}

}  // namespace
}  // namespace quorix::text
