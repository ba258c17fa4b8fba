/*
 * Tests the link builder from the single link to the registry entries. The link tests compare
 * whole addresses and the exact lists of alert codes, so a change of order fails as well as a
 * change of content. The batch test follows one text of seven lines through links, messages,
 * summary and CSV, and has Python read the file back. The last test goes through
 * engine::runToJson, where a refusal comes back as JSON and not as an exception.
 */
#include "engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorix::text {

// Declared by hand because engine.h does not declare it; the signature must stay the same as the
// definition's, or the test will not link.
void enregistrer_utm_builder(engine::Registry& registry);  // entry.cpp

namespace {

using engine::EngineError;
using engine::Json;

// Keeps the order of the messages and any repeats, so comparing the result checks both.
std::vector<std::string> codes(const std::vector<MessageUtm>& messages) {
    std::vector<std::string> c;
    for (const auto& m : messages) c.push_back(m.code);
    return c;
}

// Gives the first message with that code, or null. The pointer leads into the vector passed in, so
// it must not outlive it, and callers assert it before use.
const MessageUtm* trouver(const std::vector<MessageUtm>& messages, const std::string& code) {
    for (const auto& m : messages)
        if (m.code == code) return &m;
    return nullptr;
}

TEST(CampagneLien, ParametersGoBeforeTheFragmentAndEveryChangeIsReported) {
    const LienUtm l = construireLienUtm("https://Boutique.Example.fr/soldes?ref=12#haut",
                                        {"Newsletter", "email", "Soldes Été", "", "", ""}, {});
    EXPECT_EQ(l.lien,
              "https://boutique.example.fr/soldes?ref=12&utm_source=newsletter&utm_medium=email&utm_campaign=soldes-ete#haut");
    // Two and not three: "email" was already in its normal form, and empty values are not
    // reported.
    ASSERT_EQ(l.corrections.size(), 2u);
    EXPECT_EQ(l.corrections[0].texte, "utm_source : « Newsletter » → « newsletter »");
    EXPECT_EQ(l.corrections[1].texte, "utm_campaign : « Soldes Été » → « soldes-ete »");
    const MessageUtm* f = trouver(l.alertes, "fragment");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->niveau, "info");
    EXPECT_FALSE(l.erreur());
    EXPECT_TRUE(l.complet());

    // Without a query or a path; values outside the unreserved set are percent-encoded.
    const LienUtm m = construireLienUtm("http://example.org", {"a&b", "cpc", "x y", "", "", ""}, {false, false, false});
    // With the options off, "&" and the space survive normalising and reach the encoder. The space
    // must come out as %20, not "+", and the missing path as "/".
    EXPECT_EQ(m.lien, "http://example.org/?utm_source=a%26b&utm_medium=cpc&utm_campaign=x%20y");
}

TEST(CampagneLien, ExistingParametersAreReplacedInPlace) {
    const LienUtm l = construireLienUtm("https://example.org/p?utm_source=ancien&a=1&utm_source=bis&utm_medium=cpc",
                                        {"google", "cpc", "hiver", "", "", ""}, {});
    // The first utm_source keeps its place and the second is dropped. utm_medium is rewritten
    // where it stood, and utm_campaign, new to this address, goes to the end.
    EXPECT_EQ(l.lien, "https://example.org/p?utm_source=google&a=1&utm_medium=cpc&utm_campaign=hiver");
    // Both old values differ from the new one; the equal medium is not reported.
    std::vector<std::string> avant;
    for (const auto& m : l.alertes)
        if (m.code == "remplace") avant.push_back(m.valeurs["before"]);
    // Two messages for a single parameter: the pair that is dropped is reported as well as the one
    // that is overwritten.
    EXPECT_EQ(avant, (std::vector<std::string>{"ancien", "bis"}));
    EXPECT_EQ(trouver(l.alertes, "remplace")->texte, "utm_source valait « ancien » dans l'URL : remplacé par « google ».");
}

