/*
 * Checks the social counter against figures worked out by hand and against ICU. ICU's character
 * iterator supplies the grapheme offsets a page would send, and `compter` passes them on, so most
 * tests exercise segmentation and counting together. Other tests call compterSocial directly, to
 * leave the offsets out, send bad ones or choose X's weights. One test goes through the registry
 * with JSON input, which covers the checks on argument types and the wording of the result.
 */
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

#include "caracteres.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <vector>

namespace quorix::text {

// Has to stay outside the unnamed namespace below: declared in there, it would name another
// function, local to this translation unit, and linking would fail.
void enregistrer_social_char_count(engine::Registry& registry);  // entry.cpp

namespace {

using engine::EngineError;
using engine::Json;

// ---- The platform's half, played by ICU (which the webview itself uses) -------------------

// UTF-16 offsets where the graphemes of `s` begin, as Intl.Segmenter gives them.
std::vector<std::size_t> debutsGraphemes(const std::string& s) {
    // Converting to UTF-16 first makes the iterator's positions UTF-16 offsets, the unit
    // compterSocial expects. The iterator reads from `u`, which must outlive it.
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale("fr"), e));
    EXPECT_TRUE(U_SUCCESS(e));
    it->setText(u);
    std::vector<std::size_t> v;
    // The iterator also reports the end of the text as a boundary; p < u.length() leaves it out,
    // and gives an empty list for empty text.
    for (int32_t p = it->first(); p != icu::BreakIterator::DONE && p < u.length(); p = it->next())
        v.push_back(static_cast<std::size_t>(p));
    return v;
}

// Counts with the default weighting, one per grapheme. `lien` left at 0 keeps links at their real
// length.
CompteSocial compter(const std::string& s, std::size_t limite, std::size_t lien = 0) {
    return compterSocial(s, debutsGraphemes(s), limite, lien);
}

std::string repeter(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// ---- Social counter ---------------------------------------------------------------------------

TEST(Reseaux, SegmentsSms) {
    struct Cas {
        const char* about;
        std::string texte;
        bool gsm;
        std::size_t unites, segments, capacite, restant;
    };
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600
    // The remainders follow from segments × capacity − units: 2 × 153 − 161 = 145, and with the
    // euro sign 2 × 153 − 162 = 144. The 71 units are é for 1, the emoji for 2 and 68 letters,
    // leaving 2 × 67 − 71 = 63.
    const std::vector<Cas> cas = {
        {"160 septets fit one segment", repeter("a", 160), true, 160, 1, 160, 0},
        {"161 septets: two segments of 153", repeter("a", 161), true, 161, 2, 153, 145},
        {"the euro sign costs two septets", "€" + repeter("a", 160), true, 162, 2, 153, 144},
        {"the euro sign among 159 others still fits", "€" + repeter("a", 158), true, 160, 1, 160, 0},
        {"every extension character costs two", "^{}\\[~]|€", true, 18, 1, 160, 142},
        {"accented letters of the alphabet stay GSM", "àèéìòùÇÉÄÖÑÜäöñüß¿¡§¤Δ", true, 22, 1, 160, 138},
        {"one emoji switches to UCS-2", emoji, false, 2, 1, 70, 68},
        {"lower-case ç is not in the alphabet", "ça", false, 2, 1, 70, 68},
        {"71 units: two segments of 67", "é" + emoji + repeter("a", 68), false, 71, 2, 67, 63},
        {"empty text: one empty segment", "", true, 0, 1, 160, 160},
    };
    for (const auto& c : cas) {
        // segmentsSms takes code points, so the UTF-8 of the table is decoded first.
        const Sms s = segmentsSms(decoderUtf8(c.texte));
        EXPECT_EQ(s.gsm, c.gsm) << c.about;
        EXPECT_EQ(s.unites, c.unites) << c.about;
        EXPECT_EQ(s.segments, c.segments) << c.about;
        EXPECT_EQ(s.capacite, c.capacite) << c.about;
        EXPECT_EQ(s.restant, c.restant) << c.about;
        EXPECT_EQ(s.concatene, c.segments > 1) << c.about;
    }
}

TEST(Reseaux, PictographiquesCommeIcu) {
    // Mismatches are collected rather than asserted one by one, so a table that disagrees with the
    // linked ICU gives one message instead of thousands. A change of Unicode data in ICU can make
    // this fail with the engine untouched.
    std::vector<char32_t> ecarts;
    for (char32_t c = 0; c < 0x110000; ++c)
        if (estPictographique(c) != static_cast<bool>(u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC)))
            ecarts.push_back(c);
    // The streamed part is evaluated only on failure, so ecarts[0] is not read from an empty
    // vector.
    EXPECT_TRUE(ecarts.empty()) << ecarts.size() << " écarts, le premier U+" << std::hex << static_cast<unsigned>(ecarts[0]);
}

