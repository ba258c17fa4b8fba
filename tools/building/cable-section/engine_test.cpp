/*
 * Checks the cable-section calculation against worked figures: the voltage drop, the sections that
 * drop and protection each require, the French wording, and the refusals. Most cases go through
 * libre, which forces the free circuit before running the calculation by name; fields a case
 * leaves out take their defaults, such as 20 m, copper and a 5 % limit. Refusals go through refus
 * instead, and the protection table is tested by direct calls to its two functions. The cases
 * share no state, so their order does not matter.
 */
#include "engine.h"

#include "essai.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::texteDe;
using essai::valeur;

// args is taken by value, so the case's own arguments stay unchanged. The free circuit is needed
// because a listed one brings its own section and current and would ignore those a case gives.
Json libre(Json args) {
    args["circuit"] = "libre";
    return valeur("cable-section", args);
}

// On a single phase the drop is 2 × ρ × L × I / S: 2 × 0.023 × 20 × 16 / 2.5 = 5.888 V, which is
// 2.56 % of 230 V. On three phases √3 replaces the 2 and the base is 400 V: √3 × 0.023 × 60 × 32 /
// 10 = 7.6487 V.
TEST(Cable, VoltageDropWorkedExamples) {
    struct Case {
        const char* about;
        Json args;
        double chute, pourcentage;
    } cases[] = {
        {"230 V, 16 A, 20 m, copper 2.5 mm²", {{"intensite", 16}, {"section", 2.5}}, 5.888, 2.56},
        {"the same in 1.5 mm²", {{"intensite", 16}, {"section", 1.5}}, 9.8133, 4.2667},
        {"400 V three-phase, 32 A, 60 m, copper 10 mm²", {{"reseau", "tri"}, {"intensite", 32}, {"longueur", 60}, {"section", 10}}, 7.6487, 1.9122},
    };
    for (const auto& c : cases) {
        const Json r = libre(c.args);
        EXPECT_NEAR(r["chute"].get<double>(), c.chute, 1e-3) << c.about;
        EXPECT_NEAR(r["pourcentage"].get<double>(), c.pourcentage, 1e-3) << c.about;
        EXPECT_TRUE(r["conformeChute"].get<bool>()) << c.about;
    }
    const Json r = libre({{"intensite", 16}, {"section", 2.5}});
    EXPECT_EQ(texteDe(r["titre"]), "Chute de tension de 5,89\u00a0V, soit 2,56 % de 230 V, sur 20\u00a0m en 2,5 mm².");
    EXPECT_EQ(texteDe(r["verdictChute"]), "Sous la limite de 5 % : la section de 2,5 mm² tient la chute de tension sur cette longueur.");
    // Maximum lengths of the chart: limit/100 × U × S / (k × ρ × I).
    ASSERT_EQ(r["abaque"].size(), 9u);
    // Index 1 is the 2.5 mm² row: 28.75 / 0.736 gives about 39.06 m at 16 A. The size is asserted
    // first because indexing a const Json array past its end is undefined.
    EXPECT_NEAR(r["abaque"][1]["longueurMax"].get<double>(), 0.05 * 230 * 2.5 / (2 * 0.023 * 16), 1e-6);
    EXPECT_EQ(r["abaque"][8]["section"], 50.0);
}

