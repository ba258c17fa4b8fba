// The family's shared engines checked by independent readers: the schedule recomputed in exact
// decimals by Python, the CSV read back by Python's csv module, the PDF by qpdf and poppler.
#include "finance.h"
#include "incorporation.h"
#include "pret.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace quorix::finance {
// Declared by hand so that the export tests can fill a registry of their own and reach the family
// by entry name. The signature has to match the definition it links to.
void enregistrerFamille(engine::Registry& registry);
}

namespace {

using namespace quorix::finance;
using quorix::engine::Json;
namespace fs = std::filesystem;

// Built from the path the compiler was given for this source, so the scripts are looked for beside
// it. If that path is relative, the tests find them only when run from the matching directory.
const fs::path kOracles = fs::path(__FILE__).parent_path() / "oracles";

// `ok` starts false, so a command that could not even be started reads as a failure with an empty
// text.
struct Sortie {
    std::string texte;
    bool ok = false;
};

// Runs the line through the shell and gathers both output streams in `texte`, so a failed
// assertion can print the tool's own message. The price is that a warning on the error stream also
// lands in the text: where a caller parses it as JSON, the script must print nothing else.
Sortie lancer(const std::string& commande) {
    Sortie s;
    FILE* p = popen((commande + " 2>&1").c_str(), "r");
    if (!p) return s;
    char tampon[4096];
    // Reads until a zero count and appends by length, so zero bytes survive. The pipe is drained
    // before pclose, which waits for the command to end.
    for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, p)) > 0;) s.texte.append(tampon, n);
    const int st = pclose(p);
    // The exit status means something only after a normal exit, hence the first test: a command
    // killed by a signal is not ok. A command the shell cannot find exits with 127 and is not ok
    // either.
    s.ok = WIFEXITED(st) && WEXITSTATUS(st) == 0;
    return s;
}

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so each
// one closes the string, adds an escaped quote and reopens it: l'an becomes 'l'\''an'. This lets a
// JSON dump, full of double quotes, pass as a single argument.
std::string guillemets(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// `command -v` takes a bare name, searched in PATH, as well as an absolute path, and succeeds only
// if it finds the tool. The name is not quoted here, so it must hold no shell characters.
bool present(const char* outil) { return lancer(std::string("command -v ") + outil).ok; }

// The process id in the directory name keeps runs going on at the same time apart. Within one run
// a name used twice overwrites the earlier file, so each test picks its own.
fs::path fichier(const std::string& nom, const std::string& octets) {
#ifdef QUORIX_TEST_TMP
    fs::path dir = QUORIX_TEST_TMP;
#else
    fs::path dir = fs::temp_directory_path();
#endif
    dir /= "finance-" + std::to_string(::getpid());
    fs::create_directories(dir);
    const fs::path p = dir / nom;
    // The stream is a temporary, destroyed at the end of this statement: the bytes are flushed and
    // the file closed before an outside tool opens the returned path. Binary mode keeps the CSV's
    // line ends as they were produced.
    std::ofstream(p, std::ios::binary).write(octets.data(), static_cast<std::streamsize>(octets.size()));
    return p;
}

// Amounts are compared as text with two decimals, so the tests accept no tolerance beyond the
// cent. A tiny negative such as -0.001 prints as "-0.00"; it is brought to "0.00" so that the sign
// of a zero never makes a difference.
std::string centimes(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", v);
    return std::string(b) == "-0.00" ? "0.00" : b;
}

// Every row of every loan, to the cent, against the decimal schedule: the interest of each
// row, the principal the payment leaves, the insurance and the outstanding principal.
TEST(Echeancier, EveryRowMatchesAnExactDecimalSchedule) {
    if (!present("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
    // The loans vary the mode, the deferral, the payments per year and the insurance base. Some
    // are awkward on purpose: 1000 in 3 payments at a zero rate does not divide into whole cents,
    // and 600 periods at 0.01 % leave room for rounding to add up.
    const Json prets = Json::parse(R"([
        {"capital": 200000, "annualRate": 3, "periods": 240},
        {"capital": 200000, "annualRate": 3, "periods": 240, "deferred": 12},
        {"capital": 1000, "annualRate": 0, "periods": 3},
        {"capital": 87654.32, "annualRate": 4.35, "periods": 97, "mode": "capital"},
        {"capital": 50000, "annualRate": 7.9, "periods": 20, "perYear": 4, "mode": "infine", "insRate": 0.45},
        {"capital": 150000, "annualRate": 4.2, "periods": 180, "insRate": 0.36, "insBase": "restant"},
        {"capital": 12345.67, "annualRate": 19.99, "periods": 7, "perYear": 1, "deferred": 2, "insRate": 1.1},
        {"capital": 999999.99, "annualRate": 0.01, "periods": 600}
    ])");
    for (const Json& p : prets) {
        ScheduleArgs a;
        a.capital = p["capital"];
        a.annualRate = p["annualRate"];
        a.periods = p["periods"];
        // Keys a loan leaves out get their defaults here, while the script receives the loan as
        // written, without them. Both sides must therefore assume the same defaults, or the rows
        // will differ.
        a.perYear = p.value("perYear", 12);
        a.mode = p.value("mode", "annuite");
        a.deferred = p.value("deferred", 0);
        a.insRate = p.value("insRate", 0.0);
        a.insBase = p.value("insBase", "initial");
        const Schedule s = buildSchedule(a);
        const Sortie o = lancer("/usr/bin/python3 " + (kOracles / "echeancier.py").string() + " " + guillemets(p.dump()));
        ASSERT_TRUE(o.ok) << o.texte;
        const Json attendu = Json::parse(o.texte);
        // Fatal on purpose: the loop indexes both lists with the same j, and reading past the end
        // of a constant JSON array is undefined.
        ASSERT_EQ(attendu.size(), s.rows.size()) << p.dump();
        for (std::size_t j = 0; j < s.rows.size(); ++j) {
            const ScheduleRow& r = s.rows[j];
            const Json& e = attendu[j];
            const std::string ou = p.dump() + " row " + std::to_string(j + 1);
            // The script gives its amounts as strings, so each comparison is between two texts
            // such as "500.00", never between two doubles.
            EXPECT_EQ(centimes(r.interest), e["interest"]) << ou;
            EXPECT_EQ(centimes(r.principal), e["principal"]) << ou;
            EXPECT_EQ(centimes(r.insurance), e["insurance"]) << ou;
            EXPECT_EQ(centimes(r.due), e["due"]) << ou;
            EXPECT_EQ(centimes(r.total), e["total"]) << ou;
            EXPECT_EQ(centimes(r.rest), e["rest"]) << ou;
        }
        // The schedule's own verdicts must hold as well: the rows can match the script while these
        // flags, which the pages may show, are wrong.
        EXPECT_TRUE(s.checks.closesAtZero && s.checks.principalMatches && s.checks.interestMatches) << p.dump();
    }
}

TEST(Echeancier, TheReferenceRowsOfTheWorkedExample) {
    // Fills the first three fields by position (capital, annual rate, periods) and leaves the rest
    // at their defaults, so it depends on the order of the fields in ScheduleArgs.
    const Schedule s = buildSchedule({200000, 3, 240});
    // By hand: 200000 × 3 % / 12 = 500.00, and a payment of 1109.20 leaves 609.20 of principal.
    // The next row starts from the rounded 199390.80: × 0.0025 = 498.477, so 498.48, and 610.72 of
    // principal.
    EXPECT_EQ(centimes(s.rows[0].interest), "500.00");
    EXPECT_EQ(centimes(s.rows[0].principal), "609.20");
    EXPECT_EQ(centimes(s.rows[0].rest), "199390.80");
    EXPECT_EQ(centimes(s.rows[1].interest), "498.48");
    EXPECT_EQ(centimes(s.rows[1].principal), "610.72");
    EXPECT_EQ(centimes(s.rows[1].rest), "198780.08");
    // The last of the 240 rows clears what is left: 1104.87 × 0.0025 gives 2.76 of interest, so
    // 1107.63 is due, 1.57 less than the usual 1109.20.
    EXPECT_EQ(centimes(s.rows[239].interest), "2.76");
    EXPECT_EQ(centimes(s.rows[239].principal), "1104.87");
    EXPECT_EQ(centimes(s.rows[239].due), "1107.63");
}

// Each row exercises one writing rule: a formula and a negative amount, a separator inside a cell
// and a thousands space, a blank before a dash, then double quotes and a number without decimals.
// The shown amounts carry typographic signs and spaces, so a CSV built from the text instead of
// the raw number would not match.
Export petitTableau() {
    Export e;
    e.columns = {{"Désignation", false, 2}, {"Montant", true, 1}};
    e.rows = {{{"=SUM(A1)", std::nullopt, 2}, {"−12,50 €", -12.5, 2}},
              {{"a;b", std::nullopt, 2}, {"1 234,56 €", 1234.56, 2}},
              {{" -tiret", std::nullopt, 2}, {"0,10 €", 0.1, 2}},
              {{"dit \"oui\"", std::nullopt, 2}, {"3", 3, 0}}};
    // The true sum of the rows: -12.50 + 1234.56 + 0.10 + 3 = 1225.16.
    e.foot = {{"Total", std::nullopt, 2}, {"1 225,16 €", 1225.16, 2}};
    e.title = "Essai";
    e.annee = 2026;
    e.mois = 3;
    e.jour = 5;
    return e;
}

// A negative amount is a number the spreadsheet adds, never the text "'-12,50"; a text that
// could run as a formula is guarded; a separator inside a cell keeps the cell whole.
TEST(Csv, ReadBackByPythonsCsvModule) {
    if (!present("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
    const fs::path p = fichier("essai.csv", toCsv(petitTableau()));
    const Sortie o = lancer("/usr/bin/python3 " + (kOracles / "csv_lu.py").string() + " " + guillemets(p.string()));
    ASSERT_TRUE(o.ok) << o.texte;
    const Json lu = Json::parse(o.texte);
    // The byte-order mark and the line ends are reported apart, because the parsed rows no longer
    // show them.
    EXPECT_TRUE(lu["bom"]);
    EXPECT_TRUE(lu["crlf"]);
    // The foot comes back as an ordinary last row. The apostrophe goes before the leading blank of
    // " -tiret", not between the blank and the dash, and 1234,56 has lost its thousands space.
    const Json attendu = Json::parse(
        R"j([["Désignation", "Montant"], ["'=SUM(A1)", "-12,50"], ["a;b", "1234,56"], ["' -tiret", "0,10"], ["dit \"oui\"", "3"], ["Total", "1225,16"]])j");
    EXPECT_EQ(lu["rows"], attendu);
}

TEST(PdfSafe, SpacesMarksAndHyphens) {
    struct Cas {
        const char* entree;
        const char* sortie;
    } cas[] = {
        {"1\u202f234,56\u00a0€", "1\u00a0234,56\u00a0€"},
        {"a\u2009b\u2007c\u200ad\u2008e", "a\u00a0b\u00a0c\u00a0d\u00a0e"},
        {"\u200bx\u200c\u200d\u200e\u200f\u2028\u2029\u202a\u202b\u202c\u202d\u202e\u2060\ufeffy\u00ad", "xy"},
        {"anti\u2011choc", "anti-choc"},
        {"\u061c-12,50", "-12,50"},
        {"déjà — ok", "déjà — ok"},
    };
    for (const Cas& c : cas) EXPECT_EQ(pdfSafe(c.entree), c.sortie) << c.entree;
}

// A schedule of 240 rows over several pages: the file passes qpdf's check, every page repeats
// the header and carries "Page n / total", amounts keep their no-break spaces.
TEST(Pdf, PaginatedTableReadByQpdfAndPoppler) {
    if (!present("qpdf") || !present("pdftotext")) GTEST_SKIP() << "qpdf or poppler-utils is not installed";
    const Schedule s = buildSchedule({200000, 3, 240});
    Export e;
    e.columns = {{"N°", true, 0.6}, {"Paiement", true, 1}, {"Intérêts", true, 1}, {"Capital restant", true, 1.2}};
    // The figures are worded by `centimes`, with a point, which is why the searches below look for
    // "199390.80" and not for a comma.
    for (const ScheduleRow& r : s.rows)
        e.rows.push_back({{std::to_string(r.k), r.k, 0}, {centimes(r.due), r.due, 2}, {centimes(r.interest), r.interest, 2},
                          {centimes(r.rest) + "\u202f€", r.rest, 2}});
    e.foot = {{"Total", std::nullopt, 2}, {centimes(s.totals.due), s.totals.due, 2}, {centimes(s.totals.interest), s.totals.interest, 2}, {"0.00", 0.0, 2}};
    e.title = "Calendrier d'amortissement du prêt";
    e.subtitle = "200\u202f000,00 € à 3 % sur 240 paiements.";
    e.meta = {{"Capital", "200\u202f000,00 €"}, {"Taux", "3,000 %"}, {"Paiements", "240"}};
    e.notes = {"Vérification de clôture du planning : réussi.", "Le dernier versement diffère des précédents de -1,57 €."};
    e.landscape = true;
    e.annee = 2026;
    e.mois = 4;
    e.jour = 5;
    const auto octets = pdfTable(e, "00112233445566778899aabbccddeeff");
    const fs::path p = fichier("echeancier.pdf", std::string(octets.begin(), octets.end()));
    // qpdf exits with a non-zero status for warnings as well as errors, so `ok` already demands a
    // file without either.
    const Sortie check = lancer("qpdf --check " + guillemets(p.string()));
    EXPECT_TRUE(check.ok) << check.texte;
    EXPECT_NE(check.texte.find("No syntax or stream encoding errors"), std::string::npos) << check.texte;
    const Sortie texte = lancer("pdftotext -layout " + guillemets(p.string()) + " -");
    ASSERT_TRUE(texte.ok) << texte.texte;
    const std::string& t = texte.texte;
    std::size_t pages = 1;
    for (char c : t) pages += c == '\f';
    --pages;  // pdftotext ends every page with a form feed
    ASSERT_GE(pages, 5u) << t;
    std::size_t entetes = 0, pieds = 0;
    // Counts the header once per page: "Capital restant" occurs nowhere else in the export, the
    // meta grid saying only "Capital". A page without its header, or with two, breaks the equality
    // below.
    for (std::size_t at = 0; (at = t.find("Capital restant", at)) != std::string::npos; ++at) ++entetes;
    for (std::size_t n = 1; n <= pages; ++n)
        if (t.find("Page " + std::to_string(n) + " / " + std::to_string(pages)) != std::string::npos) ++pieds;
    EXPECT_EQ(entetes, pages);
    EXPECT_EQ(pieds, pages);
    EXPECT_NE(t.find("Calendrier d'amortissement du prêt"), std::string::npos);
    // pdftotext gives the no-break space as a plain one: what matters is that none is a "?".
    EXPECT_NE(t.find("199390.80 €"), std::string::npos) << "the narrow no-break space prints as a space";
    // None of the texts handed over holds a question mark, so a single one would mean a character
    // the fonts could not print.
    EXPECT_EQ(t.find('?'), std::string::npos);
    EXPECT_NE(t.find("Quorix — 5 avril 2026"), std::string::npos);
    // The total due in the foot: 239 payments of 1109.20 and a last one of 1107.63.
    EXPECT_NE(t.find("266206.43"), std::string::npos);
    EXPECT_NE(t.find("Vérification de clôture du planning"), std::string::npos);
    EXPECT_NE(t.find("Ce calcul est un outil de simulation"), std::string::npos) << "the default caution in the footer";
}

// Through the family's entries, as the page and the runner call them.
TEST(Export, EntriesWriteTheFilesAndRefuseAnEmptyTable) {
    quorix::engine::Registry r;
    enregistrerFamille(r);
    const Json demande = Json::parse(R"({"columns": [{"label": "Libellé"}, {"label": "Montant", "align": "n"}],
        "rows": [["Intérêts", {"t": "-12,50 €", "v": -12.5}]], "title": "T", "base": "taeg/coût", "date": "2026-01-31", "locale": "de"})");
    std::vector<quorix::engine::File> fichiers;
    // The braces pair the arguments with the files handed in, here none. Files written come out
    // through `fichiers`, which is cleared before each later call so that the checks concern that
    // call alone.
    Json rep = quorix::engine::runToJson(r, "finance.table-csv", {demande, {}}, fichiers);
    ASSERT_TRUE(rep["ok"]) << rep.dump();
    ASSERT_EQ(fichiers.size(), 1u);
    // The slash of the base becomes an underscore, since it would otherwise split the path, while
    // the accented letter stays.
    EXPECT_EQ(fichiers[0].name, "taeg_coût-2026-01-31.csv");
    // Compared byte for byte. A \x escape swallows every hexadecimal digit that follows, and this
    // literal works because "L" is not one; a label starting with A to F would need the string cut
    // in two.
    EXPECT_EQ(std::string(fichiers[0].bytes.begin(), fichiers[0].bytes.end()), "\xEF\xBB\xBFLibellé;Montant\r\nIntérêts;-12,50\r\n");
    fichiers.clear();
    rep = quorix::engine::runToJson(r, "finance.table-pdf", {demande, {}}, fichiers);
    ASSERT_TRUE(rep["ok"]) << rep.dump();
    // The accents and the euro sign are all part of WinAnsi, so the list is empty even without
    // fonts.
    EXPECT_EQ(rep["value"]["nonImprimables"], Json::array());
    ASSERT_EQ(fichiers.size(), 1u);
    EXPECT_EQ(std::string(fichiers[0].bytes.begin(), fichiers[0].bytes.begin() + 8), "%PDF-1.7");

    Json vide = demande;
    vide["rows"] = Json::array();
    fichiers.clear();
    rep = quorix::engine::runToJson(r, "finance.table-pdf", {vide, {}}, fichiers);
    EXPECT_EQ(rep["error"]["code"], "exportVide");
    EXPECT_TRUE(fichiers.empty());
    Json arabe = demande;
    arabe["title"] = "جدول";
    fichiers.clear();
    // No fonts are handed over, so each letter of the title is reported, in order of first
    // appearance. The entry still returns a value: unprintable characters are a status for the
    // page to show, not a refusal.
    rep = quorix::engine::runToJson(r, "finance.table-pdf", {arabe, {}}, fichiers);
    EXPECT_EQ(rep["value"]["nonImprimables"], Json::parse(R"(["ج", "د", "و", "ل"])"));
}

// ---- With the shipped fonts ---------------------------------------------------------------

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Regular first, then bold: a later test picks them by index. A font that is not installed would
// give an empty file here, so the tests check `policesPresentes` before calling.
std::vector<quorix::engine::File> policesLivrees() {
    std::vector<quorix::engine::File> f;
    for (const char* nom : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        std::ifstream in(std::string(kDejaVu) + nom, std::ios::binary);
        f.push_back({nom, "font/ttf", std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})});
    }
    return f;
}

