/*
 * Checks the everyday calculators against fixed expected figures: bill splits, ages, unit and
 * kitchen conversions, fuel use, calories and due dates. Several tests walk a table of cases and
 * print the case on failure, then check refusals through codeDe, which compares the error's code
 * and not its wording. The last test goes through the registry instead of calling the functions
 * directly, so it also covers argument names, defaults and the JSON shape. The tests share no
 * state and can run in any order.
 */
#include "quotidien.h"

#include "engine.h"
#include "registre.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorix::everyday {
namespace {

using engine::EngineError;

// Runs `f` and returns the code of the EngineError it throws ("" when it does not throw).
std::string codeDe(const std::function<void()>& f) {
    // Only EngineError is caught. Another exception type leaves the helper and fails the test, so
    // it cannot pass for an expected refusal.
    try {
        f();
    } catch (const EngineError& e) {
        return e.code;
    }
    return "";
}

// The French text shown to the user (the runner and any page without a translation).
std::string messageDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const EngineError& e) {
        return e.what();
    }
    return "";
}

// The order of the figures is bill, tip, total, share, surplus. For 87.50 with 10 %, the tip is
// 8.75 and the total 96.25, so a quarter is 24.0625, shown as 24.06. Rounded up, four shares of 25
// collect 100, and the extra 3.75 joins the tip: 8.75 + 3.75 = 12.50.
TEST(Addition, EqualSplit) {
    struct Case {
        const char* about;
        PartageEgalEntree in;
        double pourboire, total, part, surplus, pourboireFinal;
    } cases[] = {
        {"87.50 + 10 % for 4", {87.5, 10, 4, false}, 8.75, 96.25, 24.06, 0, 8.75},
        {"the same, rounded up: 4 × 25 collects 3.75 more", {87.5, 10, 4, true}, 8.75, 96.25, 25, 3.75, 12.5},
        {"a share already whole is not rounded up", {80, 20, 4, true}, 16, 96, 24, 0, 16},
        {"a share of 33.33 rounds up to 34", {100, 0, 3, true}, 0, 100, 34, 2, 2},
        {"one guest pays it all", {42.1, 0, 1, false}, 0, 42.1, 42.1, 0, 0},
    };
    for (const auto& c : cases) {
        const auto r = partagerEgal(c.in);
        EXPECT_DOUBLE_EQ(r.pourboire, c.pourboire) << c.about;
        EXPECT_DOUBLE_EQ(r.total, c.total) << c.about;
        EXPECT_DOUBLE_EQ(r.part, c.part) << c.about;
        EXPECT_DOUBLE_EQ(r.surplus, c.surplus) << c.about;
        EXPECT_DOUBLE_EQ(r.pourboireFinal, c.pourboireFinal) << c.about;
    }
    // Each row breaks a single rule and keeps the other inputs valid, so the code returned can
    // only come from that rule. The bill of 1e300 is a finite number, which shows that the limit
    // is on size and not just on infinity.
    struct Refus {
        const char* about;
        PartageEgalEntree in;
        const char* code;
    } refus[] = {
        {"nobody", {50, 10, 0, false}, "personnesInvalide"},
        {"half a guest", {50, 10, 2.5, false}, "personnesInvalide"},
        {"negative tip", {50, -5, 2, false}, "pourboireNegatif"},
        {"negative bill", {-50, 10, 2, false}, "additionNegative"},
        {"overflowing bill", {1e300, 10, 2, false}, "horsLimites"},
    };
    for (const auto& r : refus) EXPECT_EQ(codeDe([&] { partagerEgal(r.in); }), r.code) << r.about;
}

