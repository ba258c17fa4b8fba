/*
 * Checks the generator and its writers against values obtained elsewhere: known seeds and draws,
 * known check digits, regular expressions, and Python scripts that read the written files back.
 * Requests built by demande carry a fixed day, so their tables are the same at each run. Two tests
 * write files through tmp and ecrire, then run python3 through executer, where a failed assertion
 * in the script becomes an exception. The last test goes through the registry and looks at the
 * JSON and the files it returns.
 */
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace quorix::text {

void enregistrer_fake_data(engine::Registry& registry);  // entry.cpp

namespace {

using engine::EngineError;
using engine::Json;

// Also the order of the cells in a full row, which the numeric indexes below rely on: 0 is id, 4
// email, 12 iban, 17 actif.
const std::vector<std::string> kTous(std::begin(kChampsDonnees), std::end(kChampsDonnees));
const std::vector<std::string> kDefaut = {"id", "prenom", "nom", "email", "ville", "montant", "statut"};

// An empty name gives the directory itself, which the test comparing the three formats passes to
// its script.
std::filesystem::path tmp(const std::string& nom) {
    const std::filesystem::path dir = QUORIX_TEST_TMP;
    std::filesystem::create_directories(dir);
    return dir / nom;
}

// Binary mode keeps the CR LF line ends as written, and the temporary stream closes at the end of
// the statement, before a script opens the file.
void ecrire(const std::filesystem::path& chemin, const std::string& contenu) {
    std::ofstream(chemin, std::ios::binary) << contenu;
}

// Runs a command; its standard output, or a failure when it exits with an error.
std::string executer(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("popen");
    std::string sortie;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) sortie.append(buf, n);
    // A failed Python assertion ends the script with a non-zero status; the exception then fails
    // the calling test and shows what was printed.
    if (pclose(p) != 0) throw std::runtime_error("échec : " + cmd + "\n" + sortie);
    return sortie;
}

DemandeDonnees demande(std::vector<std::string> champs, int lignes = 25, std::string graine = "quorix") {
    DemandeDonnees d;
    d.champs = std::move(champs);
    d.lignes = lignes;
    d.graine = std::move(graine);
    d.aujourdhui = "2026-03-01";
    return d;
}

// Reference values from the published JavaScript generator, run on the page's own strings.
TEST(DonneesGenerateur, SeedAndDrawsMatchThePublishedGenerator) {
    // Three draws per seed follow the state across successive calls, not just the first result.
    // The seeds cover plain ASCII, accented letters and a character above U+FFFF.
    struct Case {
        const char* graine;
        std::uint32_t fnv;
        std::uint32_t tirages[3];
    } cases[] = {
        {"quorix", 1036272515u, {561540239u, 3052845875u, 3249478931u}},
        {"", 2166136261u, {2625274932u, 2119670693u, 3324411561u}},
        {"😀a", 1793084715u, {840094321u, 725105405u, 1181600371u}},  // the high surrogate only
        {"Été", 103330587u, {3030430359u, 2680336616u, 141748096u}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(graineDonnees(c.graine), c.fnv) << c.graine;
        Mulberry32 g(c.fnv);
        for (std::uint32_t t : c.tirages) EXPECT_EQ(g.suivant32(), t) << c.graine;
    }
}

TEST(DonneesGenerateur, SameSeedAndDaySameTable) {
    const auto a = donneesCsv(genererDonnees(demande(kDefaut)));
    EXPECT_EQ(a, donneesCsv(genererDonnees(demande(kDefaut))));
    EXPECT_NE(a, donneesCsv(genererDonnees(demande(kDefaut, 25, "quorix2"))));
    // The recent date follows the day, and nothing else moves with it.
    auto jour = [](const std::string& j) {
        // id takes no draw, then date and montant take one each. The day must shift the date
        // without adding or dropping a draw, or the amount would move too.
        DemandeDonnees d = demande({"id", "date", "montant"});
        d.aujourdhui = j;
        return genererDonnees(d);
    };
    const auto x = jour("2026-03-01"), y = jour("2026-03-02");
    for (std::size_t r = 0; r < x.lignes.size(); ++r) {
        EXPECT_NE(x.lignes[r][1].texte, y.lignes[r][1].texte);
        EXPECT_EQ(x.lignes[r][2].texte, y.lignes[r][2].texte);
    }
}

TEST(DonneesGenerateur, FieldsHaveTheirShapes) {
    DemandeDonnees d = demande(kTous, 400);
    const TableDonnees t = genererDonnees(d);
    ASSERT_EQ(t.colonnes, kTous);  // French export names are the keys
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    // Lower-case ASCII only, so a name whose accents were not folded fails here. The number runs
    // from 10 to 99.
    const std::regex email("[a-z]+\\.[a-z]+[1-9][0-9]@example\\.(org|com|net)");
    const std::regex tel("\\+33 6 39 98 [0-9]{2} [0-9]{2}");
    const std::regex adresse("([1-9][0-9]{0,2}) .+");
    const std::regex montant("(0|[1-9][0-9]{0,3})\\.[0-9]{2}");
    const std::regex iban("FR[0-9]{2}99999[0-9]{18}");
    // Written out again instead of read from the engine, so that a city paired with the wrong code
    // is noticed.
    const std::map<std::string, std::string> codes = {
        {"Bruxelles", "1000"}, {"Anvers", "2000"}, {"Liège", "4000"}, {"Gand", "9000"}, {"Charleroi", "6000"},
        {"Paris", "75001"}, {"Lyon", "69001"}, {"Marseille", "13001"}, {"Lille", "59000"}, {"Nantes", "44000"},
        {"Casablanca", "20000"}, {"Rabat", "10000"}, {"Tanger", "90000"}, {"Marrakech", "40000"}, {"Fès", "30000"}};
    std::size_t actifs = 0;
    std::set<std::string> statuts;
    for (std::size_t r = 0; r < t.lignes.size(); ++r) {
        const auto& l = t.lignes[r];
        EXPECT_EQ(l[0].texte, std::to_string(r + 1));
        EXPECT_TRUE(std::regex_match(l[1].texte, uuid)) << l[1].texte;
        EXPECT_TRUE(std::regex_match(l[4].texte, email)) << l[4].texte;
        EXPECT_TRUE(std::regex_match(l[5].texte, tel)) << l[5].texte;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l[7].texte, m, adresse)) << l[7].texte;
        EXPECT_LE(std::stoi(m[1]), 180);
        EXPECT_EQ(codes.at(l[8].texte), l[9].texte);  // the postal code of the row's city
        // ISO dates with four-digit years sort as text, so comparing the strings compares the
        // dates.
        EXPECT_GE(l[10].texte, "1955-01-01");
        EXPECT_LE(l[10].texte, "2004-12-28");
        EXPECT_LE(std::stoi(l[10].texte.substr(8)), 28);
        // The range is 1 to 365 days before 2026-03-01; the upper bound is strict because the day
        // itself is never drawn.
        EXPECT_GE(l[11].texte, "2025-03-01");
        EXPECT_LT(l[11].texte, "2026-03-01");
        EXPECT_TRUE(std::regex_match(l[12].texte, iban)) << l[12].texte;
        EXPECT_TRUE(std::regex_match(l[14].texte, montant)) << l[14].texte;
        EXPECT_LE(std::stod(l[14].texte), 2500.0);
        EXPECT_GE(std::stoi(l[15].texte), 1);
        EXPECT_LE(std::stoi(l[15].texte), 20);
        statuts.insert(l[16].texte);
        actifs += l[17].texte == "true";
    }
    EXPECT_EQ(statuts, (std::set<std::string>{"en attente", "validée", "expédiée", "livrée", "annulée"}));
    // Three quarters of 400 is 300, with a standard deviation near 9, so a margin of 50 is wide.
    // The seed is fixed, so the count does not vary between runs.
    EXPECT_GT(actifs, 250u);
    EXPECT_LT(actifs, 350u);

    // Without names the address reads test.exemple; accents are folded out of real ones.
    const TableDonnees sans = genererDonnees(demande({"email"}, 5));
    EXPECT_EQ(sans.lignes[0][0].texte.rfind("test.exemple", 0), 0u);
    // Proves that at least one Élodie was drawn, where about 10 are expected in 300 rows. Without
    // the flag the loop could pass having compared nothing.
    bool plie = false;
    for (const auto& l : genererDonnees(demande({"prenom", "email"}, 300)).lignes)
        if (l[0].texte == "Élodie") plie = plie || l[1].texte.rfind("elodie.", 0) == 0;
    EXPECT_TRUE(plie);
}