// The loan schedule as an Arabic page hands it over: Arabic words, Western figures.
Json demandeArabe() {
    // "AAA" and "ZZZ" stand in the second and fourth columns as Latin landmarks, which `gauche`
    // can find to tell which way the columns run.
    return Json::parse(R"({"columns": [{"label": "رقم", "align": "n", "w": 0.6}, {"label": "التاريخ"}, {"label": "الدفعة", "align": "n"},
        {"label": "رأس المال المتبقي", "align": "n", "w": 1.2}],
      "rows": [["1", "AAA", "1,109.20 €", "ZZZ"], ["2", "05/05/2026", "1,109.20 €", "198,780.08 €"]],
      "foot": ["المجموع", "", "266,206.43 €", "0.00 €"],
      "title": "جدول استهلاك القرض", "subtitle": "200,000.00 € بنسبة 3.000 % على 240 دفعة.",
      "meta": [["رأس المال", "200,000.00 €"], ["النسبة", "3.000 %"]],
      "notes": ["التحقق من إقفال الجدول: ناجح."], "mention": "هذا الحساب أداة محاكاة.",
      "base": "amortissement-emprunt", "locale": "ar", "date": "2026-04-05"})");
}

struct Lu {
    std::string texte;   // pdftotext, reading order, without the embedding controls it adds
    std::string boites;  // pdftotext -bbox
    std::string polices;  // pdffonts
};

