/*
 * Checks the random draws, working-day counts, calendar text, countdown and time-zone conversion
 * against fixed inputs and known answers. Many tests hold a table of cases and loop over it,
 * printing the row's about text so that a failure names its row. Suite stands in for the random
 * generator with a known list of 32-bit values, and codeErreur turns a thrown EngineError into its
 * code so that refusals can be compared like results. The calendar tests alter the valid event
 * made by base and cut the generated text into lines with lignes. Two tests go through the
 * registry and runToJson instead of calling the functions directly, and one of them hands the file
 * to a Python reader. The tests share no mutable state, so they can run in any order.
 */
#include "mecanismes.h"

#include "engine.h"
#include "registre.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <set>
#include <sstream>

#include <unistd.h>

namespace quorix::everyday::mecanismes {
namespace {

using engine::EngineError;

// A source that replays fixed values and counts how many were drawn.
struct Suite {
    // First member on purpose: the tests use aggregate initialization, as in Suite s{{3, 2, 1}},
    // which fills this list and leaves the counter at 0.
    std::vector<std::uint32_t> valeurs;
    // Both the read position and the number of draws so far, so a test can check how many values a
    // function consumed.
    std::size_t tires = 0;
    // The returned function captures this, so the Suite must outlive it and stay at the same
    // address. Sources taken from one Suite share its position and continue the same list.
    SourceAleatoire source() {
        return [this] {
            // Running out throws instead of wrapping round, so a function that draws more than the
            // test planned fails. The type is not EngineError, so it cannot be taken for an
            // expected refusal.
            if (tires >= valeurs.size()) throw std::logic_error("source exhausted");
            return valeurs[tires++];
        };
    }
};

// Gives the code of the EngineError thrown by f, or an empty string when f returns normally. A
// refusal that does not happen therefore differs from the expected code and fails the comparison.
// Exceptions of other types pass through and fail the test.
std::string codeErreur(const std::function<void()>& f) {
    try {
        f();
    } catch (const EngineError& e) {
        return e.code;
    }
    return "";
}

// ---- Random draw ----------------------------------------------------------------------

TEST(Tirage, RejectionRemovesTheModuloBias) {
    // A draw is kept only below the largest multiple of n that fits in 2³², then reduced modulo n.
    // For n = 3 that limit is 2³²−1, so one value is refused; for n = 2³¹+1 the limit is n itself,
    // so 2³¹+1 and 2³²−1 are both redrawn before 5 is kept, which makes three draws.
    struct Case {
        const char* about;
        std::uint64_t n;
        std::vector<std::uint32_t> valeurs;
        std::uint64_t attendu;
        // The count matters as much as the result: a plain modulo could return a plausible number
        // without ever redrawing.
        std::size_t tires;
    } cases[] = {
        {"n = 3: 2³²−1 is the limit itself and is redrawn", 3, {0xFFFFFFFFu, 7}, 1, 2},
        {"n = 3: the last value below the limit is kept", 3, {0xFFFFFFFEu}, 0xFFFFFFFEu % 3, 1},
        {"n = 2³¹+1: half the range is redrawn", (1ull << 31) + 1, {(1u << 31) + 1, 0xFFFFFFFFu, 5}, 5, 3},
        {"n = 2³¹+1: the value just below the limit", (1ull << 31) + 1, {1u << 31}, 1ull << 31, 1},
        {"n = 2³²: every value is accepted", 1ull << 32, {0xFFFFFFFFu}, 0xFFFFFFFFu, 1},
        {"n = 1 always gives 0", 1, {12345}, 0, 1},
        {"n = 0 gives 0 without drawing", 0, {}, 0, 0},
    };
    for (const auto& c : cases) {
        Suite s{c.valeurs};
        // The same Suite serves both checks, so tires is read after the draw has advanced it.
        EXPECT_EQ(entierAleatoire(c.n, s.source()), c.attendu) << c.about;
        EXPECT_EQ(s.tires, c.tires) << c.about;
    }
    // Below the limit each residue of 3 is reached by exactly limit / 3 values: the three
    // blocks [0, L/3), [L/3, 2L/3), [2L/3, L) each map onto 0, 1, 2 alike.
    const std::uint64_t limite = (1ull << 32) / 3 * 3;
    EXPECT_EQ(limite % 3, 0u);
    EXPECT_EQ(limite, 0xFFFFFFFFull);
}

TEST(Tirage, ShuffleReachesEveryOrderOnce) {
    // Fisher–Yates on three names consumes one index in 0…2 then one in 0…1: the six
    // choices must give the six orders, each once.
    std::set<std::vector<std::string>> ordres;
    for (std::uint32_t j2 = 0; j2 < 3; ++j2)
        for (std::uint32_t j1 = 0; j1 < 2; ++j1) {
            // j2 feeds the swap of index 2 and j1 the swap of index 1. Both are already below
            // their bounds, so the reduction leaves them unchanged and none is redrawn.
            Suite s{{j2, j1}};
            ordres.insert(melanger({"a", "b", "c"}, s.source()));
            EXPECT_EQ(s.tires, 2u);
        }
    // Six runs and six distinct orders mean that no order came up twice, since the set would have
    // merged duplicates.
    EXPECT_EQ(ordres.size(), 6u);
    // The copy is shuffled, the list itself is left alone; an index equal to i keeps the
    // element in place.
    const std::vector<std::string> liste = {"a", "b", "c", "d"};
    Suite s{{3, 2, 1}};
    EXPECT_EQ(melanger(liste, s.source()), liste);
    Suite zero{{0, 0, 0}};
    // Always swapping with index 0 gives, from a b c d: d b c a, then c b d a, then b c d a.
    EXPECT_EQ(melanger(liste, zero.source()), (std::vector<std::string>{"b", "c", "d", "a"}));
}

TEST(Tirage, Modes) {
    // The sample mixes surrounding spaces, an empty line, a CRLF ending and a line holding only a
    // tab, so it covers both the trimming and the skipping.
    const auto cinq = lireNoms("  Ana \n\nBruno\r\nChloé\n\t\nDavid\nEmma  \n");
    ASSERT_EQ(cinq, (std::vector<std::string>{"Ana", "Bruno", "Chloé", "David", "Emma"}));
    // A constant 0 can be drawn any number of times, unlike a Suite. It does not keep the list in
    // order: each shuffle step swaps with index 0, so the checks that use it must not expect the
    // original order.
    const auto identite = [] { return std::uint32_t{0}; };  // keeps every draw deterministic

    struct Equipes {
        const char* about;
        double demandees;
        // Dealing in turn keeps team sizes within one of each other, with the larger teams first:
        // five names in three teams go to teams 0, 1, 2, 0, 1, hence 2, 2, 1.
        std::vector<std::size_t> tailles;
    } equipes[] = {
        {"5 names in 3 teams", 3, {2, 2, 1}},
        {"one team is raised to two", 1, {3, 2}},
        {"more teams than names: one name each", 9, {1, 1, 1, 1, 1}},
    };
    for (const auto& c : equipes) {
        const auto r = formerEquipes(cinq, c.demandees, identite);
        std::vector<std::size_t> tailles;
        // A multiset keeps duplicates, so a name dealt twice shows up as well as one left out.
        std::multiset<std::string> tous;
        for (const auto& e : r) {
            tailles.push_back(e.size());
            tous.insert(e.begin(), e.end());
        }
        EXPECT_EQ(tailles, c.tailles) << c.about;
        EXPECT_EQ(tous, std::multiset<std::string>(cinq.begin(), cinq.end())) << c.about << ": everyone once";
    }

    // Picking is without replacement and clamped to the list.
    for (const double n : {0.0, 2.0, 3.0, 50.0}) {
        // A full shuffle of five names takes four draws, so six values leave some to spare. Values
        // above the index bound are reduced: 7 becomes 2 for the first swap, among five positions.
        Suite s{{7, 1, 0, 3, 2, 9}};
        const auto r = tirerNoms(cinq, n, s.source());
        const std::size_t attendu = n < 1 ? 1 : n > 5 ? 5 : static_cast<std::size_t>(n);
        EXPECT_EQ(r.gagnants.size(), attendu) << n;
        // The set drops repeats, so its size equals the count only if no name was drawn twice.
        EXPECT_EQ(std::set<std::string>(r.gagnants.begin(), r.gagnants.end()).size(), attendu) << n;
        // The expected figure is 100 / 5 for every count in the loop; it does not vary with the
        // number of names picked.
        EXPECT_DOUBLE_EQ(r.chance, 20);
    }
    // 100 / 3 rounded to two decimals. The comparison tolerates only a few units in the last
    // place, so an unrounded 33.333… would fail.
    EXPECT_DOUBLE_EQ(tirerNoms({"a", "b", "c"}, 1, identite).chance, 33.33);

    // Numbers: bounds rounded, each value min + random(max − min + 1), with replacement.
    Suite des{{0, 5, 6, 5}};
    // The bounds 0.6 and 6.4 become 1 and 6, a span of six values. The draws 0, 5, 6, 5 reduce to
    // 0, 5, 0, 5, and adding the minimum gives 1, 6, 1, 6.
    EXPECT_EQ(tirerNombres(0.6, 6.4, 4, des.source()), (std::vector<std::int64_t>{1, 6, 1, 6}));
    Suite negatifs{{0, 20}};
    // From −10 to 10 there are 21 values, so the draw 20 is the last valid offset and must reach
    // the upper bound itself.
    EXPECT_EQ(tirerNombres(-10, 10, 2, negatifs.source()), (std::vector<std::int64_t>{-10, 10}));
    EXPECT_EQ(tirerNombres(4, 4, 0, identite), (std::vector<std::int64_t>{4})) << "a count below 1 draws one value";
    Suite large{{0xFFFFFFFFu}};
    // Exactly 2³² values, the widest span allowed; one more is refused in the table below. The
    // result does not fit in a signed 32-bit integer, which is why the numbers are 64-bit.
    EXPECT_EQ(tirerNombres(0, 4294967295.0, 1, large.source()), (std::vector<std::int64_t>{4294967295}));

    struct Refus {
        const char* about;
        std::function<void()> f;
        const char* code;
    } refus[] = {
        {"max below min", [&] { tirerNombres(10, 1, 1, identite); }, "bornesInvalides"},
        {"max below min after rounding", [&] { tirerNombres(2.6, 2.4, 1, identite); }, "bornesInvalides"},
        {"more than 2³² values", [&] { tirerNombres(0, 4294967296.0, 1, identite); }, "bornesTropEloignees"},
        {"infinite bound", [&] { tirerNombres(0, 1e300, 1, identite); }, "bornesTropEloignees"},
        {"too many draws", [&] { tirerNombres(1, 6, 10001, identite); }, "tropDeTirages"},
        {"empty list", [&] { tirerNoms(lireNoms(" \n \n"), 1, identite); }, "listeVide"},
        {"one name cannot make teams", [&] { formerEquipes({"seul"}, 2, identite); }, "pasAssezDeNoms"},
    };
    // The lambdas run only here, one at a time inside codeErreur, so building the table throws
    // nothing.
    for (const auto& r : refus) EXPECT_EQ(codeErreur(r.f), r.code) << r.about;
}

TEST(Tirage, EntryPointUsesTheSystemSource) {
    engine::Registry registry;
    enregistrer(registry);
    std::vector<engine::File> fichiers;
    // No source can be passed through the registry, so this run draws real random numbers and the
    // checks below can only test ranges and coverage, not exact values.
    const auto r = engine::runToJson(registry, "random-draw", {{{"mode", "nombres"}, {"min", 1}, {"max", 6}, {"nombre", 200}}}, fichiers);
    // Stops the test with the whole reply printed, since the reads below need a successful result.
    ASSERT_TRUE(r["ok"]) << r.dump();
    std::set<std::int64_t> vus;
    for (const auto& v : r["value"]["nombres"]) {
        ASSERT_GE(v.get<std::int64_t>(), 1);
        ASSERT_LE(v.get<std::int64_t>(), 6);
        vus.insert(v.get<std::int64_t>());
    }
    EXPECT_EQ(vus.size(), 6u) << "200 throws of a die show every face (fails with probability < 1e-14)";
    const auto equipes = engine::runToJson(registry, "random-draw", {{{"mode", "equipes"}, {"liste", "a\nb\nc\nd"}, {"equipes", 2}}}, fichiers);
    EXPECT_EQ(equipes["value"]["equipes"].size(), 2u);
    // At this level a refusal comes back as an error object in the reply, not as an exception, so
    // codeErreur is not needed.
    const auto inconnu = engine::runToJson(registry, "random-draw", {{{"mode", "pile"}}}, fichiers);
    EXPECT_EQ(inconnu["error"]["code"], "argument");
}

// ---- Working days -----------------------------------------------------------------------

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
    // Compared as text so that a failure prints a readable date; ecrireDate therefore has to be
    // right as well.
    for (const auto& c : cases) EXPECT_EQ(ecrireDate(paques(c.annee)), c.date) << c.annee;
}

TEST(JoursOuvres, Counts) {
    struct Case {
        const char* about;
        const char* debut;
        const char* fin;
        const char* pays;
        // A holiday on a Saturday lowers ouvrables but not deduits. In July 2029 there are 22
        // weekdays and 4 Saturdays: the 14th brings ouvrables to 26 − 1 = 25, while ouvres stays
        // at 22 and deduits at 0.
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
        // The dates are passed as written, so the reversed row relies on the function to put them
        // in order.
        const auto r = compterJoursOuvres(lireDate(c.debut), lireDate(c.fin), c.pays);
        EXPECT_EQ(r.ouvres, c.ouvres) << c.about;
        EXPECT_EQ(r.ouvrables, c.ouvrables) << c.about;
        EXPECT_EQ(r.calendaires, c.calendaires) << c.about;
        EXPECT_EQ(r.feriesDeduits, c.deduits) << c.about;
        // The four totals above are still checked for this row. Its 232 days hold 165 weekdays and
        // 34 Saturdays; four holidays fall on weekdays and three on Saturdays, giving 165 − 4 =
        // 161 and 199 − 7 = 192.
        if (std::string(c.pays) == "lu") {
            // The Luxembourg row only checks the three days of its own.
            std::set<std::string> cles;
            for (const auto& f : r.feries) cles.insert(ecrireDate(f.ferie.date) + " " + f.ferie.cle);
            EXPECT_TRUE(cles.count("2026-05-09 journeeEurope") && cles.count("2026-06-23 feteNationaleLuxembourg") &&
                        cles.count("2026-12-26 saintEtienne"))
                << c.about;
            // The row leaves its expected list empty, so the full comparison below would fail. The
            // row without a country also has an empty list, but there it is a real expectation.
            continue;
        }
        std::vector<std::string> feries;
        for (const auto& f : r.feries) feries.push_back(ecrireDate(f.ferie.date) + " " + f.ferie.cle + (f.weekEnd ? " (we)" : ""));
        // Compares order as well as content, including the order of two holidays on one date, as
        // on 1 May 2008.
        EXPECT_EQ(feries, c.feries) << c.about;
    }
}

TEST(JoursOuvres, Refusals) {
    // In turn: 29 February outside a leap year, month 13, missing zero padding, a two-digit year,
    // an empty text, a trailing character and a year before 1583.
    for (const char* t : {"2026-02-29", "2026-13-01", "2026-2-3", "26-02-03", "", "2026-02-03x", "1500-01-01"})
        EXPECT_EQ(codeErreur([&] { lireDate(t); }), "dateInvalide") << t;
    // A real leap day must pass, which shows that the refusal of 2026-02-29 depends on the year
    // and not on the day number alone.
    EXPECT_EQ(ecrireDate(lireDate("2024-02-29")), "2024-02-29");
    // 101 years, just over the limit of 100. The Date values are built directly, without going
    // through lireDate.
    EXPECT_EQ(codeErreur([] { compterJoursOuvres({1900, 1, 1}, {2001, 1, 1}, "fr"); }), "periodeTropLongue");
    // An unknown country is refused, whereas "aucun" is a valid choice meaning no holidays.
    EXPECT_EQ(codeErreur([] { compterJoursOuvres({2026, 1, 1}, {2026, 1, 2}, "de"); }), "argument");
    // Day numbers and weekdays agree with known dates.
    EXPECT_EQ(jourNumero({1970, 1, 1}), 0);
    EXPECT_EQ(jourSemaine({2026, 12, 15}), 2);  // a Tuesday
    // 2400 is divisible by 400 and so is a leap year, unlike 2100, 2200 and 2300 on the way there;
    // a wrong century rule would shift the day number or lose the 29th.
    EXPECT_EQ(dateDuJour(jourNumero({2400, 2, 29})), (Date{2400, 2, 29}));
}

// ---- Calendar event file ------------------------------------------------------------------

EvenementIcs base() {
    // A valid event that each test copies and then changes, so a refusal or an extra line can be
    // put down to the changed fields.
    EvenementIcs e;
    e.titre = "Réunion";
    e.debut = "2026-05-03T10:00";
    e.fin = "2026-05-03T11:30";
    // Minutes east of UTC, subtracted from the local times: 10:00 − 120 min gives 08:00 UTC, and
    // 11:30 gives 09:30.
    e.decalageDebut = e.decalageFin = 120;  // Paris in summer
    e.uid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // Fixed here, like the uid, so that the generated text is the same on every run and can be
    // compared in full.
    e.horodatage = "20261215T083000Z";
    return e;
}

// Cuts the text at each CRLF and drops the separators. Folded lines are not joined: a continuation
// stays a separate entry with its leading space, which the folding test needs.
std::vector<std::string> lignes(const std::string& ics) {
    std::vector<std::string> l;
    std::size_t p = 0;
    for (std::size_t q; (q = ics.find("\r\n", p)) != std::string::npos; p = q + 2) l.push_back(ics.substr(p, q - p));
    // After the loop p stands just past the last CRLF, so any text left without a line end makes
    // it differ from the size.
    EXPECT_EQ(p, ics.size()) << "the text ends with CRLF";
    return l;
}

TEST(Ics, GoldenTimedEvent) {
    // Compared byte for byte, which fixes the order of the properties too. The empty place,
    // description and link, the absent repetition and the zero reminder must produce no line at
    // all.
    const std::string attendu =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quorix//Generateur ICS//FR\r\nCALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\n"
        "BEGIN:VEVENT\r\nUID:0f8fad5b-d9cb-469f-a165-70867728950e\r\nDTSTAMP:20261215T083000Z\r\n"
        "DTSTART:20260503T080000Z\r\nDTEND:20260503T093000Z\r\nSUMMARY:Réunion\r\nSTATUS:CONFIRMED\r\nTRANSP:OPAQUE\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n";
    EXPECT_EQ(genererIcs(base()), attendu);
}

TEST(Ics, LinesAndValues) {
    auto journee = base();
    // The offsets of 120 minutes stay set from base, yet the expected dates are not shifted: an
    // all-day event is written as plain dates. DTEND is exclusive in this format, so a last day of
    // 5 May is written as the 6th.
    journee.journee = true;
    journee.debut = "2026-05-03";
    journee.fin = "2026-05-05";
    auto repete = base();
    repete.repetition = "hebdomadaire";
    repete.occurrences = 12;
    repete.rappel = 15;
    repete.occupe = false;
    repete.statut = "provisoire";
    auto nuit = base();
    nuit.debut = "2026-01-01T00:30";
    nuit.fin = "2026-01-01T01:00";
    // 00:30 − 60 min is 23:30 on the previous day, which here also changes the month and the year.
    nuit.decalageDebut = nuit.decalageFin = 60;
    auto lien = base();
    // Holds a comma and a semicolon, which must stay bare in a URL, and a space, which must become
    // %20.
    lien.lien = "https://exemple.test/a,b;c?x=1 2";
    lien.lieu = "Salle 3, bâtiment B";
    lien.description = "Ligne 1\nLigne 2; fin\\";

    struct Case {
        const char* about;
        EvenementIcs e;
        std::vector<std::string> presentes;
    } cases[] = {
        {"all day from 3 to 5 May ends on 6 May", journee, {"DTSTART;VALUE=DATE:20260503", "DTEND;VALUE=DATE:20260506"}},
        {"weekly, tentative, free, 15 minutes ahead", repete,
         {"RRULE:FREQ=WEEKLY;COUNT=12", "STATUS:TENTATIVE", "TRANSP:TRANSPARENT", "BEGIN:VALARM", "ACTION:DISPLAY",
          "DESCRIPTION:Réunion", "TRIGGER:-PT15M", "END:VALARM"}},
        {"a local time before midnight UTC moves to the day before", nuit,
         {"DTSTART:20251231T233000Z", "DTEND:20260101T000000Z"}},
        {"TEXT is escaped, the URL is not (spaces encoded)", lien,
         {"LOCATION:Salle 3\\, bâtiment B", "DESCRIPTION:Ligne 1\\nLigne 2\\; fin\\\\", "URL:https://exemple.test/a,b;c?x=1%202"}},
    };
    for (const auto& c : cases) {
        const auto l = lignes(genererIcs(c.e));
        // Looks for whole lines anywhere in the text, so it checks their presence but not their
        // order. DESCRIPTION:Réunion can only come from the alarm, because that event has no
        // description of its own.
        for (const auto& p : c.presentes) EXPECT_NE(std::find(l.begin(), l.end(), p), l.end()) << c.about << ": " << p;
    }
    // A CRLF pair counts as one break and a lone CR as another, while the control character \x01
    // disappears.
    EXPECT_EQ(echapperTexteIcs("a\r\nb\rc\x01"), "a\\nb\\nc");
}

TEST(Ics, FoldingOnCharacterBoundaries) {
    struct Case {
        const char* about;
        std::string titre;
        // Lengths include the 8 bytes of "SUMMARY:" on the first line and the leading space on the
        // others. With 100 letters there are 108 bytes: 75, then the remaining 33 plus a space,
        // hence 34.
        std::vector<std::size_t> longueurs;  // bytes of each physical SUMMARY line
    } cases[] = {
        {"100 ASCII characters", std::string(100, 'x'), {75, 34}},
        {"67 characters fill exactly 75 bytes", std::string(67, 'x'), {75}},
        {"an é never split: the first piece stops at 74 bytes", std::string(8, 'a') + [] {
             // Each é takes two bytes. After 16 bytes of name and ASCII text, 29 of them reach
             // byte 74; a thirtieth would end at 76, so the line stops at 74 and the last 11 make
             // 22 bytes plus a space.
             std::string s;
             for (int i = 0; i < 40; ++i) s += "é";
             return s;
         }(), {74, 23}},
        {"three pieces: 75, then 74 bytes of text after the leading space", std::string(200, 'y'), {75, 75, 60}},
    };
    for (const auto& c : cases) {
        auto e = base();
        e.titre = c.titre;
        const auto l = lignes(genererIcs(e));
        // rfind with position 0 tests whether the line starts with the name, without searching the
        // rest of it.
        auto it = std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("SUMMARY:", 0) == 0; });
        // Must stop the test here, because the next lines dereference the iterator.
        ASSERT_NE(it, l.end());
        std::vector<std::size_t> longueurs;
        std::string deplie = it->substr(8);
        longueurs.push_back(it->size());
        // A leading space marks a continuation, so the loop ends at the next property.
        for (++it; it != l.end() && !it->empty() && (*it)[0] == ' '; ++it) {
            longueurs.push_back(it->size());
            // Removes only the one space added by folding; any further space would belong to the
            // value.
            deplie += it->substr(1);
        }
        EXPECT_EQ(longueurs, c.longueurs) << c.about;
        EXPECT_EQ(deplie, c.titre) << c.about << ": unfolding gives the value back";
    }
}

