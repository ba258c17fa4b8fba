#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

#include "caracteres.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace quorix::text {

void enregistrer_keyword_density(engine::Registry& registry);  // entry.cpp

namespace {

using engine::EngineError;
using engine::Json;

// ---- Keyword density -----------------------------------------------------------------------------

TEST(Densite, Mots) {
    struct Cas {
        std::u32string texte;
        std::vector<std::u32string> mots;
    };
    const std::vector<Cas> cas = {
        {U"l'eau porte-monnaie -x- a--b 2024", {U"l", U"eau", U"porte-monnaie", U"x", U"a", U"b", U"2024"}},
        {U"été, «\u00a0ok\u00a0» ; كتاب٣", {U"été", U"ok", U"كتاب٣"}},
        {U"e\u0301te\u0301 x\u2011y", {U"e\u0301te\u0301", U"x-y"}},
        {U"  ", {}},
    };
    for (const auto& c : cas) EXPECT_EQ(motsDe(c.texte), c.mots) << encoderUtf8(c.texte);
}

OptionsDensite options(std::size_t longueurMin = 3, std::vector<std::string> outils = {"le", "la", "de", "et", "un"}) {
    OptionsDensite o;
    o.longueurMin = longueurMin;
    o.motsOutils = std::move(outils);
    return o;
}

TEST(Densite, ClassementsEtChiffres) {
    const std::string t = "Le chat mange. Le chat dort ! Un chien et un chat jouent 2024 fois… Fin";
    std::string p = t;  // already lower-case but for the capitals below
    for (auto& c : p) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const Densite d = analyserDensite(t, p, options());
    EXPECT_EQ(d.total, 15u);
    EXPECT_EQ(d.phrases, 4u);
    EXPECT_EQ(d.caracteres, 71u);
    // Kept: chat ×3, mange, dort, chien, jouent, fois, fin (2024 only digits; le, un, et stop words).
    EXPECT_EQ(d.retenus, 9u);
    ASSERT_FALSE(d.mots.termes.empty());
    EXPECT_EQ(d.mots.termes[0].terme, "chat");
    EXPECT_EQ(d.mots.termes[0].occurrences, 3u);
    EXPECT_NEAR(d.mots.termes[0].densite, 100.0 / 3, 1e-9);
    // "le chat" twice over 14 positions; "et un" (two stop words) never listed.
    EXPECT_EQ(d.paires.termes[0].terme, "le chat");
    EXPECT_EQ(d.paires.termes[0].occurrences, 2u);
    EXPECT_NEAR(d.paires.termes[0].densite, 200.0 / 14, 1e-9);
    for (const auto& x : d.paires.termes) EXPECT_NE(x.terme, "et un");
    EXPECT_EQ(d.triplets.base, 13u);
    EXPECT_NEAR(d.diversite, 100.0 * 11 / 15, 1e-9);  // le, chat, un each repeated
    EXPECT_NEAR(d.motsParPhrase, 15.0 / 4, 1e-9);
    ASSERT_EQ(d.diagnostic.size(), 1u);
    EXPECT_EQ(d.diagnostic[0].cle, "aucune");  // chat: 33 %, but only 3 times
}

TEST(Densite, EgalitesGardeesPourLaPage) {
    // 40 distinct words each seen twice: more than 30 entries, so only repeats are listed, and
    // the cut at 5 keeps every tie for the page's collation to order.
    std::string t;
    for (int i = 0; i < 40; ++i) t += "mot" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i) + " ";
    t += t + "seul";
    OptionsDensite o = options();
    o.nombre = 5;
    const Densite d = analyserDensite(t, t, o);
    EXPECT_EQ(d.mots.termes.size(), 40u);
    for (const auto& x : d.mots.termes) EXPECT_EQ(x.occurrences, 2u);
    // Fewer than 30 entries: words seen once are listed too.
    EXPECT_EQ(analyserDensite("un deux trois", "un deux trois", options(1, {})).mots.termes.size(), 3u);
}

TEST(Densite, Diagnostics) {
    // One term hammered: 6 times over 12 kept words.
    const std::string r = "prix prix prix prix prix prix alpha beta gamma delta epsilon zeta.";
    const Densite d = analyserDensite(r, r, options());
    ASSERT_FALSE(d.diagnostic.empty());
    EXPECT_EQ(d.diagnostic[0].cle, "repetition");
    EXPECT_EQ(d.diagnostic[0].terme, "prix");
    EXPECT_NEAR(d.diagnostic[0].valeur, 50.0, 1e-9);

    // 4 occurrences are not enough, whatever the density.
    const std::string q = "prix prix prix prix alpha.";
    EXPECT_EQ(analyserDensite(q, q, options()).diagnostic[0].cle, "aucune");

    // A long sentence and a thin vocabulary.
    std::string longue;
    for (int i = 0; i < 130; ++i) longue += (i % 3 == 0 ? "alpha " : i % 3 == 1 ? "beta " : "gamma ");
    const Densite l = analyserDensite(longue, longue, options());
    std::vector<std::string> cles;
    for (const auto& x : l.diagnostic) cles.push_back(x.cle);
    EXPECT_EQ(cles, (std::vector<std::string>{"repetition", "repetition", "repetition", "diversite", "phrases"}));
}

