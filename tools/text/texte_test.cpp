/*
 * Exercises the text engines in two ways: by direct calls, with results compared to hand-worked
 * tables, and through engine::Registry, as JSON arguments in and a JSON result or error out. ICU
 * fills two roles. It does the French case mapping that the engines leave to the page, and it is
 * the reference for the letter and mark tables. The tests share no state: those that go through
 * the registry build their own and call enregistrer on it before runToJson. Tables are mostly
 * checked with EXPECT, so one bad row does not hide the next, while ASSERT guards later indexing
 * or stops a very long loop.
 */
#include "texte.h"

#include "engine.h"
#include "registre.h"

#include <gtest/gtest.h>
#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quorix::text {
namespace {

using engine::EngineError;
using engine::Json;

// Lets a test write code points as a U"" literal and pass the engine UTF-8. It goes through
// encoderUtf8, so a fault there would show up in the tests that use it as well as in the round
// trip below.
std::string u8(std::u32string_view s) { return encoderUtf8(s); }

// ---- The platform's half, played by ICU (which the webview itself uses) -------------------

std::string minuscules(const std::string& s) {
    // toUTF8String appends to the string it is given, so `out` has to start empty.
    std::string out;
    icu::UnicodeString::fromUTF8(s).toLower(icu::Locale("fr")).toUTF8String(out);
    return out;
}
std::string majuscules(const std::string& s) {
    std::string out;
    icu::UnicodeString::fromUTF8(s).toUpper(icu::Locale("fr")).toUTF8String(out);
    return out;
}
// What the case-changer page does: lower-case first (except for MAJUSCULES), ask the engine,
// upper-case the odd pieces.
std::string changerCasse(const std::string& s, Casse casse) {
    // Majuscules gets the raw text because upper-casing already lower-cased text could lose
    // information. The other cases get lower-cased text, since the engine only marks what to raise
    // and never lowers a letter itself.
    const auto morceaux = morceauxCasse(casse == Casse::Majuscules ? s : minuscules(s), casse);
    std::string out;
    // Parity carries the meaning: even indexes are copied, odd ones upper-cased. For "l'été
    // indien" in Titre, "l" and "i" sit at odd indexes and the rest at even ones, giving "L'été
    // Indien".
    for (std::size_t i = 0; i < morceaux.size(); ++i) out += i % 2 ? majuscules(morceaux[i]) : morceaux[i];
    return out;
}

// ---- UTF-8 --------------------------------------------------------------------------------

TEST(Utf8, RefusesIllFormedTextWithItsOffset) {
    // Positions are byte offsets of the start of the bad sequence, not of the byte that breaks it:
    // "été" takes 2 + 1 + 2 bytes, so the cut sequence after it is at 5. The literal "\xE2\x80"
    // "a" is split because a hex escape takes as many hex digits as follow, and would swallow the
    // "a". The last row puts the bad byte at 16, just after two full blocks of eight.
    struct Case {
        const char* about;
        std::string bytes;
        std::size_t position;
    } cases[] = {
        {"lone continuation byte", "ab\x80", 2},
        {"overlong slash", "\xC0\xAF", 0},
        {"overlong three-byte form", "x\xE0\x80\xAF", 1},
        {"UTF-16 surrogate", "\xED\xA0\x80", 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"truncated at the end", "été\xC3", 5},
        {"continuation missing inside", "\xE2\x80" "a", 0},
        {"byte 0xFF", "\xFF", 0},
        {"after a run of ASCII read eight bytes at a time", "abcdefghijklmnop\xE9t\xE9", 16},
    };
    // The check alone refuses exactly what the decoder refuses.
    const std::pair<const char*, void (*)(std::string_view)> lectures[] = {
        {"decoderUtf8", [](std::string_view s) { decoderUtf8(s); }}, {"verifierUtf8", verifierUtf8}};
    for (const auto& [nom, lire] : lectures)
        for (const auto& c : cases) {
            try {
                lire(c.bytes);
                // Reached only when nothing was thrown. The failure is not fatal, so the remaining
                // rows and the second reader still run.
                ADD_FAILURE() << nom << ": " << c.about;
            } catch (const EngineError& e) {
                EXPECT_EQ(e.code, "utf8") << nom << ": " << c.about;
                EXPECT_EQ(e.values["position"], c.position) << nom << ": " << c.about;
            }
        }
    // One character of each UTF-8 length, from one to four bytes, then U+10FFFF, the last code
    // point the decoder must accept.
    const std::string valide = "aé€😀\xF4\x8F\xBF\xBF";
    EXPECT_EQ(encoderUtf8(decoderUtf8(valide)), valide);
    // Sixteen ASCII bytes between multi-byte characters make the check enter and leave its
    // eight-byte reading within valid text.
    EXPECT_NO_THROW(verifierUtf8(valide + "0123456789abcdef" + valide));
    EXPECT_EQ(longueurUtf16(decoderUtf8(valide)), 1u + 1 + 1 + 2 + 2);
}

// Each engine must report bad UTF-8 under the same code, whichever argument holds it. In text-diff
// only the second text is bad, so checking just the first would not pass. dedupe-lines turns
// ignorerCasse off, because otherwise the missing `minuscules` would be an error of its own.
TEST(Utf8, EveryEngineRefusesBadTextThroughTheRegistry) {
    engine::Registry registry;
    enregistrer(registry);
    const std::string mauvais = "caf\xE9";  // Latin-1
    const std::pair<const char*, Json> appels[] = {
        {"word-count", {{"texte", mauvais}}},
        {"text-case", {{"texte", mauvais}, {"casse", "titre"}}},
        {"sort-lines", {{"texte", mauvais}, {"ordre", "longueur"}}},
        {"dedupe-lines", {{"texte", mauvais}, {"ignorerCasse", false}}},
        {"invisible-chars", {{"texte", mauvais}}},
        {"text-diff", {{"texteA", "a"}, {"texteB", mauvais}}},
    };
    for (const auto& [nom, args] : appels) {
        std::vector<engine::File> fichiers;
        const Json r = engine::runToJson(registry, nom, {args, {}}, fichiers);
        EXPECT_FALSE(r["ok"].get<bool>()) << nom;
        EXPECT_EQ(r["error"]["code"], "utf8") << nom;
    }
}

TEST(Utf8, RandomBytesGiveAResultOrAnErrorNeverACrash) {
    engine::Registry registry;
    enregistrer(registry);
    // The fixed seed replays the same inputs on each run, so a failure can be reproduced.
    std::mt19937 alea(5);
    // Mixes ASCII, line breaks and multi-byte lead and continuation bytes, so that random draws
    // give some well-formed sequences as well as broken ones. Uniformly random bytes would rarely
    // get past the UTF-8 check.
    const unsigned char choix[] = {'a', ' ', '\n', '\r', '.', '1', 0xC3, 0xA9, 0xE2, 0x80, 0x8B, 0xAF, 0xF0, 0x9F,
                                   0x98, 0xF3, 0xA0, 0x81, 0xD0, 0xBE, 0xED, 0xFF};
    for (int essai = 0; essai < 3000; ++essai) {
        // Lengths run from 0 to 39, so the empty text is drawn too.
        std::string octets(alea() % 40, ' ');
        for (auto& o : octets) o = static_cast<char>(choix[alea() % sizeof choix]);
        // The arguments are chosen so that "utf8" is the only error left to meet. dedupe-lines
        // gets the same bytes as text and as `minuscules`, which rules out the "argument" error
        // for differing line counts. text-diff gets a second text cut at a byte offset, which may
        // fall inside a character.
        const std::pair<const char*, Json> appels[] = {
            {"word-count", {{"texte", octets}}},
            {"text-case", {{"texte", octets}, {"casse", "phrase"}}},
            {"sort-lines", {{"texte", octets}, {"ordre", "numerique"}}},
            {"dedupe-lines", {{"texte", octets}, {"minuscules", octets}}},
            {"invisible-chars", {{"texte", octets}}},
            {"text-diff", {{"texteA", octets}, {"texteB", octets.substr(octets.size() / 2)}}},
        };
        for (const auto& [nom, args] : appels) {
            std::vector<engine::File> fichiers;
            const Json r = engine::runToJson(registry, nom, {args, {}}, fichiers);
            if (!r["ok"].get<bool>()) {
                ASSERT_EQ(r["error"]["code"], "utf8") << nom << " " << r.dump(-1, ' ', true);
            }
        }
    }
}

// ---- Character classes ------------------------------------------------------------------------

TEST(Classes, LettersAndMarksAgreeWithIcu) {
    // The table is Unicode 15.0; a newer ICU may know letters assigned since.
    const UVersionInfo version = {15, 0, 0, 0};
    // Covers the whole code space, surrogates and unassigned code points included; ICU puts those
    // in neither group, so the tables must not claim them.
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        UVersionInfo age;
        u_charAge(c, age);
        // Skips a code point only when its age is later than 15.0: 15.1 is skipped, 15.0 is
        // compared. Unassigned code points have age 0.0 and are therefore compared. With an ICU
        // older than Unicode 15.0 the test would fail on the letters that version added.
        if (std::lexicographical_compare(version, version + 4, age, age + 4)) continue;
        const int t = u_charType(c);
        const bool lettre = t == U_UPPERCASE_LETTER || t == U_LOWERCASE_LETTER || t == U_TITLECASE_LETTER ||
                            t == U_MODIFIER_LETTER || t == U_OTHER_LETTER;
        const bool marque = t == U_NON_SPACING_MARK || t == U_COMBINING_SPACING_MARK || t == U_ENCLOSING_MARK;
        // ASSERT stops at the first disagreement; a shifted table could otherwise print a message
        // for thousands of code points.
        ASSERT_EQ(estLettre(static_cast<char32_t>(c)), lettre) << std::hex << c;
        ASSERT_EQ(estMarque(static_cast<char32_t>(c)), marque) << std::hex << c;
    }
}

