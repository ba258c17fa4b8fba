// The spreadsheet engine against LibreOffice: one workbook written with our own writer holds
// the same data and formulas; LibreOffice recalculates it at load and converts it to CSV, and
// every formula's value must match ours. Plus the engine's own rules the oracle cannot show
// (French syntax, #CYCLE!, the display formats) in a table.
#include "engine.h"

#include "ooxml/engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quorix::office {
namespace {

namespace fs = std::filesystem;

struct Sortie {
    int status;
    std::string out;
};

Sortie run(const std::string& command) {
    Sortie r{-1, ""};
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 65536> buf;
        std::size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
        r.status = pclose(p);
    }
    return r;
}

// Formulas LibreOffice reads in a workbook as we write them (English names, "," between arguments).
// Where this engine's rules differ on purpose, the table of rules below holds them instead:
// "-2^2" is -4 here (prefix minus binds looser than power), a negative root or LN(0) is
// #NUM! (LibreOffice writes Err:502), and TEXT writes French decimals whatever the locale.
const std::vector<std::string> kFormules = {
    "SUM(A1:A5)", "PRODUCT(A1:A5)", "AVERAGE(A1:B5)", "MIN(B1:B5)", "MAX(A1:B5)", "MEDIAN(A1:A4)", "STDEV(A1:A5)",
    "COUNT(A1:C5)", "COUNTA(A1:C5)", "COUNTBLANK(C1:C5)", "ABS(-3.5)", "SIGN(-2)", "INT(-2.5)", "TRUNC(-2.5)",
    "SQRT(16)", "POWER(2,10)", "EXP(1)", "LN(10)", "LOG10(1000)", "MOD(-7,3)", "MOD(7,-3)", "ROUND(2.345,2)",
    "ROUND(-2.5,0)", "ROUNDUP(2.341,2)", "ROUNDDOWN(2.349,2)", "CEILING(7,3)", "FLOOR(7,3)", "IF(A3>2,\"oui\",\"non\")",
    "IFERROR(1/0,7)", "AND(A1>0,B1>5)", "OR(A1>5,B1>50)", "NOT(A1>5)", "ISBLANK(C5)", "ISNUMBER(A1)", "ISTEXT(C1)",
    "ISERROR(1/0)", "LEN(C1)", "LEFT(C1,3)", "RIGHT(C1,2)", "MID(C1,2,3)", "UPPER(C1)", "LOWER(C1)", "PROPER(\"jean-paul dupont\")",
    "TRIM(\"  a   b  \")", "SUBSTITUTE(\"a-b-c\",\"-\",\"+\")", "CONCATENATE(A1,\"x\",C1)", "FIND(\"r\",C1)", "VALUE(\"12.5\")",
    "YEAR(45000)", "MONTH(45000)", "DAY(45000)", "DATE(2023,14,1)-DATE(1900,1,1)", "DATE(2024,3,0)-DATE(2024,1,1)", "SUMIF(A1:A5,\">2\")",
    "SUMIF(A1:A5,\">2\",B1:B5)", "COUNTIF(B1:B5,\"<>20\")", "AVERAGEIF(A1:A5,\"<3\",B1:B5)",
    "SUMIFS(B1:B5,A1:A5,\">1\",B1:B5,\"<50\")", "COUNTIFS(A1:A5,\">=2\",B1:B5,\"<=40\")", "SUMPRODUCT(A1:A5,B1:B5)",
    "VLOOKUP(3,A1:B5,2,FALSE)", "VLOOKUP(3.5,A1:B5,2)", "MATCH(4,A1:A5,0)", "MATCH(4.5,A1:A5,1)", "INDEX(A1:B5,2,2)",
    "PMT(0.05/12,60,10000)", "NPV(0.1,100,200,300)", "PI()", "1/0", "2^10", "\"a\"&\"b\"", "A1=A2", "A1<A2",
    "1/3", "0.1+0.2", "C1&A1", "\"abc\"<\"abd\"",
};

