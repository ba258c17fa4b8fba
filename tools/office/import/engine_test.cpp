// The table import against independent readers: Python's codecs (decoding), its csv module
// (records and fields), openpyxl and LibreOffice (the workbook written from an imported CSV),
// and the rules of kinds, header and register on small tables.
#include "engine.h"

#include "csv.h"
#include "zip.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quorix::office {
namespace {

namespace fs = std::filesystem;
using engine::EngineError;
using engine::Json;

// Taken from __FILE__, so the script is looked for beside this source, by a path as absolute or
// relative as the one the compiler was given.
const fs::path kOracle = fs::path(__FILE__).parent_path() / "import_oracle.py";
const std::string kPython = "/usr/bin/python3";

// The process id in the name keeps test processes running at once out of each other's files.
// Within one process all callers share the directory, which is created on demand and left in place
// afterwards.
fs::path scratch() {
    const fs::path dir = fs::path(QUORIX_TEST_TMP) / ("import-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// `status` is what pclose returned, or -1 when the command could not be started; `out` may mix
// normal output and error messages.
struct Sortie {
    int status;
    std::string out;
};

// Appending the redirection at the end binds it to the last command of a chain: in "a && b" only
// the errors of b land in `out`, those of a go to the test's own error stream.
Sortie run(const std::string& command) {
    Sortie r{-1, ""};
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 65536> buf;
        std::size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
        // pclose closes the pipe and waits for the child, so it comes after the output has been
        // read to its end. It returns a wait status rather than a plain exit code; 0 still means a
        // normal exit with code 0.
        r.status = pclose(p);
    }
    return r;
}

// `args` is spliced into a shell line as it stands, so callers quote what the shell would
// interpret and may chain further commands. The status is checked with EXPECT because a function
// returning a value cannot use ASSERT; after a failure the parse is still attempted on whatever
// was printed.
Json oracle(const std::string& args) {
    const Sortie r = run(kPython + " " + kOracle.string() + " " + args);
    EXPECT_EQ(r.status, 0) << r.out;
    return Json::parse(r.out);
}

// A literal passed here is measured up to its first zero byte, which is why inputs holding zeros,
// such as the UTF-16 ones, are written as core::Bytes lists instead.
core::Bytes octets(std::string_view s) { return core::Bytes(s.begin(), s.end()); }

// Binary mode keeps CR LF and every other byte as stored. A file that cannot be opened reads as no
// bytes at all, without an error.
core::Bytes lireFichier(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return core::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed at the end of the statement: the file is
// complete before a following line hands it to another program. An existing file is replaced.
void ecrireFichier(const fs::path& p, std::string_view s) { std::ofstream(p, std::ios::binary).write(s.data(), std::streamsize(s.size())); }

// ---- Decoding ----------------------------------------------------------------------------------

TEST(Import, decodesWhatPythonEncodes) {
    // Literals are cut after an escape when the next letter is a hexadecimal digit: in "Orléans"
    // the "a" would otherwise be swallowed into the \xA9 escape. The index of each text names its
    // files below, and index 2 must stay the pure ASCII one.
    const std::vector<std::string> textes = {
        "Nom;Ville\r\nRen\xC3\xA9;Orl\xC3\xA9" "ans\r\n",
        "Prix;\xE2\x82\xAC \xC5\x93uf \xE2\x80\x9C" "bio\xE2\x80\x9D \xE2\x80\x94 \xC2\xAB ok \xC2\xBB\n",
        "plain ascii, nothing else\n",
        "\xD8\xA7\xD9\x84\xD8\xA7\xD8\xB3\xD9\x85;\xE6\x97\xA5\xE6\x9C\xAC;\xF0\x9F\x98\x80 outside the BMP\n",
    };
    const fs::path dir = scratch() / "encodages";
    fs::create_directories(dir);
    // The texts reach Python through a JSON file, which spares them any shell quoting.
    ecrireFichier(dir / "textes.json", Json(textes).dump());
    // oracle() parses what the command prints, so the echo supplies a JSON value. The && holds it
    // back when the encoding step fails, and the failing status then reaches the check.
    oracle("encode " + (dir / "textes.json").string() + " " + dir.string() + " && echo '{}'");
    std::size_t vus = 0;
    for (std::size_t i = 0; i < textes.size(); ++i) {
        for (const char* enc : {"utf-8", "utf-8-bom", "utf-16le", "utf-16be", "windows-1252"}) {
            const fs::path p = dir / (std::to_string(i) + "." + enc);
            if (!fs::exists(p)) continue;  // a text Windows-1252 cannot hold
            const core::Bytes b = lireFichier(p);
            ++vus;
            // Starts away from zero so that the 0 expected below proves that decoder writes the
            // count, even when nothing was replaced.
            std::size_t remplacements = 9;
            EXPECT_EQ(decoder(b, &remplacements), textes[i]) << enc << " " << i;
            EXPECT_EQ(remplacements, 0u) << enc << " " << i;
            // Pure ASCII is both UTF-8 and Windows-1252: either reading is the same text.
            if (i != 2) {
                EXPECT_EQ(encodageDe(b), enc) << i;
            }
        }
    }
    // Missing files are skipped above, so without this floor the test would pass having compared
    // nothing. Four texts in five encodings make 20 files at most.
    EXPECT_GE(vus, 14u);
}

TEST(Import, windows1252TableAgreesWithPython) {
    // An object keyed by the byte value in decimal, as std::stoi reads it, each entry holding the
    // character as UTF-8.
    const Json table = oracle("cp1252");
    ASSERT_EQ(table.size(), 251u);  // 0x81, 0x8D, 0x8F, 0x90, 0x9D are undefined
    for (const auto& [octet, texte] : table.items()) {
        // A lone byte from 0x80 up is never UTF-8, so each goes through the table.
        const core::Bytes b = {std::uint8_t('x'), std::uint8_t(std::stoi(octet)), std::uint8_t(0xFF)};
        // The closing FF can never occur in UTF-8, so even an ASCII byte is read through
        // Windows-1252, where FF is U+00FF, or C3 BF in UTF-8. The leading "x" matters too:
        // without it, the byte FE followed by FF would be taken for a UTF-16 byte-order mark.
        EXPECT_EQ(decoder(b), "x" + texte.get<std::string>() + "\xC3\xBF") << octet;
    }
    // The five bytes the table leaves undefined are read, not dropped.
    EXPECT_EQ(decoder(core::Bytes{0x81, 0xFF}), "\xC2\x81\xC3\xBF");
}

TEST(Import, utf8StructureAndReplacements) {
    struct Case {
        const char* about;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"Windows-1252 é t", "\xE9 t", false},
        {"UTF-8 é", "\xC3\xA9", true},
        {"euro sign", "\xE2\x82\xAC", true},
        {"truncated at the end", "ab\xE2\x82", false},
        {"overlong lead C0", "\xC0\xAF", false},
        {"beyond F4", "\xF5\x80\x80\x80", false},
        {"lone continuation", "a\x80", false},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"empty", "", true},
    };
    // C0 and F5 fail as lead bytes, E2 82 for want of its third byte, and the empty input passes
    // because no byte breaks the structure.
    for (const auto& c : cases) EXPECT_EQ(estUtf8(octets(c.bytes)), c.utf8) << c.about;
    // A lone surrogate and an odd last byte in UTF-16 become U+FFFD, and are counted.
    std::size_t n = 0;
    // After the mark FF FE, the units are 0061, then D800, a high surrogate with no low one behind
    // it, then 0062, then a single byte 63. The surrogate costs one replacement without swallowing
    // the "b", and the odd byte gives the second.
    EXPECT_EQ(decoder(core::Bytes{0xFF, 0xFE, 'a', 0, 0x00, 0xD8, 'b', 0, 'c'}, &n), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(n, 2u);
    // What estUtf8's structure lets through but is no character (a surrogate in UTF-8).
    EXPECT_EQ(decoder(octets("a\xED\xA0\x80"), &n), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // `n` still held 2 on entry, so 3 shows that the count is set afresh and not added to. Each of
    // the bytes ED, A0 and 80 becomes its own U+FFFD.
    EXPECT_EQ(n, 3u);
}

TEST(Import, formatsByContent) {
    Workbook book;
    book.sheets.emplace_back();
    Cell x;
    x.v = std::string("x");
    book.sheets[0].rows.push_back(Row{x});
    const core::Bytes xlsx = writeXlsx(book, "2027-01-03T00:00:00Z");
    const core::Bytes docx = core::writeZip({{"word/document.xml", octets("<w/>")}});
    const core::Bytes zip = core::writeZip({{"notes.txt", octets("hello")}});
    // Three bytes of text are expected to be "inconnu" even with a separator among them, while
    // four bytes are enough for the gzip mark to be recognised.
    struct Case {
        const char* about;
        core::Bytes bytes;
        const char* format;
    } cases[] = {
        {"too short", octets("a;b"), "inconnu"},
        {"pdf", octets("%PDF-1.7"), "pdf"},
        {"gzip", core::Bytes{0x1F, 0x8B, 8, 0}, "gzip"},
        {"sqlite", octets("SQLite format 3"), "sqlite"},
        {"json after a mark and blanks", octets("\xEF\xBB\xBF \n [1]"), "json"},
        {"xml", octets("<?xml version=\"1.0\"?><a/>"), "xml"},
        {"blanks only", octets("    \n\n  "), "inconnu"},
        {"tabular", octets("Nom;Ville\n"), "csv"},
        {"workbook", xlsx, "xlsx"},
        {"word document", docx, "docx"},
        {"plain archive", zip, "zip"},
    };
    for (const auto& c : cases) {
        // The two steps are those a caller takes: the leading bytes only tell that it is an
        // archive, and the part names are read just for that answer.
        std::string f = detecter(c.bytes);
        if (f == "zip") f = affinerZip(c.bytes);
        EXPECT_EQ(f, c.format) << c.about;
    }
    EXPECT_EQ(libelleFormat("xlsx"), "classeur Excel (OOXML)");
    EXPECT_EQ(libelleFormat("docx"), "docx");
}

// ---- Records and separators --------------------------------------------------------------------

TEST(Import, recordsAgreeWithPythonCsv) {
    // Each text is read with its separator given and also has that separator guessed. In the
    // doubled quotes case the second record yields the fields il dit "oui" and a lone quote.
    struct Case {
        const char* about;
        std::string text;
        char sep;
    } cases[] = {
        {"quoted line break and separator", "Nom;Adresse\r\n\"Dupont\";\"1 rue A\r\nB\xC3\xA2t. B\"\r\nMartin;\"2; rue\"\r\n", ';'},
        {"doubled quotes", "a,b\n\"il dit \"\"oui\"\"\",\"\"\"\"\n", ','},
        {"tabs and an empty last field", "a\tb\tc\n1\t\t\n", '\t'},
        {"pipes, no final line break", "x|y\n1|2", '|'},
        {"bare CR line ends", "a;b\r1;2\r", ';'},
        {"a formula cell", "Total;=SUM(A1)\n", ';'},
    };
    const fs::path dir = scratch();
    for (const auto& c : cases) {
        // One file is rewritten for each case, which works because oracle() returns only once
        // Python has finished with it.
        const fs::path p = dir / "records.csv";
        ecrireFichier(p, c.text);
        // The tab is passed as a word because the shell would treat a bare one as a blank between
        // arguments; ";" and "|" are quoted because they are shell operators.
        const Json attendu = oracle("split " + p.string() + " " + (c.sep == '\t' ? std::string("tab") : "'" + std::string(1, c.sep) + "'"));
        EXPECT_EQ(Json(lireTexteTabulaire(c.text, c.sep).lignes), attendu) << c.about;
        EXPECT_EQ(devinerSeparateur(c.text), c.sep) << c.about;
        // parseCsv, the pages' reader, drops a CR and ends rows at LF only.
        if (c.text.find("\r\n") != std::string::npos || c.text.find('\r') == std::string::npos) {
            EXPECT_EQ(Json(parseCsv(c.text, c.sep)), attendu) << c.about;
        }
    }
}

TEST(Import, separatorsAndQuotesAsSpecified) {
    // A quote inside a field: parseCsv keeps it, decouperLigne opens quotes there.
    EXPECT_EQ(parseCsv("x\"y", ';'), (std::vector<std::vector<std::string>>{{"x\"y"}}));
    // The quote after "x" opens a quoted stretch that never closes, so the ";" is text and the
    // whole line is one field.
    EXPECT_EQ(decouperLigne("x\"y;z", ';'), (std::vector<std::string>{"xy;z"}));
    // parseCsv drops the blank line between the two rows, where lireTexteTabulaire would keep it
    // as a record.
    EXPECT_EQ(parseCsv("a;\"b;c\";d\r\n\r\n1;2;3", ';'), (std::vector<std::vector<std::string>>{{"a", "b;c", "d"}, {"1", "2", "3"}}));
    // Comma and semicolon both appear once on each line, so this is a tie, and the semicolon wins
    // it.
    EXPECT_EQ(guessSep("a,b;c\n1,2;3"), ';');
    // An address column holds more commas than the file has separators: regularity decides.
    EXPECT_EQ(devinerSeparateur("Nom;Adresse;Ville\nA;1, rue B, b\xC3\xA2t. C;Lyon\nD;2, rue E;Paris\n"), ';');
    EXPECT_EQ(devinerSeparateur("\n\n"), ';');
    // Inner blank lines stay for the register; only the last line break's record goes.
    EXPECT_EQ(lireTexteTabulaire("a;b\n\n1;2\n", ';').lignes, (std::vector<std::vector<std::string>>{{"a", "b"}, {""}, {"1", "2"}}));
}

// ---- Kinds and header ----------------------------------------------------------------------------

TEST(Import, columnKinds) {
    // Expected certainty is 1 where every value fits the kind, 0.6 where only the title speaks,
    // and 0.5 for the fallback to text. Titles are matched as whole words, ignoring case and
    // accents: "ÉCHÉANCE" hints at a date, while "Identity" gives no hint of an identifier.
    struct Case {
        const char* about;
        const char* titre;
        std::vector<std::string> valeurs;
        const char* nature;
        double certitude;
    } cases[] = {
        {"postcode by its title", "Code postal", {"01000", "75001", "13008"}, "codePostal", 0.9},
        {"the same figures without a title are amounts", "Colonne 1", {"01000", "75001", "13008"}, "montant", 1},
        {"an account number by its title", "R\xC3\xA9" "f client", {"000123", "000456"}, "identifiant", 0.85},
        {"amount title over half-numeric content", "Montant TTC", {"12,50", "n/a"}, "montant", 0.65},
        {"e-mails", "Contact", {"a@b.fr", " c@d.com "}, "courriel", 1},
        {"dates with a time", "When", {"2027-01-03T10:00", "03/01/2027 10:00"}, "date", 1},
        {"telephones", "x", {"+33 6 12 34 56 78", "(01) 23.45.67.89"}, "telephone", 1},
        {"title alone", "Pays", {"France", "Maroc"}, "pays", 0.6},
        {"accented capital title", "\xC3\x89" "CH\xC3\x89" "ANCE", {"bient\xC3\xB4t", "demain"}, "date", 0.6},
        {"nothing dominant", "Notes", {"a", "b"}, "texte", 0.5},
        {"empty", "Vide", {"", "  "}, "vide", 1},
        {"a word inside another is no hint", "Identity", {"x", "y"}, "texte", 0.5},
    };
    for (const auto& c : cases) {
        const Colonne col = devinerNature(c.titre, c.valeurs);
        EXPECT_EQ(col.nature, c.nature) << c.about;
        EXPECT_NEAR(col.certitude, c.certitude, 1e-12) << c.about;
    }
    // Seven of the eight values are addresses, 87.5 %, shown rounded up to 88.
    EXPECT_EQ(devinerNature("x", {"a@b.fr", "a@b.fr", "a@b.fr", "a@b.fr", "a@b.fr", "a@b.fr", "a@b.fr", "non"}).raison,
              "88 % des valeurs correspondent");
    // A hostile cell is only text to the patterns.
    EXPECT_EQ(devinerNature("x", {std::string(1 << 20, '1')}).nature, "texte");
}

TEST(Import, headerDetection) {
    using L = std::vector<std::vector<std::string>>;
    EXPECT_TRUE(aUnEnTete(L{{"Nom", "Montant", "Date"}, {"A", "1", "2027-01-03"}}));
    EXPECT_FALSE(aUnEnTete(L{{"Nom", "2024", "Date"}, {"A", "1", "x"}}));
    EXPECT_FALSE(aUnEnTete(L{{"Nom", "", "Date"}, {"A", "1", "x"}}));
    EXPECT_FALSE(aUnEnTete(L{{"Nom", "nom"}, {"A", "B"}}));
    // Both cells would do as titles; the missing second line alone makes the answer no.
    EXPECT_FALSE(aUnEnTete(L{{"Nom", "Ville"}}));
    EXPECT_FALSE(aUnEnTete(L{{"Nom", "12,50 \xE2\x82\xAC"}, {"A", "B"}}));
}

// ---- The register --------------------------------------------------------------------------------

TEST(Import, everyLineIsAccountedFor) {
    // Blank lines, lines wider than the header, a quoted line break, a last line without its end.
    const std::string csv = "Nom;Montant\n\nA;1\nB;2;3\n  ;  \n\"C\nD\";4\nE;5;6;7\nF;8";
    // The header aside, there are seven records, since the line break inside quotes does not end
    // one. "A", "C\nD" and "F" are taken, "B" and "E" are doubtful for being wider than the
    // header, and the empty line and the one of blanks are refused: 3 + 2 + 2 = 7.
    const ResultatImport r = importer(octets(csv), "melange.csv");
    const Resume s = r.registre.resume();
    EXPECT_EQ(s.lues, 7u);
    EXPECT_EQ(s.reprises, 3u);
    EXPECT_EQ(s.douteuses, 2u);
    EXPECT_EQ(s.refusees, 2u);
    EXPECT_TRUE(s.equilibre);
    EXPECT_EQ(s.manquantes, 0);
    // Four lines were doubted or refused under two reasons, so lines of 3 and 4 cells share one
    // reason text. A width written into the reason would split the group.
    ASSERT_EQ(s.motifs.size(), 2u);
    EXPECT_EQ(s.motifs[0].nombre, 2u);
    EXPECT_EQ(r.lignes.size(), 5u);
    // Kept lines stay in file order, doubtful ones included: "A", "B", then this one.
    EXPECT_EQ(r.lignes[2], (std::vector<std::string>{"C\nD", "4"}));
    // A register that misses a line says so.
    Registre reg("x");
    reg.compter(3);
    reg.prendre();
    reg.refuser(2, "r");
    EXPECT_FALSE(reg.equilibre().ok);
    // Three lines counted, one taken and one refused, leave one unexplained.
    EXPECT_EQ(reg.equilibre().manquantes, 1);
}

TEST(Import, hostileJsonAndLongWork) {
    std::string profond(100000, '[');
    EXPECT_THROW(
        try { importer(octets(profond)); } catch (const EngineError& e) {
            // The code is checked inside, then the error is thrown again so that the outer macro
            // can check its type.
            EXPECT_EQ(e.code, "jsonTropImbrique");
            throw;
        },
        EngineError);
    // The first array of objects, a level down, after a key whose array is not of objects.
    const ResultatImport j = importer(octets(R"({"n": [1, 2], "page": {"items": [{"id": "a", "v": null}, {"id": "b", "w": true}]}})"));
    // The titles gather the keys of all the objects in order of first appearance, so "w", absent
    // from the first object, still gets a column. A null value and a missing key both read as an
    // empty cell.
    EXPECT_EQ(j.titres, (std::vector<std::string>{"id", "v", "w"}));
    EXPECT_EQ(j.lignes, (std::vector<std::vector<std::string>>{{"a", "", ""}, {"b", "", "true"}}));

    std::string grand = "Nom;Montant\n";
    for (int i = 0; i < 45000; ++i) grand += "L" + std::to_string(i) + ";" + std::to_string(i) + ",5\n";
    std::vector<std::size_t> etapes;
    const ResultatImport r = importer(octets(grand), "", std::nullopt, [&](std::size_t fait, std::size_t total) {
        EXPECT_EQ(total, 45000u);
        etapes.push_back(fait);
    });
    // Progress comes every 20000 body lines, with no closing call at 45000: a caller cannot wait
    // for `fait` to reach `total`.
    EXPECT_EQ(etapes, (std::vector<std::size_t>{20000, 40000}));
    EXPECT_EQ(r.registre.resume().reprises, 45000u);
}

// ---- Numbers and the CSV guard ---------------------------------------------------------------------

TEST(Import, numbersInFrenchAndEnglish) {
    // The marks are read by their arrangement: in "1,234.56" the comma groups thousands, in
    // "12,50" it is the decimal mark, and the repeated points of "1.234.567" can only group. A
    // zero directly before the decimal mark, as in "0,5", loses nothing and is accepted, unlike
    // the one of "01000".
    struct Case {
        const char* texte;
        std::optional<double> valeur;
    } cases[] = {
        {"1 234,56", 1234.56},  {"-12,50 \xE2\x82\xAC", -12.5}, {"1,234.56", 1234.56}, {"1.234.567", 1234567},
        {"12.5", 12.5},         {"1\xE2\x80\xAF" "000 EUR", 1000}, {"0,5", 0.5},        {"-0.25 $", -0.25},
        {"01000", std::nullopt}, {"1234567890123456", std::nullopt}, {"12,5,3.1", std::nullopt},
        {"abc", std::nullopt},  {"1.", std::nullopt},           {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = lireNombre(c.texte);
        // Fatal on purpose: past this line both sides hold a value or neither does, so `*c.valeur`
        // is only read when it exists.
        ASSERT_EQ(v.has_value(), c.valeur.has_value()) << c.texte;
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.valeur) << c.texte;
        }
    }
}

// A leading minus escapes the guard only when digits follow, with at most one decimal mark that
// has digits on both sides. This is stricter than lireNombre: "-2 €" is an amount there but is
// guarded here.
TEST(Import, negativeAmountsAreNotTakenForFormulas) {
    struct Case {
        const char* texte;
        bool garde;
    } cases[] = {
        {"-12,50", false}, {"-3.5", false}, {"-7", false},
        {"=SUM(A1)", true}, {"-12,50+1", true}, {"-1-1", true}, {"-", true}, {"-,5", true}, {"-5,", true},
        {"+33 6", true}, {"@cmd", true}, {" -2", true}, {"-2 \xE2\x82\xAC", true}, {"12", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::estAProtegerCommeFormule(c.texte), c.garde) << c.texte;
        const std::string champ = core::champCsv(core::CelluleCsv(c.texte));  // quoted when it holds a comma
        // rfind(…, 0) == 0 tests for a prefix. "-12,50+1" holds a comma, so its apostrophe comes
        // after the opening quote, hence the second form.
        EXPECT_EQ(champ.rfind("'", 0) == 0 || champ.rfind("\"'", 0) == 0, c.garde) << champ;
    }
    // With ";" as separator the text "-12,50" needs no quotes and keeps its comma, while the
    // number is written with a point.
    EXPECT_EQ(toCsv({{std::string("-12,50"), -12.5, std::string("=1+1")}}), "-12,50;-12.5;'=1+1");
}

// ---- Into a workbook ---------------------------------------------------------------------------------

const char* const kReleve =
    "Libell\xC3\xA9;Montant;Date;Code postal\r\n"
    "Total;=SUM(A1);03/01/2027;01000\r\n"
    "Loyer;-12,50;31/12/2026;75001\r\n"
    "Caf\xC3\xA9;\"1 234,56 \xE2\x82\xAC\";01/02/2027;13008\r\n";

TEST(Import, workbookFromCsvReadByOpenpyxl) {
    const fs::path dir = scratch();
    // Both settings run on the same bytes; only the type of the formula cell may differ between
    // them.
    for (bool formules : {false, true}) {
        const ResultatImport r = importer(octets(kReleve), "releve.csv");
        const Conversion conv = versClasseur(r, "releve", formules);
        const core::Bytes x = writeXlsx(conv.classeur, "2027-01-03T02:00:00Z");
        const fs::path p = dir / (formules ? "formules.xlsx" : "texte.xlsx");
        ecrireFichier(p, std::string_view(reinterpret_cast<const char*>(x.data()), x.size()));
        const Json rows = oracle("xlsx " + p.string());
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0][0]["v"], "Libell\xC3\xA9");
        // The formula of the file: text unless asked for.
        EXPECT_EQ(rows[1][1]["v"], "=SUM(A1)");
        EXPECT_EQ(rows[1][1]["t"], formules ? "f" : "s");
        // The amount column still gives numbers although one of its three cells, the formula, is
        // not one.
        EXPECT_EQ(rows[2][1]["t"], "n");
        EXPECT_EQ(rows[2][1]["v"], "-12.5");
        EXPECT_EQ(rows[3][1]["v"], "1234.56");
        EXPECT_EQ(rows[1][2]["t"], "d");
        // 03/01/2027 is 3 January: 31/12/2026 in the same column fits day first only.
        EXPECT_EQ(rows[1][2]["v"], "2027-01-03 00:00:00");
        EXPECT_EQ(rows[2][2]["v"], "2026-12-31 00:00:00");
        // The title makes this a postcode column, so the cell stays text and keeps its leading
        // zero.
        EXPECT_EQ(rows[1][3]["t"], "s");
        EXPECT_EQ(rows[1][3]["v"], "01000");
    }
}