// Equality of the two sets is proved in two halves: each accepted character must be in the list,
// and the number accepted must equal the list's length. Since the list has no duplicates, none can
// be missing. A character added to the list twice would break the count.
TEST(Classes, WhiteSpaceIsTheRegularExpressionSet) {
    const std::u32string espaces = U"\t\n\v\f\r \u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008"
                                   U"\u2009\u200A\u2028\u2029\u202F\u205F\u3000\uFEFF";
    std::size_t vus = 0;
    for (char32_t c = 0; c < 0x30000; ++c)
        if (estEspace(c)) {
            EXPECT_NE(espaces.find(c), std::u32string::npos) << std::hex << static_cast<unsigned>(c);
            ++vus;
        }
    EXPECT_EQ(vus, espaces.size());
    EXPECT_FALSE(estEspace(0x180E)) << "no longer white space since Unicode 6.3";
    // The zero width space separates no words, whereas U+FEFF does, although the
    // invisible-character table classes both as parasites.
    EXPECT_FALSE(estEspace(0x200B));
}

// ---- Word counter -------------------------------------------------------------------------------

TEST(CompterMots, Table) {
    // Worked row: "Quoi ?! Non… Si... Bon" has 22 units and 4 spaces, so 18 without them. "?!"
    // stands between spaces and counts as a word, making 5. The runs "?!", "…" and "..." make 3
    // sentences, and the unfinished "Bon" adds none. In "Bonjour.Salut" no mark precedes white
    // space, so the count of 0 is raised to 1. In the paragraph row, the line holding only a space
    // and a tab is blank and separates blocks like an empty one.
    struct Case {
        const char* about;
        std::string texte;
        std::size_t mots, caracteres, sansEspaces, phrases, paragraphes;
        const char* lecture;
    } cases[] = {
        {"empty", "", 0, 0, 0, 0, 0, "—"},
        {"blank", " \n\t\u00A0", 0, 4, 0, 0, 0, "—"},
        {"no white space after the full stop", "Bonjour.Salut", 1, 13, 13, 1, 1, "1 min"},
        {"runs of marks count once", "Quoi ?! Non… Si... Bon", 5, 22, 18, 3, 1, "1 min"},
        {"a mark at the very end", "Fin.", 1, 4, 4, 1, 1, "1 min"},
        {"UTF-16 units: an emoji is two", "été 😀", 2, 6, 5, 1, 1, "1 min"},
        {"no-break spaces separate words", "10\u202F000\u00A0€", 3, 8, 6, 1, 1, "1 min"},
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
    // Builds exactly n words; the trailing space must not count as one more.
    auto mots = [](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += "mot ";
        return s;
    };
    // Pairs sit on either side of each half: 299 / 200 = 1.495 gives 1, 300 / 200 = 1.5 gives 2.
    // 500 words give 2.5 and must read 3, which rounding half to even would turn into 2. 99 words
    // round to 0 and are raised to 1.
    const std::pair<std::size_t, const char*> cases[] = {
        {1, "1 min"}, {99, "1 min"}, {299, "1 min"}, {300, "2 min"}, {499, "2 min"}, {500, "3 min"}, {1000, "5 min"}};
    for (const auto& [n, lecture] : cases) EXPECT_EQ(compterMots(mots(n)).lecture, lecture) << n << " words";
}

// ---- Case changer -------------------------------------------------------------------------------

TEST(Casse, FrenchRulesWithThePlatformsMapping) {
    // Expected texts are what the user sees after both halves have run. In "3e rue" the digit
    // belongs to no word, so "e" starts one and becomes "E". In "« oui. non »" the sentence opens
    // with a quotation mark, not a letter, so "oui" stays lower-case while "non", after a full
    // stop and a space, is raised. "straße" grows to "STRASSE", so mapping letters one for one
    // would not be enough.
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
    for (const auto& c : cases) EXPECT_EQ(changerCasse(c.texte, c.casse), c.attendu) << c.about;
}

TEST(Casse, PiecesJoinBackToTheInput) {
    const std::string texte = "l'été. à  bientôt ! jean-pierre 😀 x";
    for (Casse casse : {Casse::Majuscules, Casse::Minuscules, Casse::Titre, Casse::Phrase}) {
        const auto morceaux = morceauxCasse(texte, casse);
        std::string joint;
        for (const auto& m : morceaux) joint += m;
        EXPECT_EQ(joint, texte);
        // Kept and raised pieces alternate, starting with a kept one, so the parity of the count
        // tells which kind comes last. Majuscules ends on the raised piece, hence an even count.
        // The others end on a kept piece, even an empty one: in Titre the final "x" is raised, so
        // an empty piece follows it.
        EXPECT_EQ(morceaux.size() % 2, casse == Casse::Minuscules ? 1u : casse == Casse::Majuscules ? 0u : 1u);
    }
    // Names are case-sensitive: "titre" is accepted, "Titre" is not.
    EXPECT_THROW(lireCasse("Titre"), EngineError);
}

// ---- Line sorter --------------------------------------------------------------------------------

TEST(TrierLignes, EngineOrders) {
    // In the first row "x" and "y" read 0 and fall between -1 and .5, in input order; "10 a" and
    // "1e1 z" both read 10 and also keep theirs. In the length row the emoji is 2 units, so it
    // ties with " b" and "aa" and stays ahead of them. Counted in code points it would tie with
    // "d" and come first; counted in bytes it would come last.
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
    for (const auto& c : cases) EXPECT_EQ(trierLignes(c.texte, c.ordre), c.attendu) << c.about;
    // Overflow gives the largest finite double with the number's sign, not infinity, and underflow
    // gives 0, so such lines still have a usable sort key.
    EXPECT_EQ(nombreEnTete(U"1e999 huge"), std::numeric_limits<double>::max()) << "out of range sorts last";
    EXPECT_EQ(nombreEnTete(U"-1e999"), -std::numeric_limits<double>::max());
    EXPECT_EQ(nombreEnTete(U"1e-999"), 0);
    EXPECT_THROW(lireOrdre("alpha"), EngineError);
}

TEST(TrierLignes, ThroughTheRegistry) {
    engine::Registry registry;
    enregistrer(registry);
    std::vector<engine::File> fichiers;
    Json r = engine::runToJson(registry, "sort-lines", {{{"texte", "b 2\na 10\n"}, {"ordre", "numerique"}}, {}}, fichiers);
    // Neither line begins with a number, so both read 0 and keep their order. The result is joined
    // with line feeds and has none at the end.
    EXPECT_EQ(r["value"]["texte"], "b 2\na 10");
    r = engine::runToJson(registry, "sort-lines", {{{"texte", "b\na"}, {"ordre", "za"}}, {}}, fichiers);
    // For a collation order the reply names the sort to apply instead of giving a text, so the
    // page cannot mistake unsorted lines for the result.
    EXPECT_EQ(r["value"]["collation"], "za");
    EXPECT_FALSE(r["value"].contains("texte")) << "the page finishes collation sorts";
}

// ---- Duplicate remover ----------------------------------------------------------------------------

TEST(Dedoublonner, Options) {
    // Six of the eight lines are not blank. With both options on, " paris ", "paris" and "LYON "
    // repeat earlier keys, so 3 are removed. With case only, the spaces still count: "paris"
    // matches "Paris", but " paris " and "LYON " stay. With edge spaces only, " paris " is kept,
    // trimmed, and the later "paris" is removed. The carriage return after "Lyon" never reaches
    // the key.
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
        // dedoublonner receives only a view of this string, so it needs a name that outlives the
        // call; a temporary stored in the optional view would dangle.
        const std::string bas = minuscules(texte);
        const auto r = dedoublonner(texte, c.casse ? std::optional<std::string_view>(bas) : std::nullopt, c.espaces);
        EXPECT_EQ(r.lignes, c.lignes) << c.about;
        EXPECT_EQ(r.lues, 6u) << c.about << ": blank lines are not read";
        EXPECT_EQ(r.retirees, c.retirees) << c.about;
    }
    // Two lines against one: keys could no longer be matched to lines by position, so the call is
    // refused.
    EXPECT_THROW(dedoublonner("a\nb", std::string_view("a b"), true), EngineError);
}