// The sample mixes a decimal comma, a decimal point, a blank line, a line without an amount and a
// Windows line ending. Only lines with an amount yield a guest, hence three. In "Table 2 : 15.5"
// the last number is the amount, while the 2 stays in the name and the colon is dropped.
TEST(Addition, UnequalSplitReadsOneGuestPerLine) {
    const auto lus = lireConsommations("Alice 23,50\n\nTable 2 : 15.5\nsans montant\n12\r\n");
    // ASSERT stops the test here when the count is wrong, because the lines below index the first
    // three entries.
    ASSERT_EQ(lus.size(), 3u);
    EXPECT_EQ(lus[0].nom, "Alice");
    EXPECT_DOUBLE_EQ(lus[0].montant, 23.5);
    EXPECT_EQ(lus[1].nom, "Table 2");
    EXPECT_DOUBLE_EQ(lus[1].montant, 15.5);
    EXPECT_EQ(lus[2].nom, "");
    EXPECT_DOUBLE_EQ(lus[2].montant, 12);

    // Each pays own consumption × 1.10; the tip is on the whole bill.
    const auto r = partagerInegal(lus, 10);
    // 23.50 × 1.10 = 25.85, 15.50 × 1.10 = 17.05 and 12 × 1.10 = 13.20. The three add up to 56.10,
    // the same as the bill of 51 plus its tip of 5.10.
    EXPECT_DOUBLE_EQ(r.convives[0].aPayer, 25.85);
    EXPECT_DOUBLE_EQ(r.convives[1].aPayer, 17.05);
    EXPECT_DOUBLE_EQ(r.convives[2].aPayer, 13.2);
    EXPECT_DOUBLE_EQ(r.addition, 51);
    EXPECT_DOUBLE_EQ(r.pourboire, 5.1);
    EXPECT_DOUBLE_EQ(r.total, 56.1);
    // Text without any amount must end in a refusal, not in a split between zero guests.
    EXPECT_EQ(codeDe([] { partagerInegal(lireConsommations("rien ici\n"), 10); }), "aucuneConsommation");
}

// When the end day is smaller than the start day, a month is borrowed: from 30 January 2000 to 5
// March 2026, 5 - 30 + 28 gives 3 days and leaves 1 month. That borrow is not enough for 31
// January to 1 March 2023, as 1 - 31 + 28 is still -2. There the expected answer is one month to
// 28 February, the last day available, plus 1 day.
TEST(Age, YearsMonthsDays) {
    struct Case {
        const char* about;
        const char *debut, *fin;
        int annees, mois, jours;
        long totalJours;
        bool inverse;
    } cases[] = {
        {"plain difference", "1990-05-15", "2026-12-15", 36, 7, 0, 13363, false},
        {"negative day borrows the month before the end's month (February 2026: 28)", "2000-01-30", "2026-03-05", 26, 1, 3, 9531, false},
        {"negative month borrows 12", "1985-11-20", "2026-02-10", 40, 2, 21, 14692, false},
        {"born on the 31st, end month after a short one", "2023-01-31", "2023-03-01", 0, 1, 1, 29, false},
        {"leap-day birth on 28 February", "2000-02-29", "2026-02-28", 25, 11, 30, 9496, false},
        {"reversed dates are swapped", "2026-12-15", "1990-05-15", 36, 7, 0, 13363, true},
        {"same day", "2026-04-01", "2026-04-01", 0, 0, 0, 0, false},
    };
    // Weeks are whole weeks, with the remainder dropped: 9531 days give 1361. The reversed case
    // expects the same positive figures as the plain one, with only the inverse flag telling them
    // apart.
    for (const auto& c : cases) {
        const auto r = calculerAge(c.debut, c.fin);
        EXPECT_EQ(r.annees, c.annees) << c.about;
        EXPECT_EQ(r.mois, c.mois) << c.about;
        EXPECT_EQ(r.jours, c.jours) << c.about;
        EXPECT_EQ(r.totalJours, c.totalJours) << c.about;
        EXPECT_EQ(r.semaines, c.totalJours / 7) << c.about;
        EXPECT_EQ(r.heures, c.totalJours * 24) << c.about;
        EXPECT_EQ(r.inverse, c.inverse) << c.about;
    }
    // The calendar is checked as well as the format: 30 February does not exist and 2025 is not a
    // leap year. The code also tells which of the two dates is wrong.
    EXPECT_EQ(codeDe([] { calculerAge("2026-02-30", "2026-03-01"); }), "dateDebutInvalide");
    EXPECT_EQ(codeDe([] { calculerAge("2025-02-29", "2026-03-01"); }), "dateDebutInvalide");
    EXPECT_EQ(codeDe([] { calculerAge("2026-01-01", "1er mars"); }), "dateFinInvalide");
    EXPECT_EQ(codeDe([] { calculerAge("", "2026-03-01"); }), "dateDebutInvalide");
    // These two check the wording itself, since start and end dates have separate messages.
    EXPECT_EQ(messageDe([] { calculerAge("2026-02-30", "2026-03-01"); }), "Date de naissance ou de début invalide.");
    EXPECT_EQ(messageDe([] { calculerAge("2026-01-01", "2026-13-01"); }), "Date de fin invalide.");
}

