// The administrative core: dates and deadlines, amounts in words against num2words, the
// block document read back by pdftotext and checked by qpdf.
#include "admin_dates.h"
#include "admin_document.h"
#include "admin_mots.h"

#include "incorporation.h"
#include "polices.h"
#include "unicode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace quorix::admin {
namespace {

namespace fs = std::filesystem;

// Outcome of a shell command: the status as pclose returns it and whatever went to standard
// output. The status stays -1 when the command could not be started, so a comparison with 0 fails
// then too.
struct Ran {
    int status = -1;
    std::string out;
};
// Runs through the shell, so pipes and redirections in the command work; standard error is
// captured only when the command itself adds 2>&1. The output is read to its end before pclose,
// which waits for the child.
Ran run(const std::string& command) {
    Ran r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    r.status = pclose(p);
    return r;
}
// The status alone answers: command -v exits with 0 when the shell finds the tool, and both its
// outputs are discarded.
bool have(const char* tool) { return run(std::string("command -v ") + tool + " >/dev/null 2>&1").status == 0; }

// Precondition: the text is a valid date. The optional is dereferenced without a test, so the
// cases that expect a refusal call parseISO directly.
Date d(const char* iso) { return *parseISO(iso); }

TEST(AdminDates, ParseRefusesWhatIsNotADate) {
    // Spaces around the date are accepted and do not come back in the output; 29 February passes
    // because 2028 is a leap year.
    EXPECT_EQ(isoOf(d(" 2028-02-29 ")), "2028-02-29");
    for (const char* bad : {"2026-02-30", "2027-02-29", "2026-13-01", "26-01-01", "2026-1-01", "2026/01/01", "", "2026-01-01x"})
        EXPECT_FALSE(parseISO(bad)) << bad;
}

// A result is clamped only when the target month lacks the start day. 31 January 2026 plus one
// month gives 28 February with the flag set, while 29 February 2028 plus four years lands in
// another leap year and keeps its day with the flag clear. Negative counts follow the same rule.
TEST(AdminDates, MonthsClampToTheLastDay) {
    struct Case {
        const char* start;
        long long n;
        bool years;
        const char* date;
        bool clamped;
    } cases[] = {
        {"2026-01-31", 1, false, "2026-02-28", true},
        {"2028-01-31", 1, false, "2028-02-29", true},   // leap year
        {"2028-02-29", 1, true, "2029-02-28", true},
        {"2028-02-29", 4, true, "2032-02-29", false},
        {"2026-03-31", -1, false, "2026-02-28", true},
        {"2026-01-15", 13, false, "2027-02-15", false},
        {"2026-08-31", 1, false, "2026-09-30", true},
        {"2026-12-31", 2, false, "2027-02-28", true},  // across the year
    };
    for (const auto& c : cases) {
        // One table serves both functions: the years flag decides whether n counts years or
        // months.
        const Clamped r = c.years ? addYears(d(c.start), c.n) : addMonths(d(c.start), c.n);
        EXPECT_EQ(isoOf(r.date), c.date) << c.start << " + " << c.n;
        EXPECT_EQ(r.clamped, c.clamped) << c.start << " + " << c.n;
    }
}

// The first of the month is what separates the locales: French writes "1er", German puts a point
// after the number and British English leaves it bare.
TEST(AdminDates, DocumentDates) {
    struct Case {
        const char* iso;
        const char* locale;
        const char* text;
    } cases[] = {
        {"2026-09-01", "fr-FR", "1er septembre 2026"},
        {"2026-01-15", "fr-FR", "15 janvier 2026"},
        {"2026-01-11", "fr-FR", "11 janvier 2026"},  // an "11" is not a first
        {"2026-09-01", "en-GB", "1 September 2026"},
        {"2026-09-01", "de-DE", "1. September 2026"},
    };
    for (const auto& c : cases) EXPECT_EQ(plainDate(d(c.iso), c.locale), c.text) << c.iso << " " << c.locale;
    EXPECT_EQ(shortDate(d("2026-01-05")), "05/01/2026");
}

// Amounts are cut to their whole part, so 1.9 months from 31 January counts as one month. When the
// start counts, it is day one: 10 days from 15 January end on the 24th, otherwise on the 25th. The
// French sentence is compared word for word, so a change of wording in the rule must be made here
// too.
TEST(AdminDates, Deadlines) {
    struct Case {
        const char* about;
        const char* start;
        double amount;
        const char* unit;
        bool startCounts;
        const char* country;
        const char* date;
        const char* rule;
    } cases[] = {
        {"10 days, the start counting", "2026-01-15", 10, "days", true, "other", "2026-01-24",
         "10 jours calendaires ajoutés, le jour de départ comptant pour un."},
        {"10 days, the start not counting", "2026-01-15", 10, "days", false, "other", "2026-01-25",
         "10 jours calendaires ajoutés, le jour de départ n'étant pas compté."},
        {"one week", "2026-01-15", 1, "weeks", false, "other", "2026-01-22",
         "1 semaine = 7 jours calendaires, le jour de départ n'étant pas compté."},
        {"a clamped month", "2026-01-31", 1.9, "months", false, "ma", "2026-02-28",
         "Report de quantième à quantième : le 31 du mois de départ donne le 28 du mois d'arrivée, ramené au dernier jour du "
         "mois car le 31 n'existe pas dans ce mois."},
        {"a year", "2026-03-10", 1, "years", false, "fr", "2027-03-10",
         "Report de quantième à quantième : le 10 du mois de départ donne le 10 du mois d'arrivée."},
        {"Friday + 1 working day", "2026-01-09", 1, "working", false, "other", "2026-01-12",
         "1 jour ouvré, du lundi au vendredi, ajoutés au jour de départ. Les jours fériés ne sont pas déduits : ils dépendent "
         "du pays et de l'année."},
        {"Friday - 1 working day", "2026-01-09", -1, "working", false, "other", "2026-01-08", nullptr},
        {"Morocco: no holiday calendar, 14 July is a working day", "2026-07-13", 1, "working", false, "ma", "2026-07-14", nullptr},
        {"France: 14 July (Tuesday) is skipped", "2026-07-13", 1, "working", false, "fr", "2026-07-15",
         "1 jour ouvré, du lundi au vendredi, ajoutés au jour de départ. Jour férié national sauté : 1 jour non compté."},
        {"Belgium: Whit Monday 2026 (25 May) is skipped", "2026-05-22", 1, "working", false, "be", "2026-05-26", nullptr},
    };
    for (const auto& c : cases) {
        const auto r = deadline(d(c.start), c.amount, unitOf(c.unit), c.startCounts, c.country);
        // ASSERT rather than EXPECT, because the lines below dereference the result.
        ASSERT_TRUE(r) << c.about;
        EXPECT_EQ(isoOf(r->date), c.date) << c.about;
        // A row with a null rule checks the date alone.
        if (c.rule) {
            EXPECT_EQ(r->rule, c.rule) << c.about;
        }
    }
    // Amounts with no answer give an empty result instead of a date: not a number, a month that
    // would leave the year 9999, and a count of working days that runs far beyond it.
    EXPECT_FALSE(deadline(d("2026-01-01"), std::nan(""), Unit::Days));
    EXPECT_FALSE(deadline(d("9999-12-01"), 1, Unit::Months));
    EXPECT_FALSE(deadline(d("2026-01-01"), 1e12, Unit::Working));
}

// The deadline and the working-days tool count on one calendar: the working days of the
// range after the start, as the working-days tool counts them, are the amount asked.
TEST(AdminDates, WorkingDaysAgreeWithTheWorkingDaysTool) {
    // The starts sit shortly before public holidays such as 1 May, Christmas and 15 August, so
    // that the longer counts have to cross them.
    for (const char* country : {"fr", "be"})
        for (const char* start : {"2026-04-30", "2026-12-18", "2027-05-05", "2026-08-10"})
            for (int n : {1, 3, 10, 45}) {
                const auto r = deadline(d(start), n, Unit::Working, false, country);
                ASSERT_TRUE(r);
                // Counting starts on the day after the start because the deadline was asked with
                // the start not counting; including it would add one whenever it is a working day.
                const auto count = everyday::mecanismes::compterJoursOuvres(addDays(d(start), 1), r->date, country);
                EXPECT_EQ(count.ouvres, n) << country << " " << start << " + " << n;
                // The count alone would also accept a weekend or holiday just after the right day,
                // since such days add nothing to it. This check pins the date to the last working
                // day counted.
                EXPECT_FALSE(isWeekend(r->date) || isHoliday(r->date, country));
            }
}

// num2words (Debian's python3-num2words) writes the integers; the currency part is ours, as
// a French deed writes it, where num2words' currency form differs ("zéro euros", "deux
// millions euros": a deed writes "zéro euro" and "deux millions d'euros").
TEST(AdminWords, IntegersAgreeWithNum2words) {
    // Importing the module is tried as well, since the interpreter can be present without it.
    if (!have("/usr/bin/python3") || run("/usr/bin/python3 -c 'import num2words' 2>/dev/null").status != 0)
        GTEST_SKIP() << "python3-num2words is not installed";
    // The values sit where the spelling changes: 16 to 17, the first compound; 80 to 81 and 200 to
    // 201, where the plural s goes; 80000, which drops it before "mille", against 80000000, which
    // keeps it before "millions".
    const std::vector<std::uint64_t> values = {0,      1,      16,        17,        21,         71,        77,        80,
                                               81,     91,     99,        100,       101,        180,       200,       201,
                                               999,    1000,   1001,      1999,      2000,       21000,     80000,     80001,
                                               200000, 200001, 1000000,   2000000,   80000000,   200000000, 1000000000, 2000000000,
                                               1234,   71071,  480080200, 999999999, 1001001001};
    std::string list;
    for (auto v : values) list += (list.empty() ? "" : ",") + std::to_string(v);
    // One interpreter run prints a line per value in the order of the list, which lets the loop
    // below pair them by position. The script needs a real line feed after the import, because
    // Python accepts no for statement after a semicolon, and double quotes around fr, because the
    // shell holds the script in single ones.
    const Ran r = run("/usr/bin/python3 -c 'from num2words import num2words as n\nfor v in [" + list + "]: print(n(v, lang=\"fr\"))'");
    ASSERT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string expected;
    for (auto v : values) {
        // Too short an output stops the test at the first value without a line, instead of
        // comparing it with the line read before.
        ASSERT_TRUE(std::getline(lines, expected)) << v;
        EXPECT_EQ(frenchWords(v), expected) << v;
    }
}

TEST(AdminWords, Amounts) {
    struct Case {
        double value;
        const char* currency;
        const char* words;
    } cases[] = {
        {80, "EUR", "quatre-vingts euros"},
        {81, "EUR", "quatre-vingt-un euros"},
        {71, "EUR", "soixante et onze euros"},
        {201, "EUR", "deux cent un euros"},
        {80000, "EUR", "quatre-vingt mille euros"},
        {200000000, "EUR", "deux cents millions d'euros"},
        {2000000, "MAD", "deux millions de dirhams"},
        {1000000, "EUR", "un million d'euros"},
        {1000000000, "MAD", "un milliard de dirhams"},
        {1200000, "EUR", "un million deux cent mille euros"},  // not round: no "de"
        {1234.56, "EUR", "mille deux cent trente-quatre euros et cinquante-six centimes"},
        {1.01, "EUR", "un euro et un centime"},
        {1.999, "EUR", "deux euros"},
        {0, "EUR", "zéro euro"},
        {1, "MAD", "un dirham"},
        {0.8, "USD", "zéro euro et quatre-vingts centimes"},
        {-12, "EUR", "douze euros"},
    };
    for (const auto& c : cases) EXPECT_EQ(amountInWords(c.value, c.currency), c.words) << c.value;
    EXPECT_EQ(amountInWords(std::nan(""), "EUR"), "");
    // 1e300 is finite, so it passes the first test of amountInWords and is refused by the limit on
    // cents.
    EXPECT_EQ(amountInWords(1e300, "EUR"), "");
}

TEST(AdminDocument, PdfSafeAndLostCharacters) {
    // The zero-width space and the soft hyphen at the end leave no trace, and the no-break space
    // already before the euro sign stays as it was.
    EXPECT_EQ(pdfSafe("1\u202F234,00\u00A0€ \u2212 3\u20444\u200B\u00AD"), "1\u00A0234,00\u00A0€ - 3/4");
    // Characters come in order of first appearance: the second U+0639 is not repeated, the typed
    // "?" and the line feed are not reported, and the euro sign belongs to WinAnsi.
    EXPECT_EQ(lostChars("Ali \u0639\u0644\u064A ? \u0639 €\n"), (std::vector<std::string>{"\u0639", "\u0644", "\u064A"}));
    // A formatted amount never breaks, even in a narrow column.
    const auto lines = wrapText("Total : 1\u202F234\u202F567,00\u00A0€", 10, false, 80);
    // Lines break only at plain spaces. The narrow spaces of the amount come out as no-break ones,
    // so the whole amount counts as a single word.
    EXPECT_EQ(lines, (std::vector<std::string>{"Total :", "1\u00A0234\u00A0567,00\u00A0€"}));
    // A word wider than the column is cut over several lines, none wider than the column.
    const auto cut = wrapText("a " + std::string(80, 'W') + " b", 10, false, 100);
    // A loose lower bound on the number of pieces; stopping here also keeps front() from being
    // called on an empty list.
    ASSERT_GE(cut.size(), 4u);
    EXPECT_EQ(cut.front(), "a");
    for (const auto& l : cut) EXPECT_LE(pdf::textWidth(l, 10), 100.0) << l;
    // An address keeps its empty line.
    EXPECT_EQ(wrapText("A\n\nB", 10, false, 200), (std::vector<std::string>{"A", "", "B"}));
}

TEST(AdminDocument, FileNames) {
    // The empty part adds no second hyphen, and the apostrophe becomes one: "d'Électricité" ends
    // as "d-electricite".
    EXPECT_EQ(fileName({"lettre-resiliation", "Société Générale d'Électricité", "", "2026-01-31"}),
              "lettre-resiliation-societe-generale-d-electricite-2026-01-31.pdf");
    // Arabic letters have no form in A–Z once accents are removed, so nothing is left and the
    // fallback name is used.
    EXPECT_EQ(fileName({"", "\u0639\u0644\u064A"}), "document.pdf");
    // The limit of 70 applies to the name before the extension is added.
    EXPECT_EQ(fileName({std::string(100, 'a')}, "txt"), std::string(70, 'a') + ".txt");
}

TEST(AdminDocument, Text) {
    const Json blocks = Json::parse(R"([
        {"k":"h1","t":"Attestation"}, null,
        {"k":"right","t":"Rabat, le 1er septembre 2026"},
        {"k":"kv","rows":[["Nom","Ali"],["Pays","Maroc"]]},
        {"k":"table","head":["Facture","Montant"],"cols":[{"w":0.5},{"w":0.5,"align":"right"}],"rows":[["F-1","12,00"],["F-22","1 234,00"]]},
        {"k":"sign","entries":[{"title":"Signature","hint":"manuscrite"}]}
    ])");
    const std::string text = renderText(finalize(blocks));
    // Table columns are as wide as their widest cell: 7 for "Facture" and 8 for "1 234,00", with
    // three spaces between, which makes the 18 dashes. Keys of the kv block are padded to the
    // longest, "Pays", plus two spaces.
    const std::string expected =
        "ATTESTATION\n\n" + std::string(40, ' ') + "Rabat, le 1er septembre 2026\n\nNom   Ali\nPays  Maroc\n\n"
        "Facture    Montant\n------------------\nF-1          12,00\nF-22      1 234,00\n\nSignature  (manuscrite)\n" +
        std::string(42, '.') + "\n\n";
    // Only the beginning is compared exactly, since the caution text follows it.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    // The caution box closes every document, soft-wrapped to 92 characters.
    EXPECT_NE(text.find("Ce document a été produit automatiquement"), std::string::npos);
    std::istringstream lines(text);
    // Width is counted in decoded characters: an accented letter takes two bytes in UTF-8, so a
    // byte count would fail lines that fit.
    for (std::string l; std::getline(lines, l);) EXPECT_LE(pdf::detail::decodeUtf8(l).size(), 92u) << l;
    EXPECT_EQ(text.back(), '\n');
    // The gap that finalize puts before the caution box must not add to the blank line after the
    // signature.
    EXPECT_EQ(text.find("\n\n\n"), std::string::npos);
}