// A failed qpdf check is recorded without stopping, so the texts are still read and the caller's
// own checks add their detail.
Lu lire(const std::vector<std::uint8_t>& octets, const std::string& nom) {
    const fs::path p = fichier(nom, std::string(octets.begin(), octets.end()));
    const Sortie check = lancer("qpdf --check " + guillemets(p.string()));
    EXPECT_TRUE(check.ok) << check.texte;
    std::string t = lancer("pdftotext -enc UTF-8 " + guillemets(p.string()) + " -").texte;
    // Each of these marks takes three bytes in UTF-8, hence the erase of 3. Left in place they
    // would fall inside or between words and make the searches for whole phrases fail.
    for (const char* marque : {"\u202a", "\u202b", "\u202c"})
        for (std::size_t at; (at = t.find(marque)) != std::string::npos;) t.erase(at, 3);
    return {t, lancer("pdftotext -bbox " + guillemets(p.string()) + " -").texte, lancer("pdffonts " + guillemets(p.string())).texte};
}

// The left edge of the word box whose text is `mot` (a Latin word: poppler lists a word's
// glyphs in drawing order, which only Latin words share with their reading order).
double gauche(const std::string& boites, const std::string& mot) {
    // The box's attributes come before its text, so the search goes back from the end of the word
    // to the nearest xMin. The 6 skips `xMin="`, and stod stops at the closing quote. An absent
    // word gives -1, which no box on the page has.
    const std::size_t fin = boites.find(">" + mot + "</word>");
    if (fin == std::string::npos) return -1;
    const std::size_t debut = boites.rfind("xMin=\"", fin);
    return std::stod(boites.substr(debut + 6));
}