TEST(CampagneLien, RefusesWhatIsNoWebAddress) {
    const char* invalide = "URL invalide. Elle doit commencer par http:// ou https://.";
    const char* nonWeb = "Seuls les liens http et https portent des paramètres de campagne.";
    // The code and the text are both checked, so a bad address and a scheme other than http or
    // https cannot be mistaken for each other.
    struct Case {
        const char* url;
        const char* code;
        const char* message;
    } cases[] = {
        {"", "urlInvalide", invalide},
        {"example.org/page", "urlInvalide", invalide},
        {"https://", "urlInvalide", invalide},
        {"https:/example.org", "urlInvalide", invalide},
        {"https://exa mple.org/", "urlInvalide", invalide},
        {"https://example.org:80x/", "urlInvalide", invalide},
        {"https://exa\nmple.org/", "urlInvalide", invalide},
        {"ftp://example.org/f", "schemaNonWeb", nonWeb},
        {"mailto:contact@example.org", "schemaNonWeb", nonWeb},
        {"javascript:alert(1)", "schemaNonWeb", nonWeb},
    };
    for (const auto& c : cases) {
        try {
            construireLienUtm(c.url, {"google", "cpc", "x", "", "", ""}, {});
            // Reached when nothing was thrown, so an address wrongly accepted fails under its own
            // name and the loop goes on to the next case.
            ADD_FAILURE() << c.url;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code, c.code) << c.url;
            EXPECT_STREQ(e.what(), c.message) << c.url;
        }
    }
    // What does parse: user information, port, IPv6, spaces in the path.
    EXPECT_EQ(construireLienUtm("  HTTPS://u@Example.org:8443/a b  ", {"x", "y", "z", "", "", ""}, {}).lien,
              "https://u@example.org:8443/a%20b?utm_source=x&utm_medium=y&utm_campaign=z");
    // The colons inside the brackets must not be read as the start of a port, and the missing path
    // is added after the real one.
    EXPECT_EQ(construireLienUtm("http://[::1]:8080", {"x", "y", "z", "", "", ""}, {}).lien,
              "http://[::1]:8080/?utm_source=x&utm_medium=y&utm_campaign=z");
}

TEST(CampagneLien, Warnings) {
    struct Case {
        const char* about;
        std::string url;
        ValeursUtm v;
        std::vector<std::string> alertes;
    } cases[] = {
        {"nothing to say", "https://example.org/", {"google", "cpc", "x", "", "", ""}, {}},
        {"three missing values", "https://example.org/", {"", "", "", "", "", ""},
         {"sourceManquante", "supportManquant", "campagneManquante"}},
        {"source is the site itself", "https://www.Example.org/", {"Example", "referral", "x", "", "", ""}, {"lienInterne"}},
        {"first label of a subdomain", "https://boutique.example.org/", {"boutique", "referral", "x", "", "", ""},
         {"lienInterne"}},
        {"another label is no internal link", "https://boutique.example.org/", {"example", "referral", "x", "", "", ""}, {}},
        {"@ in an e-mail link", "https://example.org/?mail=jean@example.net", {"lettre", "email", "x", "", "", ""},
         {"arobase"}},
        {"@ with another medium", "https://example.org/?mail=jean@example.net", {"lettre", "cpc", "x", "", "", ""}, {}},
        {"utm_ inside the path", "https://example.org/UTM_source=google/page", {"google", "cpc", "x", "", "", ""},
         {"utmDansChemin"}},
        {"utm_id without a campaign", "https://example.org/", {"google", "cpc", "", "", "", "42"},
         {"campagneManquante", "idSansCampagne"}},
    };
    // The lists are compared whole, so a case with an empty list also proves that no other alert
    // appears. The about text names the case that fails.
    for (const auto& c : cases) EXPECT_EQ(codes(construireLienUtm(c.url, c.v, {}).alertes), c.alertes) << c.about;
    const LienUtm interne = construireLienUtm("https://www.example.org/", {"Example", "referral", "x", "", "", ""}, {});
    EXPECT_TRUE(interne.erreur());
    // Index 0 is enough: the same kind of link in the table above gives lienInterne as its one
    // alert.
    EXPECT_EQ(interne.alertes[0].niveau, "erreur");
}