TEST(DonneesGenerateur, IbanCheckDigitsHoldForAnIndependentCheck) {
    EXPECT_EQ(clesIban("GB", "WEST12345698765432"), "82");  // the standard's own example
    EXPECT_EQ(clesIban("FR", "30006000011234567890189"), "76");
    // A RIB key worked out by hand: 89 × 30006 + 15 × 00001 + 3 × 12345678901 = 37039707252,
    // which is 8 mod 97: key 89. The account "0000000000A" reads 00000000001, S 2, Z 9.
    EXPECT_EQ(cleRib("30006", "00001", "12345678901"), "89");
    EXPECT_EQ(cleRib("30006", "00001", "0000000000A"), cleRib("30006", "00001", "00000000001"));
    EXPECT_EQ(cleRib("30006", "00001", "0000000000S"), cleRib("30006", "00001", "00000000002"));
    EXPECT_EQ(cleRib("30006", "00001", "0000000000Z"), cleRib("30006", "00001", "00000000009"));
    std::string liste;
    for (const auto& l : genererDonnees(demande({"iban"}, 500)).lignes) liste += l[0].texte + "\n";
    const auto chemin = tmp("ibans.txt");
    ecrire(chemin, liste);
    // Python checks each IBAN in two ways of its own: ISO 7064 mod 97 on the whole (the first
    // four characters moved to the end, letters as numbers), and the RIB key of the BBAN (bank,
    // branch, account, key), with the French letter values, against 97 − (89 b + 15 g + 3 c) mod 97.
    const std::string sortie = executer(
        "python3 -c \"import sys\n"
        "lettres={c:str(v) for v,g in enumerate(['AJ','BKS','CLT','DMU','ENV','FOW','GPX','HQY','IRZ'],1) for c in g}\n"
        "num=lambda s: int(''.join(lettres.get(c,c) for c in s))\n"
        "ok=0\n"
        "for l in open(sys.argv[1]):\n"
        "  l=l.strip(); assert len(l)==27 and l[:2]=='FR', l\n"
        "  r=l[4:]+l[:4]\n"
        "  n=int(''.join(str(int(c,36)) for c in r))\n"
        "  assert n%97==1, l\n"
        "  b,g,c,k=l[4:9],l[9:14],l[14:25],l[25:27]\n"
        "  assert int(k)==97-(89*num(b)+15*num(g)+3*num(c))%97, l\n"
        "  assert (num(b)*10**18+num(g)*10**13+num(c)*100+int(k))%97==0, l\n"
        "  ok+=1\n"
        "print(ok)\" " + chemin.string());
    // The script prints how many lines it checked, so a short or empty list fails as well.
    EXPECT_EQ(sortie, "500\n");
}

