// What the family's tools have in common: the money rounding their figures go through, and
// the family's registry (every tool's entries, as quorix_family gathers them) answering
// with the pages' JSON shape and refusing by code, across several tools at once.
#include "essai.h"

#include "engine.h"
#include "money.h"

#include <gtest/gtest.h>

namespace quorix::everyday {

// The declaration sits outside the anonymous namespace below; inside it the name would be local to
// this file and would not link to the real definition.
void enregistrerFamille(engine::Registry& registry);  // written by quorix_family

namespace {

// The two roundings part only on negative half cents: arrondiCentimes moves a tie upward, so
// -1.005 gives -1.00, while arrondiCentimesLoinDeZero gives -1.01. Positive ties agree.
TEST(Arrondi, MoneyRules) {
    struct Case {
        // 1.005 is stored as a double slightly below its decimal value, and times 100 it gives
        // 100.49999999999999, which plain rounding would turn into 1.00. Expecting 1.01 pins the
        // decimal reading. 0.125 is exact in binary, so it tests a true tie.
        double v, centimes, loinDeZero;
    } cases[] = {{1.005, 1.01, 1.01}, {2.675, 2.68, 2.68}, {-1.005, -1.0, -1.01}, {0.125, 0.13, 0.13}, {-0.125, -0.12, -0.13}, {10, 10, 10}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(core::arrondiCentimes(c.v), c.centimes) << c.v;
        EXPECT_DOUBLE_EQ(core::arrondiCentimesLoinDeZero(c.v), c.loinDeZero) << c.v;
    }
}

TEST(Registre, JsonBoundary) {
    engine::Registry r;
    enregistrerFamille(r);
    std::vector<engine::File> files;
    struct Case {
        const char* name;
        engine::Json args;
        engine::Json expected;
    } cases[] = {
        {"vat-calc", {{"montant", 1000}, {"taux", 20}}, {{"ok", true}, {"value", {{"ht", 1000.0}, {"tva", 200.0}, {"ttc", 1200.0}}}}},
        {"vat-calc", {{"montant", 120}, {"taux", 20}, {"sens", "retirer"}}, {{"ok", true}, {"value", {{"ht", 100.0}, {"tva", 20.0}, {"ttc", 120.0}}}}},
        {"percent", {{"bloc", "ratio"}, {"a", 1}, {"b", 0}},
         {{"ok", false}, {"error", {{"code", "totalNul"}, {"message", "Le total ne peut pas être nul."}, {"values", engine::Json::object()}}}}},
    };
    // Whole replies are compared, so an added field, a changed message or a missing empty "values"
    // object fails the case. Adding 20 % to 1000 gives 1200; removing it from 120 divides by 1.2
    // and gives 100.
    for (const auto& c : cases) EXPECT_EQ(engine::runToJson(r, c.name, {c.args, {}}, files), c.expected) << c.name;
    // Wrong or missing arguments and unknown names are errors with a code, never crashes.
    EXPECT_EQ(engine::runToJson(r, "vat-calc", {{{"montant", "mille"}}, {}}, files)["error"]["code"], "argument");
    EXPECT_EQ(engine::runToJson(r, "bmi", {engine::Json::object(), {}}, files)["error"]["code"], "argument");
    // An unknown choice for "bloc" counts as a bad argument, unlike the zero total above, which
    // has its own code.
    EXPECT_EQ(engine::runToJson(r, "percent", {{{"bloc", "autre"}}, {}}, files)["error"]["code"], "argument");
    EXPECT_EQ(engine::runToJson(r, "nope", {}, files)["error"]["code"], "inconnu");
}

// The registered entry points answer with the page's JSON shape and refuse by code.
TEST(Quotidien, EntryPoints) {
    engine::Registry registre;
    enregistrerFamille(registre);
    std::vector<engine::File> fichiers;
    const auto appel = [&](const char* nom, engine::Json args) { return engine::runToJson(registre, nom, {args, {}}, fichiers); };

    // 87.50 plus 10 % is 96.25, and a quarter of that is 24.0625, hence 24.06.
    auto r = appel("bill-split", {{"addition", 87.5}, {"pourboire", 10}, {"personnes", 4}});
    // ASSERT stops the test here, since a refusal carries "error" instead of the "value" read
    // next; the dump shows which one came back.
    ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_DOUBLE_EQ(r["value"]["part"].get<double>(), 24.06);
    r = appel("bill-split", {{"mode", "inegal"}, {"consommations", "Léa 20\nMarc 30"}, {"pourboire", 10}});
    ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_EQ(r["value"]["convives"][0]["nom"], "Léa");
    EXPECT_DOUBLE_EQ(r["value"]["convives"][1]["aPayer"].get<double>(), 33);
    r = appel("age-calc", {{"debut", "2000-01-01"}, {"fin", "2026-01-01"}});
    EXPECT_EQ(r["value"]["annees"], 26);
    // One knot is 1852 m per 3600 s, or 0.5144…, expected here to eight decimals.
    r = appel("unit-convert", {{"grandeur", "vitesse"}, {"de", "kn"}, {"vers", "ms"}, {"valeur", 1}});
    EXPECT_DOUBLE_EQ(r["value"]["resultat"].get<double>(), 0.51444444);
    r = appel("kitchen-convert", {{"bloc", "poids"}, {"quantite", 1}, {"mesure", "cupUs"}, {"ingredient", "farineBle"}});
    EXPECT_DOUBLE_EQ(r["value"]["grammes"].get<double>(), 125.4);
    r = appel("fuel-cost", {{"litres", 45}, {"distance", 620}, {"trajet", 500}, {"prix", 1.75}});
    EXPECT_DOUBLE_EQ(r["value"]["coutTrajet"].get<double>(), 63.51);
    // The Mifflin-St Jeor formula gives 650 + 1031.25 - 150 - 161 = 1370.25 kcal; times 1.375 that
    // is 1884.1, the second entry.
    r = appel("calories", {{"sexe", "femme"}, {"age", 30}, {"poids", 65}, {"taille", 165}});
    EXPECT_DOUBLE_EQ(r["value"]["besoins"][1].get<double>(), 1884.1);
    // With a 28-day cycle the term falls 280 days after the given date.
    r = appel("due-date", {{"date", "2026-01-01"}, {"cycle", 28}, {"aujourdhui", "2026-02-01"}});
    EXPECT_EQ(r["value"]["terme"], "2026-10-08");

    // Zero people is a readable number refused by the tool's own code, whereas the text "dix"
    // below is refused as an argument.
    r = appel("bill-split", {{"addition", 10}, {"pourboire", 10}, {"personnes", 0}});
    EXPECT_FALSE(r["ok"]);
    EXPECT_EQ(r["error"]["code"], "personnesInvalide");
    r = appel("unit-convert", {{"grandeur", "longueur"}, {"de", "m"}, {"vers", "m"}, {"valeur", "dix"}});
    EXPECT_EQ(r["error"]["code"], "argument");
}

TEST(Etudes, JsonBoundary) {
    engine::Registry r;
    enregistrerFamille(r);
    std::vector<engine::File> files;
    auto run = [&](const char* name, engine::Json args) { return engine::runToJson(r, name, {args, {}}, files); };

    const auto m = run("grade-average", {{"texte", "Devoir maison 12 2\nInterrogation 15 1\nContrôle 8 3"}});
    // (24 + 15 + 24) / 6 = 10.5. The omitted target 12 and next coefficient 2 then need (12 × 8 -
    // 63) / 2 = 16.5.
    EXPECT_EQ(m["value"]["moyenne"], 10.5);
    EXPECT_EQ(m["value"]["necessaire"], 16.5);
    EXPECT_EQ(m["value"]["notes"][2]["libelle"], "Contrôle");

    EXPECT_EQ(run("study-ui.final", engine::Json::object())["value"]["necessaire"], 10.0);
    // Text in place of a number gives this tool's own code here, not "argument" as for vat-calc.
    EXPECT_EQ(run("study-ui.final", {{"objectif", "douze"}})["error"]["code"], "nombresInvalides");

    const auto p = run("study-ui.plan", {{"chapitres", "A\nB"}, {"debut", "2026-01-01"}, {"examen", "2026-01-10"}, {"minutes", 20},
                                         {"entetes", {"التاريخ", "الفصل", "الجلسة", "المدة (دقيقة)"}}});
    ASSERT_TRUE(p["ok"].get<bool>());
    // Each chapter gets its sessions at J0, J1, J3 and J7; J14 falls past the exam, so two
    // chapters make eight.
    EXPECT_EQ(p["value"]["seances"].size(), 8u);
    // The list is shared by every call in this test, so a size of one also shows that the earlier
    // calls added no file.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "planning-revisions.csv");
    const std::string csv(files[0].bytes.begin(), files[0].bytes.end());
    // Searching backwards from position 0 can only match at the start: the UTF-8 byte order mark
    // comes first, and ";" still separates Arabic headers.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF" "التاريخ;الفصل;", 0), 0u);
    EXPECT_EQ(run("study-ui.plan", {{"chapitres", "A"}, {"debut", "2026-01-01"}, {"examen", "2026-01-10"}, {"minutes", "trente"}})["error"]["code"],
              "dureeInvalide");
    // The CSV has four columns, so a single label is refused.
    EXPECT_EQ(run("study-ui.plan", {{"chapitres", "A"}, {"debut", "2026-01-01"}, {"examen", "2026-01-10"}, {"entetes", {"x"}}})["error"]["code"],
              "argument");
}

}  // namespace
}  // namespace quorix::everyday