TEST(Reseaux, GraphemesEtUnites) {
    // Family: man, ZWJ, woman, ZWJ, girl.
    const std::string famille = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    // Three emoji of two units and two joiners of one make 8 UTF-16 units over 5 code points, all
    // in one grapheme.
    const CompteSocial f = compter(famille, 280);
    EXPECT_EQ(f.compte, 1u);
    EXPECT_EQ(f.utf16, 8u);
    EXPECT_EQ(f.pointsCode, 5u);
    EXPECT_EQ(f.utf8, famille.size());
    EXPECT_EQ(f.composes, 1u);
    EXPECT_FALSE(f.approximation);

    // Without the page's segmenter every code point counts, and the result says so.
    const CompteSocial a = compterSocial(famille, std::nullopt, 280, 0);
    EXPECT_EQ(a.compte, 5u);
    EXPECT_TRUE(a.approximation);

    // A decomposed é is one character of two units; © is pictographic in one unit; CR LF is
    // one line break; words are parted by any white space.
    const CompteSocial m = compter("Cafe\xCC\x81 \xC2\xA9\r\nvu\xC2\xA0ici", 100);
    // Thirteen is C, a, f, é, the space, ©, the line feed, v, u, the no-break space, i, c, i. The
    // combining accent adds the fourteenth UTF-16 unit.
    EXPECT_EQ(m.graphemes, 13u);
    EXPECT_EQ(m.utf16, 14u);
    EXPECT_EQ(m.sautsLigne, 1u);
    // "Café", "©", "vu" and "ici": the symbol standing alone is a word, and the no-break space
    // separates like any other.
    EXPECT_EQ(m.mots, 4u);
    EXPECT_EQ(m.composes, 2u);
}

TEST(Reseaux, SeuilsDuTitre) {
    struct Cas {
        const char* about;
        std::size_t longueur, limite;
        Etat etat;
        std::size_t restant, depassement;
    };
    // The 90 % test is done in integers: 252 × 10 equals 280 × 9 = 2520 and stays a success, while
    // 253 × 10 = 2530 goes over.
    const std::vector<Cas> cas = {
        {"exactly 90 % is still a success", 90, 100, Etat::Succes, 10, 0},
        {"one more is near the limit", 91, 100, Etat::Neutre, 9, 0},
        {"at the limit, nothing left", 100, 100, Etat::Neutre, 0, 0},
        {"one over", 101, 100, Etat::Erreur, 0, 1},
        {"90 % of 280 is 252", 252, 280, Etat::Succes, 28, 0},
        {"253 of 280", 253, 280, Etat::Neutre, 27, 0},
        {"empty", 0, 1, Etat::Succes, 1, 0},
    };
    for (const auto& c : cas) {
        const CompteSocial r = compter(repeter("x", c.longueur), c.limite);
        EXPECT_EQ(r.etat, c.etat) << c.about;
        EXPECT_EQ(r.restant, c.restant) << c.about;
        EXPECT_EQ(r.depassement, c.depassement) << c.about;
        // The case at 101 of 100 is the one that needs the cap on the bar.
        EXPECT_LE(r.remplissage, 1.0) << c.about;
    }
    EXPECT_THROW(compter("x", 0), EngineError);
}