TEST(Import, monthFirstDatesAndHostileWidth) {
    // One value that cannot be day first turns the whole column month first.
    const ResultatImport r = importer(octets("Date;Nom\n12/31/2026;a\n01/02/2027;b\n"));
    // The sheet is copied because the Conversion is a temporary that dies at the end of this
    // statement; a reference into it would dangle.
    const Sheet sh = versClasseur(r, "d", false).classeur.sheets[0];
    EXPECT_EQ(std::get<std::string>(sh.rows[1][0]->v), "2026-12-31");
    // Read day first, this would be 1 February; the 31 in the line above makes it 2 January.
    EXPECT_EQ(std::get<std::string>(sh.rows[2][0]->v), "2027-01-02");
    EXPECT_EQ(sh.rows[2][0]->t, 'd');
    // One very wide line over many short ones: every line still accounted for.
    std::string large = "a";
    for (int i = 0; i < 20000; ++i) large += ";01/02/2027";
    large += "\n";
    for (int i = 0; i < 20000; ++i) large += "x\n";
    // The first line has 20001 cells and, holding dates, is no header, so it counts as data with
    // the 20000 short ones. Padding every line to that width would mean 20001 × 20001 cells, about
    // 400 million.
    const ResultatImport w = importer(octets(large));
    EXPECT_EQ(w.colonnes.size(), 20001u);
    EXPECT_EQ(w.registre.resume().reprises, 20001u);
    EXPECT_EQ(versClasseur(w, "w", false).dates, 20000u);
}