TEST(Ics, RefusalsAndNames) {
    struct Refus {
        const char* about;
        // Receives a fresh copy of base to spoil. In the row on UTC order, the end reads 11:00
        // locally, after the 10:00 start, but with an offset of 210 minutes it is 07:30 UTC
        // against 08:00, so the order has to be judged on the converted instants.
        std::function<void(EvenementIcs&)> changer;
        const char* code;
    } refus[] = {
        {"no title", [](EvenementIcs& e) { e.titre = "  "; }, "titreManquant"},
        {"no start", [](EvenementIcs& e) { e.debut = ""; }, "datesManquantes"},
        {"timed without a time", [](EvenementIcs& e) { e.fin = "2026-05-03"; }, "datesManquantes"},
        {"end equal to start", [](EvenementIcs& e) { e.fin = e.debut; }, "finAvantDebut"},
        {"end before start once in UTC", [](EvenementIcs& e) { e.fin = "2026-05-03T11:00"; e.decalageFin = 120 + 90; }, "finAvantDebut"},
        {"all day ending before it starts", [](EvenementIcs& e) { e.journee = true; e.debut = "2026-05-05"; e.fin = "2026-05-03"; }, "finAvantDebut"},
        {"impossible date", [](EvenementIcs& e) { e.debut = "2026-02-30T10:00"; }, "dateInvalide"},
        {"hour 24", [](EvenementIcs& e) { e.debut = "2026-05-03T24:00"; }, "dateInvalide"},
        {"repeat 1000 times", [](EvenementIcs& e) { e.repetition = "quotidienne"; e.occurrences = 1000; }, "occurrences"},
        {"a line break in the link would start a new property", [](EvenementIcs& e) { e.lien = "https://a.test/\r\nATTACH:x"; }, "lienInvalide"},
        {"unknown reminder", [](EvenementIcs& e) { e.rappel = 5; }, "argument"},
    };
    for (const auto& r : refus) {
        auto e = base();
        r.changer(e);
        EXPECT_EQ(codeErreur([&] { genererIcs(e); }), r.code) << r.about;
    }
    // The name is built from bytes: both bytes of é fall outside a–z, so they join one run and
    // give a single dash. In "d'équipe" the apostrophe belongs to that run too. Dashes at either
    // end are removed, which leaves just t from "été".
    struct Nom {
        const char* titre;
        const char* nom;
    } noms[] = {
        {"Réunion d'équipe", "r-union-d-quipe.ics"}, {"  --Point HEBDO 2026--  ", "point-hebdo-2026.ics"},
        {"", "evenement.ics"}, {"été", "t.ics"}, {"!!!", "evenement.ics"},
    };
    for (const auto& n : noms) EXPECT_EQ(nomFichierIcs(n.titre), n.nom) << n.titre;
    // Four 32-bit values supply the 128 bits. With every bit set, the only digits that differ from
    // f are those forced by the format: the version 4, and the variant, whose top bits 10 turn f
    // into b.
    Suite s{{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};
    EXPECT_EQ(uuidAleatoire(s.source()), "ffffffff-ffff-4fff-bfff-ffffffffffff");
}

// The file read back by an independent reader (the icalendar package).
TEST(Ics, IndependentReaderAgrees) {
    // Climbs from this source file through everyday and tools to the root of the tree. If the
    // compiler was given a relative path, the result depends on the directory the test runs from.
    const auto script = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tests/everyday/ics_oracle.py";
    // Skips rather than fails on a machine without the package. The interpreter is looked for
    // first, so the import is tried only when it exists.
    if (!std::filesystem::exists("/usr/bin/python3") || std::system("/usr/bin/python3 -c 'import icalendar' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-icalendar is not installed";
    auto e = base();
    // Long enough to be folded, and made of characters that need escaping as well as multi-byte
    // ones, so reading it back tests both mechanisms together.
    e.titre = std::string(90, 'T') + " — café; réunion, \\ suite";
    e.lieu = "Salle 3, bâtiment B";
    e.description = "Ordre du jour :\n1. budget; 2. plan\nمرحبا";
    e.lien = "https://exemple.test/agenda?a=1,2;b=3";
    e.repetition = "mensuelle";
    e.occurrences = 6;
    e.rappel = 1440;
    e.statut = "annule";
    e.occupe = false;

    engine::Registry registry;
    enregistrer(registry);
    // The uid is supplied so that it can be compared after reading back. No time stamp is given,
    // and none is compared below.
    engine::Json args = {{"titre", e.titre}, {"lieu", e.lieu}, {"description", e.description}, {"lien", e.lien},
                         {"debut", e.debut}, {"fin", e.fin}, {"decalageDebut", 120}, {"decalageFin", 120},
                         {"repetition", e.repetition}, {"occurrences", 6}, {"rappel", 1440}, {"statut", "annule"},
                         {"occupe", false}, {"uid", e.uid}};
    std::vector<engine::File> fichiers;
    const auto r = engine::runToJson(registry, "ics-generator", {args}, fichiers);
    ASSERT_TRUE(r["ok"]) << r.dump();
    // Must hold before the file is indexed.
    ASSERT_EQ(fichiers.size(), 1u);
    EXPECT_EQ(fichiers[0].type, "text/calendar");
    EXPECT_EQ(fichiers[0].name, nomFichierIcs(e.titre));
    // The text shown in the reply and the bytes offered for download must be identical.
    EXPECT_EQ(std::string(fichiers[0].bytes.begin(), fichiers[0].bytes.end()), r["value"]["texte"].get<std::string>());

    // The process id keeps test processes running at the same time from sharing a file.
    const auto chemin = std::filesystem::temp_directory_path() / ("quorix-ics-" + std::to_string(::getpid()) + ".ics");
    // Binary mode keeps the CRLF ends as they are. The stream is a temporary, so it is flushed and
    // closed at the end of this statement, before the Python process opens the file.
    std::ofstream(chemin, std::ios::binary).write(reinterpret_cast<const char*>(fichiers[0].bytes.data()), fichiers[0].bytes.size());
    const std::string commande = "/usr/bin/python3 " + script.string() + " " + chemin.string();
    FILE* p = popen(commande.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string sortie;
    char tampon[4096];
    // Reads until end of file, so the whole output is collected before pclose waits for the
    // process to end.
    for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, p)) > 0;) sortie.append(tampon, n);
    const int statut = pclose(p);
    // Removed before the status is checked, since a failing ASSERT leaves the test at once and the
    // file would stay behind.
    std::filesystem::remove(chemin);
    ASSERT_EQ(statut, 0) << sortie;
    // The values come back unfolded and unescaped by the reader, so they are compared with the
    // original fields and not with the generated text.
    const auto lu = engine::Json::parse(sortie);
    EXPECT_EQ(lu["summary"], e.titre);
    EXPECT_EQ(lu["location"], e.lieu);
    EXPECT_EQ(lu["description"], e.description);
    EXPECT_EQ(lu["url"], e.lien);
    EXPECT_EQ(lu["uid"], e.uid);
    EXPECT_EQ(lu["dtstart"], "20260503T080000Z");
    EXPECT_EQ(lu["dtend"], "20260503T093000Z");
    EXPECT_EQ(lu["rrule"], "FREQ=MONTHLY;COUNT=6");
    EXPECT_EQ(lu["status"], "CANCELLED");
    EXPECT_EQ(lu["transp"], "TRANSPARENT");
    ASSERT_EQ(lu["alarms"].size(), 1u);
    // The reader reports the lead time as a positive number of minutes, here one full day.
    EXPECT_EQ(lu["alarms"][0]["trigger_minutes"], 1440);
    EXPECT_EQ(lu["alarms"][0]["description"], e.titre);
}

// ---- Countdown ---------------------------------------------------------------------------

TEST(CompteARebours, GapBetweenInstants) {
    // Paris, 28 March 2026 noon (UTC+1) to 29 March noon (UTC+2): the clocks go forward, so
    // the real gap is 23 hours, which a count of days × 24 would get wrong.
    const double samedi = 1774695600000.0, dimanche = 1774778400000.0;
    struct Case {
        const char* about;
        double maintenant, cible;
        bool passe;
        std::int64_t j, h, m, s;
    } cases[] = {
        {"across the spring clock change", samedi, dimanche, false, 0, 23, 0, 0},
        {"after the date: time elapsed", dimanche, samedi, true, 0, 23, 0, 0},
        {"the very instant counts as reached", samedi, samedi, true, 0, 0, 0, 0},
        {"milliseconds never round a second up", 0, 1999, false, 0, 0, 0, 1},
        {"days, hours, minutes, seconds", 0, ((3 * 24 + 4) * 3600 + 5 * 60 + 6) * 1000.0, false, 3, 4, 5, 6},
    };
    for (const auto& c : cases) {
        const auto e = ecartEntre(c.maintenant, c.cible);
        EXPECT_EQ(e.passe, c.passe) << c.about;
        // Compared as one list so that a failure shows the four figures together.
        EXPECT_EQ(std::vector<std::int64_t>({e.jours, e.heures, e.minutes, e.secondes}), std::vector<std::int64_t>({c.j, c.h, c.m, c.s})) << c.about;
    }
    EXPECT_EQ(codeErreur([] { ecartEntre(0, 1e300); }), "dateInvalide");
    // Every ordered comparison with NaN is false, so a test that only asks whether the value
    // exceeds a limit would let it through; it needs its own case.
    EXPECT_EQ(codeErreur([] { ecartEntre(std::nan(""), 0); }), "dateInvalide");
}

// ---- World clock -------------------------------------------------------------------------

TEST(Fuseau, TwoPassesConvergeAcrossClockChanges) {
    // A zone shaped like Paris in 2026: UTC+1, UTC+2 from 29 March 01:00 UTC to 25 October
    // 01:00 UTC.
    const double ete = heureLocaleMs("2026-03-29T01:00"), hiver = heureLocaleMs("2026-10-25T01:00");
    // The instant of a change already belongs to the new offset: start included, end excluded. The
    // lambda refers to the two limits, which must stay alive as long as it is used.
    const DecalageZone paris = [&](double t) { return t >= ete && t < hiver ? 120.0 : 60.0; };
    struct Case {
        const char* about;
        const char* local;
        const char* utc;
    } cases[] = {
        {"winter", "2026-01-15T12:00", "2026-01-15T11:00"},
        {"summer", "2026-07-01T10:00", "2026-07-01T08:00"},
        {"just after the spring change", "2026-03-29T03:00", "2026-03-29T01:00"},
        {"a skipped wall time lands an hour later", "2026-03-29T02:30", "2026-03-29T01:30"},
        {"a repeated wall time: the standard-time one", "2026-10-25T02:30", "2026-10-25T01:30"},
        {"just before the autumn change", "2026-10-25T01:59", "2026-10-24T23:59"},
    };
    // For the skipped 02:30, the offset at 02:30 UTC is 120 and gives 00:30 UTC, where the offset
    // is 60, so the second pass gives 01:30 UTC. That reads back as 03:30, not 02:30, so the
    // smaller offset, 60, is used and the answer stays 01:30 UTC.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(instantDepuisLocal(heureLocaleMs(c.local), paris), heureLocaleMs(c.utc)) << c.about;
    // West of Greenwich (New York, 8 March 2026: UTC−5, then UTC−4 from 07:00 UTC) the two
    // passes alone would put a skipped 02:30 at 01:30; it lands at 03:30 too.
    const double bascule = heureLocaleMs("2026-03-08T07:00");
    const DecalageZone newYork = [&](double t) { return t >= bascule ? -240.0 : -300.0; };
    // The offset −300 gives 07:30 UTC, then −240 gives 06:30 UTC, which reads back as 01:30. The
    // smaller offset is −300, so the answer returns to 07:30 UTC. The valid 03:30 tested next is
    // that same instant.
    EXPECT_DOUBLE_EQ(instantDepuisLocal(heureLocaleMs("2026-03-08T02:30"), newYork), heureLocaleMs("2026-03-08T07:30"));
    EXPECT_DOUBLE_EQ(instantDepuisLocal(heureLocaleMs("2026-03-08T03:30"), newYork), heureLocaleMs("2026-03-08T07:30"));
    EXPECT_DOUBLE_EQ(instantDepuisLocal(heureLocaleMs("2026-03-08T01:30"), newYork), heureLocaleMs("2026-03-08T06:30"));
    // One pass alone is wrong right after the spring change: the offset read at the wall
    // time taken as UTC is already the summer one.
    EXPECT_NE(instantSelonDecalage(heureLocaleMs("2026-03-29T02:30"), paris(heureLocaleMs("2026-03-29T02:30"))),
              instantDepuisLocal(heureLocaleMs("2026-03-29T02:30"), paris));
    // A date without a time is refused with the same code as a timed event lacking its time.
    EXPECT_EQ(codeErreur([] { heureLocaleMs("2026-03-29"); }), "datesManquantes");
    // An offset of a full day, 1440 minutes, is refused as an invalid argument, not applied.
    EXPECT_EQ(codeErreur([] { instantSelonDecalage(0, 24 * 60); }), "argument");
}

}  // namespace
}  // namespace quorix::everyday::mecanismes