// The pdf member is the path of the written file, not its bytes; text is what pdftotext read back
// and check is what qpdf printed.
struct Written {
    std::string pdf, text, check;
};
// Takes blocks through the whole chain: finalize, renderPdf, a file on disk, then the external
// readers. finalize gets the locale of the options, so the caution box and the rest of the page
// agree on the language.
Written write(const Json& blocks, const PdfDocOptions& o, const std::string& name) {
    fs::create_directories(QUORIX_TEST_TMP);
    const std::string path = std::string(QUORIX_TEST_TMP) + "/" + name;
    const RenderedPdf r = renderPdf(finalize(blocks, o.locale), o);
    // The stream is a temporary destroyed at the end of this statement, which flushes and closes
    // the file before pdftotext opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(r.bytes.data()), static_cast<std::streamsize>(r.bytes.size()));
    // The layout mode keeps a page's lines apart; runs of spaces are made one.
    std::string text = run("pdftotext -enc UTF-8 -layout " + path + " - 2>/dev/null").out, squeezed;
    // Only spaces are squeezed, line feeds stay. The empty test must come before back(), which is
    // undefined on an empty string.
    for (char c : text)
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
    return {path, squeezed, run("qpdf --check " + path + " 2>&1").out};
}

TEST(AdminDocument, PdfPagesHeadersAndCounter) {
    if (!have("pdftotext") || !have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf missing";
    Json rows = Json::array();
    // Sixty rows are enough to overflow one page, and the last, F-60, is looked for below to show
    // that the table was carried through to its end.
    for (int i = 1; i <= 60; ++i) rows.push_back({"F-" + std::to_string(i), "1\u202F234,00 €"});
    const Json blocks = Json::array({{{"k", "h1"}, {"t", "Relevé"}},
                                     {{"k", "table"}, {"head", {"Facture", "Montant dû"}}, {"rows", rows},
                                      {"cols", {{{"w", 0.6}}, {{"w", 0.4}, {"align", "right"}}}}}});
    PdfDocOptions o;
    o.footer = "Ali";
    const Written w = write(blocks, o, "releve.pdf");
    EXPECT_NE(w.check.find("No syntax or stream encoding errors"), std::string::npos) << w.check;
    // Two pages, each with the header row and its counter; the amounts print whole.
    std::size_t headers = 0;
    // Each search restarts one byte after the last match, so every header row is counted once.
    for (auto at = w.text.find("Montant dû"); at != std::string::npos; at = w.text.find("Montant dû", at + 1)) ++headers;
    EXPECT_EQ(headers, 2u) << w.text;
    EXPECT_NE(w.text.find("Ali · page 1 sur 2"), std::string::npos) << w.text;
    EXPECT_NE(w.text.find("Ali · page 2 sur 2"), std::string::npos);
    EXPECT_NE(w.text.find("F-60"), std::string::npos);
    // A "?" would stand for a character that could not be drawn, so this also covers the narrow
    // spaces put in the amounts above.
    EXPECT_EQ(w.text.find('?'), std::string::npos);
    EXPECT_NE(w.text.find("1 234,00 €"), std::string::npos);
    EXPECT_NE(w.text.find("Relisez-le intégralement"), std::string::npos);

    // One page: no counter.
    const Written one = write(Json::array({{{"k", "p"}, {"t", "Bonjour"}}}), PdfDocOptions{}, "un.pdf");
    EXPECT_EQ(one.text.find("sur 1"), std::string::npos);
    // grep -c prints the number of matching lines, so "1" confirms a readable file of exactly one
    // page. The check above needs this, as it would also pass on an empty text.
    EXPECT_EQ(run("pdfinfo " + one.pdf + " | grep -c '^Pages: *1$'").out, "1\n");
}

TEST(AdminDocument, ArabicCautionThroughTheShippedFonts) {
    const char* regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const char* bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!have("pdftotext") || !fs::exists(regular) || !fs::exists(bold)) GTEST_SKIP() << "pdftotext or DejaVu fonts missing";
    // Reads a font file whole. istreambuf_iterator hands over the raw bytes, where
    // istream_iterator would skip those that look like white space and corrupt the font.
    const auto bytes = [](const char* path) {
        std::ifstream f(path, std::ios::binary);
        return pdf::Bytes(std::istreambuf_iterator<char>(f), {});
    };
    PdfDocOptions o;
    o.locale = "ar";
    o.fonts = std::make_shared<const pdf::PolicesLivrees>(pdf::lirePolicesLivrees(bytes(regular), bytes(bold)));
    const Written w = write(Json::array({{{"k", "h1"}, {"t", "شهادة"}}, {{"k", "p"}, {"t", "أنا الموقع أدناه علي"}}}), o, "ar.pdf");
    // Covers the heading, the paragraph and, through the locale, the Arabic caution box.
    EXPECT_EQ(w.text.find('?'), std::string::npos) << w.text;
    EXPECT_EQ(lostChars(mention("ar"), o.fonts.get()), std::vector<std::string>{});
    // The reader gives the words of the statement back (its own order of a right-to-left line).
    for (const char* word : {"استشارة", "قانونية", "نموذج"}) EXPECT_NE(w.text.find(word), std::string::npos) << word << "\n" << w.text;
    // Without the fonts, the same text is announced as lost.
    EXPECT_FALSE(lostChars(mention("ar")).empty());
}

}  // namespace
}  // namespace quorix::admin