TEST(Densite, Comparaison) {
    const std::string a = "jardin potager tomates tomates", b = "jardin balcon tomates fraises fraises fraises balcon";
    const Densite d = analyserDensite(a, a, options(), std::string_view(b));
    ASSERT_TRUE(d.comparaison);
    const auto& c = *d.comparaison;
    EXPECT_EQ(c.retenusA, 4u);
    EXPECT_EQ(c.retenusB, 7u);
    EXPECT_EQ(c.communs, 2u);            // jardin, tomates
    EXPECT_EQ(c.seulementA, 1u);         // potager
    EXPECT_EQ(c.seulementB, 2u);         // balcon, fraises
    EXPECT_NEAR(c.jaccard, 2.0 / 5, 1e-12);
    ASSERT_EQ(c.nouveaux.termes.size(), 2u);
    EXPECT_EQ(c.nouveaux.termes[0].terme, "fraises");
    EXPECT_EQ(c.nouveaux.termes[1].terme, "balcon");
}

TEST(Densite, Refus) {
    OptionsDensite o = options(0);
    EXPECT_THROW(analyserDensite("a", "a", o), EngineError);
    o = options(13);
    EXPECT_THROW(analyserDensite("a", "a", o), EngineError);
    o = options();
    o.nombre = 101;
    EXPECT_THROW(analyserDensite("a", "a", o), EngineError);
    EXPECT_THROW(analyserDensite("a", "\xFF", options()), EngineError);
}

// The CSV read back by Python's csv module: the site convention (BOM, ";", CR LF, decimal
// comma) as a spreadsheet-minded reader sees it, ties in the page's order.
TEST(Densite, CsvLuParPython) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 absent";
    const std::string t = "somme somme somme tarte tarte-fine tarte-fine ordre ordre";
    const Densite d = analyserDensite(t, t, options());
    const std::string csv = csvDensite(d, 20, {"tarte-fine", "ordre", "somme"});
    ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    namespace fs = std::filesystem;
    fs::create_directories(QUORIX_TEST_TMP);
    const std::string chemin = std::string(QUORIX_TEST_TMP) + "/densite-mots-cles.csv";
    std::ofstream(chemin, std::ios::binary) << csv;
    const std::string commande =
        "python3 -c \"import csv,sys\nwith open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
        " r = list(csv.reader(f, delimiter=';'))\nprint('|'.join(','.join(l) for l in r))\nprint(open(sys.argv[1],'rb').read().count(b'\\r\\n'))\" " +
        chemin;
    std::string lu;
    if (FILE* f = popen(commande.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, f)) lu += buf;
        pclose(f);
    }
    // somme ×3 over 8 kept words, 37,5 % ; tarte-fine and ordre tie at 2 in the page's order.
    EXPECT_EQ(lu, "terme,occurrences,densite_pourcent|somme,3,37,5000|tarte-fine,2,25,0000|ordre,2,25,0000|tarte,1,12,5000\n5\n");
}

TEST(Densite, EntreeDuRegistre) {
    engine::Registry reg;
    enregistrer_keyword_density(reg);
    std::vector<engine::File> fichiers;
    const Json ok = engine::runToJson(
        reg, "keyword-density",
        {{{"texte", "Un Deux deux"}, {"prepare", "un deux deux"}, {"csv", true}, {"ordre", {"deux"}}}, {}}, fichiers);
    ASSERT_TRUE(ok["ok"].get<bool>()) << ok.dump();
    ASSERT_EQ(fichiers.size(), 1u);
    EXPECT_EQ(fichiers[0].name, "densite-mots-cles.csv");
    EXPECT_EQ(ok["value"]["mots"]["termes"][0]["terme"], "deux");
    for (const Json& mauvais : {Json{{"texte", "a"}, {"prepare", "a"}, {"nombre", 4}},
                                Json{{"texte", "a"}, {"prepare", "a"}, {"motsOutils", "le"}},
                                Json{{"texte", "a"}}}) {
        const Json r = engine::runToJson(reg, "keyword-density", {mauvais, {}}, fichiers);
        EXPECT_FALSE(r["ok"].get<bool>()) << mauvais.dump();
    }
}

}  // namespace
}  // namespace quorix::text
