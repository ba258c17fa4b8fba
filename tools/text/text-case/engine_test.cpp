/*
 * Tests the case changer by playing the page's part: the text is lower-cased where needed, cut by
 * the engine and rebuilt with its odd pieces upper-cased. One test compares whole results under
 * French rules, the other checks the pieces themselves. The mappings come from the essai helpers,
 * so the engine is tested for where it cuts and not for how letters map.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix::text {
namespace {

using engine::EngineError;
using essai::majuscules;
using essai::minuscules;

// What the case-changer page does: lower-case first (except for MAJUSCULES), ask the engine,
// upper-case the odd pieces.
std::string changerCasse(const std::string& s, Casse casse) {
    const auto morceaux = morceauxCasse(casse == Casse::Majuscules ? s : minuscules(s), casse);
    std::string out;
    for (std::size_t i = 0; i < morceaux.size(); ++i) out += i % 2 ? majuscules(morceaux[i]) : morceaux[i];
    return out;
}

// ---- Case changer -------------------------------------------------------------------------------

TEST(Casse, FrenchRulesWithThePlatformsMapping) {
    struct Case {
        const char* about;
        Casse casse;
        std::string texte, attendu;
    } cases[] = {
        {"title: apostrophe and accents", Casse::Titre, "L'ÉTÉ INDIEN", "L'été Indien"},
        {"title: apostrophe inside a word", Casse::Titre, "aujourd'hui il pleut", "Aujourd'hui Il Pleut"},
        {"title: typographic apostrophe", Casse::Titre, "l’été", "L’été"},
        {"title: a hyphen stays inside the word", Casse::Titre, "jean-pierre et marie", "Jean-pierre Et Marie"},
        {"title: combining marks stay inside the word", Casse::Titre, "E\u0301TE\u0301 indien", "E\u0301te\u0301 Indien"},
        {"title: a digit ends a word", Casse::Titre, "3e rue", "3E Rue"},
        {"title: Greek and Cyrillic are letters", Casse::Titre, "ΑΘΗΝΑ москва", "Αθηνα Москва"},
        {"sentence: after leading white space", Casse::Phrase, "  BONJOUR. ÇA VA ? oui…  non!fin",
         "  Bonjour. Ça va ? Oui…  Non!fin"},
        {"sentence: no white space, no new sentence", Casse::Phrase, "bonjour.salut", "Bonjour.salut"},
        {"sentence: a line break is white space", Casse::Phrase, "un.\nDEUX", "Un.\nDeux"},
        {"sentence: first character not a letter", Casse::Phrase, "« oui. non »", "« oui. Non »"},
        {"upper: the platform's full mapping", Casse::Majuscules, "straße à l'été", "STRASSE À L'ÉTÉ"},
        {"lower", Casse::Minuscules, "L'ÉTÉ", "l'été"},
    };
    // In "3e rue" the digit is no letter, so e starts a word and gives "3E". In "« oui. non »" the
    // first character is «, so oui stays small and only non, after the full stop and space, is
    // raised.
    for (const auto& c : cases) EXPECT_EQ(changerCasse(c.texte, c.casse), c.attendu) << c.about;
}

TEST(Casse, PiecesJoinBackToTheInput) {
    const std::string texte = "l'été. à  bientôt ! jean-pierre 😀 x";
    for (Casse casse : {Casse::Majuscules, Casse::Minuscules, Casse::Titre, Casse::Phrase}) {
        const auto morceaux = morceauxCasse(texte, casse);
        std::string joint;
        for (const auto& m : morceaux) joint += m;
        EXPECT_EQ(joint, texte);
        // Titre and Phrase give an odd count, since each marked letter adds two pieces to the
        // first; Minuscules gives one piece and Majuscules two, the first of them empty.
        EXPECT_EQ(morceaux.size() % 2, casse == Casse::Minuscules ? 1u : casse == Casse::Majuscules ? 0u : 1u);
    }
    // Names are matched exactly, so the capital T is enough for a refusal.
    EXPECT_THROW(lireCasse("Titre"), EngineError);
}

}  // namespace
}  // namespace quorix::text