// The SQL script runs in SQLite and gives back exactly the JSON rows; the CSV read by
// Python's csv module gives the same values.
TEST(DonneesSorties, SqlJsonAndCsvAgree) {
    DemandeDonnees d = demande(kTous, 300);
    // The spaces, the semicolon and the dashes are dropped and the letters run together into one
    // name, which the script uses in its own CREATE TABLE.
    d.table = "clients; DROP TABLE x --";
    const TableDonnees t = genererDonnees(d);
    EXPECT_EQ(t.table, "clientsDROPTABLEx");
    ecrire(tmp("donnees.sql"), donneesSql(t));
    ecrire(tmp("donnees.json"), donneesJson(t));
    ecrire(tmp("donnees.csv"), donneesCsv(t));
    // SQLite gives true and false back as 1 and 0, so the JSON booleans become integers before the
    // comparison. For the CSV, amounts are formatted again with two decimals, since reading 10.50
    // as a number loses the zero. The search for an apostrophe in the addresses makes sure that
    // the doubling of SQL quotes was exercised.
    const std::string sortie = executer(
        "python3 -c \"import sys, json, sqlite3, csv\n"
        "d=sys.argv[1]\n"
        "rows=json.load(open(d+'/donnees.json', encoding='utf-8'))\n"
        "cols=list(rows[0].keys())\n"
        "db=sqlite3.connect(':memory:')\n"
        "db.execute('CREATE TABLE clientsDROPTABLEx (' + ', '.join(cols) + ')')\n"
        "db.executescript(open(d+'/donnees.sql', encoding='utf-8').read())\n"
        "lu=[dict(zip(cols, r)) for r in db.execute('SELECT * FROM clientsDROPTABLEx ORDER BY id')]\n"
        "attendu=[{k:(int(v) if isinstance(v,bool) else v) for k,v in r.items()} for r in rows]\n"
        "assert lu==attendu, (lu[:1], attendu[:1])\n"
        "c=list(csv.reader(open(d+'/donnees.csv', encoding='utf-8', newline=''), delimiter=';'))\n"
        "assert c[0]==cols, c[0]\n"
        "assert [[str(v).lower() if isinstance(v,bool) else ('%.2f' % v if k=='montant' else str(v)) for k,v in r.items()] for r in rows]==c[1:]\n"
        "assert any(\\\"'\\\" in r['adresse'] for r in rows)\n"
        "print(len(lu))\" " + tmp("").string());
    EXPECT_EQ(sortie, "300\n");
}

