/*
 * Checks Easter dates, the counts over whole ranges and the refusals, with dates mostly passed as
 * ISO text through lireDate and ecrireDate. A fault in the shared calendar can therefore show up
 * here as a wrong count.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <set>

namespace quorix::everyday::mecanismes {
namespace {

using essai::codeDe;

// The years include both ends of the span Easter can take, 22 March and 25 April, where a slip in
// the month and day split would show.
TEST(JoursOuvres, Easter) {
    struct Case {
        int annee;
        const char* date;
    } cases[] = {
        {2026, "2026-04-05"}, {2025, "2025-04-20"}, {2024, "2024-03-31"}, {2019, "2019-04-21"},
        {2000, "2000-04-23"}, {1818, "1818-03-22"},  // the earliest possible date
        {2038, "2038-04-25"},                        // the latest possible date
        {2285, "2285-03-22"},
    };
    for (const auto& c : cases) EXPECT_EQ(ecrireDate(paques(c.annee)), c.date) << c.annee;
}

TEST(JoursOuvres, Counts) {
    // The expected figures can be redone by hand: May 2026 has 21 weekdays and 5 Saturdays, and
    // its 4 holidays all fall on weekdays, so 21 - 4 = 17 and 26 - 4 = 22.
    struct Case {
        const char* about;
        const char* debut;
        const char* fin;
        const char* pays;
        int ouvres, ouvrables, calendaires, deduits;
        std::vector<std::string> feries;  // "date cle" with " (we)" on a weekend
    } cases[] = {
        {"May 2026 in France: 1 and 8 May, Ascension, Whit Monday", "2026-05-01", "2026-05-31", "fr", 17, 22, 31, 4,
         {"2026-05-01 feteTravail", "2026-05-08 victoire1945", "2026-05-14 ascension", "2026-05-25 lundiPentecote"}},
        {"14 July 2029 is a Saturday: listed, not deducted", "2029-07-01", "2029-07-31", "fr", 22, 25, 31, 0,
         {"2029-07-14 feteNationale (we)"}},
        {"Ascension on 1 May 2008: both listed, the day counted once", "2008-05-01", "2008-05-01", "fr", 0, 0, 1, 1,
         {"2008-05-01 ascension", "2008-05-01 feteTravail"}},
        {"Switzerland keeps Good Friday", "2026-04-01", "2026-04-10", "ch", 6, 7, 10, 2,
         {"2026-04-03 vendrediSaint", "2026-04-06 lundiPaques"}},
        {"France has no Good Friday", "2026-04-01", "2026-04-10", "fr", 7, 8, 10, 1, {"2026-04-06 lundiPaques"}},
        {"reversed range, across a new year", "2026-01-02", "2025-12-24", "fr", 6, 7, 10, 2,
         {"2025-12-25 noel", "2026-01-01 nouvelAn"}},
        {"Luxembourg: Europe day, national day, St Stephen", "2026-05-09", "2026-12-26", "lu", 161, 192, 232, 4, {}},
        {"no country: weekends only", "2026-05-01", "2026-05-31", "aucun", 21, 26, 31, 0, {}},
        {"Belgium: 21 July and 11 November", "2026-07-21", "2026-07-21", "be", 0, 0, 1, 1, {"2026-07-21 feteNationaleBelge"}},
    };
    for (const auto& c : cases) {
        const auto r = compterJoursOuvres(lireDate(c.debut), lireDate(c.fin), c.pays);
        EXPECT_EQ(r.ouvres, c.ouvres) << c.about;
        EXPECT_EQ(r.ouvrables, c.ouvrables) << c.about;
        EXPECT_EQ(r.calendaires, c.calendaires) << c.about;
        EXPECT_EQ(r.feriesDeduits, c.deduits) << c.about;
        // Its four counts are already checked above; its empty list of holidays is not an
        // expectation, so the row must leave before the exact comparison below.
        if (std::string(c.pays) == "lu") {
            // The Luxembourg row only checks the three days of its own.
            std::set<std::string> cles;
            for (const auto& f : r.feries) cles.insert(ecrireDate(f.ferie.date) + " " + f.ferie.cle);
            EXPECT_TRUE(cles.count("2026-05-09 journeeEurope") && cles.count("2026-06-23 feteNationaleLuxembourg") &&
                        cles.count("2026-12-26 saintEtienne"))
                << c.about;
            continue;
        }
        // Comparing whole vectors checks the order as well as the content, including which of two
        // holidays on one date comes first. For "aucun" the empty list is a real expectation.
        std::vector<std::string> feries;
        for (const auto& f : r.feries) feries.push_back(ecrireDate(f.ferie.date) + " " + f.ferie.cle + (f.weekEnd ? " (we)" : ""));
        EXPECT_EQ(feries, c.feries) << c.about;
    }
}

TEST(JoursOuvres, Refusals) {
    // Some texts fail on their shape, such as "2026-2-3" with 8 characters; others are well formed
    // and fail on their values, such as 29 February in a common year or the year 1500.
    for (const char* t : {"2026-02-29", "2026-13-01", "2026-2-3", "26-02-03", "", "2026-02-03x", "1500-01-01"})
        EXPECT_EQ(codeDe([&] { lireDate(t); }), "dateInvalide") << t;
    EXPECT_EQ(ecrireDate(lireDate("2024-02-29")), "2024-02-29");
    // These dates are built directly, without lireDate. The range spans 36890 days, over the limit
    // of 36525.
    EXPECT_EQ(codeDe([] { compterJoursOuvres({1900, 1, 1}, {2001, 1, 1}, "fr"); }), "periodeTropLongue");
    // The range is kept short so that the length check passes and the unknown country is what gets
    // refused.
    EXPECT_EQ(codeDe([] { compterJoursOuvres({2026, 1, 1}, {2026, 1, 2}, "de"); }), "argument");
    // Day numbers and weekdays agree with known dates.
    EXPECT_EQ(jourNumero({1970, 1, 1}), 0);
    EXPECT_EQ(jourSemaine({2026, 12, 15}), 2);  // a Tuesday
    // 29 February 2400 is the last day of a 400-year era, day 146096 counted from 0, the one day
    // that needs the final correction in dateDuJour.
    EXPECT_EQ(dateDuJour(jourNumero({2400, 2, 29})), (Date{2400, 2, 29}));
}

}  // namespace
}  // namespace quorix::everyday::mecanismes
