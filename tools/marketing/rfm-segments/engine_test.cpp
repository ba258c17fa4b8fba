// RFM beyond the cases: the fixture of orders against an independent Python reading of the
// same rules (rfm_oracle.py), the CSV export read back by Python's csv module, the bounds
// on the text, and every prefix of the fixture read without a failure.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quorix::marketing {
namespace {

using engine::Json;

// The folder comes from the path the compiler recorded for this source, so the fixture and the
// Python script must still be there when the tests run.
const std::filesystem::path kDossier = std::filesystem::path(__FILE__).parent_path();

// Binary mode keeps CR LF and any byte-order mark as stored. A file that cannot be opened gives an
// empty string, not an error, so a missing fixture only shows up in later assertions.
std::string lire(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(Rfm, FixtureAgreesWithAnIndependentReading) {
    const std::string texte = lire(kDossier / "commandes.csv");
    const auto lecture = lireCommandesRfm(texte, {true, 0});
    EXPECT_EQ(lecture.separateur, ';');
    EXPECT_EQ(lecture.totalIgnorees, 2u) << "the line without fields and the 13th month";
    const auto s = segmenterRfm(lecture.commandes, std::nullopt);
    const Json o = Json::parse(essai::python("rfm", lire(kDossier / "rfm_oracle.py"), (kDossier / "commandes.csv").string() + " 1"));
    EXPECT_EQ(dateIso(s.reference), o["reference"]);
    // This must stop the test on a mismatch, since the loop uses the same index on both lists.
    // Comparing position by position also checks the order in which customers are listed.
    ASSERT_EQ(s.clients.size(), o["clients"].size());
    ASSERT_GE(s.clients.size(), 12u);
    for (std::size_t i = 0; i < s.clients.size(); ++i) {
        const auto& c = s.clients[i];
        const Json& e = o["clients"][i];
        EXPECT_EQ(c.client, e["client"]) << i;
        EXPECT_EQ(c.recence, e["recence"].get<long>()) << c.client;
        // Frequencies are whole counts and compare exactly, while amounts are sums of decimals
        // whose last bits may differ and get a tolerance.
        EXPECT_EQ(c.frequence, e["frequence"].get<double>()) << c.client;
        EXPECT_NEAR(c.montant, e["montant"].get<double>(), 1e-9) << c.client;
        EXPECT_EQ((std::vector<int>{c.r, c.f, c.m}), (std::vector<int>{e["r"], e["f"], e["m"]})) << c.client;
        EXPECT_EQ(c.segment, e["segment"]) << c.client;
    }
}

// The extra row is appended to the raw text, so the fixture has to end with a line break;
// otherwise the row would merge with its last line.
TEST(Rfm, CsvExportReadsBackInPython) {
    // A customer named like a formula, and one holding the separator and quotes.
    std::string texte = lire(kDossier / "commandes.csv") + "=HYPERLINK(\"x\");2024-05-01;12,5\r\n";
    const auto s = segmenterRfm(lireCommandesRfm(texte, {true, 0}).commandes, std::nullopt);
    // Only one segment is named here, which leaves the others to show the French fallback.
    const std::string csv = csvRfm(s, {{"champions", "Top"}});
    // Searching backwards from position 0 can match only at the very start. The literal is split
    // after the mark because the "c" of "client" is a hexadecimal digit and would be taken into
    // the last escape.
    ASSERT_EQ(csv.rfind("\xEF\xBB\xBF" "client;recence_jours;frequence;montant_total;panier_moyen;note_R;note_F;note_M;score_RFM;segment\r\n", 0), 0u);
    const std::filesystem::path chemin = std::filesystem::path(QUORIX_TEST_TMP) / "segmentation-rfm.csv";
    std::filesystem::create_directories(chemin.parent_path());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(chemin, std::ios::binary) << csv;
    // The utf-8-sig codec drops the byte-order mark, and newline='' leaves the line endings to the
    // csv module.
    const Json lu = Json::parse(essai::python("csv", "import csv, json, sys\n"
        "f = open(sys.argv[1], encoding='utf-8-sig', newline='')\nprint(json.dumps(list(csv.reader(f, delimiter=';'))))\n", chemin.string()));
    ASSERT_EQ(lu.size(), s.clients.size() + 1);
    // These flags prove that both awkward names were met; without them the loop could pass having
    // tested neither.
    bool formule = false, guillemets = false;
    for (std::size_t i = 0; i < s.clients.size(); ++i) {
        const auto& c = s.clients[i];
        const Json& l = lu[i + 1];
        ASSERT_EQ(l.size(), 10u);
        if (c.client.front() == '=') {
            EXPECT_EQ(l[0], "'" + c.client) << "a formula is never run by the spreadsheet";
            formule = true;
        } else EXPECT_EQ(l[0], c.client);
        guillemets |= c.client == "Léa; & \"Co\"";
        EXPECT_EQ(l[1], std::to_string(c.recence));
        char montant[64];
        // The expected text is built apart from the writer: 1234.5 prints as "1234.50" and becomes
        // "1234,50". The locale must print a point, or the search below finds nothing to replace.
        std::snprintf(montant, sizeof montant, "%.2f", c.montant);
        std::string attendu = montant;
        attendu[attendu.find('.')] = ',';
        EXPECT_EQ(l[3], attendu) << c.client;
        EXPECT_EQ(l[8], std::to_string(c.r) + std::to_string(c.f) + std::to_string(c.m));
        if (c.segment == "champions") {
            EXPECT_EQ(l[9], "Top");
        }
        if (c.segment == "fideles") {
            EXPECT_EQ(l[9], "Fidèles") << "French where no name is given";
        }
    }
    EXPECT_TRUE(formule);
    EXPECT_TRUE(guillemets);
}

TEST(Rfm, DatesAndAmounts) {
    // 25 cannot be a month, so 03/25/2024 is swapped to 25 March, while 13/13/2024 fails in either
    // order and 2023 has no 29 February.
    struct {
        const char* texte;
        const char* date;  // nullptr: not a date
    } dates[] = {
        {"2024-03-05", "2024-03-05"}, {"2024-3-5", "2024-03-05"}, {"2024/03/05", "2024-03-05"}, {"05/03/2024", "2024-03-05"},
        {"5.3.2024", "2024-03-05"}, {"05-03-2024", "2024-03-05"}, {"03/25/2024", "2024-03-25"}, {"2024-03-05T14:30:00", "2024-03-05"},
        {"29/02/2024", "2024-02-29"}, {"29/02/2023", nullptr}, {"13/13/2024", nullptr}, {"2024-02-30", nullptr}, {"5/3/24", nullptr},
        {"2024.03.05", nullptr}, {"05/03-2024", nullptr}, {"hier", nullptr}, {"", nullptr},
    };
    for (const auto& d : dates) {
        const auto j = lireDateRfm(d.texte);
        // "rien" can equal no expected date, so an unread date fails the comparison instead of
        // dereferencing an empty optional.
        if (d.date) EXPECT_EQ(j ? dateIso(*j) : "rien", d.date) << d.texte;
        else EXPECT_FALSE(j) << d.texte;
    }
    // The digits after the last comma decide: "12,5" has one, so the comma is decimal, whereas
    // "12,345" has three and becomes 12345.
    struct {
        const char* texte;
        double valeur;  // NaN: not an amount
    } montants[] = {
        {"1 234,56", 1234.56}, {"1,234.56", 1234.56}, {"1.234,56", 1234.56}, {"1\u202f234,56\u00a0€", 1234.56}, {"$12.50", 12.5},
        {"£7", 7}, {"12,5", 12.5}, {"12,345", 12345}, {"-3,5", -3.5}, {"0", 0}, {"abc", std::nan("")}, {"", std::nan("")},
        {"1.2.3", std::nan("")}, {"1e5", std::nan("")}, {"2000000000000", std::nan("")},
    };
    for (const auto& m : montants) {
        const auto v = lireMontantRfm(m.texte);
        if (std::isnan(m.valeur)) EXPECT_FALSE(v) << m.texte;
        else EXPECT_NEAR(v.value_or(-1), m.valeur, 1e-9) << m.texte;
    }
}

TEST(Rfm, BoundsAndEveryPrefix) {
    EXPECT_EQ(essai::codeDe([] { lireCommandesRfm(std::string(kRfmTexteMax + 1, 'a'), {}); }), "texteTropLong");
    EXPECT_EQ(essai::codeDe([] { lireCommandesRfm(std::string(kRfmLignesMax + 1, '\n'), {}); }), "tropDeLignes");
    // One break fewer than the limit must pass, even if the empty text after the last break counts
    // as a line.
    EXPECT_EQ(essai::codeDe([] { lireCommandesRfm(std::string(kRfmLignesMax - 1, '\n'), {}); }), "");
    // Every prefix of the fixture, and its bytes shifted into invalid UTF-8, read without a
    // failure and give at most as many orders as the whole file.
    const std::string texte = lire(kDossier / "commandes.csv");
    const std::size_t tout = lireCommandesRfm(texte, {true, 0}).commandes.size();
    // The range includes both the empty text and the whole file. Each prefix is read from its
    // start, so the time grows with the square of the fixture's length.
    for (std::size_t n = 0; n <= texte.size(); ++n) {
        const auto l = lireCommandesRfm(std::string_view(texte).substr(0, n), {true, 0});
        EXPECT_LE(l.commandes.size(), tout) << n;
        segmenterRfm(l.commandes, std::nullopt);
    }
    std::string abime = texte;
    // Every seventh byte becomes 0xC0 to 0xFF by keeping its low six bits: "2" (0x32) turns into
    // 0xF2, which is ill-formed before an ASCII byte.
    for (std::size_t i = 0; i < abime.size(); i += 7) abime[i] = char(0xC0 | (abime[i] & 0x3F));
    const auto l = lireCommandesRfm(abime, {false, 0});
    // Without a kept example the loop below would pass without checking anything.
    ASSERT_FALSE(l.exemples.empty());
    // JSON refuses ill-formed UTF-8: the names and quoted lines handed to the page are valid.
    for (const auto& x : l.exemples) EXPECT_NO_THROW((void)Json(x.texte).dump());
    for (const auto& c : l.commandes) EXPECT_NO_THROW((void)Json(c.client).dump());
}

}  // namespace
}  // namespace quorix::marketing
