/*
 * Checks the line sorter at two levels: direct calls to the engine functions, then calls by name
 * through a registry filled by the entry's registration function. The second level covers what the
 * engine does not do: joining the sorted lines and naming the collation left to the page.
 */
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quorix::text {

// Declared by hand, so its signature and namespace must match the definition or the test will not
// link.
void enregistrer_sort_lines(engine::Registry& registry);  // entry.cpp

namespace {

using engine::EngineError;
using engine::Json;

// ---- Line sorter --------------------------------------------------------------------------------

TEST(TrierLignes, EngineOrders) {
    struct Case {
        const char* about;
        Ordre ordre;
        std::string texte;
        std::vector<std::string> attendu;
    } cases[] = {
        {"numeric: signs, decimal comma and point, exponent; no number reads 0; stable", Ordre::Numerique,
         "10 a\n2 b\nx\n-1\n2,5 c\n1e1 z\n  3\n.5\n2.25\ny",
         {"-1", "x", "y", ".5", "2 b", "2.25", "2,5 c", "  3", "10 a", "1e1 z"}},
        {"numeric: a dangling exponent or comma is not read", Ordre::Numerique, "4e\n3,\n3,x\n1",
         {"1", "3,", "3,x", "4e"}},
        {"length in UTF-16 units, stable, untrimmed", Ordre::Longueur, "ccc\n😀\n b\naa\nd",
         {"d", "😀", " b", "aa", "ccc"}},
        {"reverse drops blank lines and CR", Ordre::Inverser, "un\r\n\r\n  \ndeux\r\ntrois", {"trois", "deux", "un"}},
        {"A → Z leaves the order to the page's collation", Ordre::AZ, "b\n\na\n", {"b", "a"}},
    };
    // In the first case x and y both read 0 and land between -1 and .5, while "10 a" and "1e1 z"
    // tie at 10; each pair keeps its original order.
    for (const auto& c : cases) EXPECT_EQ(trierLignes(c.texte, c.ordre), c.attendu) << c.about;
    EXPECT_EQ(nombreEnTete(U"1e999 huge"), std::numeric_limits<double>::max()) << "out of range sorts last";
    EXPECT_EQ(nombreEnTete(U"-1e999"), -std::numeric_limits<double>::max());
    EXPECT_EQ(nombreEnTete(U"1e-999"), 0);
    EXPECT_THROW(lireOrdre("alpha"), EngineError);
}

TEST(TrierLignes, ThroughTheRegistry) {
    engine::Registry registry;
    enregistrer_sort_lines(registry);
    std::vector<engine::File> fichiers;
    Json r = engine::runToJson(registry, "sort-lines", {{{"texte", "b 2\na 10\n"}, {"ordre", "numerique"}}, {}}, fichiers);
    // Both lines start with a letter and so read 0: they keep their order, and the join adds no
    // final line feed.
    EXPECT_EQ(r["value"]["texte"], "b 2\na 10");
    r = engine::runToJson(registry, "sort-lines", {{{"texte", "b\na"}, {"ordre", "za"}}, {}}, fichiers);
    EXPECT_EQ(r["value"]["collation"], "za");
    EXPECT_FALSE(r["value"].contains("texte")) << "the page finishes collation sorts";
}

}  // namespace
}  // namespace quorix::text