TEST(Dedoublonner, ThroughTheRegistry) {
    engine::Registry registry;
    enregistrer(registry);
    std::vector<engine::File> fichiers;
    // Neither option is sent, so this also fixes the defaults: case and edge spaces are both
    // ignored.
    Json r = engine::runToJson(registry, "dedupe-lines",
                               {{{"texte", "Paris\n paris "}, {"minuscules", "paris\n paris "}}, {}}, fichiers);
    EXPECT_EQ(r["value"]["texte"], "Paris");
    EXPECT_EQ(r["value"]["lues"], 2);
    EXPECT_EQ(r["value"]["conservees"], 1);
    EXPECT_EQ(r["value"]["retirees"], 1);
    r = engine::runToJson(registry, "dedupe-lines", {{{"texte", "Paris"}}, {}}, fichiers);
    EXPECT_EQ(r["error"]["values"]["champ"], "minuscules") << "ignoring case needs the page's lower-cased text";
}

// ---- Invisible characters -------------------------------------------------------------------------

TEST(Invisibles, ClassTable) {
    // Rows sit on the edges of the ranges: U+2064 is a parasite, U+2065 is in no class and U+2066
    // is a direction mark. U+2007 is typographic between two neighbours classed as spaces, so that
    // range cannot be tested as one block. U+1680 is white space for estEspace yet has no class
    // here.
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
    // Letters are paired by index, so both strings of a pair must keep the same length and order.
    // The first string holds Cyrillic or Greek letters that look like the Latin ones; retyping
    // them on a Latin keyboard would break the test without any visible change.
    const std::u32string cyrillique = U"аеорсухАВЕКМНОРСТУХіѕј", latinC = U"aeopcyxABEKMHOPCTYXisj";
    const std::u32string grec = U"οαρνΑΒΕΗΙΚΜΝΟΡΤΧ", latinG = U"oapvABEHIKMNOPTX";
    for (std::size_t i = 0; i < cyrillique.size(); ++i) EXPECT_EQ(lettreImitee(cyrillique[i]), latinC[i]) << i;
    for (std::size_t i = 0; i < grec.size(); ++i) EXPECT_EQ(lettreImitee(grec[i]), latinG[i]) << i;
    // The "a" and "o" here are real Latin letters, which imitate nothing. The loop also visits the
    // literal's terminating zero, which must give 0 too.
    for (char32_t c : U"aoбдβγЁ") EXPECT_EQ(lettreImitee(c), 0u) << notationU(c);
    EXPECT_EQ(notationU(0xAD), "U+00AD");
    EXPECT_EQ(notationU(0xE0041), "U+E0041");
}

