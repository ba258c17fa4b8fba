// The site's CSV convention, field by field and as a whole file.
#include "csv.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorix::core;

// Each table row checks one rule of champCsv on its own; ecrireCsv is then checked on a small file
// for what lies around the fields.
TEST(Csv, SiteConvention) {
    struct Case {
        const char* about;
        CelluleCsv cell;
        const char* field;
    } cases[] = {
        {"plain text", CelluleCsv("Algèbre"), "Algèbre"},
        {"separator", CelluleCsv("Maths; physique"), "\"Maths; physique\""},
        {"quote doubled", CelluleCsv("Le \"Capital\""), "\"Le \"\"Capital\"\"\""},
        {"line break", CelluleCsv("a\nb"), "\"a\nb\""},
        {"formula", CelluleCsv("=SOMME(A1:A9)"), "'=SOMME(A1:A9)"},
        {"plus", CelluleCsv("+33 6"), "'+33 6"},
        {"minus", CelluleCsv("-x"), "'-x"},
        {"at", CelluleCsv("@cmd"), "'@cmd"},
        {"guarded and quoted", CelluleCsv("=A1;B1"), "\"'=A1;B1\""},
        {"formula after blanks", CelluleCsv("  =1+1"), "'  =1+1"},
        {"comma", CelluleCsv("Dupont, Marie"), "\"Dupont, Marie\""},
        {"decimal comma", CelluleCsv(3.25, 2), "3,25"},
        {"trailing zeros dropped", CelluleCsv(30.0, 2), "30"},
        {"fixed places kept", CelluleCsv::fixe(37.5, 4), "37,5000"},
        {"fixed places rounded", CelluleCsv::fixe(2.0 / 3, 4), "0,6667"},
        {"negative number is not guarded", CelluleCsv(-3.5, 2), "-3,5"},
        {"a negative amount given as text is not guarded", CelluleCsv("-12,50"), "\"-12,50\""},
        {"a formula behind a minus sign is", CelluleCsv("-1+A1"), "'-1+A1"},
        {"rounding", CelluleCsv(2.0 / 3, 3), "0,667"},
        {"non-finite number", CelluleCsv(std::numeric_limits<double>::infinity()), ""},
    };
    // EXPECT_EQ does not stop at a failure, so one run reports every row that breaks, with its
    // label.
    for (const auto& c : cases) EXPECT_EQ(champCsv(c.cell), c.field) << c.about;
    // The int cell is written without decimals, and 2.5 loses the trailing zeros of its six
    // default places. The expected literal is cut after the byte-order mark because a hex escape
    // takes as many hex digits as follow, and would swallow the "a".
    EXPECT_EQ(ecrireCsv({{"a", 1}, {"b", 2.5}}), "\xEF\xBB\xBF" "a;1\r\nb;2,5\r\n");
}
