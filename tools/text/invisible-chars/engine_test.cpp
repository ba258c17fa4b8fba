/*
 * Checks the two lookup tables character by character, then the whole inspection on short texts,
 * and last the entry as called through the registry. The inspection tests compare counts, UTF-16
 * positions, cleaned text and preview for the default options and for changed ones. The registry
 * test looks at the JSON answer instead: the summary chosen, the labels and the error for a badly
 * typed option.
 */
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

#include "caracteres.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorix::text {

void enregistrer_invisible_chars(engine::Registry& registry);  // entry.cpp

namespace {

using engine::Json;

// Texts are written as code points and encoded here, because the inspection takes UTF-8.
std::string u8(std::u32string_view s) { return encoderUtf8(s); }

// ---- Invisible characters -------------------------------------------------------------------------

TEST(Invisibles, ClassTable) {
    // Besides members of each class, the list holds the neighbours that must stay out: U+2065 and
    // U+206A around the isolates, U+DFFFF and U+E0080 around the tag characters. Ordinary space
    // and tab must give nothing as well.
    const std::pair<char32_t, std::optional<Classe>> cases[] = {
        {0x200B, Classe::Parasite}, {0x200C, Classe::Parasite}, {0x200D, Classe::Parasite}, {0x2060, Classe::Parasite},
        {0x2061, Classe::Parasite}, {0x2064, Classe::Parasite}, {0x00AD, Classe::Parasite}, {0xFEFF, Classe::Parasite},
        {0x180E, Classe::Parasite}, {0x2028, Classe::Parasite}, {0x2029, Classe::Parasite}, {0xE0000, Classe::Parasite},
        {0xE0041, Classe::Parasite}, {0xE007F, Classe::Parasite},
        {0x200E, Classe::Direction}, {0x200F, Classe::Direction}, {0x202A, Classe::Direction},
        {0x202E, Classe::Direction}, {0x2066, Classe::Direction}, {0x2069, Classe::Direction},
        {0x00A0, Classe::Typographique}, {0x202F, Classe::Typographique}, {0x2007, Classe::Typographique},
        {0x2000, Classe::Espace}, {0x2006, Classe::Espace}, {0x2008, Classe::Espace}, {0x2009, Classe::Espace},
        {0x200A, Classe::Espace}, {0x205F, Classe::Espace}, {0x3000, Classe::Espace},
        {0x0020, std::nullopt}, {0x0009, std::nullopt}, {0x2010, std::nullopt}, {0x2065, std::nullopt},
        {0x206A, std::nullopt}, {0xE0080, std::nullopt}, {0xDFFFF, std::nullopt}, {0x1680, std::nullopt},
    };
    for (const auto& [c, classe] : cases) EXPECT_EQ(classeInvisible(c), classe) << notationU(c);
}

TEST(Invisibles, LookAlikeTable) {
    // Each pair of strings is matched by index: the letter at i on the left must give the Latin
    // letter at i on the right. Together they cover the whole look-alike table, so a new pair
    // belongs here too.
    const std::u32string cyrillique = U"аеорсухАВЕКМНОРСТУХіѕј", latinC = U"aeopcyxABEKMHOPCTYXisj";
    const std::u32string grec = U"οαρνΑΒΕΗΙΚΜΝΟΡΤΧ", latinG = U"oapvABEHIKMNOPTX";
    for (std::size_t i = 0; i < cyrillique.size(); ++i) EXPECT_EQ(lettreImitee(cyrillique[i]), latinC[i]) << i;
    for (std::size_t i = 0; i < grec.size(); ++i) EXPECT_EQ(lettreImitee(grec[i]), latinG[i]) << i;
    // Real Latin letters, and Greek or Cyrillic ones without a Latin double, give 0. The loop runs
    // over the literal's array, so its closing NUL is checked too.
    for (char32_t c : U"aoбдβγЁ") EXPECT_EQ(lettreImitee(c), 0u) << notationU(c);
    // The code is padded to four digits at least, and longer values keep all of theirs.
    EXPECT_EQ(notationU(0xAD), "U+00AD");
    EXPECT_EQ(notationU(0xE0041), "U+E0041");
}

TEST(Invisibles, CyrillicLetterInALatinWord) {
    // The second letter is the Cyrillic U+043E, hence position 1 and a repaired word that equals
    // plain ASCII.
    const auto r = inspecterInvisibles(u8(U"bоnjour"), {});
    EXPECT_EQ(r.trompeuses, 1u);
    EXPECT_EQ(r.parasites, 0u);
    ASSERT_EQ(r.lettres.size(), 1u);
    EXPECT_EQ(r.lettres[0].caractere, 0x043Eu);
    EXPECT_EQ(r.lettres[0].latin, U'o');
    EXPECT_EQ(r.lettres[0].premiere, 1u);
    EXPECT_EQ(r.nettoye, "bonjour");
    // With the repair off, the letter stays in the cleaned text.
    OptionsNettoyage garder;
    garder.corrigerLettres = false;
    EXPECT_EQ(inspecterInvisibles(u8(U"bоnjour"), garder).nettoye, u8(U"bоnjour"));
}

TEST(Invisibles, NarrowNoBreakSpaceIsKeptUnlessAsked) {
    const std::string texte = u8(U"Vraiment\u202F?");
    // No-break spaces have their own count and are kept by default, since they are ordinary
    // typography before a French question mark; only remplacerInsecables turns them into plain
    // spaces.
    auto r = inspecterInvisibles(texte, {});
    EXPECT_EQ(r.typographiques, 1u);
    EXPECT_EQ(r.parasites, 0u);
    EXPECT_EQ(r.nettoye, texte);
    OptionsNettoyage o;
    o.remplacerInsecables = true;
    r = inspecterInvisibles(texte, o);
    EXPECT_EQ(r.nettoye, "Vraiment ?");
    ASSERT_EQ(r.invisibles.size(), 1u);
    EXPECT_EQ(r.invisibles[0].classe, Classe::Typographique);
}

TEST(Invisibles, CountsDetailCleaningAndPreview) {
    // Two ZWSP, two RLO marks (one seen first), an em space, a tag letter (two UTF-16 units),
    // a Greek omicron and a Cyrillic a.
    const std::string texte = u8(U"\u202Ea\u200Bb\u2003c\u200Bο\U000E0041а\u202E");
    // Traced by position: RLO 0, a 1, ZWSP 2, b 3, em space 4, c 5, ZWSP 6, omicron 7, tag letter
    // 8 and 9, Cyrillic a 10, RLO 11, so 12 units. Five of the characters are removed, the em
    // space becomes a space and the two letters become Latin, which leaves the 6 units of the
    // cleaned text.
    const auto r = inspecterInvisibles(texte, {});
    EXPECT_EQ(r.parasites, 5u);
    EXPECT_EQ(r.trompeuses, 2u);
    EXPECT_EQ(r.longueur, 12u);
    EXPECT_EQ(r.nettoye, "ab coa");
    EXPECT_EQ(r.longueurNettoyee, 6u);
    ASSERT_EQ(r.invisibles.size(), 4u);
    const char32_t ordre[] = {0x202E, 0x200B, 0x2003, 0xE0041};  // by count, ties by first appearance
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(r.invisibles[i].caractere, ordre[i]) << i;
    EXPECT_EQ(r.invisibles[3].premiere, 8u) << "positions are in UTF-16 units";
    ASSERT_EQ(r.lettres.size(), 2u);
    EXPECT_EQ(r.lettres[0].caractere, 0x03BFu);

    std::string apercu;
    // Flattens the pieces to one string: red tokens in square brackets, amber ones in braces,
    // plain text bare.
    for (const auto& m : r.apercu)
        apercu += m.jeton ? std::string(m.rouge ? "[" : "{") + m.texte + (m.rouge ? "]" : "}") : m.texte;
    EXPECT_EQ(apercu, u8(U"[U+202E]a[U+200B]b{U+2003}c[U+200B][ο][U+E0041][а][U+202E]"));
    EXPECT_FALSE(r.apercuTronque);

    // With all five options off the text must come back byte for byte, whatever was found in it.
    OptionsNettoyage rien{false, false, false, false, false};
    EXPECT_EQ(inspecterInvisibles(texte, rien).nettoye, texte);
}

TEST(Invisibles, PreviewStopsAt4000UnitsOnACodePointBoundary) {
    std::string texte(3999, 'x');
    // The emoji takes two units, so it would end at 4001. The ZWSP after it is never shown, but it
    // is what makes a preview exist at all, since counting covers the whole text.
    texte += u8(U"😀\u200B");
    auto r = inspecterInvisibles(texte, {});
    ASSERT_EQ(r.apercu.size(), 1u) << "the emoji straddles the limit and the ZWSP is past it";
    EXPECT_EQ(r.apercu[0].texte, std::string(3999, 'x'));
    EXPECT_TRUE(r.apercuTronque);
    EXPECT_TRUE(inspecterInvisibles("propre", {}).apercu.empty()) << "no preview when nothing was found";
}

TEST(Invisibles, SummaryThroughTheRegistry) {
    engine::Registry registry;
    enregistrer_invisible_chars(registry);
    // One case for each of the three summaries. The first has two no-break spaces and still counts
    // as free of parasites; the second mixes a parasite and a direction mark, which add up to 2;
    // the third names both counts even though one is 0.
    struct Case {
        std::u32string texte;
        const char* cle;
        const char* style;
        const char* resume;
    } cases[] = {
        {U"Prix\u00A0: 10\u202F€", "propre", "succes", "Aucun caractère parasite. Ce texte est propre."},
        {U"a\u200Bb\u200E", "parasites", "erreur", "2 caractère(s) parasite(s) dans ce texte."},
        {U"bоnjour", "trompeuses", "erreur", "0 caractère(s) parasite(s) et 1 lettre(s) trompeuse(s) dans ce texte."},
    };
    for (const auto& c : cases) {
        std::vector<engine::File> fichiers;
        const Json r = engine::runToJson(registry, "invisible-chars", {{{"texte", u8(c.texte)}}, {}}, fichiers);
        ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
        EXPECT_EQ(r["value"]["resume"]["cle"], c.cle);
        EXPECT_EQ(r["value"]["resume"]["style"], c.style);
        EXPECT_EQ(r["value"]["resume"]["texte"], c.resume);
    }
    std::vector<engine::File> fichiers;
    const Json r = engine::runToJson(registry, "invisible-chars", {{{"texte", u8(U"bоn")}}, {}}, fichiers);
    EXPECT_EQ(r["value"]["lettres"][0]["libelle"], "Lettre non latine au tracé de « o »");
    EXPECT_EQ(r["value"]["lettres"][0]["code"], "U+043E");
    // A string given for a checkbox is refused with a code in the answer; it is not read as true.
    const Json bad = engine::runToJson(registry, "invisible-chars", {{{"texte", "x"}, {"corrigerLettres", "oui"}}, {}}, fichiers);
    EXPECT_EQ(bad["error"]["code"], "argument");
}

}  // namespace
}  // namespace quorix::text