bool policesPresentes() {
    return fs::exists(std::string(kDejaVu) + "DejaVuSans.ttf") && fs::exists(std::string(kDejaVu) + "DejaVuSans-Bold.ttf") &&
           present("qpdf") && present("pdftotext") && present("pdffonts");
}

// An Arabic page's table: Arabic text through the embedded subsets, nothing as "?", the
// columns read from the right, the title on the right, the footer in Arabic with Western
// digits; the runner's companion entry names the fonts to hand over.
TEST(PdfArabe, TheShippedFontsWriteItRightToLeft) {
    if (!policesPresentes()) GTEST_SKIP() << "DejaVu fonts, qpdf or poppler-utils are not installed";
    quorix::engine::Registry r;
    enregistrerFamille(r);
    // Two lists, so that `fichiers` counts the PDF alone whatever the companion entry does with
    // its own.
    std::vector<quorix::engine::File> rien, fichiers;
    const Json demande = demandeArabe();
    Json rep = quorix::engine::runToJson(r, "finance.table-pdf.polices", {demande, {}}, rien);
    EXPECT_EQ(rep["value"]["polices"], Json::parse(R"(["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"])")) << rep.dump();
    rep = quorix::engine::runToJson(r, "finance.table-pdf", {demande, policesLivrees()}, fichiers);
    ASSERT_TRUE(rep["ok"]) << rep.dump();
    EXPECT_EQ(rep["value"]["nonImprimables"], Json::array());
    EXPECT_EQ(rep["value"]["policesIncorporees"], true);
    ASSERT_EQ(fichiers.size(), 1u);
    EXPECT_EQ(fichiers[0].name, "amortissement-emprunt-2026-04-05.pdf");
    const Lu lu = lire(fichiers[0].bytes, "tableau-ar.pdf");
    for (const char* attendu : {"جدول استهلاك القرض", "رأس المال المتبقي", "التاريخ", "الدفعة", "المجموع", "رأس المال",
                                "200,000.00 €", "266,206.43 €", "198,780.08 €", "التحقق من إقفال الجدول", "هذا الحساب أداة محاكاة",
                                "صفحة 1 / 1", "أبريل", "2026"})
        EXPECT_NE(lu.texte.find(attendu), std::string::npos) << attendu << "\n" << lu.texte;
    EXPECT_EQ(lu.texte.find('?'), std::string::npos) << lu.texte;
    // The English "Page" and "April" are what the footer falls back to without the fonts; finding
    // neither shows that the Arabic wording was used.
    EXPECT_EQ(lu.texte.find("Page"), std::string::npos) << lu.texte;
    EXPECT_EQ(lu.texte.find("April"), std::string::npos) << lu.texte;
    // The Arabic-Indic digits zero, two and five, which "5" and "2026" in the date would use if
    // the footer were not kept to Western digits.
    for (const char* chiffre : {"\u0660", "\u0662", "\u0665"}) EXPECT_EQ(lu.texte.find(chiffre), std::string::npos) << lu.texte;
    // One line of pdffonts: six capitals and a plus sign mark a subset, and the three "yes" say
    // embedded, subset, and mapped to Unicode, the last being what lets the text be copied and
    // searched. Exactly two must match, the regular and the bold.
    const std::regex sousEnsemble(R"([A-Z]{6}\+DejaVuSans(Bold)?\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes)");
    EXPECT_EQ(std::distance(std::sregex_iterator(lu.polices.begin(), lu.polices.end(), sousEnsemble), std::sregex_iterator()), 2)
        << lu.polices;
    // The first column ("AAA" is in the second, "ZZZ" in the fourth) is the rightmost one.
    const double aaa = gauche(lu.boites, "AAA"), zzz = gauche(lu.boites, "ZZZ");
    // Both words must be found first: with `gauche` giving -1 for a missing "ZZZ", the comparison
    // below would hold for the wrong reason.
    ASSERT_GT(aaa, 0) << lu.boites.substr(0, 3000);
    ASSERT_GT(zzz, 0);
    EXPECT_GT(aaa, zzz);
}

