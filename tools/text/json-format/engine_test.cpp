#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace quorix::text {
namespace {

using engine::EngineError;
using engine::Json;
using essai::oracle;

// ---- JSON ---------------------------------------------------------------------------------

// The same document written by the engine and by the platform, both layouts.
void commeLaPlateforme(const std::vector<std::string>& documents) {
    const auto attendus = oracle("json", documents);
    for (std::size_t i = 0; i < documents.size(); ++i) {
        SCOPED_TRACE(documents[i].substr(0, 120));
        ASSERT_TRUE(attendus[i].is_array()) << "the platform refuses this document";
        EXPECT_EQ(formaterJson(documents[i], SortieJson::Indentee), attendus[i][0].get<std::string>());
        EXPECT_EQ(formaterJson(documents[i], SortieJson::Compacte), attendus[i][1].get<std::string>());
        EXPECT_EQ(formaterJson(documents[i], SortieJson::Validation), "");
    }
}

TEST(DeveloppeurJson, WritesWhatThePlatformWrites) {
    ORACLE_REQUIS();
    std::string grosObjet = "{";
    for (int k = 0; k < 40; ++k) grosObjet += "\"m" + std::to_string(k) + "\":" + std::to_string(k) + ",";
    grosObjet += "\"m5\":\"cinq\",\"m35\":[35],\"m39\":{}}";
    commeLaPlateforme({
        R"({"b":1,"a":[1,2,{"c":null}],"d":{},"e":[],"f":[[],[{}]]})",
        "  \"texte seul\"  ",
        " true ",
        "\t\r\n null \n",
        "-12.5e3",
        // Every escape JSON.stringify writes, and those it writes back raw.
        R"(["a\"b\\c\/d\b\f\n\r\t", "\u0001\u001F\u007f\u00e9\u2028", "\ud83d\ude00 \ud800 x\udc00 \udbff\udfff"])",
        "[\"é😀ß\xe2\x80\xa8 raw\"]",
        // A name given twice keeps its first place and its last value, whatever it holds.
        R"({"a":1,"b":2,"a":3})",
        R"({"a":{"x":[1,{"y":2}]},"b":0,"a":[1]})",
        R"({"a":[1,2],"b":0,"a":{"z":{}},"a":"fin"})",
        R"({"\u0061":1,"a":2,"\n":3,"\u000a":4})",
        grosObjet,
        // Numbers as the page reads and writes them.
        "[1.0, -0, 0.0, 1e21, 1e20, 1E2, 0.1e1, 1e-7, 0.000001, 123e-20, 9007199254740993, 1e-400, 5e-324]",
        std::string(500, '[') + "1" + std::string(500, ']'),
    });
}

TEST(DeveloppeurJson, LargeDocumentMatchesThePlatform) {
    ORACLE_REQUIS();
    // About 3 MB of mixed records, some names repeated.
    std::mt19937 alea(7);
    std::ostringstream doc;
    doc << "[";
    for (int k = 0; k < 25000; ++k) {
        if (k) doc << ",";
        doc << "{\"id\":" << k << ",\"nom\":\"Client n\\u00b0" << k << " — « é »\",\"solde\":" << (alea() % 100000) / 100.0
            << ",\"actif\":" << (k % 3 ? "true" : "false") << ",\"tags\":[\"a\",\"b\\n\",null],\"id\":" << k * 2
            << ",\"adresse\":{\"ville\":\"Lyon\",\"cp\":\"69001\"}}";
    }
    doc << "]";
    commeLaPlateforme({doc.str()});
}