// Day 0 is 1 January 1970. 1 March 2000 comes 30 × 365 + 7 leap days + 31 + 29 = 11017 days later,
// just past a 29 February in a century year that is leap.
TEST(Dates, RoundTripAgainstKnownDays) {
    EXPECT_EQ(joursCivils({1970, 1, 1}), 0);
    EXPECT_EQ(joursCivils({2000, 3, 1}), 11017);
    // Goes from about the year -220 to beyond the year 10000, so negative day numbers are covered
    // too. The step of 997 is no multiple of a week, a month or a year, so the samples fall on
    // varied dates.
    for (long j = -800000; j < 3000000; j += 997) EXPECT_EQ(joursCivils(dateCivile(j)), j);
}

// Expected values carry at most 8 decimals, because EXPECT_DOUBLE_EQ allows a gap of only a few
// units in the last place. The converter therefore has to round: one kilogram must give exactly
// 35.27396195 ounces. Temperatures need an offset besides a factor, which the 212 °F, -40 and 0 K
// rows exercise.
TEST(Unites, ExactFactors) {
    struct Case {
        const char *grandeur, *de, *vers;
        double valeur, attendu;
    } cases[] = {
        {"longueur", "mi", "km", 1, 1.609344},
        {"longueur", "ft", "in", 1, 12},
        {"longueur", "in", "cm", 1, 2.54},
        {"masse", "lb", "kg", 1, 0.45359237},
        {"masse", "kg", "oz", 1, 35.27396195},
        {"volume", "galUs", "l", 1, 3.78541178},  // 3.785411784 to 8 decimals
        {"surface", "acre", "ha", 1, 0.40468564},
        {"vitesse", "kn", "kmh", 1, 1.852},
        {"vitesse", "kmh", "ms", 36, 10},
        {"vitesse", "mph", "kmh", 100, 160.9344},
        {"temperature", "f", "c", 212, 100},
        {"temperature", "c", "f", -40, -40},
        {"temperature", "k", "c", 0, -273.15},
        {"temperature", "f", "k", -459.67, 0},
        {"temperature", "c", "c", 21.5, 21.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(convertirUnite(c.grandeur, c.de, c.vers, c.valeur), c.attendu) << c.valeur << " " << c.de << " → " << c.vers;
    // The lower bound holds in the scale of the input: -1 is refused in kelvins and -300 in
    // degrees Celsius, although -40 °C is accepted above.
    EXPECT_EQ(codeDe([] { convertirUnite("temperature", "k", "c", -1); }), "zeroAbsolu");
    EXPECT_EQ(codeDe([] { convertirUnite("temperature", "c", "k", -300); }), "zeroAbsolu");
    // A unit is looked up within its own quantity, so "kg" is unknown for a length although it
    // exists for a mass.
    EXPECT_EQ(codeDe([] { convertirUnite("longueur", "kg", "m", 1); }), "uniteInconnue");
    EXPECT_EQ(codeDe([] { convertirUnite("temps", "s", "h", 1); }), "grandeurInconnue");
}

// Amounts here are rounded for cooking, so the expected values are coarser than in the unit test:
// a US pint of 473.176 ml is expected as 473.18.
TEST(Cuisine, VolumesWeightsAndOven) {
    EXPECT_DOUBLE_EQ(volumeVersPoids(1, "cupUs", "farineBle").grammes, 125.4);
    EXPECT_DOUBLE_EQ(volumeVersPoids(2, "cuillereSoupe", "miel").grammes, 42.6);
    EXPECT_DOUBLE_EQ(convertirVolumeCuisine(1, "cupUs", "cuillereSoupeUs"), 16);
    EXPECT_DOUBLE_EQ(convertirVolumeCuisine(3, "cuillereCafe", "cuillereSoupe"), 1);
    EXPECT_DOUBLE_EQ(convertirVolumeCuisine(1, "pintUs", "ml"), 473.18);
    // The two results are rounded differently: millilitres to 2 decimals, the count of cups more
    // coarsely. 250 g of butter take 260.42 ml, and with a US cup of about 236.59 ml that is 1.1
    // cups.
    const auto beurre = poidsVersVolume(250, "cupUs", "beurre");
    EXPECT_DOUBLE_EQ(beurre.ml, 260.42);
    EXPECT_DOUBLE_EQ(beurre.quantite, 1.1);
    // Pins the size of the ingredient table, so adding or removing an ingredient means changing
    // this number too.
    EXPECT_EQ(ingredients().size(), 20u);

    // A thermostat step is worth 30 °C: 180 / 30 = 6, and 7 × 30 = 210. In Fahrenheit, 180 × 9 / 5
    // + 32 = 356, and back from 350, (350 - 32) × 5 / 9 = 176.67, given as 176.7.
    const auto f180 = convertirFour(180, "c");
    EXPECT_DOUBLE_EQ(f180.thermostat, 6);
    EXPECT_DOUBLE_EQ(f180.fahrenheit, 356);
    EXPECT_DOUBLE_EQ(convertirFour(7, "thermostat").celsius, 210);
    EXPECT_DOUBLE_EQ(convertirFour(350, "f").celsius, 176.7);
    EXPECT_EQ(codeDe([] { convertirFour(-10, "c"); }), "fourNegatif");
    EXPECT_EQ(codeDe([] { volumeVersPoids(-1, "cupUs", "eau"); }), "quantiteNegative");
    EXPECT_EQ(codeDe([] { volumeVersPoids(1, "verre", "eau"); }), "mesureInconnue");
    EXPECT_EQ(codeDe([] { volumeVersPoids(1, "cupUs", "plomb"); }), "ingredientInconnu");
}

TEST(Carburant, CheckValuesAndRefusals) {
    const auto r = calculerCarburant({45, 620, 500, 1.75});
    EXPECT_DOUBLE_EQ(r.litresAux100, 7.2581);
    EXPECT_DOUBLE_EQ(r.coutTrajet, 63.51);
    EXPECT_DOUBLE_EQ(r.mpgUs, 32.4);
    EXPECT_DOUBLE_EQ(r.mpgUk, 38.9);
    EXPECT_DOUBLE_EQ(r.litresTrajet, 36.29);
    EXPECT_EQ(codeDe([] { calculerCarburant({45, 0, 500, 1.75}); }), "distanceInvalide");
    EXPECT_EQ(codeDe([] { calculerCarburant({0, 620, 500, 1.75}); }), "litresInvalides");
    EXPECT_EQ(codeDe([] { calculerCarburant({45, 620, -1, 1.75}); }), "trajetNegatif");
    EXPECT_EQ(codeDe([] { calculerCarburant({45, 620, 500, -1}); }), "prixNegatif");
    // The distance is tiny but above zero, so it is not refused as a distance. Dividing 45 by it
    // exceeds what a double can hold, and the result must be refused, not returned as infinity.
    EXPECT_EQ(codeDe([] { calculerCarburant({45, 1e-320, 500, 1.75}); }), "horsLimites");
}

// For the woman, 10 × 65 + 6.25 × 165 - 5 × 30 - 161 = 1370.25. For the man the last term is +5
// instead of -161, hence the difference of 166 whatever the other inputs.
TEST(Calories, MifflinStJeor) {
    const auto femme = calculerCalories({false, 30, 65, 165});
    EXPECT_DOUBLE_EQ(femme.basal, 1370.25);
    ASSERT_EQ(femme.besoins.size(), 5u);
    EXPECT_DOUBLE_EQ(femme.besoins[1], 1884.1);  // light activity, × 1.375
    const auto homme = calculerCalories({true, 30, 65, 165});
    EXPECT_DOUBLE_EQ(homme.basal - femme.basal, 166);
    EXPECT_EQ(codeDe([] { calculerCalories({false, 30, 0, 165}); }), "poidsInvalide");
    EXPECT_EQ(codeDe([] { calculerCalories({false, 30, 65, 0}); }), "tailleInvalide");
    EXPECT_EQ(codeDe([] { calculerCalories({false, 8, 30, 130}); }), "ageInvalide");
    // Every input is positive here, but the formula gives 10 + 6.25 - 500 - 161 = -644.75, so the
    // result itself has to be checked.
    EXPECT_EQ(codeDe([] { calculerCalories({false, 100, 1, 1}); }), "basalInvalide");
}

// The last date in each input stands for today, which keeps the test independent of the clock.
// From 1 January 2026, 280 days lead to 8 October, and the 59 days to 1 March make 8 weeks and 3
// days. For a conception on 15 January, 28 days later counts as 28 + 14 = 42 days, thus 6 weeks.
TEST(Terme, FromLastPeriodOrConception) {
    struct Case {
        const char* about;
        TermeEntree in;
        const char* terme;
        long semaines, jours;
    } cases[] = {
        {"28-day cycle", {false, "2026-01-01", 28, "2026-03-01"}, "2026-10-08", 8, 3},
        {"32-day cycle moves the term 4 days later", {false, "2026-01-01", 32, "2026-01-01"}, "2026-10-12", 0, 0},
        {"conception + 266 days, amenorrhoea counted from 14 days before", {true, "2026-01-15", 28, "2026-02-12"}, "2026-10-08", 6, 0},
        {"across a leap February", {false, "2027-12-01", 28, "2028-03-01"}, "2028-09-06", 13, 0},
    };
    for (const auto& c : cases) {
        const auto r = calculerTerme(c.in);
        EXPECT_EQ(r.terme, c.terme) << c.about;
        EXPECT_EQ(r.semaines, c.semaines) << c.about;
        EXPECT_EQ(r.jours, c.jours) << c.about;
    }
    // The start date lies after the given today, so no elapsed time can be counted.
    EXPECT_EQ(codeDe([] { calculerTerme({false, "2026-05-01", 28, "2026-03-01"}); }), "dateFuture");
    EXPECT_EQ(codeDe([] { calculerTerme({false, "2026-01-01", 60, "2026-03-01"}); }), "cycleInvalide");
    EXPECT_EQ(codeDe([] { calculerTerme({false, "2026-02-29", 28, "2026-03-01"}); }), "dateInvalide");
    EXPECT_EQ(messageDe([] { calculerTerme({false, "2026-02-29", 28, "2026-03-01"}); }), "Date invalide.");
}

// The registered entry points answer with the page's JSON shape and refuse by code.
TEST(Quotidien, EntryPoints) {
    engine::Registry registre;
    enregistrerQuotidien(registre);
    std::vector<engine::File> fichiers;
    // Calls an entry point by name with no input file. The reply holds "ok" and then either
    // "value" or "error", and output files go to fichiers.
    const auto appel = [&](const char* nom, engine::Json args) { return engine::runToJson(registre, nom, {args, {}}, fichiers); };

    // Neither a mode nor a rounding choice is given, so this also fixes the defaults: an equal
    // split, with the share left at 24.06.
    auto r = appel("bill-split", {{"addition", 87.5}, {"pourboire", 10}, {"personnes", 4}});
    ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_DOUBLE_EQ(r["value"]["part"].get<double>(), 24.06);
    r = appel("bill-split", {{"mode", "inegal"}, {"consommations", "Léa 20\nMarc 30"}, {"pourboire", 10}});
    ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_EQ(r["value"]["convives"][0]["nom"], "Léa");
    EXPECT_DOUBLE_EQ(r["value"]["convives"][1]["aPayer"].get<double>(), 33);
    r = appel("age-calc", {{"debut", "2000-01-01"}, {"fin", "2026-01-01"}});
    EXPECT_EQ(r["value"]["annees"], 26);
    r = appel("unit-convert", {{"grandeur", "vitesse"}, {"de", "kn"}, {"vers", "ms"}, {"valeur", 1}});
    EXPECT_DOUBLE_EQ(r["value"]["resultat"].get<double>(), 0.51444444);
    r = appel("kitchen-convert", {{"bloc", "poids"}, {"quantite", 1}, {"mesure", "cupUs"}, {"ingredient", "farineBle"}});
    EXPECT_DOUBLE_EQ(r["value"]["grammes"].get<double>(), 125.4);
    r = appel("fuel-cost", {{"litres", 45}, {"distance", 620}, {"trajet", 500}, {"prix", 1.75}});
    EXPECT_DOUBLE_EQ(r["value"]["coutTrajet"].get<double>(), 63.51);
    r = appel("calories", {{"sexe", "femme"}, {"age", 30}, {"poids", 65}, {"taille", 165}});
    EXPECT_DOUBLE_EQ(r["value"]["besoins"][1].get<double>(), 1884.1);
    r = appel("due-date", {{"date", "2026-01-01"}, {"cycle", 28}, {"aujourdhui", "2026-02-01"}});
    EXPECT_EQ(r["value"]["terme"], "2026-10-08");

    // A refusal comes back as data, with the same code as the direct call, and does not throw out
    // of runToJson.
    r = appel("bill-split", {{"addition", 10}, {"pourboire", 10}, {"personnes", 0}});
    EXPECT_FALSE(r["ok"]);
    EXPECT_EQ(r["error"]["code"], "personnesInvalide");
    // The quantity and both units are valid, so only the word given in place of a number can cause
    // the refusal.
    r = appel("unit-convert", {{"grandeur", "longueur"}, {"de", "m"}, {"vers", "m"}, {"valeur", "dix"}});
    EXPECT_EQ(r["error"]["code"], "argument");
}

}  // namespace
}  // namespace quorix::everyday