// Text outside WinAnsi on a page that reads from the left (a Greek designation on a French
// page): the fonts print it, the frame stays French and left to right; what no shipped font
// draws is all the status names. A table that fits WinAnsi is written the same, byte for byte,
// whether the fonts are handed over or not, and asks for none.
TEST(PdfArabe, OtherScriptsOnALeftToRightPageAndTheStandardFontsOtherwise) {
    if (!policesPresentes()) GTEST_SKIP() << "DejaVu fonts, qpdf or poppler-utils are not installed";
    quorix::engine::Registry r;
    enregistrerFamille(r);
    std::vector<quorix::engine::File> rien, fichiers;
    Json demande = Json::parse(R"({"columns": [{"label": "Désignation"}, {"label": "Montant", "align": "n"}],
        "rows": [["Résistivité ρ du cuivre 中", {"t": "12,50 €", "v": 12.5}], ["AAA", "ZZZ"]], "title": "Tableau", "date": "2026-04-05"})");
    Json rep = quorix::engine::runToJson(r, "finance.table-pdf.polices", {demande, {}}, rien);
    EXPECT_EQ(rep["value"]["polices"].size(), 2u);
    rep = quorix::engine::runToJson(r, "finance.table-pdf", {demande, policesLivrees()}, fichiers);
    ASSERT_TRUE(rep["ok"]) << rep.dump();
    // The fonts draw the Greek letter, so only the Chinese character is named; it is also the "?"
    // expected in the text read back.
    EXPECT_EQ(rep["value"]["nonImprimables"], Json::parse(R"(["中"])"));
    const Lu lu = lire(fichiers.at(0).bytes, "tableau-grec.pdf");
    for (const char* attendu : {"Résistivité ρ du cuivre ?", "Page 1 / 1", "Quorix — 5 avril 2026", "Ce calcul est un outil de simulation"})
        EXPECT_NE(lu.texte.find(attendu), std::string::npos) << attendu << "\n" << lu.texte;
    EXPECT_LT(gauche(lu.boites, "AAA"), gauche(lu.boites, "ZZZ"));

    // With both foreign characters gone every text fits WinAnsi, so the companion entry asks for
    // no font.
    demande["rows"][0][0] = "Résistivité du cuivre";
    rep = quorix::engine::runToJson(r, "finance.table-pdf.polices", {demande, {}}, rien);
    EXPECT_EQ(rep["value"]["polices"], Json::array());
    // Calls the engine directly, because the comparison needs the same document id on both sides.
    // `polices` is passed by address and has to live through the call.
    const Export e = lireExport(demande);
    const auto polices = quorix::pdf::lirePolicesLivrees(policesLivrees()[0].bytes, policesLivrees()[1].bytes);
    const auto sans = pdfTable(e, "00112233445566778899aabbccddeeff");
    EXPECT_EQ(pdfTable(e, "00112233445566778899aabbccddeeff", &polices), sans);
    EXPECT_EQ(lire(sans, "tableau-winansi.pdf").polices.find("CID TrueType"), std::string::npos);

    // A damaged font file: the reader's refusal, nothing written.
    fichiers.clear();
    // The Arabic request is used because it cannot do without the fonts, so the three-byte file
    // does get read.
    rep = quorix::engine::runToJson(r, "finance.table-pdf", {demandeArabe(), {{"DejaVuSans.ttf", "font/ttf", {1, 2, 3}}}}, fichiers);
    EXPECT_FALSE(rep["ok"].get<bool>());
    EXPECT_EQ(rep["error"]["code"], "police");
    EXPECT_TRUE(fichiers.empty());
}

}  // namespace