TEST(DeveloppeurJson, NumbersAsThePageWritesThem) {
    ORACLE_REQUIS();
    std::vector<std::string> litteraux = {
        "0", "-0", "1.0", "1e21", "1e20", "123456789012345678901", "0.1", "0.30000000000000004", "1e-6", "1e-7",
        "1.5e-7", "-2.5E+30", "0.1000000000000000055511151231257827", "9007199254740993", "5e-324", "4e-324",
        "2.2250738585072014e-308", "1.7976931348623157e308", "1e-400", "-1e-400", "0.0000", "0.5e0",
        "100", "1234567890123456789012", "12345678901234567890.5", "0.000001234", "0.0000001234",
    };
    // Random doubles of every magnitude, and short decimals around the layout thresholds.
    std::mt19937_64 alea(2024);
    char tampon[40];
    for (int k = 0; k < 1500; ++k) {
        std::uint64_t bits = alea();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        std::snprintf(tampon, sizeof tampon, "%.17g", d);
        litteraux.emplace_back(tampon);
    }
    for (int k = 0; k < 1500; ++k) {
        const int chiffres = 1 + static_cast<int>(alea() % 17);
        std::string m = std::to_string(1 + alea() % 9);
        for (int c = 1; c < chiffres; ++c) m.push_back(static_cast<char>('0' + alea() % 10));
        if (m.size() > 1) m.insert(1, ".");
        litteraux.push_back((k % 2 ? "-" : "") + m + "e" +
                            std::to_string(static_cast<int>(alea() % 60) - 30));
    }
    const auto attendus = oracle("nombre", litteraux);
    for (std::size_t i = 0; i < litteraux.size(); ++i)
        EXPECT_EQ(nombreJs(litteraux[i]), attendus[i].get<std::string>()) << litteraux[i];
}

TEST(DeveloppeurJson, DecisionsWhereThePlatformWouldLoseData) {
    // Beyond the largest double the page would print null: the number is kept as written.
    EXPECT_EQ(formaterJson("[1e400, -2E+999, 1e309]", SortieJson::Compacte), "[1e400,-2E+999,1e309]");
    EXPECT_EQ(nombreJs("1" + std::string(400, '0')), "1" + std::string(400, '0'));
    // Names that look like array indices keep their written order (the page would move
    // them first, in numeric order).
    EXPECT_EQ(formaterJson(R"({"b":1,"10":2,"2":3})", SortieJson::Compacte), R"({"b":1,"10":2,"2":3})");
}

struct CasErreur {
    const char* about;
    std::string texte;
    const char* code;
    long long position, ligne, colonne;
    const char* caractere = nullptr;
};

TEST(DeveloppeurJson, ErrorsNamePositionLineAndColumn) {
    const std::vector<CasErreur> cas = {
        {"third line, extra comma", "{\n  \"a\": 1,\n  \"b\": 2,,\n}", "jsonCle", 21, 3, 10, ","},
        {"trailing comma in an array", "[1,2,]", "jsonVirgule", 4, 1, 5, "]"},
        {"trailing comma in an object", "{\"a\":1 , }", "jsonVirgule", 7, 1, 8, "}"},
        {"missing colon", "{\"a\" 1}", "jsonDeuxPoints", 5, 1, 6, "1"},
        {"single quotes", "{'a':1}", "jsonCle", 1, 1, 2, "'"},
        {"missing comma in an array", "[1 2]", "jsonTableau", 3, 1, 4, "2"},
        {"missing comma in an object", "{\"a\":1 \"b\":2}", "jsonObjet", 7, 1, 8, "\""},
        {"empty text", "", "jsonFin", 0, 1, 1},
        {"blank text", " \n ", "jsonFin", 3, 2, 2},
        {"cut short", "[1,", "jsonFin", 3, 1, 4},
        {"unterminated string", "[\"abc", "jsonChaine", 1, 1, 2},
        {"unterminated after an escape", "\"a\\n", "jsonChaine", 0, 1, 1},
        {"unknown escape", "\"a\\x\"", "jsonEchappement", 2, 1, 3, "\\x"},
        {"short \\u escape", "\"\\u12G4\"", "jsonEchappement", 1, 1, 2, "\\u12G4"},
        {"tab inside a string", "\"a\tb\"", "jsonControle", 2, 1, 3, "U+0009"},
        {"line feed inside a string", "[\"a\nb\"]", "jsonControle", 3, 1, 4, "U+000A"},
        {"leading zero", "01", "jsonEnTrop", 1, 1, 2},
        {"second value", "{\"a\":1}}", "jsonEnTrop", 7, 1, 8},
        {"lone minus", "-", "jsonNombre", 1, 1, 2},
        {"no digit after the point", "[1.]", "jsonNombre", 3, 1, 4},
        {"no exponent digit", "1e+", "jsonNombre", 3, 1, 4},
        {"minus before a letter", "-a", "jsonNombre", 1, 1, 2},
        {"capitalised literal", "True", "jsonMot", 0, 1, 1},
        {"misspelt literal", "[nul]", "jsonMot", 1, 1, 2},
        {"unquoted name", "{a:1}", "jsonCle", 1, 1, 2, "a"},
        {"comment", "[1, // un\n2]", "jsonValeur", 4, 1, 5, "/"},
        {"no-break space is not JSON white space", "[1,\xc2\xa0" "2]", "jsonValeur", 3, 1, 4, "U+00A0"},
        {"byte order mark", "\xef\xbb\xbf{}", "jsonValeur", 0, 1, 1, "U+FEFF"},
        // Positions count UTF-16 units: the emoji counts two, é one.
        {"after an emoji", "\"😀\"x", "jsonEnTrop", 4, 1, 5},
        {"third line after wide characters", "[\n\"é😀\",\n  x]", "jsonMot", 11, 3, 3},
        {"carriage returns are not line feeds", "[\r\n1,\r\n?]", "jsonValeur", 7, 3, 1, "?"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.about);
        try {
            formaterJson(c.texte, SortieJson::Validation);
            ADD_FAILURE() << "accepted";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code, c.code);
            EXPECT_EQ(e.values.value("position", -1LL), c.position);
            EXPECT_EQ(e.values.value("ligne", -1LL), c.ligne);
            EXPECT_EQ(e.values.value("colonne", -1LL), c.colonne);
            if (c.caractere) {
                EXPECT_EQ(e.values.value("caractere", std::string()), c.caractere);
            }
            // Every message names the position.
            EXPECT_NE(std::string(e.what()).find("position " + std::to_string(c.position)), std::string::npos) << e.what();
        }
    }
    try {
        formaterJson("{\n  \"a\": 1,\n  \"b\": 2,,\n}", SortieJson::Indentee);
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "Caractère inattendu « , » à la position 21 : un nom entre guillemets doubles était attendu.");
    }
}