TEST(Invisibles, CyrillicLetterInALatinWord) {
    // The second letter is the Cyrillic U+043E, hence position 1. It counts as a look-alike only,
    // not as a parasite.
    const auto r = inspecterInvisibles(u8(U"bоnjour"), {});
    EXPECT_EQ(r.trompeuses, 1u);
    EXPECT_EQ(r.parasites, 0u);
    ASSERT_EQ(r.lettres.size(), 1u);
    EXPECT_EQ(r.lettres[0].caractere, 0x043Eu);
    EXPECT_EQ(r.lettres[0].latin, U'o');
    EXPECT_EQ(r.lettres[0].premiere, 1u);
    EXPECT_EQ(r.nettoye, "bonjour");
    OptionsNettoyage garder;
    garder.corrigerLettres = false;
    EXPECT_EQ(inspecterInvisibles(u8(U"bоnjour"), garder).nettoye, u8(U"bоnjour"));
}

TEST(Invisibles, NarrowNoBreakSpaceIsKeptUnlessAsked) {
    const std::string texte = u8(U"Vraiment\u202F?");
    auto r = inspecterInvisibles(texte, {});
    EXPECT_EQ(r.typographiques, 1u);
    EXPECT_EQ(r.parasites, 0u);
    EXPECT_EQ(r.nettoye, texte);
    OptionsNettoyage o;
    o.remplacerInsecables = true;
    r = inspecterInvisibles(texte, o);
    EXPECT_EQ(r.nettoye, "Vraiment ?");
    // The findings describe the text as received, so the space is still listed although the
    // cleaned text no longer holds it.
    ASSERT_EQ(r.invisibles.size(), 1u);
    EXPECT_EQ(r.invisibles[0].classe, Classe::Typographique);
}