TEST(Reseaux, Liens) {
    // A 60-character link counts 23 on a platform that shortens links, its real length elsewhere.
    const std::string url = "https://www.exemple.fr/" + repeter("a", 37);
    ASSERT_EQ(url.size(), 60u);
    const CompteSocial x = compter("Voir " + url + ".", 280, 23);
    // Five for "Voir ", 23 for the link, and one for the full stop, which is not part of it. The
    // raw count is 66, hence the saving of 37.
    EXPECT_EQ(x.compte, 5u + 23u + 1u);
    EXPECT_EQ(x.graphemes, 66u);
    EXPECT_EQ(x.economie, 37u);
    ASSERT_EQ(x.liens.size(), 1u);
    EXPECT_EQ(x.liens[0].lien, url);  // 60 characters: shown whole, without the full stop
    EXPECT_EQ(x.liens[0].reelle, 60u);
    EXPECT_EQ(x.liens[0].comptee, 23u);
    EXPECT_EQ(compter(url, 280, 0).compte, 60u);

    // One character more, 61, is enough to have the displayed link shortened.
    const CompteSocial long_ = compter(url + "b", 280, 23);
    EXPECT_EQ(long_.liens[0].lien, url.substr(0, 57) + "…");

    struct Cas {
        const char* texte;
        std::vector<std::string> liens;
    };
    const std::vector<Cas> cas = {
        {"http://a.b/c?d=1 et https://x.y", {"http://a.b/c?d=1", "https://x.y"}},
        {"voir www.quorix.app/outils, puis www.rien", {"www.quorix.app/outils"}},
        {"<https://q.fr/x> \"https://q.fr/y\"", {"https://q.fr/x", "https://q.fr/y"}},
        {"HTTPS://Q.FR/Z!", {"HTTPS://Q.FR/Z"}},
        {"https:// seul, awww.exemple.fr, http://", {}},
    };
    for (const auto& c : cas) {
        const CompteSocial r = compter(c.texte, 500, 23);
        std::vector<std::string> trouves;
        for (const auto& l : r.liens) trouves.push_back(l.lien);
        EXPECT_EQ(trouves, c.liens) << c.texte;
    }
}

TEST(Reseaux, CoupeEtExtrait) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string texte = repeter(emoji, 5) + repeter("b", 200);
    // Five emoji and one "b" fill the limit of 6. The 199 letters left exceed the 120 an excerpt
    // holds, so it is marked as cut.
    const CompteSocial r = compter(texte, 6);
    EXPECT_EQ(r.coupe, repeter(emoji, 5) + "b");
    EXPECT_EQ(r.depassement, 199u);
    EXPECT_EQ(r.extrait, repeter("b", 120));
    EXPECT_TRUE(r.extraitTronque);
    EXPECT_EQ(compter(texte, 500).coupe, texte);
    EXPECT_EQ(compter(texte, 500).extrait, "");

    // A link that no longer fits whole is left out rather than cut in half.
    const std::string lien = "https://exemple.fr/page";
    // The link counts 23, so "ab " plus the link makes 26: too much for 20, while 27 leaves room
    // for the space after it but not for the "c".
    EXPECT_EQ(compter("ab " + lien + " cd", 20, 23).coupe, "ab ");
    EXPECT_EQ(compter("ab " + lien + " cd", 27, 23).coupe, "ab " + lien + " ");
    // CR LF read as one line feed.
    EXPECT_EQ(compter("a\r\nb", 2).coupe, "a\n");
}

TEST(Reseaux, HashtagsEtMentions) {
    // "x#non" is skipped because its sign follows a letter, and "# " because no name follows.
    const CompteSocial r = compter("#Été #été #ete x#non #_ # @Marie.Dupont. @marie.dupont @Bob #ÉTÉ", 500);
    EXPECT_EQ(r.hashtags.nombre, 5u);  // #Été #été #ete #_ #ÉTÉ
    // #été and #ÉTÉ repeat #Été once case is folded. #ete stays apart, since accents are not
    // folded.
    EXPECT_EQ(r.hashtags.doublons, 2u);
    EXPECT_EQ(r.hashtags.repetees, std::vector<std::string>{"#Été"});
    EXPECT_EQ(r.hashtags.graphemes, 4u + 4u + 4u + 2u + 4u);
    // The dot after the first mention is dropped, so its key equals that of the second; @Bob is
    // the third.
    EXPECT_EQ(r.mentions.nombre, 3u);
    EXPECT_EQ(r.mentions.doublons, 1u);
    EXPECT_EQ(r.mentions.repetees, std::vector<std::string>{"@Marie.Dupont"});
}

TEST(Reseaux, DebutsRefuses) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    // In order: an offset past the two units of "ab", one that does not increase, one between the
    // halves of a surrogate pair, and a UTF-8 lead byte with nothing after it.
    EXPECT_THROW(compterSocial("ab", std::vector<std::size_t>{0, 3}, 10, 0), EngineError);
    EXPECT_THROW(compterSocial("ab", std::vector<std::size_t>{1, 1}, 10, 0), EngineError);
    EXPECT_THROW(compterSocial(emoji, std::vector<std::size_t>{0, 1}, 10, 0), EngineError);
    EXPECT_THROW(compterSocial("\xC3", std::nullopt, 10, 0), EngineError);
    // The start of the text is always one, even when the page forgets it.
    EXPECT_EQ(compterSocial("ab", std::vector<std::size_t>{1}, 10, 0).compte, 2u);
}