TEST(DeveloppeurJson, DeepNestingIsBoundedNeverRecursive) {
    const std::size_t max = kProfondeurJsonMax;
    const std::string juste = std::string(max, '[') + std::string(max, ']');
    EXPECT_EQ(formaterJson(juste, SortieJson::Compacte), juste);
    EXPECT_EQ(formaterJson(std::string(max - 2, '[') + "{\"a\":{}}" + std::string(max - 2, ']'), SortieJson::Validation), "");

    for (const std::string& trop : {std::string(max + 1, '[') + std::string(max + 1, ']'),
                                    std::string(2'000'000, '['), std::string(300'000, '{') }) {
        try {
            formaterJson(trop, SortieJson::Indentee);
            ADD_FAILURE() << "accepted";
        } catch (const EngineError& e) {
            EXPECT_TRUE(e.code == "jsonProfondeur" || e.code == "jsonCle") << e.code;
            if (trop[0] == '[') {
                EXPECT_EQ(e.code, "jsonProfondeur");
                EXPECT_EQ(e.values["position"], max);
                EXPECT_EQ(e.values["max"], max);
            }
        }
    }
}

TEST(DeveloppeurJson, IndentationBeyondTheOutputLimitIsRefused) {
    // 40,000 numbers at depth 999: 80 kB compact, about 80 MB once indented.
    const std::size_t profondeur = kProfondeurJsonMax - 1;
    std::string doc = std::string(profondeur, '[');
    for (int k = 0; k < 40000; ++k) doc += k ? ",1" : "1";
    doc += std::string(profondeur, ']');
    EXPECT_EQ(formaterJson(doc, SortieJson::Compacte), doc);
    try {
        formaterJson(doc, SortieJson::Indentee);
        ADD_FAILURE() << "accepted";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code, "jsonTropGrand");
        EXPECT_EQ(e.values["max"], kSortieJsonMax >> 20);
    }
}

TEST(DeveloppeurJson, InvalidUtf8IsReadAsReplacementCharacters) {
    EXPECT_EQ(formaterJson("[\"a\xff\"]", SortieJson::Compacte), "[\"a\xef\xbf\xbd\"]");
}

}  // namespace
}  // namespace quorix::text