TEST(Invisibles, CountsDetailCleaningAndPreview) {
    // Two ZWSP, two RLO marks (one seen first), an em space, a tag letter (two UTF-16 units),
    // a Greek omicron and a Cyrillic a.
    const std::string texte = u8(U"\u202Ea\u200Bb\u2003c\u200Bο\U000E0041а\u202E");
    const auto r = inspecterInvisibles(texte, {});
    // Two U+202E, two U+200B and the tag letter make 5; the em space belongs to neither this count
    // nor the look-alikes. The length is 10 one-unit characters plus 2 units for the tag letter.
    // Cleaning drops the 5, turns the em space into an ordinary one and replaces the two
    // look-alikes, which leaves the 6 units of "ab coa".
    EXPECT_EQ(r.parasites, 5u);
    EXPECT_EQ(r.trompeuses, 2u);
    EXPECT_EQ(r.longueur, 12u);
    EXPECT_EQ(r.nettoye, "ab coa");
    EXPECT_EQ(r.longueurNettoyee, 6u);
    // Fatal on purpose: the loop below indexes four entries.
    ASSERT_EQ(r.invisibles.size(), 4u);
    const char32_t ordre[] = {0x202E, 0x200B, 0x2003, 0xE0041};  // by count, ties by first appearance
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(r.invisibles[i].caractere, ordre[i]) << i;
    EXPECT_EQ(r.invisibles[3].premiere, 8u) << "positions are in UTF-16 units";
    ASSERT_EQ(r.lettres.size(), 2u);
    EXPECT_EQ(r.lettres[0].caractere, 0x03BFu);

    // Flattens the preview into one string: red tokens in square brackets, amber ones in braces,
    // plain text bare. Invisible characters show their code, look-alikes show themselves.
    std::string apercu;
    for (const auto& m : r.apercu)
        apercu += m.jeton ? std::string(m.rouge ? "[" : "{") + m.texte + (m.rouge ? "]" : "}") : m.texte;
    EXPECT_EQ(apercu, u8(U"[U+202E]a[U+200B]b{U+2003}c[U+200B][ο][U+E0041][а][U+202E]"));
    EXPECT_FALSE(r.apercuTronque);

    // The values follow the field order of OptionsNettoyage, so moving a field there changes what
    // this line switches off. With all five off, the text comes back unchanged even though
    // characters were found.
    OptionsNettoyage rien{false, false, false, false, false};
    EXPECT_EQ(inspecterInvisibles(texte, rien).nettoye, texte);
}