TEST(Reseaux, EntreeDuRegistre) {
    engine::Registry reg;
    enregistrer_social_char_count(reg);
    std::vector<engine::File> fichiers;
    const Json ok = engine::runToJson(reg, "social-char-count",
                                      {{{"texte", std::string(161, 'a')}, {"limite", 160}}, {}}, fichiers);
    // Asserted rather than expected, so that a refused call stops here with its full answer
    // printed instead of going on to read a value.
    ASSERT_TRUE(ok["ok"].get<bool>()) << ok.dump();
    EXPECT_EQ(ok["value"]["titre"]["cle"], "over");
    EXPECT_EQ(ok["value"]["titre"]["style"], "erreur");
    EXPECT_EQ(ok["value"]["titre"]["texte"], "161 sur 160 — 1 caractère(s) de trop.");
    EXPECT_EQ(ok["value"]["barre"]["teinte"], "rouge");
    // The same 161 letters are one over the limit of 160 and one too many for a single SMS.
    EXPECT_EQ(ok["value"]["sms"]["segments"], 2);
    // A limit of 0, a fractional limit, offsets given as a string and a negative offset must each
    // come back as a refusal in the JSON, not as an exception.
    for (const Json& mauvais : {Json{{"texte", "a"}, {"limite", 0}}, Json{{"texte", "a"}, {"limite", 2.5}},
                                Json{{"texte", "a"}, {"limite", 5}, {"graphemes", "0"}},
                                Json{{"texte", "a"}, {"limite", 5}, {"graphemes", {-1}}}}) {
        const Json r = engine::runToJson(reg, "social-char-count", {mauvais, {}}, fichiers);
        EXPECT_FALSE(r["ok"].get<bool>()) << mauvais.dump();
    }
}

// X's weights at the edges of its light ranges, one code point at a time, and what they do
// to the cut at the limit: whole characters, never past the limit's weight.
TEST(CompteSocial, XWeightsAtTheEdgesOfTheirRanges) {
    // The values come in neighbours on either side of a boundary, such as U+10FF and U+1100 or
    // U+200D and U+200E, so a range off by one fails. U+1F600 gets its 2 as an emoji.
    const struct { char32_t c; std::size_t poids; } cas[] = {
        {U'a', 1},      {0x00E9, 1},    {0x05D0, 1},    {0x0627, 1},    {0x0915, 1},  {0x10FF, 1},
        {0x1100, 2},    {0x1FFF, 2},    {0x2000, 1},    {0x200D, 1},    {0x200E, 2},  {0x200F, 2},
        {0x2010, 1},    {0x201F, 1},    {0x2020, 2},    {0x2031, 2},    {0x2032, 1},  {0x2037, 1},
        {0x2038, 2},    {0x3042, 2},    {0x4E2D, 2},    {0xAC00, 2},    {0xFF21, 2},  {0x1F600, 2},
    };
    for (const auto& k : cas) {
        std::string t;
        ajouterUtf8(t, k.c);
        // With a single code point, leaving the offsets out changes nothing, and the link length
        // of 23 has no link to apply to.
        EXPECT_EQ(compterSocial(t, std::nullopt, 280, 23, Ponderation::X).compte, k.poids) << std::hex << std::uint32_t(k.c);
        EXPECT_EQ(compterSocial(t, std::nullopt, 280, 23).compte, 1u) << std::hex << std::uint32_t(k.c);
    }
    // 3 Latin letters and 2 ideographs: weight 7; at a limit of 6 the cut keeps "abc中" (5),
    // at 4 only "abc": half an ideograph is never kept.
    const CompteSocial r = compterSocial("abc中文", std::nullopt, 6, 23, Ponderation::X);
    EXPECT_EQ(r.compte, 7u);
    // Measured from the limit, not from the cut: 7 − 6 = 1, although the character left out weighs
    // 2.
    EXPECT_EQ(r.depassement, 1u);
    EXPECT_EQ(r.coupe, "abc中");
    EXPECT_EQ(compterSocial("abc中文", std::nullopt, 4, 23, Ponderation::X).coupe, "abc");
}

}  // namespace
}  // namespace quorix::text