// Steps are keys and raw figures, a section beyond the range a word result; the French
// `texte` and the note's steps read as a person writes them by hand.
TEST(Cable, StepsInFiguresAndKeys) {
    struct Case {
        Json args;
        const char* cle;
        const char* texte;
    } cases[] = {
        {{{"intensite", 16}, {"section", 2.5}}, "chute", "Chute de tension : 2 × 0,023 × 20 × 16 / 2,5 = 5,888\u00a0V"},
        {{{"intensite", 16}, {"section", 2.5}}, "sectionMinimale",
         "Section minimale pour la chute de tension : 2 × 0,023 × 20 × 16 / (5 / 100 × 230) = 1,28\u00a0mm²"},
        {{{"intensite", 16}, {"section", 2.5}}, "sectionChute",
         "Section courante pour la chute de tension : première section courante d'au moins 1,28 mm² = 1,5\u00a0mm²"},
        {{{"intensite", 16}, {"section", 2.5}}, "sectionProtection", "Section minimale pour la protection : courant d'emploi 16 A, tableau usuel = 1,5\u00a0mm²"},
        {{{"intensite", 32}, {"section", 1.5}, {"longueur", 5}, {"protection", 32}}, "sectionRequise",
         "Section requise par les deux critères : max(1,5 ; 6) = 6\u00a0mm²"},
        {{{"reseau", "tri"}, {"entree", "puissance"}, {"puissance", 9000}, {"cosphi", 0.9}, {"section", 4}}, "intensite",
         "Intensité : 9\u202f000 / (√3 × 400 × 0,9) = 14,43\u00a0A"},
        {{{"intensite", 16}, {"section", 4}, {"protection", 20}, {"protectionType", "fusible"}, {"conducteur", "aluminium"}}, "sectionProtection",
         "Section minimale pour la protection : calibre 20 A (fusible), tableau usuel, une section de plus en aluminium = 6\u00a0mm²"},
        {{{"intensite", 63}, {"longueur", 1000}, {"section", 16}}, "sectionChute",
         "Section courante pour la chute de tension : première section courante d'au moins 252,00 mm² = au-delà de 120 mm²"},
        {{{"intensite", 63}, {"longueur", 1000}, {"section", 16}}, "sectionRequise",
         "Section requise par les deux critères : la plus grande section courante, 120 mm², ne suffit pas = au-delà de 120 mm²"},
        {{{"intensite", 300}, {"section", 16}}, "sectionProtection", "Section minimale pour la protection : courant d'emploi 300 A, tableau usuel = au-delà de 120 mm²"},
    };
    for (const auto& c : cases) {
        const Json r = libre(c.args);
        const Json& etapes = r["etapes"];
        // The position found here also picks the matching step of the note below, so `etapes` and
        // the note's steps must keep the same order.
        const auto it = std::find_if(etapes.begin(), etapes.end(), [&](const Json& e) { return e["cle"] == c.cle; });
        ASSERT_NE(it, etapes.end()) << c.cle;
        EXPECT_EQ((*it)["texte"], c.texte);
        // A figure, or no figure and the key of the words said instead.
        const bool mot = std::string(c.texte).find("au-delà") != std::string::npos;
        // For 63 A over 1000 m, 2 × 0.023 × 1000 × 63 / 11.5 = 252 mm², past the largest section,
        // so the step carries a null result and a key instead of a figure.
        EXPECT_EQ((*it)["resultat"].is_null(), mot) << c.texte;
        if (mot) {
            EXPECT_EQ((*it)["resultatCle"], "auDela120") << c.texte;
        }
        for (const auto& [k, v] : (*it)["expression"]["valeurs"].items()) EXPECT_TRUE(v.is_number()) << c.texte;
        const Json& n = r["note"]["etapes"][std::size_t(it - etapes.begin())];
        const std::string u = n["unite"].get<std::string>();
        // Rebuilds the sentence from the note's separate parts, which ties the two wordings
        // together. The unit is joined by a no-break space and is empty for a worded result, whose
        // words already contain "mm²".
        EXPECT_EQ(n["libelle"].get<std::string>() + " : " + n["expression"].get<std::string>() + " = " + n["resultat"].get<std::string>() +
                      (u.empty() ? "" : "\u00a0" + u),
                  c.texte);
    }
}

// At 3 % the allowed drop is 6.9 V, and 2 × 0.023 × 20 × 16 / 6.9 = 2.13 mm², so 2.5 mm² is the
// next section. In the second case a sectionChute of 0 means that no listed section is enough, not
// that none is needed.
TEST(Cable, DropAboveTheLimitNamesTheMinimumSection) {
    const Json r = libre({{"intensite", 16}, {"section", 1.5}, {"limite", 3}});
    EXPECT_FALSE(r["conformeChute"].get<bool>());
    EXPECT_EQ(r["sectionChute"], 2.5);
    EXPECT_EQ(texteDe(r["verdictChute"]), "Au-dessus de la limite de 3 % : il faut au minimum 2,5\u00a0mm² pour cette longueur et ce courant.");

    const Json loin = libre({{"intensite", 63}, {"longueur", 1000}, {"section", 16}});
    EXPECT_EQ(loin["sectionChute"], 0.0);
    EXPECT_NE(texteDe(loin["verdictChute"]).find("mm², au-delà des sections courantes"), std::string::npos) << texteDe(loin["verdictChute"]);
}

// The fault this tool once had: 1.5 mm² on a 32 A circuit over a few metres passes the
// voltage drop easily, and must still be refused for the protection it carries.
TEST(Cable, SectionIsAlsoCheckedAgainstTheProtection) {
    // The drop is 2 × 0.023 × 5 × 32 / 1.5 = 4.91 V, or 2.13 %, under the 5 % limit, while a 32 A
    // breaker needs 6 mm². The required section is the larger of the two needs.
    const Json r = libre({{"intensite", 32}, {"section", 1.5}, {"longueur", 5}, {"protection", 32}});
    EXPECT_TRUE(r["conformeChute"].get<bool>());
    EXPECT_FALSE(r["conformeProtection"].get<bool>());
    EXPECT_FALSE(r["conforme"].get<bool>());
    EXPECT_EQ(r["sectionProtection"], 6.0);
    EXPECT_EQ(r["sectionRequise"], 6.0);
    EXPECT_EQ(texteDe(r["verdictProtection"]),
              "Protection de 32 A (disjoncteur) : la section de 1,5 mm² est trop faible, il faut au moins 6\u00a0mm².");
    EXPECT_EQ(texteDe(r["synthese"]),
              "Section à retenir : 6\u00a0mm², la plus forte des deux exigences (chute de tension : 1,5\u00a0mm² ; protection : 6\u00a0mm²).");
    EXPECT_NE(r["prudence"].get<std::string>().find("calibre"), std::string::npos);

    // Without a rating typed, the design current itself must be carried.
    EXPECT_EQ(libre({{"intensite", 32}, {"section", 1.5}, {"longueur", 5}})["sectionRequise"], 6.0);
    // Long and loaded: the drop decides.
    const Json chute = libre({{"intensite", 16}, {"section", 1.5}, {"longueur", 60}, {"protection", 16}});
    // The drop asks for 2 × 0.023 × 60 × 16 / 11.5 = 3.84 mm², taken up to 4, while 1.5 mm² is
    // enough behind a 16 A breaker.
    EXPECT_TRUE(chute["conformeProtection"].get<bool>());
    EXPECT_EQ(chute["sectionRequise"], 4.0);
    // A rating below the design current is flagged.
    EXPECT_EQ(libre({{"intensite", 20}, {"protection", 16}})["alertes"].size(), 1u);
}