TEST(Invisibles, PreviewStopsAt4000UnitsOnACodePointBoundary) {
    // The emoji would take units 4000 and 4001, so it is left out whole and the preview holds 3999
    // units. The ZWSP after it is needed even though it is not shown: without a finding there
    // would be no preview at all.
    std::string texte(3999, 'x');
    texte += u8(U"😀\u200B");
    auto r = inspecterInvisibles(texte, {});
    ASSERT_EQ(r.apercu.size(), 1u) << "the emoji straddles the limit and the ZWSP is past it";
    EXPECT_EQ(r.apercu[0].texte, std::string(3999, 'x'));
    EXPECT_TRUE(r.apercuTronque);
    EXPECT_TRUE(inspecterInvisibles("propre", {}).apercu.empty()) << "no preview when nothing was found";
}

TEST(Invisibles, SummaryThroughTheRegistry) {
    engine::Registry registry;
    enregistrer(registry);
    // One row for each summary. No-break spaces alone leave the text "propre". Direction marks
    // count as parasites, so U+200B and U+200E give 2. A look-alike selects the "trompeuses"
    // wording even with 0 parasites.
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
        // Fatal, because on an error reply the fields read below would not be there.
        ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
        EXPECT_EQ(r["value"]["resume"]["cle"], c.cle);
        EXPECT_EQ(r["value"]["resume"]["style"], c.style);
        EXPECT_EQ(r["value"]["resume"]["texte"], c.resume);
    }
    std::vector<engine::File> fichiers;
    const Json r = engine::runToJson(registry, "invisible-chars", {{{"texte", u8(U"bоn")}}, {}}, fichiers);
    EXPECT_EQ(r["value"]["lettres"][0]["libelle"], "Lettre non latine au tracé de « o »");
    EXPECT_EQ(r["value"]["lettres"][0]["code"], "U+043E");
    // An option must be a JSON boolean; the string "oui" is refused, not taken as true.
    const Json bad = engine::runToJson(registry, "invisible-chars", {{{"texte", "x"}, {"corrigerLettres", "oui"}}, {}}, fichiers);
    EXPECT_EQ(bad["error"]["code"], "argument");
}

}  // namespace
}  // namespace quorix::text