TEST(Import, workbookFromCsvConvertedBackByLibreOffice) {
    const fs::path dir = scratch() / "libreoffice";
    // The LibreOffice profile is placed under this directory too, which keeps the run apart from
    // the user's own profile.
    fs::create_directories(dir);
    const Conversion conv = versClasseur(importer(octets(kReleve), "releve.csv"), "releve", false);
    const core::Bytes x = writeXlsx(conv.classeur, "2027-01-03T02:00:00Z");
    ecrireFichier(dir / "releve.xlsx", std::string_view(reinterpret_cast<const char*>(x.data()), x.size()));
    // UTF-8, comma separators, values as stored.
    const Sortie s = run("cd " + dir.string() + " && soffice -env:UserInstallation=file://" + (dir / "profil").string() +
                         " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,false,false' releve.xlsx");
    // Without an output directory soffice writes into the current one, hence the cd in the
    // command. The presence of this file, not the exit status, decides whether the conversion
    // worked.
    std::ifstream in(dir / "releve.csv");
    ASSERT_TRUE(in) << s.out;
    std::stringstream t;
    t << in.rdbuf();
    const auto rows = parseCsv(t.str(), ',');
    ASSERT_EQ(rows.size(), 4u) << t.str();
    // The formula came back as the text it was, not as a computed 0.
    EXPECT_EQ(rows[1][1], "=SUM(A1)");
    EXPECT_EQ(rows[2][1], "-12.5");
    EXPECT_EQ(rows[3][1], "1234.56");
    EXPECT_EQ(rows[1][3], "01000");
    // The date is a date to LibreOffice: it shows it in its own format, not as the file's text.
    EXPECT_NE(rows[1][2], "03/01/2027");
    // The inequality above would also hold for a cell that was lost; this rules that out.
    EXPECT_FALSE(rows[1][2].empty());
}

}  // namespace
}  // namespace quorix::office
