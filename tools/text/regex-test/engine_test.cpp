#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorix::text {
void enregistrer_regex_test(engine::Registry& registry);  // entry.cpp
}

namespace {

using namespace quorix::text;
using quorix::engine::Json;

// ---- Regular expressions ------------------------------------------------------------------

// The reading as one line: key(values)[court], sentences parted by " | ".
std::string lecture(std::string_view motif) {
    std::string out;
    for (const auto& p : lireMotif(motif)) {
        if (!out.empty()) out += " | ";
        out += p.cle;
        if (!p.valeurs.empty()) out += p.valeurs.dump();
        if (p.court) out += "[court]";
    }
    return out;
}

TEST(JetonRegex, PatternReadLeftToRight) {
    const struct { const char* motif; const char* attendu; } cas[] = {
        {R"((\d{2})/(\d{2})/(\d{4}))",
         R"(groupe{"number":1} | chiffre | exactement{"count":"2"} | finGroupe | texte{"text":"/"} | groupe{"number":2} | chiffre | exactement{"count":"2"} | finGroupe | texte{"text":"/"} | groupe{"number":3} | chiffre | exactement{"count":"4"} | finGroupe)"},
        {R"(^\w+@[a-z.]+$)", R"(debut | mot | unOuPlus | texte{"text":"@"} | unDes{"characters":"a-z."} | unOuPlus | fin)"},
        {R"([^\]x]*?.+?a{2,}?b{1,3}c??)",
         R"(sauf{"characters":"\\]x"} | zeroOuPlus[court] | point | unOuPlus[court] | texte{"text":"a"} | auMoins{"count":"2"}[court] | texte{"text":"b"} | entre{"min":"1","max":"3"} | texte{"text":"c"} | facultatif | facultatif)"},
        {R"((?<an>\d)(?:x)(?=y)(?!z)(?<=w)(?<!v)|(q))",
         R"(groupeNomme{"name":"an","number":1} | chiffre | finGroupe | sansCapture | texte{"text":"x"} | finGroupe | suiviDe | texte{"text":"y"} | finGroupe | pasSuiviDe | texte{"text":"z"} | finGroupe | precedeDe | texte{"text":"w"} | finGroupe | pasPrecedeDe | texte{"text":"v"} | finGroupe | ouBien | groupe{"number":2} | texte{"text":"q"} | finGroupe)"},
        {R"(\D\W\S\s\b\B\n\t\.\é\u)",
         R"(nonChiffre | nonMot | nonEspace | espace | limite | nonLimite | sautLigne | tabulation | litteral{"character":"."} | litteral{"character":"é"} | litteral{"character":"u"})"},
        // Braces of no quantifier shape are text; unfinished constructs read as far as they go.
        {R"(a{,2}b{x}c{2)", R"(texte{"text":"a{,2}b{x}c{2"})"},
        {R"([abc)", R"(unDes{"characters":"abc"})"},
        {R"([a\)", R"(unDes{"characters":"a\\"})"},
        {R"((?<nom)", R"(groupeNomme{"name":"nom","number":1})"},
        {"\\", R"(litteral{"character":"\\"})"},
        {"caf\xc3\xa9 \xf0\x9f\x98\x80", R"(texte{"text":"café 😀"})"},
        {"", ""},
    };
    for (const auto& c : cas) EXPECT_EQ(lecture(c.motif), c.attendu) << c.motif;
}

TEST(JetonRegex, OptionsKeepKnownLettersOnce) {
    EXPECT_EQ(filtrerOptions("g"), "g");
    EXPECT_EQ(filtrerOptions("iggxmIi s-uyy"), "igmsuy");
    EXPECT_EQ(filtrerOptions("dv"), "");

    quorix::engine::Registry registre;
    enregistrer_regex_test(registre);
    std::vector<quorix::engine::File> fichiers;
    const Json r = quorix::engine::runToJson(registre, "regex-test", {{{"motif", "a"}, {"options", "mi"}}, {}}, fichiers);
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_EQ(r["value"]["options"], "mi");
    EXPECT_EQ(r["value"]["drapeaux"], "gmi");  // every occurrence is always listed
}

}  // namespace
