/*
 * Checks the comparison at three levels: the subsequence search on numbers, the rows and summary
 * built from two texts, and the JSON entry called through a registry. Random sequences are judged
 * against a simple quadratic table, and random or delicate texts against the system's `diff`, so
 * these tests need `popen`, `diff` and `wc` and a writable QUORIX_TEST_TMP. Fixed cases compare
 * rows through rapportComparaison, which turns a result into one string. That string leaves out
 * the modified flag and the word pieces, which are checked on the rows themselves.
 */
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

#include "caracteres.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorix::text {

// Declared outside the unnamed namespace below: inside it, this would name another function, local
// to this file, and the link would fail.
void enregistrer_text_diff(engine::Registry& registry);  // entry.cpp

namespace {

using engine::EngineError;
using engine::Json;

// The textbook quadratic table: the length of a longest common subsequence.
std::size_t longueurLcs(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // t[i][j] is the answer for the ends of the sequences, a from i and b from j. The extra row
    // and column stay 0: nothing is common with an empty end.
    std::vector<std::vector<std::size_t>> t(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
    // Runs backwards because a cell reads row i + 1 and column j + 1. `i-- > 0` tests before it
    // decrements, so an empty sequence skips the loop. With a = {1, 2} and b = {2, 1}, t[1][0] and
    // t[0][1] are both 1, and t[0][0] takes their maximum, 1.
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            t[i][j] = a[i] == b[j] ? t[i + 1][j + 1] + 1 : std::max(t[i + 1][j], t[i][j + 1]);
    return t[0][0];
}

// Returns void because the ASSERT macros leave by a plain `return`. A failure therefore ends this
// helper and marks the test failed, but the calling test goes on.
void verifierSousSuite(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                       const std::vector<std::pair<std::size_t, std::size_t>>& p) {
    for (std::size_t k = 0; k < p.size(); ++k) {
        // The bounds come before the comparison of values, which would otherwise read past the end
        // of a sequence.
        ASSERT_LT(p[k].first, a.size());
        ASSERT_LT(p[k].second, b.size());
        ASSERT_EQ(a[p[k].first], b[p[k].second]);
        // Strict increase on both sides rules out an element used twice and pairs that cross. The
        // first pair has no predecessor to compare with.
        if (k) {
            ASSERT_LT(p[k - 1].first, p[k].first);
            ASSERT_LT(p[k - 1].second, p[k].second);
        }
    }
}

TEST(SousSuiteCommune, LongestOnRandomSequences) {
    // A fixed seed gives the same sequences on each run, so a trial number in a failure message
    // can be replayed.
    std::mt19937 alea(7);
    for (int essai = 0; essai < 4000; ++essai) {
        // One to four distinct values over lengths 0 to 13: repeats are frequent, so many
        // alignments compete, and empty or wholly uniform sequences can come up.
        const std::uint32_t alphabet = 1 + alea() % 4;
        std::vector<std::uint32_t> a(alea() % 14), b(alea() % 14);
        for (auto& x : a) x = alea() % alphabet;
        for (auto& x : b) x = alea() % alphabet;
        const auto p = sousSuiteCommune(a, b);
        verifierSousSuite(a, b, p);
        // Only the length is compared, since several subsequences can be equally long. Together
        // with the check of the pairs above, an equal length proves that the result is a longest
        // one.
        ASSERT_EQ(p.size(), longueurLcs(a, b)) << "trial " << essai;
    }
}

TEST(SousSuiteCommune, SpentBudgetStillGivesACommonSubsequence) {
    std::mt19937 alea(11);
    std::vector<std::uint32_t> a(2000), b(2000);
    for (auto& x : a) x = alea() % 50;
    for (auto& x : b) x = alea() % 50;
    // 99 and 98 lie outside the random values 0 to 49, so each can match only its twin at the same
    // end of the other sequence. That makes 2 a sure minimum for the result.
    a[0] = b[0] = 99;
    a.back() = b.back() = 98;
    std::int64_t budget = 1000;
    const auto p = sousSuiteCommune(a, b, budget);
    verifierSousSuite(a, b, p);
    // Shows that the budget did run out; otherwise the test would have exercised an ordinary
    // complete search.
    EXPECT_LE(budget, 0);
    EXPECT_GE(p.size(), 2u) << "the common ends are kept before the search";
}

// The rows as the page's copied report writes them: the mark, the line's number in the first
// text and in the second, each right-aligned in 5 characters (blank where the line is missing)
// and parted by a space, two spaces, the text.
std::string rapportComparaison(const Comparaison& c) {
    // A number of 0 means the line is missing from that text and gives five blanks; 12 gives three
    // blanks and "12". The size test keeps the unsigned subtraction from wrapping for a number
    // longer than 5 digits, which is written whole.
    auto numero = [](std::size_t n) {
        const std::string t = n ? std::to_string(n) : "";
        return std::string(t.size() < 5 ? 5 - t.size() : 0, ' ') + t;
    };
    std::string out;
    for (const auto& l : c.lignes) {
        // The separator goes before each row but the first, as `out` is no longer empty once a
        // mark is written. A comparison without rows gives an empty string, and there is no final
        // line feed.
        if (!out.empty()) out.push_back('\n');
        out.push_back(static_cast<char>(l.op));
        out += numero(l.ancien) + " " + numero(l.nouveau) + "  ";
        out += l.texte;
    }
    return out;
}

TEST(Comparer, ModifiedPairWithAndWithoutWordDetail) {
    const Comparaison r = comparerTextes("a\nb\nc", "a\nx\nc", std::nullopt, std::nullopt, {});
    ASSERT_EQ(r.lignes.size(), 4u);
    EXPECT_EQ(rapportComparaison(r), "     1     1  a\n-    2        b\n+          2  x\n     3     3  c");
    EXPECT_TRUE(r.lignes[1].modifiee);
    EXPECT_TRUE(r.lignes[2].modifiee);
    EXPECT_EQ(r.ajouts, 1u);
    EXPECT_EQ(r.suppressions, 1u);
    EXPECT_EQ(r.inchangees, 2u);
    EXPECT_EQ(resumeComparaison(r), "1 ligne ajoutée, 1 ligne supprimée.");

    OptionsDiff sans;
    sans.detailMots = false;
    const Comparaison s = comparerTextes("a\nb\nc", "a\nx\nc", std::nullopt, std::nullopt, sans);
    // Word detail affects the pairing flag and the pieces, not which rows are found or their
    // order.
    EXPECT_EQ(rapportComparaison(s), rapportComparaison(r));
    for (const auto& l : s.lignes) EXPECT_FALSE(l.modifiee);
}

TEST(Comparer, WordDetailInsideTheChangedLine) {
    const Comparaison r = comparerTextes("Livraison sous quinze jours ouvrés.", "Livraison  sous trente jours ouvrés, sans frais.",
                                         std::nullopt, std::nullopt, {});
    ASSERT_EQ(r.lignes.size(), 2u);
    // Writes a row's pieces in order with the changed ones in brackets, so that one string checks
    // both where the line is cut and what is marked.
    auto decrire = [](const LigneDiff& l) {
        std::string s;
        for (const auto& m : l.morceaux) s += m.change ? "[" + std::string(m.texte) + "]" : std::string(m.texte);
        return s;
    };
    // Words are cut at white space, so punctuation belongs to its word: "ouvrés." and "ouvrés,"
    // differ as wholes. On the right, neighbouring changed words and the spaces between them form
    // a single piece.
    EXPECT_EQ(decrire(r.lignes[0]), "Livraison sous [quinze] jours [ouvrés.]");
    EXPECT_EQ(decrire(r.lignes[1]), "Livraison  sous [trente] jours [ouvrés, sans frais.]")
        << "with spaces ignored, a wider space is no change";
    OptionsDiff strict;
    strict.ignorerEspaces = false;
    const Comparaison s = comparerTextes("a b", "a  b", std::nullopt, std::nullopt, strict);
    // Once spaces count, the wider run is itself the changed piece, while the words around it stay
    // unmarked.
    EXPECT_EQ(decrire(s.lignes[1]), "a[  ]b");
}

TEST(Comparer, Table) {
    struct Case {
        const char* about;
        std::string a, b;
        // Passed on as ignorerEspaces: true means that differences in white space do not count.
        bool espaces;
        const char* rapport;
        const char* resume;
    } cases[] = {
        {"identical texts", "un\ndeux", "un\ndeux", true, "     1     1  un\n     2     2  deux", "Les deux textes sont identiques."},
        {"two empty texts: no line at all", "", "", true, "", "Les deux textes sont identiques."},
        {"white space ignored by default", "  a   b \nc", "a b\nc", true, "     1     1    a   b \n     2     2  c",
         "Les deux textes sont identiques."},
        {"white space counted when asked", "a  b", "a b", false, "-    1        a  b\n+          1  a b",
         "1 ligne ajoutée, 1 ligne supprimée."},
        {"CR LF against LF", "a\r\nb", "a\nb", false, "     1     1  a\n     2     2  b", "Les deux textes sont identiques."},
        {"deletions come first; only the adjacent pair is modified", "a\nb\nc\nz", "x\ny\nz", true,
         "-    1        a\n-    2        b\n-    3        c\n+          1  x\n+          2  y\n     4     3  z",
         "2 lignes ajoutées, 3 lignes supprimées."},
        {"only additions", "a", "a\nb\nc", true, "     1     1  a\n+          2  b\n+          3  c",
         "2 lignes ajoutées, 0 lignes supprimées."},
        {"an empty text against a line: an addition only", "", "x", true, "+          1  x",
         "1 ligne ajoutée, 0 lignes supprimées."},
        {"a final line feed is no extra line", "a\n", "a", true, "     1     1  a", "Les deux textes sont identiques."},
        {"an empty line before the final line feed is a line", "a\n\n", "a\n", true, "     1     1  a\n-    2        ",
         "0 lignes ajoutées, 1 ligne supprimée."},
        {"each side numbered in its own text", "x\ny\n", "y\nz\n", true, "-    1        x\n     2     1  y\n+          2  z",
         "1 ligne ajoutée, 1 ligne supprimée."},
    };
    for (const auto& c : cases) {
        OptionsDiff o;
        o.ignorerEspaces = c.espaces;
        const Comparaison r = comparerTextes(c.a, c.b, std::nullopt, std::nullopt, o);
        EXPECT_EQ(rapportComparaison(r), c.rapport) << c.about;
        EXPECT_EQ(resumeComparaison(r), c.resume) << c.about;
    }
    // The report does not show which rows are paired, so the flags are checked apart from the
    // table.
    const Comparaison r = comparerTextes("a\nb\nc", "a\nx\nc", std::nullopt, std::nullopt, {});
    EXPECT_TRUE(r.lignes[1].modifiee && r.lignes[2].modifiee);
    // The rows are -a, -b, -c, +x, +y, =z. Pairing takes the last deletion and the first addition,
    // at indexes 2 and 3, and leaves b and y, at 1 and 4, unpaired.
    const Comparaison q = comparerTextes("a\nb\nc\nz", "x\ny\nz", std::nullopt, std::nullopt, {});
    EXPECT_FALSE(q.lignes[1].modifiee);
    EXPECT_TRUE(q.lignes[2].modifiee && q.lignes[3].modifiee);
    EXPECT_FALSE(q.lignes[4].modifiee);
}

// Lines are compared as UTF-8 bytes: every character must be classed as white space or not
// exactly as estEspace does, at the ends of a line, inside it and between words.
TEST(Comparer, WhiteSpaceIsEstEspaceForEveryCharacter) {
    OptionsDiff o;
    // Takes each code point up to U+10000, then one in 63. As 63 is one less than 64, the low six
    // bits change at each step, so the last UTF-8 byte still runs through all its values.
    for (char32_t c = 1; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 0x3F) {
        // Surrogates have no valid UTF-8 form and would be refused with an error instead of being
        // compared.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string car;
        ajouterUtf8(car, c);
        // A line feed would split the text into lines, so it cannot be tested as a character
        // within one.
        if (c == U'\n') continue;
        const bool blanc = estEspace(c);
        // The character is doubled to check that a run collapses to one space. The texts are
        // temporaries that end with this statement, so afterwards only flags and counts may be
        // read from the result, not the views in its rows.
        const Comparaison dedans = comparerTextes("a" + car + car + "b", "a b", std::nullopt, std::nullopt, o);
        const Comparaison bouts = comparerTextes(car + "x" + car, "x", std::nullopt, std::nullopt, o);
        ASSERT_EQ(dedans.identiques(), blanc) << std::hex << static_cast<std::uint32_t>(c);
        ASSERT_EQ(bouts.identiques(), blanc) << std::hex << static_cast<std::uint32_t>(c);
        // Not white space: "a??b" is one word, changed as a whole against "a", " ", "b".
        if (!blanc) {
            // Row 0 is the deletion, as deletions come first. `at` throws if the row is missing,
            // where an index would read out of range.
            ASSERT_EQ(dedans.lignes.at(0).morceaux.size(), 1u) << std::hex << static_cast<std::uint32_t>(c);
        }
    }
}

TEST(Comparer, IgnoringCaseUsesThePagesLowerCasedText) {
    const std::string a = "Été\nFin", b = "ÉTÉ\nfin";
    // Without lower-cased texts the comparison is case-sensitive.
    EXPECT_FALSE(comparerTextes(a, b, std::nullopt, std::nullopt, {}).identiques());
    const Comparaison r = comparerTextes(a, b, std::string_view("été\nfin"), std::string_view("été\nfin"), {});
    EXPECT_TRUE(r.identiques());
    EXPECT_EQ(r.lignes[0].texte, "Été") << "lines are shown as written";
    // "été fin" is one line where the text it stands for has two, so its lines could not be
    // matched to those of the text.
    EXPECT_THROW(comparerTextes(a, b, std::string_view("été fin"), std::string_view("été\nfin"), {}), EngineError);
}

TEST(Comparer, SizeLimit) {
    std::string juste;
    // 2,999 ended lines: adding "l", "l\n" or "\n" makes 3,000, and adding "l\nl" makes 3,001.
    for (int i = 0; i < 2999; ++i) juste += "l\n";
    EXPECT_NO_THROW(comparerTextes(juste + "l", "x", std::nullopt, std::nullopt, {})) << "3,000 lines";
    EXPECT_NO_THROW(comparerTextes(juste + "l\n", "x", std::nullopt, std::nullopt, {})) << "3,000 lines and a line feed";
    EXPECT_NO_THROW(comparerTextes(juste + "\n", "x", std::nullopt, std::nullopt, {})) << "3,000 lines, the last empty";
    try {
        // The long text is now on the second side, which shows that the limit holds there too. The
        // exception is caught by hand because its code, message and value are all checked.
        comparerTextes("x", juste + "l\nl", std::nullopt, std::nullopt, {});
        ADD_FAILURE() << "3,001 lines";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code, "limite");
        EXPECT_STREQ(e.what(),
                     "Comparaison limitée à 3000 lignes par côté. Découpez vos textes pour comparer des documents plus longs.");
        // The value is the limit itself, not the 3,001 lines received.
        EXPECT_EQ(e.values["count"], 3000);
    }
}

TEST(Comparer, ThroughTheRegistry) {
    engine::Registry registry;
    enregistrer_text_diff(registry);
    std::vector<engine::File> fichiers;
    Json r = engine::runToJson(registry, "text-diff", {{{"texteA", "a\nb"}, {"texteB", "a\nB"}}, {}}, fichiers);
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_EQ(r["value"]["resume"], "1 ligne ajoutée, 1 ligne supprimée.");
    // Row 0 is the unchanged "a", so the deletion of "b" is row 1 and the addition of "B" row 2.
    EXPECT_EQ(r["value"]["lignes"][1]["op"], "-");
    // The entry writes `morceaux` only for modified rows, so reading it here also shows that the
    // two rows were paired.
    EXPECT_EQ(r["value"]["lignes"][2]["morceaux"][0]["texte"], "B");
    EXPECT_TRUE(r["value"]["lignes"][2]["morceaux"][0]["change"].get<bool>());
    r = engine::runToJson(registry, "text-diff",
                          {{{"texteA", "a\nb"}, {"texteB", "a\nB"}, {"ignorerCasse", true}, {"minusculesA", "a\nb"},
                            {"minusculesB", "a\nb"}}, {}},
                          fichiers);
    EXPECT_TRUE(r["value"]["identiques"].get<bool>());
    // Ignoring case without the lower-cased texts is refused by the entry before any comparison,
    // and the error comes back inside the JSON instead of being thrown.
    r = engine::runToJson(registry, "text-diff", {{{"texteA", "a"}, {"texteB", "A"}, {"ignorerCasse", true}}, {}}, fichiers);
    EXPECT_EQ(r["error"]["code"], "argument");
}

// GNU diff in minimal mode is the oracle for the number of lines added and removed.
TEST(Comparer, CountsAgreeWithDiff) {
    namespace fs = std::filesystem;
    // A folder of its own, because the other test against `diff` writes files with the same names.
    const fs::path dossier = fs::path(QUORIX_TEST_TMP) / "diff";
    fs::create_directories(dossier);
    std::mt19937 alea(3);
    // So few distinct lines repeat often, which gives the search many possible matches. "alpha"
    // and "  alpha" differ only by leading spaces, which count in this test.
    const char* const mots[] = {"alpha", "beta", "gamma", "delta", "été", "  alpha", ""};
    for (int essai = 0; essai < 40; ++essai) {
        std::vector<std::string> a(alea() % 300 + 1);
        for (auto& l : a) l = mots[alea() % 7];
        std::vector<std::string> b;
        for (const auto& l : a) {
            // Out of ten draws, 0 drops the line, 1 inserts a random one before it, 2 replaces it,
            // possibly by the same word, and the rest keep it.
            const unsigned tirage = alea() % 10;
            if (tirage == 0) continue;
            if (tirage == 1) b.push_back(mots[alea() % 7]);
            b.push_back(tirage == 2 ? mots[alea() % 7] : l);
        }
        if (b.empty()) b.push_back("fin");
        // Writes the lines to the file and returns the same bytes, so both programs compare
        // identical texts. The stream closes when the lambda returns, so the file is complete
        // before `diff` reads it.
        auto ecrire = [&](const fs::path& p, const std::vector<std::string>& lignes) {
            std::ofstream f(p, std::ios::binary);
            std::string joint;
            // Every line ended by its line feed, as in the file: a last empty line stays one.
            for (const auto& l : lignes) {
                f << l << '\n';
                joint += l + "\n";
            }
            return joint;
        };
        const std::string ta = ecrire(dossier / "a.txt", a), tb = ecrire(dossier / "b.txt", b);
        const std::string commande = "diff -d " + (dossier / "a.txt").string() + " " + (dossier / "b.txt").string();
        FILE* tuyau = popen(commande.c_str(), "r");
        ASSERT_NE(tuyau, nullptr);
        std::size_t moins = 0, plus = 0;
        char ligne[4096];
        while (std::fgets(ligne, sizeof ligne, tuyau)) {
            // In `diff`'s normal format, "<" starts a line of the first file and ">" one of the
            // second; the other rows start with a digit or "---". The lines here are far shorter
            // than the buffer, so each read starts at a row's beginning.
            if (ligne[0] == '<') ++moins;
            if (ligne[0] == '>') ++plus;
        }
        pclose(tuyau);

        OptionsDiff o;
        o.ignorerEspaces = false;
        const Comparaison r = comparerTextes(ta, tb, std::nullopt, std::nullopt, o);
        // Two minimal differences may keep different lines but the same number of them, so the
        // counts must agree even where the rows chosen do not.
        EXPECT_EQ(r.suppressions, moins) << "trial " << essai;
        EXPECT_EQ(r.ajouts, plus) << "trial " << essai;
        // The rows rebuild both texts.
        std::vector<std::string> ra, rb;
        for (const auto& l : r.lignes) {
            if (l.op != Operation::Ajout) ra.emplace_back(l.texte);
            if (l.op != Operation::Suppression) rb.emplace_back(l.texte);
        }
        EXPECT_EQ(ra, a) << "trial " << essai;
        EXPECT_EQ(rb, b) << "trial " << essai;
    }
}

// GNU diff, minimal and blind to a carriage return before a line feed, on the pairs where
// line counting is delicate: empty texts, a final line feed or not, CR LF, blank lines. GNU
// diff reads lines each ended by a line feed, so a text whose last line has none gets one in
// its file: "a" and "a\n" are the same single line to the page. Its unified output gives the
// lines removed and added (-U0: no context), its files' line counts the lines of each text.
TEST(Comparer, EdgeCasesAgreeWithDiff) {
    namespace fs = std::filesystem;
    const fs::path dossier = fs::path(QUORIX_TEST_TMP) / "diff-bords";
    fs::create_directories(dossier);
    const std::pair<std::string, std::string> paires[] = {
        {"", ""}, {"", "a"}, {"a", ""}, {"", "a\n"}, {"a\n", ""}, {"a", "a\n"}, {"a\n", "a\n"},
        {"\n", ""}, {"\n\n", "\n"}, {"", "\n"}, {"a\n\n", "a\n"}, {"a\nb", "a\nb\n"},
        {"a\r\nb\r\n", "a\nb"}, {"a\r\n", "a"}, {"a\r\nb", "b\r\na\r\n"}, {"\r\n", ""},
        {"x\ny\n", "y\nz\n"}, {"a\nb\nc\nd\n", "a\nb\nx\nc\nd\n"}, {"a\nb\nc\nd", "a\nX\nb\nc\nd\ne"},
        {"un\n\ndeux\n", "un\ndeux\n\n"}, {"a\nb\na\nb\n", "b\na\nb\na"},
    };
    // Returns all that the command prints, or an empty string if it could not be started.
    auto compter = [](const std::string& commande) {
        FILE* tuyau = popen(commande.c_str(), "r");
        std::string sortie;
        char tampon[4096];
        for (std::size_t n; tuyau && (n = std::fread(tampon, 1, sizeof tampon, tuyau)) > 0;) sortie.append(tampon, n);
        if (tuyau) pclose(tuyau);
        return sortie;
    };
    for (const auto& [a, b] : paires) {
        // JSON quoting shows line feeds and carriage returns as escapes, so a failing pair can be
        // read on one line.
        const std::string about = Json(a).dump() + " / " + Json(b).dump();
        const fs::path fa = dossier / "a.txt", fb = dossier / "b.txt";
        // The stream is a temporary, closed at the end of the statement and so before the commands
        // run. An empty text stays an empty file, with no line feed added.
        for (const auto& [chemin, texte] : {std::pair{fa, a}, std::pair{fb, b}})
            std::ofstream(chemin, std::ios::binary) << texte << (texte.empty() || texte.back() == '\n' ? "" : "\n");
        const std::string sortie =
            compter("diff --minimal --strip-trailing-cr -U0 " + fa.string() + " " + fb.string());
        std::size_t moins = 0, plus = 0;
        for (std::size_t debut = 0, fin; (fin = sortie.find('\n', debut)) != std::string::npos; debut = fin + 1) {
            const std::string_view ligne(sortie.data() + debut, fin - debut);
            // The two file headers would otherwise count as a removed and an added line. None of
            // the pairs has a line that begins with "--" or "++", which would look the same once
            // marked.
            if (ligne.rfind("---", 0) == 0 || ligne.rfind("+++", 0) == 0) continue;
            if (!ligne.empty() && ligne[0] == '-') ++moins;
            if (!ligne.empty() && ligne[0] == '+') ++plus;
        }
        // `wc -l` counts line feeds, which is the number of lines here because the last line of
        // each file was given one.
        const std::size_t lignesA = std::stoul(compter("wc -l < " + fa.string()));
        const std::size_t lignesB = std::stoul(compter("wc -l < " + fb.string()));

        OptionsDiff o;
        o.ignorerEspaces = false;
        // Takes the texts as listed, without the line feed added to the files, so the rule for an
        // unended last line is really tested.
        const Comparaison r = comparerTextes(a, b, std::nullopt, std::nullopt, o);
        EXPECT_EQ(r.suppressions, moins) << about;
        EXPECT_EQ(r.ajouts, plus) << about;
        EXPECT_EQ(r.inchangees + r.suppressions, lignesA) << about;
        EXPECT_EQ(r.inchangees + r.ajouts, lignesB) << about;
        EXPECT_EQ(r.identiques(), moins == 0 && plus == 0) << about;
        // Each side numbered 1, 2, 3… in its own text, the number missing on the other side.
        std::size_t ancien = 0, nouveau = 0;
        for (const auto& l : r.lignes) {
            // Each counter advances only on rows present in its text. For "x\ny\n" against
            // "y\nz\n" the pairs of numbers are (1, 0), (2, 1) and (0, 2).
            EXPECT_EQ(l.ancien, l.op == Operation::Ajout ? 0 : ++ancien) << about;
            EXPECT_EQ(l.nouveau, l.op == Operation::Suppression ? 0 : ++nouveau) << about;
            EXPECT_EQ(l.numero, l.op == Operation::Ajout ? l.nouveau : l.ancien) << about;
        }
    }
}

}  // namespace
}  // namespace quorix::text