TEST(DonneesSorties, FormatsAndQuoting) {
    TableDonnees t;
    t.table = "t";
    t.colonnes = {"id", "nom", "montant", "actif"};
    // One text carries an apostrophe, a semicolon, double quotes and a line break, so each writer
    // meets both what it must escape and what it must leave alone.
    t.lignes = {{{Cellule::Type::Entier, "1"}, {Cellule::Type::Texte, "l'a;\"b\"\nc"}, {Cellule::Type::Decimal, "10.50"},
                 {Cellule::Type::Booleen, "true"}}};
    // The line break inside the cell stays a plain LF; only the rows end in CR LF.
    EXPECT_EQ(donneesCsv(t), "id;nom;montant;actif\r\n1;\"l'a;\"\"b\"\"\nc\";10.50;true\r\n");
    // 10.50 keeps its zero because the cell's text is copied, not converted to a number.
    EXPECT_EQ(donneesJson(t),
              "[\n  {\n    \"id\": 1,\n    \"nom\": \"l'a;\\\"b\\\"\\nc\",\n    \"montant\": 10.50,\n    \"actif\": true\n  }\n]\n");
    EXPECT_EQ(donneesSql(t), "INSERT INTO t (id, nom, montant, actif) VALUES (1, 'l''a;\"b\"\nc', 10.50, true);\n");
}

TEST(DonneesRegistre, RefusalsAndFiles) {
    engine::Registry registry;
    enregistrer_fake_data(registry);
    std::vector<engine::File> f;
    auto appel = [&](Json args) { return engine::runToJson(registry, "fake-data", {std::move(args), {}}, f); };
    // Refusals come back as JSON with an error code, not as exceptions. 2026-02-30 passes the
    // range test on days and is refused by the conversion there and back. genererDonnees does not
    // read the format, so that refusal comes from the code behind the registry.
    struct Case {
        const char* about;
        Json args;
        const char* code;
    } cases[] = {
        {"no field", {{"champs", Json::array()}}, "aucunChamp"},
        {"zero rows", {{"champs", {"id"}}, {"lignes", 0}}, "lignesHorsBornes"},
        {"too many rows", {{"champs", {"id"}}, {"lignes", 5001}}, "lignesHorsBornes"},
        {"unknown field", {{"champs", {"id", "motdepasse"}}}, "argument"},
        {"recent date without a valid today", {{"champs", {"date"}}, {"aujourdhui", "2026-02-30"}}, "argument"},
        {"unknown format", {{"champs", {"id"}}, {"format", "xml"}}, "argument"},
    };
    for (const auto& c : cases) EXPECT_EQ(appel(c.args)["error"]["code"], c.code) << c.about;
    EXPECT_EQ(appel({{"champs", Json::array()}})["error"]["message"], "Choisissez au moins un champ.");

    // 5000 is the highest count accepted, next to the refused 5001 above.
    const Json r = appel({{"champs", kDefaut}, {"lignes", 5000}, {"format", "sql"}, {"locale", "de"}});
    ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_EQ(r["value"]["lignes"], 5000);
    EXPECT_EQ(r["value"]["apercu"].size(), 10u);
    EXPECT_EQ(r["value"]["colonnes"][1], "vorname");
    // A single file is expected, although the refused calls above were given the same vector.
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].name, "donnees-de-test.sql");
}

}  // namespace
}  // namespace quorix::text