TEST(CampagneLot, LinesDuplicatesErrorsAndSummary) {
    const std::string lignes =
        "Google, CPC\n"          // 1: the form's campaign
        "\n"                     // 2: blank, not counted
        "facebook;paid_social;Lancement;;visuel A\n"  // 3
        "google,cpc,\n"          // 4: exact duplicate of line 1
        "example,referral\n"     // 5: internal link, no link
        ",email\n"               // 6: no source, kept and marked
        "bing,cpc,=cmd|' /C calc'!A0\n";  // 7: a formula-looking campaign
    const LotUtm lot = construireLotUtm("https://example.org/offre", lignes, "printemps", {});
    EXPECT_EQ(lot.total, 6u);
    ASSERT_EQ(lot.liens.size(), 4u);
    EXPECT_EQ(lot.liens[0].ligne, 1u);
    EXPECT_EQ(lot.liens[0].lien.lien, "https://example.org/offre?utm_source=google&utm_medium=cpc&utm_campaign=printemps");
    EXPECT_EQ(lot.liens[1].lien.lien,
              "https://example.org/offre?utm_source=facebook&utm_medium=paid_social&utm_campaign=lancement&utm_content=visuel-a");
    EXPECT_EQ(lot.liens[2].ligne, 6u);
    EXPECT_FALSE(lot.liens[2].lien.complet());
    EXPECT_EQ(lot.resume, "4 lien(s) généré(s) sur 6 ligne(s) saisie(s).");

    std::vector<std::string> textes;
    for (const auto& m : lot.messages) textes.push_back(m.texte);
    ASSERT_EQ(textes.size(), 3u);
    EXPECT_EQ(textes[0], "ligne 4 — doublon exact de la ligne 1, ignorée");
    // rfind with position 0 tests the start of the text; the rest of the sentence is left free to
    // change.
    EXPECT_EQ(textes[1].rfind("ligne 5 — La source « example »", 0), 0u) << textes[1];
    EXPECT_EQ(textes[2].rfind("ligne 6 — utm_source manquant", 0), 0u) << textes[2];

    // The CSV read back by Python's csv module: header, values, the guard before "=".
    const std::string csv = csvLiensUtm(lot);
    // The byte-order mark has to come before the first column name, and the header line has to end
    // with CR LF.
    ASSERT_EQ(csv.rfind("\xEF\xBB\xBFutm_source;utm_medium;utm_campaign;utm_term;utm_content;lien\r\n", 0), 0u);
    const std::filesystem::path dir = QUORIX_TEST_TMP;
    std::filesystem::create_directories(dir);
    const auto chemin = dir / "liens-utm.csv";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(chemin, std::ios::binary) << csv;
    // utf-8-sig removes the byte-order mark, which would otherwise stick to the first column name,
    // and newline='' leaves the line ends to the csv module.
    const std::string cmd = "python3 -c \"import csv,json,sys; f=open(sys.argv[1],encoding='utf-8-sig',newline=''); "
                            "print(json.dumps(list(csv.reader(f,delimiter=';'))))\" " + chemin.string();
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string sortie;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) sortie.append(buf, n);
    // A failed Python run gives a non-zero status and stops the test here, before its output is
    // parsed as JSON.
    ASSERT_EQ(pclose(p), 0);
    const Json lu = Json::parse(sortie);
    ASSERT_EQ(lu.size(), 5u);
    // Row 0 is the header, so row 2 is liens[1]. The empty term must keep its cell, or the content
    // would slide into its column.
    EXPECT_EQ(lu[2], Json({"facebook", "paid_social", "lancement", "", "visuel-a", lot.liens[1].lien.lien}));
    // Normalising gave the lower case and the hyphens; the apostrophe in front is the CSV's guard,
    // which keeps a spreadsheet from running the cell as a formula.
    EXPECT_EQ(lu[4][2], "'=cmd|'-/c-calc'!a0");
    // The guard belongs to the CSV cell alone, and the link beside it must be the one in the
    // batch, unchanged.
    EXPECT_EQ(lu[4][5], lot.liens[3].lien.lien);
}

TEST(CampagneRegistre, EntriesAnswerThroughTheBoundary) {
    engine::Registry registry;
    enregistrer_utm_builder(registry);
    std::vector<engine::File> fichiers;
    Json r = engine::runToJson(registry, "utm-builder",
                               {{{"url", "https://example.org/#a"}, {"source", "X"}, {"medium", "cpc"}, {"campaign", "c"}}, {}},
                               fichiers);
    ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_EQ(r["value"]["lien"], "https://example.org/?utm_source=x&utm_medium=cpc&utm_campaign=c#a");
    r = engine::runToJson(registry, "utm-builder", {{{"url", "ftp://x"}}, {}}, fichiers);
    // The code thrown by decouperUrl must reach the caller as it is, since the caller tells errors
    // apart by it.
    EXPECT_EQ(r["error"]["code"], "schemaNonWeb");
    r = engine::runToJson(registry, "utm-builder.lot",
                          {{{"url", "https://example.org/"}, {"lignes", "a,b,c"}, {"campaign", ""}}, {}}, fichiers);
    ASSERT_TRUE(r["ok"]) << r.dump();
    // The same vector is passed to all three runs, and at the end it must hold the batch's CSV and
    // nothing else.
    ASSERT_EQ(fichiers.size(), 1u);
    EXPECT_EQ(fichiers[0].name, "liens-utm.csv");
}

}  // namespace
}  // namespace quorix::text
