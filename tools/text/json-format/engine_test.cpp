/*
 * Tests the JSON formatter through its single entry point, formaterJson, partly against Python's
 * json module and partly against positions and texts worked out by hand. For the comparison,
 * documents go to a file, a Python script writes each one out in both layouts along with its
 * repeated names, and the answers are matched by index with what the engine returns. Tests of
 * valid documents that need Python skip themselves when it is absent; those on errors, repetition
 * places, depth and size limits carry their own expected values. Random inputs use fixed seeds.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace quorix::text {
namespace {

using engine::EngineError;
using engine::Json;

// ---- JSON ---------------------------------------------------------------------------------

// Python's json module as the oracle: names kept in pairs (repetitions included) and numbers
// kept as their literal, then written with the two layouts. Per document: [indented,
// compact, the repeated names sorted], or null when Python refuses it.
constexpr const char* kOraclePython = R"py(
import json, re, sys
documents = json.load(open(sys.argv[1], encoding='utf-8'))

class Paires(dict):
    def __init__(self, paires):
        super().__init__(paires)
        self.paires = paires
    def items(self):
        return self.paires

def refuser(mot):
    raise ValueError(mot)

reponses = []
for texte in documents:
    litteraux, repetes = [], []
    def nombre(s):
        litteraux.append(s)
        return '\ue000%d\ue001' % (len(litteraux) - 1)
    def objet(paires):
        vus = set()
        for nom, _ in paires:
            if nom in vus:
                repetes.append(nom)
            vus.add(nom)
        return Paires(paires)
    try:
        valeur = json.loads(texte, object_pairs_hook=objet, parse_int=nombre, parse_float=nombre,
                            parse_constant=refuser)
    except ValueError:
        reponses.append(None)
        continue
    def ecrire(**options):
        t = json.dumps(valeur, ensure_ascii=False, **options)
        t = re.sub('"\ue000(\\d+)\ue001"', lambda m: litteraux[int(m.group(1))], t)
        return re.sub('[\ud800-\udfff]', lambda m: '\\u%04x' % ord(m.group()), t)
    reponses.append([ecrire(indent=2, separators=(',', ': ')), ecrire(separators=(',', ':')), sorted(repetes)])
sys.stdout.write(json.dumps(reponses))
)py";

// Read both by the skip check and by the command that is run, so what is tested for is exactly
// what gets started; an absolute path leaves PATH out of it.
constexpr const char* kPython = "/usr/bin/python3";

// Runs one Python process for the whole list and gives back one entry per document, in the same
// order: an array [indented, compact, repeated names], or null for a document Python refuses.
// Callers rely on that order to pair entry k with document k.
std::vector<Json> oraclePython(const std::vector<std::string>& documents) {
    namespace fs = std::filesystem;
    fs::create_directories(QUORIX_TEST_TMP);
    // Names of this process's own: the test runner runs tests side by side.
    const std::string soi = std::to_string(::getpid());
    const fs::path script = fs::path(QUORIX_TEST_TMP) / ("oracle-json-" + soi + ".py");
    const fs::path entree = fs::path(QUORIX_TEST_TMP) / ("oracle-json-" + soi + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // same holds for the next line, and both files are therefore complete before Python starts
    // reading them.
    std::ofstream(script) << kOraclePython;
    // The documents travel as one JSON array of strings in a file, so their quotes, line feeds and
    // several megabytes of text never have to pass through the shell command.
    std::ofstream(entree, std::ios::binary) << Json(documents).dump();
    std::string sortie;
    if (FILE* p = popen((std::string(kPython) + " " + script.string() + " " + entree.string()).c_str(), "r")) {
        char tampon[65536];
        // The output has no known length and may exceed the buffer, so it is gathered in blocks;
        // fread returns 0 at the end of the stream, which stops the loop.
        std::size_t n;
        while ((n = std::fread(tampon, 1, sizeof tampon, p)) > 0) sortie.append(tampon, n);
        pclose(p);
    }
    const Json r = Json::parse(sortie);
    // A mismatch is reported but does not stop the function, so callers must still bound their
    // loops by the size of what is returned.
    EXPECT_EQ(r.size(), documents.size());
    return r.get<std::vector<Json>>();
}

// GTEST_SKIP returns from the function it is written in, so this belongs directly in a TEST body:
// inside a helper it would leave only the helper and the test would go on.
#define PYTHON_REQUIS() \
    if (!std::filesystem::exists(kPython)) GTEST_SKIP() << "python3 is not installed"

// Sorted because the script sorts its own list. A name given three times in one object appears
// twice here, as each repetition counts, and the same happens on the Python side.
std::vector<std::string> nomsRepetes(const ResultatJson& r) {
    std::vector<std::string> noms;
    for (const DoublonJson& d : r.doublons) noms.push_back(d.cle);
    std::sort(noms.begin(), noms.end());
    return noms;
}

// The same document written by the engine and by Python, both layouts, and the same names
// reported as repeated.
void commePython(const std::vector<std::string>& documents) {
    const auto attendus = oraclePython(documents);
    for (std::size_t i = 0; i < documents.size() && i < attendus.size(); ++i) {
        // Only the first 120 bytes label a failure, since some documents run to megabytes.
        SCOPED_TRACE(documents[i].substr(0, 120));
        // ASSERT returns from this helper, which is why it must be void; the remaining documents
        // of the list are then not compared. It also protects the indexing below, since a null
        // entry has no layouts to read.
        ASSERT_TRUE(attendus[i].is_array()) << "Python refuses this document";
        const ResultatJson indente = formaterJson(documents[i], SortieJson::Indentee);
        EXPECT_EQ(indente.sortie, attendus[i][0].get<std::string>());
        EXPECT_EQ(formaterJson(documents[i], SortieJson::Compacte).sortie, attendus[i][1].get<std::string>());
        // Validation writes nothing but must still find the repetitions, so its list is checked as
        // well as the one from the indented run.
        const ResultatJson seul = formaterJson(documents[i], SortieJson::Validation);
        EXPECT_EQ(seul.sortie, "");
        const auto repetes = attendus[i][2].get<std::vector<std::string>>();
        EXPECT_EQ(seul.nombreDoublons, repetes.size());
        // Past the cap, `doublons` holds only the first repetitions while Python lists them all,
        // so the lists could not match; the count above is still compared.
        if (repetes.size() <= kDoublonsJsonMax) {
            EXPECT_EQ(nomsRepetes(seul), repetes);
            EXPECT_EQ(nomsRepetes(indente), repetes);
        }
    }
}

// The deepest document here has 500 levels, half of what the engine accepts: Python's json module
// recurses, and its RecursionError is not the ValueError the script catches, so it would end the
// script and lose every answer.
TEST(DeveloppeurJson, WritesWhatPythonWritesKeepingLiteralsAndMembers) {
    PYTHON_REQUIS();
    std::string grosObjet = "{";
    for (int k = 0; k < 40; ++k) grosObjet += "\"m" + std::to_string(k) + "\":" + std::to_string(k) + ",";
    // The loop leaves a trailing comma for these members to follow. The object then has 43
    // members, and m5, m35 and m39 come back with a string, an array and an object in place of a
    // number; sorted as text, the repeated names are m35, m39, m5.
    grosObjet += "\"m5\":\"cinq\",\"m35\":[35],\"m39\":{}}";
    commePython({
        R"({"b":1,"a":[1,2,{"c":null}],"d":{},"e":[],"f":[[],[{}]]})",
        "  \"texte seul\"  ",
        " true ",
        "\t\r\n null \n",
        "-12.5e3",
        // Escapes: those written back and those resolved.
        R"(["a\"b\\c\/d\b\f\n\r\t", "\u0001\u001F\u007f\u00e9\u2028", "\ud83d\ude00 \ud800 x\udc00 \udbff\udfff"])",
        "[\"é😀ß\xe2\x80\xa8 raw\"]",
        // A name given twice: both members, in place, whatever they hold.
        R"({"a":1,"b":2,"a":3})",
        R"({"a":{"x":[1,{"y":2}]},"b":0,"a":[1]})",
        R"({"a":[1,2],"b":0,"a":{"z":{}},"a":"fin"})",
        R"({"\u0061":1,"a":2,"\n":3,"\u000a":4})",
        R"([{"k":1,"k":2},{"k":1},{"k":{"k":0,"k":[{"k":1,"k":2}]}}])",
        grosObjet,
        // Numbers as typed, those a double cannot hold included.
        "[1.0, -0, 0.0, -0.0, 0e0, -0E-0, 1e21, 1E+2, 0.1e1, 1e-7, 0.000001, 123e-20, 1.50, 100e-2]",
        "[1234567890123456789, 9007199254740993, 1e-400, -1e-400, 5e-324, 1e400, -2E+999, 1" + std::string(400, '0') + "]",
        "0.10000000000000000555111512312578270211815834045410156250",
        // Names that look like array indices keep their written order.
        R"({"b":1,"10":2,"2":3})",
        std::string(500, '[') + "1" + std::string(500, ']'),
    });
}

TEST(DeveloppeurJson, RandomNumberLiteralsAreKeptAsTyped) {
    PYTHON_REQUIS();
    // Random doubles of every magnitude with 17 digits (most of them with more digits than
    // their shortest form), and short decimals with their exponent as typed.
    std::mt19937_64 alea(2024);
    // The longest "%.17g" text is 24 characters, such as -1.2345678901234567e-308, plus the
    // terminator.
    char tampon[40];
    std::string nombres = "[";
    for (int k = 0; k < 3000; ++k) {
        // One separator in seven adds a line feed and a space, white space that neither layout may
        // carry over from the input.
        if (k) nombres += k % 7 ? "," : ",\n ";
        if (k % 2) {
            // Random bits copied into a double spread the values over all exponents, where a
            // random value in a range would cluster near its top.
            std::uint64_t bits = alea();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            // NaN and infinities would print as nan or inf, which JSON does not have.
            if (!std::isfinite(d)) d = 0;
            std::snprintf(tampon, sizeof tampon, "%.17g", d);
            nombres += tampon;
        } else {
            // No leading zero: JSON has none.
            std::string m = std::to_string(1 + alea() % 9);
            // Up to 19 digits follow the first, so some literals have more digits than a double
            // can hold.
            for (int c = static_cast<int>(alea() % 20); c > 0; --c) m.push_back(static_cast<char>('0' + alea() % 10));
            // The point goes after the first digit, and only if another follows: 472 becomes 4.72,
            // but 4 stays 4, because "4." is not JSON.
            if (m.size() > 1 && alea() % 2) m.insert(1, ".");
            // k is even here, so k % 4 is 0 or 2 and half of these numbers are negative. The
            // exponent runs from -400 to 399, past the range of a double at both ends: k = 4 with
            // m = 4.72 can give -4.72E-400.
            nombres += (k % 4 ? "" : "-") + m + (alea() % 2 ? "e" : "E") + std::to_string(static_cast<int>(alea() % 800) - 400);
        }
    }
    nombres += "]";
    commePython({nombres});
}

TEST(DeveloppeurJson, LargeDocumentMatchesPython) {
    PYTHON_REQUIS();
    // About 3 MB of mixed records, each naming "id" twice: more repetitions than are listed.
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
    commePython({doc.str()});
    const ResultatJson r = formaterJson(doc.str(), SortieJson::Validation);
    // Each record repeats "id" once, hence one repetition per record.
    EXPECT_EQ(r.nombreDoublons, 25000u);
    // Fatal, because front() and back() below need a list that is not empty.
    ASSERT_EQ(r.doublons.size(), kDoublonsJsonMax);
    EXPECT_EQ(r.doublons.front().chemin, "/0/id");
    // Repetitions are listed in document order, one per record, so the 1000 kept come from records
    // 0 to 999 and the last path is /999/id.
    EXPECT_EQ(r.doublons.back().chemin, "/" + std::to_string(kDoublonsJsonMax - 1) + "/id");
}

TEST(DeveloppeurJson, RepeatedNamesGiveTheirPathAndBothPlaces) {
    // Line feeds and a wide character before the names: positions count UTF-16 units, as
    // the errors do.
    const std::string texte =
        "{\"a\":1,\n"
        " \"😀\":{\"x\":[{\"k\":1,\"k/~\":2,\"k\":3,\"k/~\":4}],\"x\":0},\n"
        "\"\\u0061\":2}";
    // [name, its path, where it is given again, where first] as (position, line, column).
    struct Attendu {
        std::string cle, chemin;
        RepereJson repere, premier;
    };
    // The order is that of the second occurrence: "a" is first named at position 1 but repeated
    // last, so it closes the list. For "x", the emoji takes units 10 and 11, which puts the first
    // quote at 15 and, with the line feed at 7, in column 15 - 7 = 8. In the path of "k/~", the
    // slash becomes ~1 and the tilde ~0.
    const std::vector<Attendu> attendus = {
        {"k", "/😀/x/0/k", {35, 2, 28}, {21, 2, 14}},
        {"k/~", "/😀/x/0/k~1~0", {41, 2, 34}, {27, 2, 20}},
        {"x", "/😀/x", {51, 2, 44}, {15, 2, 8}},
        {"a", "/a", {59, 3, 1}, {1, 1, 2}},
    };
    for (const SortieJson sortie : {SortieJson::Indentee, SortieJson::Validation}) {
        const ResultatJson r = formaterJson(texte, sortie);
        EXPECT_EQ(r.nombreDoublons, attendus.size());
        ASSERT_EQ(r.doublons.size(), attendus.size());
        for (std::size_t k = 0; k < attendus.size(); ++k) {
            SCOPED_TRACE(attendus[k].chemin);
            const DoublonJson& d = r.doublons[k];
            EXPECT_EQ(d.cle, attendus[k].cle);
            EXPECT_EQ(d.chemin, attendus[k].chemin);
            // RepereJson declares no comparison of its own, so its three fields are compared as
            // tuples.
            EXPECT_EQ(std::tie(d.repere.position, d.repere.ligne, d.repere.colonne),
                      std::tie(attendus[k].repere.position, attendus[k].repere.ligne, attendus[k].repere.colonne));
            EXPECT_EQ(std::tie(d.premier.position, d.premier.ligne, d.premier.colonne),
                      std::tie(attendus[k].premier.position, attendus[k].premier.ligne, attendus[k].premier.colonne));
        }
    }
    // The same name in sibling objects, or at two depths, is no repetition.
    EXPECT_EQ(formaterJson(R"([{"k":1},{"k":2,"o":{"k":3}}])", SortieJson::Validation).nombreDoublons, 0u);
}

// One refused document with its expected code and place. A null `caractere` means that value is
// not checked for the row, not that the error must lack it.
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
    // Python refuses every one of them too.
    std::vector<std::string> textes;
    for (const auto& c : cas) textes.push_back(c.texte);
    // Without Python only this cross-check is left out; the expected codes and positions below are
    // still tested.
    if (std::filesystem::exists(kPython)) {
        const auto python = oraclePython(textes);
        for (std::size_t k = 0; k < python.size(); ++k) EXPECT_TRUE(python[k].is_null()) << cas[k].about;
    }
    for (const auto& c : cas) {
        SCOPED_TRACE(c.about);
        // Only EngineError is caught: any other exception goes up to GoogleTest, which fails the
        // test.
        try {
            (void)formaterJson(c.texte, SortieJson::Validation);
            ADD_FAILURE() << "accepted";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code, c.code);
            // A missing value reads as -1, which no row expects, so an absent field fails like a
            // wrong one.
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
    // The loop above checks only that the message contains the position; here the whole wording is
    // pinned down, and in the indented mode rather than in validation.
    try {
        (void)formaterJson("{\n  \"a\": 1,\n  \"b\": 2,,\n}", SortieJson::Indentee);
        ADD_FAILURE() << "accepted";
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "Caractère inattendu « , » à la position 21 : un nom entre guillemets doubles était attendu.");
    }
}

TEST(DeveloppeurJson, DeepNestingIsBoundedNeverRecursive) {
    const std::size_t max = kProfondeurJsonMax;
    // Exactly at the limit, and since the innermost array is empty the compact result equals the
    // input.
    const std::string juste = std::string(max, '[') + std::string(max, ']');
    EXPECT_EQ(formaterJson(juste, SortieJson::Compacte).sortie, juste);
    // Arrays and objects share one count: 998 arrays plus two objects make 1000 levels.
    EXPECT_EQ(formaterJson(std::string(max - 2, '[') + "{\"a\":{}}" + std::string(max - 2, ']'), SortieJson::Validation).sortie, "");

    // One level too many, then two inputs far deeper that are never closed, which would exhaust
    // the call stack of a recursive parser.
    for (const std::string& trop : {std::string(max + 1, '[') + std::string(max + 1, ']'),
                                    std::string(2'000'000, '['), std::string(300'000, '{') }) {
        try {
            (void)formaterJson(trop, SortieJson::Indentee);
            ADD_FAILURE() << "accepted";
        } catch (const EngineError& e) {
            // The run of braces fails at its second character, where a name is expected, so it
            // gives jsonCle before depth matters.
            EXPECT_TRUE(e.code == "jsonProfondeur" || e.code == "jsonCle") << e.code;
            if (trop[0] == '[') {
                EXPECT_EQ(e.code, "jsonProfondeur");
                // Positions start at 0, so the accepted brackets occupy 0 to 999 and the first one
                // refused stands at 1000, the limit itself.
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
    // The same document passes in compact form, so neither its depth nor its content explains the
    // refusal that follows.
    EXPECT_EQ(formaterJson(doc, SortieJson::Compacte).sortie, doc);
    // Each number takes a line of 999 × 2 = 1998 spaces, a digit, a comma and a line feed: 2001
    // bytes, or 80,040,000 for all of them, against a limit of 67,108,864.
    try {
        (void)formaterJson(doc, SortieJson::Indentee);
        ADD_FAILURE() << "accepted";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code, "jsonTropGrand");
        // The limit is held in bytes but reported in MiB, hence the shift: 64.
        EXPECT_EQ(e.values["max"], kSortieJsonMax >> 20);
    }
}

TEST(DeveloppeurJson, InvalidUtf8IsReadAsReplacementCharacters) {
    EXPECT_EQ(formaterJson("[\"a\xff\"]", SortieJson::Compacte).sortie, "[\"a\xef\xbf\xbd\"]");
}

}  // namespace
}  // namespace quorix::text
