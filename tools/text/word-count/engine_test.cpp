/*
 * Checks compterMots in two ways: short texts whose counts are compared one by one, and generated
 * texts of a known word count that probe the rounding of the reading time. Both rely on non-fatal
 * expectations, so one run reports every mismatch with its row. The numeric minutes field is
 * covered only through the lecture string built from it.
 */
#include "engine.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix::text {
namespace {

// ---- Word counter -------------------------------------------------------------------------------

TEST(CompterMots, Table) {
    struct Case {
        const char* about;
        std::string texte;
        // Rows are filled by position, so reordering these counts would compile and silently
        // compare the wrong ones. For "été 😀", caracteres is 3 + 1 + 2 = 6 and sansEspaces 5;
        // phrases is 1 without any end mark because a text with a word gets at least one.
        std::size_t mots, caracteres, sansEspaces, phrases, paragraphes;
        const char* lecture;
    } cases[] = {
        {"empty", "", 0, 0, 0, 0, 0, "—"},
        {"blank", " \n\t\u00A0", 0, 4, 0, 0, 0, "—"},
        {"no white space after the full stop", "Bonjour.Salut", 1, 13, 13, 1, 1, "1 min"},
        {"runs of marks count once; the spaced ?! is no word", "Quoi ?! Non… Si... Bon", 4, 22, 18, 3, 1, "1 min"},
        {"a mark at the very end", "Fin.", 1, 4, 4, 1, 1, "1 min"},
        {"UTF-16 units: an emoji is two, and no word", "été 😀", 1, 6, 5, 1, 1, "1 min"},
        {"no-break spaces separate words; a lone symbol is none", "10\u202F000\u00A0€", 2, 8, 6, 1, 1, "1 min"},
        {"a mark or symbol glued to a word stays in it", "«Oui» (non) 42%", 3, 15, 13, 1, 1, "1 min"},
        {"end marks without a word close no sentence", "… ! ?", 0, 5, 3, 0, 0, "—"},
        {"blank lines separate paragraphs, however many", "a\n\nb\n \t\n\n  c\nd", 4, 14, 4, 1, 3, "1 min"},
        {"CR LF text", "Un.\r\n\r\nDeux.\r\n", 2, 14, 8, 2, 2, "1 min"},
        {"leading and trailing blank lines", "\n\n  a b  \n\n", 2, 11, 2, 1, 1, "1 min"},
    };
    for (const auto& c : cases) {
        const Comptage r = compterMots(c.texte);
        EXPECT_EQ(r.mots, c.mots) << c.about;
        EXPECT_EQ(r.caracteres, c.caracteres) << c.about;
        EXPECT_EQ(r.sansEspaces, c.sansEspaces) << c.about;
        EXPECT_EQ(r.phrases, c.phrases) << c.about;
        EXPECT_EQ(r.paragraphes, c.paragraphes) << c.about;
        EXPECT_EQ(r.lecture, c.lecture) << c.about;
    }
}

TEST(CompterMots, ReadingTimeRoundsHalfUp) {
    auto mots = [](std::size_t n) {
        std::string s;
        // The trailing space ends each piece; without it the text would count as one word.
        for (std::size_t i = 0; i < n; ++i) s += "mot ";
        return s;
    };
    // Values sit on both sides of each step of (mots + 100) / 200: 299 gives 399 / 200 = 1, 300
    // gives 2; 99 gives 0, raised to 1.
    const std::pair<std::size_t, const char*> cases[] = {
        {1, "1 min"}, {99, "1 min"}, {299, "1 min"}, {300, "2 min"}, {499, "2 min"}, {500, "3 min"}, {1000, "5 min"}};
    for (const auto& [n, lecture] : cases) EXPECT_EQ(compterMots(mots(n)).lecture, lecture) << n << " words";
}

}  // namespace
}  // namespace quorix::text
