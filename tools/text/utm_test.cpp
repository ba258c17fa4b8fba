/*
 * Runs campaign values through normaliserValeurUtm and compares the cleaned UTF-8 text with the
 * expected one. A single table drives it: a row carries its own options, so one loop covers both
 * the optional folding and the removals made whatever the options say. A mismatch prints the row's
 * label and the loop goes on.
 */
#include "utm.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix::text {
namespace {

TEST(CampagneNormaliser, CleansValuesAsAsked) {
    const OptionsUtm tout{}, rien{false, false, false};
    struct Case {
        const char* about;
        // One literal is split after \x01 because c is a hex digit and would join the escape.
        std::string avant;
        OptionsUtm options;
        std::string apres;
    } cases[] = {
        {"trim, lower case, spaces to one dash", "  Black  Friday ", tout, "black-friday"},
        {"accents of Latin letters", "Soldes Été Çà", tout, "soldes-ete-ca"},
        {"a decomposed accent", "e\u0301te\u0301", tout, "ete"},
        {"dashes around spaces collapse", "promo - hiver -- 2025", tout, "promo-hiver-2025"},
        {"typographic quotes removed", "l’«offre» “spéciale”", tout, "loffre-speciale"},
        {"zero-width, bidirectional marks and BOM removed", "\u200Bnews\u200Dletter\u200E\uFEFF\u202E", tout, "newsletter"},
        {"control characters removed", "a\tb\x01" "c", rien, "abc"},
        {"no-break space becomes a dash when asked", "fete\u00A0des\u202Fmeres", tout, "fete-des-meres"},
        {"no-break space removed otherwise", "fete\u00A0des", rien, "fetedes"},
        {"options off keep case, accents and spaces", "Black Friday Été", rien, "Black Friday Été"},
        {"Greek and Cyrillic lower-cased", "ΑΘΗΝΑ МОСКВА", tout, "αθηνα-москва"},
        {"Œ and ß keep their shape", "Œuvre Straße", tout, "œuvre-straße"},
        {"nothing left", " \u200B ", tout, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(normaliserValeurUtm(c.avant, c.options), c.apres) << c.about;
}

}  // namespace
}  // namespace quorix::text