// A rating between two entries takes the next section up, as 17 A gives 2.5 mm². In these cases a
// fuse needs more than a breaker of the same rating (16 A: 2.5 against 1.5), aluminium takes one
// section more than copper (32 A: 10 against 6), and 0 marks a rating beyond the table, such as
// 300 A.
TEST(Cable, ProtectionTable) {
    struct Case {
        double calibre;
        bool fusible, aluminium;
        double section;
    } cases[] = {
        {16, false, false, 1.5}, {20, false, false, 2.5}, {25, false, false, 4},  {32, false, false, 6},  {40, false, false, 10},
        {63, false, false, 16},  {10, true, false, 1.5},  {16, true, false, 2.5}, {20, true, false, 4},   {25, true, false, 6},
        {17, false, false, 2.5}, {20, false, true, 4},    {16, false, true, 2.5}, {300, false, false, 0}, {32, false, true, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sectionPourCalibre(c.calibre, c.fusible, c.aluminium), c.section) << c.calibre << " A fuse=" << c.fusible << " alu=" << c.aluminium;
    EXPECT_EQ(calibreMaximal(1, false, false), 0);
    EXPECT_EQ(calibreMaximal(3, false, false), 20);  // a non-commercial 3 mm² carries what 2.5 mm² carries
}

TEST(Cable, TypedCircuitsAndPowerEntry) {
    // A typed circuit imposes its section and current: the section argument is ignored.
    const Json p = valeur("cable-section", {{"circuit", "prises12"}, {"section", 1.5}, {"intensite", 99}});
    EXPECT_EQ(p["section"], 2.5);
    EXPECT_EQ(p["intensite"], 20.0);
    EXPECT_EQ(p["calibre"], 20.0);
    EXPECT_TRUE(p["conforme"].get<bool>());
    // The charging point as listed (6 mm² behind 40 A) does not pass the usual table.
    const Json borne = valeur("cable-section", {{"circuit", "borne"}, {"longueur", 10}});
    EXPECT_FALSE(borne["conformeProtection"].get<bool>());
    EXPECT_EQ(borne["sectionRequise"], 10.0);

    // Power entry: I = P / (U × cos φ), or P / (√3 × U × cos φ) on three phases.
    EXPECT_NEAR(libre({{"entree", "puissance"}, {"puissance", 4600}, {"cosphi", 0.8}})["intensite"].get<double>(), 25, 1e-9);
    // cosphi is left out of both the arguments and the expected formula, so its default must be 1:
    // 11000 / (√3 × 400) = 15.88 A.
    EXPECT_NEAR(libre({{"entree", "puissance"}, {"reseau", "tri"}, {"puissance", 11000}})["intensite"].get<double>(), 11000 / (std::sqrt(3.0) * 400), 1e-6);
    // Taken as typed, 0.01 would give 1000 A; held at 0.1 it is 2300 / (230 × 0.1) = 100 A.
    EXPECT_NEAR(libre({{"entree", "puissance"}, {"puissance", 2300}, {"cosphi", 0.01}})["intensite"].get<double>(), 100, 1e-9);  // cos φ held at 0.1
    EXPECT_EQ(libre({{"reseau", "tri"}})["tension"], 400.0);
    EXPECT_NEAR(libre({{"conducteur", "aluminium"}, {"intensite", 16}})["chute"].get<double>(), 2 * 0.037 * 20 * 16 / 2.5, 1e-6);
}

TEST(Cable, FillIn) {
    // A null argument is refused, whereas an absent one takes its default. The cases on section,
    // current and power name the free circuit, since a listed circuit brings its own figures. The
    // same message is expected whichever field is at fault.
    for (const Json& args : {Json{{"circuit", "libre"}, {"section", 0}}, Json{{"circuit", "libre"}, {"intensite", nullptr}},
                             Json{{"longueur", -1}}, Json{{"tension", 0}}, Json{{"circuit", "libre"}, {"entree", "puissance"}, {"puissance", 0}}}) {
        const Json e = refus("cable-section", args);
        ASSERT_TRUE(e.is_object()) << args.dump();
        EXPECT_EQ(e["message"], "Saisissez la tension, la longueur, l’intensité et la section pour obtenir la chute de tension.") << args.dump();
        EXPECT_TRUE(e["values"]["incomplet"].get<bool>());
    }
}

}  // namespace
}  // namespace quorix::building