TEST(Sheet, libreOfficeComputesTheSameValues) {
    if (run("command -v soffice").status != 0) GTEST_SKIP() << "LibreOffice is not installed";
    // The data: A1:A5 and B1:B5 numbers, C1 a text, C2:C5 empty; a formula per row of E.
    std::vector<std::vector<std::string>> raw(std::max<std::size_t>(5, kFormules.size()));
    Sheet sheet;
    sheet.rows.resize(raw.size());
    for (std::size_t r = 0; r < raw.size(); ++r) {
        raw[r].resize(5);
        sheet.rows[r].resize(5);
        if (r < 5) {
            raw[r][0] = std::to_string(r + 1), raw[r][1] = std::to_string((r + 1) * 10);
            Cell a, b;
            a.v = double(r + 1), b.v = double((r + 1) * 10);
            sheet.rows[r][0] = a, sheet.rows[r][1] = b;
        }
        if (r < kFormules.size()) {
            raw[r][4] = "=" + kFormules[r];
            Cell f;
            f.f = kFormules[r];
            sheet.rows[r][4] = f;
        }
    }
    raw[0][2] = "Quorix";
    Cell texte;
    texte.v = std::string("Quorix");
    sheet.rows[0][2] = texte;
    Workbook book;
    book.sheets.push_back(sheet);

    const fs::path dir = fs::path(QUORIX_TEST_TMP) / ("sheet-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        const auto bytes = writeXlsx(book, "2027-01-03T00:30:00Z");
        std::ofstream(dir / "formules.xlsx", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Values as stored, not as shown (so a DATE stays its serial), UTF-8, comma separators.
    const Sortie r = run("cd " + dir.string() + " && soffice -env:UserInstallation=file://" + (dir / "profil").string() +
                         " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,false,false' formules.xlsx");
    std::ifstream in(dir / "formules.csv");
    ASSERT_TRUE(in) << r.out;
    std::string line;
    std::vector<std::string> attendus;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto champs = parseCsv(line, ',');
        attendus.push_back(champs.empty() || champs[0].size() < 5 ? "" : champs[0][4]);
    }
    const ResultGrid g = evaluateGrid(raw);
    for (std::size_t k = 0; k < kFormules.size(); ++k) {
        ASSERT_LT(k, attendus.size());
        const std::string& lo = attendus[k];
        const ValeurCellule& v = g.values[k][4];
        if (auto n = std::get_if<double>(&v)) {
            char* fin = nullptr;
            const double x = std::strtod(lo.c_str(), &fin);
            EXPECT_TRUE(fin && *fin == 0 && !lo.empty()) << kFormules[k] << ": LibreOffice " << lo << ", ours " << *n;
            // (a date difference is a plain number for both)
            EXPECT_NEAR(*n, x, 1e-9 * std::max(1.0, std::fabs(x))) << kFormules[k];
        } else if (auto b = std::get_if<bool>(&v)) {
            EXPECT_EQ(lo, *b ? "TRUE" : "FALSE") << kFormules[k];
        } else if (auto e = std::get_if<Erreur>(&v)) {
            EXPECT_EQ(lo, codeErreur(*e)) << kFormules[k];
        } else {
            EXPECT_EQ(display(v), lo) << kFormules[k];
        }
    }
}

TEST(Sheet, syntaxAndEvaluationRules) {
    EXPECT_TRUE(compile("SOMME(A1;A2)"));
    EXPECT_TRUE(compile("D6*0,2"));
    EXPECT_FALSE(compile("1+"));
    EXPECT_FALSE(compile("SUM(1,,2)"));
    EXPECT_FALSE(compile("(1"));
    EXPECT_FALSE(compile("A1:"));
    EXPECT_FALSE(compile("1 # 2"));
    // Nesting beyond the bound is refused, not a stack overflow.
    EXPECT_FALSE(compile(std::string(100000, '(') + "1" + std::string(100000, ')')));
    EXPECT_TRUE(compile(std::string(150, '(') + "1" + std::string(150, ')')));
    EXPECT_FALSE(compile(std::string(100000, '-') + "1"));
    std::string somme = "1";
    for (int i = 0; i < 20000; ++i) somme += "+1";
    EXPECT_FALSE(compile(somme));  // too tall a tree to evaluate: unreadable, #NAME?
    somme = "1";
    for (int i = 0; i < 500; ++i) somme += "+1";
    const ResultGrid cinqCents = evaluateGrid({{"=" + somme}});
    EXPECT_EQ(std::get<double>(cinqCents.values[0][0]), 501);
    EXPECT_EQ(FUNCTIONS().size(), 125u);
    const ResultGrid regles = evaluateGrid({{"=-2^2", "=SQRT(-1)", "=LN(0)", "=TEXT(1234.5,\"0.00\")"}});
    EXPECT_EQ(std::get<double>(regles.values[0][0]), -4);
    EXPECT_EQ(std::get<Erreur>(regles.values[0][1]), Erreur::Num);
    EXPECT_EQ(std::get<Erreur>(regles.values[0][2]), Erreur::Num);
    EXPECT_EQ(std::get<std::string>(regles.values[0][3]), "1234,50");
    EXPECT_EQ(headerLetters(3), (std::vector<std::string>{"A", "B", "C"}));

    // A chain of references longer than the evaluator follows ends in #VALUE!, no crash.
    std::vector<std::vector<std::string>> chaine(3000, std::vector<std::string>(1));
    for (std::size_t r = 0; r + 1 < chaine.size(); ++r) chaine[r][0] = "=A" + std::to_string(r + 2) + "+1";
    chaine.back()[0] = "1";
    const ResultGrid g = evaluateGrid(chaine);
    EXPECT_EQ(std::get<double>(g.values.back()[0]), 1);
    // Walked top to bottom, the first cell's chain is cut where it is too deep.
    EXPECT_TRUE(isErr(g.values[0][0]));

    EXPECT_EQ(fixedPoint(1.005, 2), "1.00");  // the double below 1.005
    EXPECT_EQ(fixedPoint(0.125, 2), "0.13");  // an exact tie, away from zero
    EXPECT_EQ(fixedPoint(-0.125, 2), "-0.13");
    EXPECT_EQ(fixedPoint(-0.001, 2), "0.00");
    EXPECT_EQ(fixedPoint(1e21, 2), "1e+21");
    EXPECT_EQ(fixedPoint(999.995, 2), "1000.00");  // 999.995 is a shade above in binary
}

}  // namespace
}  // namespace quorix::office
