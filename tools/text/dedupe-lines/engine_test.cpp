/*
 * Checks the removal of repeated lines by direct calls under the four settings of case and edge
 * spaces, then through the registry, where arguments and refusals travel as JSON.
 */
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorix::text {

void enregistrer_dedupe_lines(engine::Registry& registry);  // entry.cpp

namespace {

using engine::EngineError;
using engine::Json;
using essai::minuscules;

// ---- Duplicate remover ----------------------------------------------------------------------------

TEST(Dedoublonner, Options) {
    // Eight lines, two of them blank, so six are read under every setting. The CRLF after Lyon
    // must not leave a carriage return in the kept line, even when edge spaces count.
    const std::string texte = "Paris\n paris \n\nLyon\r\nparis\n  \nLYON \nNice";
    struct Case {
        const char* about;
        bool casse, espaces;
        std::vector<std::string> lignes;
        std::size_t retirees;
    } cases[] = {
        {"defaults: case and edge spaces ignored", true, true, {"Paris", "Lyon", "Nice"}, 3},
        {"both off", false, false, {"Paris", " paris ", "Lyon", "paris", "LYON ", "Nice"}, 0},
        {"case only", true, false, {"Paris", " paris ", "Lyon", "LYON ", "Nice"}, 1},
        {"edge spaces only", false, true, {"Paris", "paris", "Lyon", "LYON", "Nice"}, 1},
    };
    for (const auto& c : cases) {
        const std::string bas = minuscules(texte);
        const auto r = dedoublonner(texte, c.casse ? std::optional<std::string_view>(bas) : std::nullopt, c.espaces);
        EXPECT_EQ(r.lignes, c.lignes) << c.about;
        EXPECT_EQ(r.lues, 6u) << c.about << ": blank lines are not read";
        // With only case ignored, the later "paris" repeats "Paris", while " paris " and "LYON "
        // still differ by their spaces, hence one removal.
        EXPECT_EQ(r.retirees, c.retirees) << c.about;
    }
    // Two lines against one: keys could not be paired with lines by index, so the call is refused.
    EXPECT_THROW(dedoublonner("a\nb", std::string_view("a b"), true), EngineError);
}

TEST(Dedoublonner, ThroughTheRegistry) {
    engine::Registry registry;
    enregistrer_dedupe_lines(registry);
    std::vector<engine::File> fichiers;
    // Neither flag is given, so both default to true; the two keys trim to "paris", and the kept
    // line still has its capital.
    Json r = engine::runToJson(registry, "dedupe-lines",
                               {{{"texte", "Paris\n paris "}, {"minuscules", "paris\n paris "}}, {}}, fichiers);
    EXPECT_EQ(r["value"]["texte"], "Paris");
    EXPECT_EQ(r["value"]["lues"], 2);
    EXPECT_EQ(r["value"]["conservees"], 1);
    EXPECT_EQ(r["value"]["retirees"], 1);
    r = engine::runToJson(registry, "dedupe-lines", {{{"texte", "Paris"}}, {}}, fichiers);
    EXPECT_EQ(r["error"]["values"]["champ"], "minuscules") << "ignoring case needs the page's lower-cased text";
}

}  // namespace
}  // namespace quorix::text
