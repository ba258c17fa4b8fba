/*
 * Checks the grade, revision-plan, video and print calculators with GoogleTest. The tests walk
 * tables of inputs or build a few worked cases, then compare rounded results, verdicts or error
 * codes with values that can be redone by hand. Refusals go through codeDe, which turns a thrown
 * EngineError into its code so that it can be compared as a string. Some tests register the entry
 * points in a local Registry and call them by name with JSON, which also covers argument names,
 * defaults and the files produced. Each test builds its own inputs, so the tests can run in any
 * order.
 */
#include "etudes.h"

#include "engine.h"
#include "registre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace quorix::everyday {
namespace {

using engine::EngineError;

// Runs `f` and returns the code of the EngineError it throws ("" when none).
std::string codeDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const EngineError& e) {
        // Only EngineError is turned into a code. Any other exception type leaves the helper and
        // fails the test instead of being taken for a refusal.
        return e.code;
    }
    // The empty string equals none of the codes expected below, so a refusal that does not happen
    // fails the comparison.
    return "";
}

// Each row is one line that must give exactly one note: the text before the first number is the
// label, then come the grade and its coefficient, which is 1 when none is given.
TEST(Moyenne, ReadsGradeLines) {
    struct Case {
        const char* about;
        const char* line;
        const char* libelle;
        double note, coef;
    } cases[] = {
        {"label, grade, coefficient", "Devoir maison 12 2", "Devoir maison", 12, 2},
        {"decimal comma and coefficient", "Oral 8,5 3", "Oral", 8.5, 3},
        {"decimal point", "TP 13.25", "TP", 13.25, 1},
        {"no label", "14 2", "", 14, 2},
        {"a zero coefficient is skipped for the next positive number", "Bac 11 0 4", "Bac", 11, 4},
        {"colon after the label", "Contrôle : 9 2", "Contrôle", 9, 2},
        {"sign is not part of the grade", "Bonus -3", "Bonus -", 3, 1},
        {"CRLF line end", "Quiz 10 1\r\n", "Quiz", 10, 1},
        {"Arabic-Indic digits and separator", "امتحان ٨٫٥ ٣", "امتحان", 8.5, 3},
        {"Eastern Arabic-Indic digits", "۱۲ ۲", "", 12, 2},
    };
    for (const auto& c : cases) {
        const auto notes = lireNotes(c.line);
        // ASSERT rather than EXPECT, because notes[0] is read next and an empty result would make
        // that an out-of-range access.
        ASSERT_EQ(notes.size(), 1u) << c.about;
        EXPECT_EQ(notes[0].libelle, c.libelle) << c.about;
        EXPECT_DOUBLE_EQ(notes[0].note, c.note) << c.about;
        EXPECT_DOUBLE_EQ(notes[0].coef, c.coef) << c.about;
    }
    // Four lines go in: a label without a number, an empty line, one made of spaces, and "12".
    // Only the last gives a note.
    EXPECT_EQ(lireNotes("Trimestre un\n\n   \n12").size(), 1u) << "lines without a number are ignored";
}

TEST(Moyenne, WeightedAverageAndGradeNeeded) {
    // The worked example: 63 / 6, not the plain mean 11.67.
    const auto r = calculerMoyenne({});
    EXPECT_DOUBLE_EQ(r.sommeProduits, 63);
    EXPECT_DOUBLE_EQ(r.sommeCoefs, 6);
    EXPECT_DOUBLE_EQ(r.moyenne, 10.5);
    EXPECT_DOUBLE_EQ(r.pourcentage, 52.5);
    EXPECT_DOUBLE_EQ(r.meilleure, 15);
    EXPECT_DOUBLE_EQ(r.pire, 8);
    // Agrees with a target of 12 and a next coefficient of 2: (12 × (6 + 2) − 63) / 2 = 16.5.
    EXPECT_DOUBLE_EQ(r.necessaire, 16.5);
    EXPECT_FALSE(r.objectifAtteint);
    EXPECT_FALSE(r.horsBareme);

    struct Case {
        const char* about;
        // Filled in the order text, scale, target, next coefficient. For "18 1\n17 1" and a target
        // of 10, the needed grade is 10 × 3 − 35 = −5.
        MoyenneEntree in;
        double moyenne, necessaire;
        bool atteint, hors;
    } cases[] = {
        {"target already reached", {"18 1\n17 1", 20, 10, 1}, 17.5, -5, true, false},
        {"target beyond reach", {"2 5", 20, 15, 1}, 2, 80, false, true},
        {"Swiss scale of 6", {"4,5 1\n5 2", 6, 5, 1}, 4.83, 5.5, false, false},
        {"scale of 100, half coefficient", {"70\n80", 100, 80, 0.5}, 75, 100, false, false},
        {"exactly the scale is reachable", {"10 1", 20, 15, 1}, 10, 20, false, false},
    };
    for (const auto& c : cases) {
        const auto x = calculerMoyenne(c.in);
        EXPECT_DOUBLE_EQ(x.moyenne, c.moyenne) << c.about;
        // The needed grade is not clamped to the scale: 80 out of 20 and −5 come back as they are,
        // and the two flags tell the caller how to read them.
        EXPECT_DOUBLE_EQ(x.necessaire, c.necessaire) << c.about;
        EXPECT_EQ(x.objectifAtteint, c.atteint) << c.about;
        EXPECT_EQ(x.horsBareme, c.hors) << c.about;
    }
}

TEST(Moyenne, Refusals) {
    // NaN makes every ordered comparison false, so a test such as "scale <= 0" alone would let it
    // through. The row using it pins down that it is refused like a zero scale.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* code;
        // A next coefficient of 0.4 is refused here while 0.5 is accepted in the previous test, so
        // the lower limit lies between them. In the last row, a 1 followed by 400 zeros exceeds
        // the largest double, about 1.8e308, and must give its own code even on a scale of 1e308.
        MoyenneEntree in;
    } cases[] = {
        {"aucuneNote", {"Devoir\nOral", 20, 12, 2}},
        {"baremeInvalide", {"12", 0, 12, 2}},
        {"baremeInvalide", {"12", nan, 12, 2}},
        {"objectifInvalide", {"12", 20, 21, 2}},
        {"coefSuivantInvalide", {"12", 20, 12, 0.4}},
        {"noteHorsBareme", {"Oral 12\nÉcrit 25", 20, 12, 2}},
        {"horsLimites", {"1" + std::string(400, '0') + " 1", 1e308, 12, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(codeDe([&] { calculerMoyenne(c.in); }), c.code);
}

TEST(NoteFinale, RequiredGrade) {
    struct Case {
        const char* about;
        // Filled in the order current grade, its weight, weight of the final, target, maximum. The
        // "thirds" row gives (11 × 5 − 10 × 2) / 3 = 11.67 after rounding to two decimals.
        NoteFinaleEntree in;
        double necessaire;
        // The flags are never both true in these rows. A needed grade of zero or less sets deja
        // and leaves atteignable false, and one above the maximum leaves both false.
        bool atteignable, deja;
    } cases[] = {
        {"defaults: 10 needed for 10", {}, 10, true, false},
        {"exactly the maximum is reachable", {10, 1, 1, 15, 20}, 20, true, false},
        {"beyond the maximum", {8, 3, 1, 12, 20}, 24, false, false},
        {"already reached", {16, 2, 1, 10, 20}, -2, false, true},
        {"reached at exactly zero", {15, 2, 1, 10, 20}, 0, false, true},
        {"two decimals", {11, 1, 3, 12.5, 20}, 13, true, false},
        {"thirds", {10, 2, 3, 11, 20}, 11.67, true, false},
    };
    for (const auto& c : cases) {
        const auto r = noteFinaleNecessaire(c.in);
        EXPECT_DOUBLE_EQ(r.necessaire, c.necessaire) << c.about;
        EXPECT_EQ(r.atteignable, c.atteignable) << c.about;
        EXPECT_EQ(r.dejaAtteint, c.deja) << c.about;
    }
    const double inf = std::numeric_limits<double>::infinity();
    struct Refus {
        // Zero or negative weights, a zero maximum and an infinite grade give nombresInvalides; a
        // grade or target outside 0 to the maximum gives horsBareme. With a maximum of 0 the grade
        // 10 is also off the scale, so the check on the numbers has to win.
        NoteFinaleEntree in;
        const char* code;
    } refus[] = {
        {{10, 0, 1, 10, 20}, "nombresInvalides"},  {{10, 1, -1, 10, 20}, "nombresInvalides"}, {{10, 1, 1, 10, 0}, "nombresInvalides"},
        {{inf, 1, 1, 10, 20}, "nombresInvalides"}, {{10, 1, 1, 21, 20}, "horsBareme"},        {{-1, 1, 1, 10, 20}, "horsBareme"},
        {{21, 1, 1, 10, 20}, "horsBareme"},
    };
    for (const auto& r : refus) EXPECT_EQ(codeDe([&] { noteFinaleNecessaire(r.in); }), r.code);
}

// Collects the dates of one chapter in the order of the plan, so comparing the vectors checks the
// order too. Chapters are matched by title: two with the same title would be mixed together.
std::vector<std::string> datesDe(const Plan& p, const std::string& chapitre) {
    std::vector<std::string> d;
    for (const auto& s : p.seances)
        if (s.chapitre == chapitre) d.push_back(s.date);
    return d;
}

TEST(Planning, StaggeredSpacedSessions) {
    // Exam 10 days after the start: the first chapter keeps days 0, 1, 3, 7 and the
    // third chapter days 2, 3, 5, 9.
    const auto p = planifierRevisions({"Algèbre\nBiologie\n  Chimie  \n\n", "2026-03-01", "2026-03-11", 29.6});
    // Titles are trimmed and empty lines dropped, while the order typed is kept because it decides
    // the day each chapter starts.
    EXPECT_EQ(p.chapitres, (std::vector<std::string>{"Algèbre", "Biologie", "Chimie"}));
    EXPECT_EQ(datesDe(p, "Algèbre"), (std::vector<std::string>{"2026-03-01", "2026-03-02", "2026-03-04", "2026-03-08"}));
    EXPECT_EQ(datesDe(p, "Chimie"), (std::vector<std::string>{"2026-03-03", "2026-03-04", "2026-03-06", "2026-03-10"}));
    // The duration given was 29.6, so it is rounded to whole minutes.
    EXPECT_EQ(p.minutes, 30);
    // Dates are zero-padded year-month-day strings, so comparing them as text is comparing them in
    // time. Starting at 1 keeps i - 1 in range.
    for (std::size_t i = 1; i < p.seances.size(); ++i) EXPECT_LE(p.seances[i - 1].date, p.seances[i].date);

    // A long run: all six cycles, J30 included, across a month and a leap day.
    const auto long_ = planifierRevisions({"Histoire", "2028-02-10", "2028-06-30", 45});
    ASSERT_EQ(long_.seances.size(), 6u);
    // The fifth session falls 14 days after the start and the sixth 30 days after. February 2028
    // has 29 days, so 10 February + 30 gives 11 March.
    EXPECT_EQ(long_.seances[4].date, "2028-02-24");
    EXPECT_EQ(long_.seances[5].date, "2028-03-11");
    EXPECT_EQ(long_.seances[5].cycle, 6);

    // Exam on the start day: only the first chapter's first session.
    EXPECT_EQ(planifierRevisions({"A\nB", "2026-05-04", "2026-05-04", 30}).seances.size(), 1u);
}

TEST(Planning, SameDayOrderFoldsCaseAndAccents) {
    // Chapters 0 and 1 both fall on day 1 (cycle 2 of the first, cycle 1 of the second).
    const auto p = planifierRevisions({"zoologie\nÉcologie\nethique", "2026-01-01", "2026-01-03", 30});
    std::vector<std::string> jour2;
    for (const auto& s : p.seances)
        if (s.date == "2026-01-02") jour2.push_back(s.chapitre);
    // Raw byte order would put "zoologie" first, since the UTF-8 form of É starts with 0xC3, above
    // the byte of z. The expected order needs the accent and the case folded.
    EXPECT_EQ(jour2, (std::vector<std::string>{"Écologie", "zoologie"}));
    std::vector<std::string> jour3;
    for (const auto& s : p.seances)
        if (s.date == "2026-01-03") jour3.push_back(s.chapitre);
    // The exam day itself can hold sessions. Folded, "ecologie" comes before "ethique", whereas a
    // byte comparison would reverse them because the plain e is 0x65.
    EXPECT_EQ(jour3, (std::vector<std::string>{"Écologie", "ethique"}));
}

TEST(Planning, KeepsEightyChapters) {
    std::string texte;
    for (int i = 1; i <= 81; ++i) texte += "Chapitre " + std::to_string(i) + "\n";
    const auto p = planifierRevisions({texte, "2026-01-01", "2026-12-31", 30});
    EXPECT_EQ(p.chapitres.size(), 80u);
    EXPECT_EQ(p.chapitres.back(), "Chapitre 80");
    // The 81st chapter is not an error: it is left out of the plan and counted here so that the
    // user can be told.
    EXPECT_EQ(p.chapitresIgnores, 1);
    // Chapter 80 starts on day 79 and has its last session on day 109, long before the exam on day
    // 364, so the 80 chapters keep all six cycles: 80 × 6 = 480.
    EXPECT_EQ(p.seances.size(), 480u);
}

TEST(Planning, Refusals) {
    struct Case {
        const char* about;
        // Filled in the order chapters, start, exam, minutes. Each row leaves the other fields
        // acceptable, so the code can only come from the field under test.
        PlanEntree in;
        const char* code;
    } cases[] = {
        {"no chapter", {" \n\n", "2026-01-01", "2026-02-01", 30}, "aucunChapitre"},
        {"30 February", {"A", "2026-02-30", "2026-03-01", 30}, "dateDebutInvalide"},
        {"not zero-padded", {"A", "2026-3-1", "2026-03-10", 30}, "dateDebutInvalide"},
        {"French order", {"A", "01/03/2026", "2026-03-10", 30}, "dateDebutInvalide"},
        {"29 February of a common year", {"A", "2026-01-01", "2027-02-29", 30}, "dateExamenInvalide"},
        {"empty exam date", {"A", "2026-01-01", "", 30}, "dateExamenInvalide"},
        {"exam before the start", {"A", "2026-03-10", "2026-03-09", 30}, "examenAvantDebut"},
        {"too short", {"A", "2026-03-01", "2026-03-09", 4.9}, "dureeInvalide"},
        {"too long", {"A", "2026-03-01", "2026-03-09", 481}, "dureeInvalide"},
        {"not a number", {"A", "2026-03-01", "2026-03-09", std::numeric_limits<double>::quiet_NaN()}, "dureeInvalide"},
    };
    for (const auto& c : cases) EXPECT_EQ(codeDe([&] { planifierRevisions(c.in); }), c.code) << c.about;
    EXPECT_TRUE(dateRevisionValide("2028-02-29"));
    // A century year is a leap year only when 400 divides it, hence 2000 is accepted and 1900
    // refused below.
    EXPECT_TRUE(dateRevisionValide("2000-02-29"));
    EXPECT_FALSE(dateRevisionValide("1900-02-29"));
}

TEST(Csv, PlanningFile) {
    const auto p = planifierRevisions({"=HYPERLIEN(\"x\")\nLe \"Capital\"; tome 1", "2026-01-01", "2026-01-02", 25});
    // A field holding a quote or a semicolon is wrapped in quotes with its inner quotes doubled.
    // The apostrophe before the equals sign makes a spreadsheet show the title as text instead of
    // evaluating it as a formula.
    EXPECT_EQ(csvPlanning(p.seances),
              "\xEF\xBB\xBF"
              "Date;Chapitre;Séance;Durée (min)\r\n"
              "2026-01-01;\"'=HYPERLIEN(\"\"x\"\")\";1;25\r\n"
              "2026-01-02;\"'=HYPERLIEN(\"\"x\"\")\";2;25\r\n"
              "2026-01-02;\"Le \"\"Capital\"\"; tome 1\";1;25\r\n");
    // The byte order mark is a separate literal because a \x escape takes all the hexadecimal
    // digits that follow: written in one piece, the D of "Date" would become part of \xBF. No
    // sessions still gives the header line.
    EXPECT_EQ(csvPlanning({}, {"Date", "Chapter", "Cycle", "Minutes"}), "\xEF\xBB\xBF" "Date;Chapter;Cycle;Minutes\r\n");
}

TEST(Etudes, JsonBoundary) {
    engine::Registry r;
    enregistrer(r);
    std::vector<engine::File> files;
    auto run = [&](const char* name, engine::Json args) { return engine::runToJson(r, name, {args, {}}, files); };

    const auto m = run("grade-average", {{"texte", "Devoir maison 12 2\nInterrogation 15 1\nContrôle 8 3"}});
    EXPECT_EQ(m["value"]["moyenne"], 10.5);
    EXPECT_EQ(m["value"]["necessaire"], 16.5);
    EXPECT_EQ(m["value"]["notes"][2]["libelle"], "Contrôle");

    EXPECT_EQ(run("study-ui.final", engine::Json::object())["value"]["necessaire"], 10.0);
    // A bad argument does not throw through runToJson: the refusal comes back as an error object
    // with its code.
    EXPECT_EQ(run("study-ui.final", {{"objectif", "douze"}})["error"]["code"], "nombresInvalides");

    const auto p = run("study-ui.plan", {{"chapitres", "A\nB"}, {"debut", "2026-01-01"}, {"examen", "2026-01-10"}, {"minutes", 20},
                                         {"entetes", {"التاريخ", "الفصل", "الجلسة", "المدة (دقيقة)"}}});
    ASSERT_TRUE(p["ok"].get<bool>());
    // The exam is 9 days after the start, so A keeps days 0, 1, 3, 7 and B days 1, 2, 4, 8.
    EXPECT_EQ(p["value"]["seances"].size(), 8u);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "planning-revisions.csv");
    const std::string csv(files[0].bytes.begin(), files[0].bytes.end());
    // rfind with position 0 can match only at the start, so this is a prefix test that does not
    // scan the file.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF" "التاريخ;الفصل;", 0), 0u);
    EXPECT_EQ(run("study-ui.plan", {{"chapitres", "A"}, {"debut", "2026-01-01"}, {"examen", "2026-01-10"}, {"minutes", "trente"}})["error"]["code"],
              "dureeInvalide");
    // The custom header row needs a title for each of the four CSV columns, so a lone "x" is
    // refused.
    EXPECT_EQ(run("study-ui.plan", {{"chapitres", "A"}, {"debut", "2026-01-01"}, {"examen", "2026-01-10"}, {"entetes", {"x"}}})["error"]["code"],
              "argument");
}

}  // namespace
}  // namespace quorix::everyday

namespace quorix::everyday {
namespace {

TEST(Video, ChecksAndModes) {
    // 8 Mbit/s for 1 000 s → 1.00 GB, 0.93 GiB.
    VideoEntree taille;
    taille.videoMbps = 8;
    taille.audioKbps = 0;
    taille.secondes = 1000;
    const auto t = calculerVideo(taille);
    // 8,000,000 bit/s × 1,000 s / 8 bits = 1e9 bytes, with the audio set to zero so that it adds
    // nothing.
    EXPECT_DOUBLE_EQ(t.octets, 1e9);
    const auto lisible = tailleLisible(t.octets);
    EXPECT_EQ(lisible.palier, 3);
    EXPECT_DOUBLE_EQ(lisible.decimal, 1.00);
    EXPECT_DOUBLE_EQ(lisible.binaire, 0.93);
    // 1920 × 1080 at 25 fps and 8 Mbit/s → 0.154 bit per pixel.
    EXPECT_DOUBLE_EQ(t.bitsParPixel, 0.154);
    EXPECT_EQ(t.verdict, "correct");

    // 100 Mbit/s on 128 GB: 170 min 40 s when the whole card is usable…
    VideoEntree carte;
    carte.mode = ModeVideo::Carte;
    carte.videoMbps = 100;
    carte.audioKbps = 0;
    carte.partUtile = 100;
    EXPECT_EQ(hms(calculerVideo(carte).secondes), "02:50:40");
    // …and 97 % of that at the default usable share.
    carte.partUtile = 97;
    EXPECT_NEAR(calculerVideo(carte).secondes, 10240 * 0.97, 1e-6);
    carte.partUtile = 20;  // clamped to 50 %
    // Half of the 10,240 s of the full card. An unclamped 20 % would give 2,048 s.
    EXPECT_NEAR(calculerVideo(carte).secondes, 5120, 1e-6);

    // Bit rate to fit 25 MB in 10 s with 256 kbit/s of audio: 20 − 0.256 Mbit/s of video.
    VideoEntree debit;
    debit.mode = ModeVideo::Debit;
    debit.secondes = 10;
    EXPECT_DOUBLE_EQ(calculerVideo(debit).videoMbps, 19.744);
    // A target smaller than the audio stream leaves nothing for the video.
    debit.cibleOctets = 100e3;
    // 100,000 bytes over 10 s allow 80 kbit/s, less than the 256 kbit/s of audio. The result stops
    // at zero instead of going negative.
    EXPECT_DOUBLE_EQ(calculerVideo(debit).videoMbps, 0);
}

TEST(Video, UnitTierAndVerdicts) {
    struct Case {
        double octets;
        // The tier is chosen from the exact size, not the rounded one: 999,999,999 bytes stay in
        // tier 2 although they display as 1000.00. The binary figure uses the same tier, here
        // 953.67.
        int palier;
        double decimal, binaire;
    } tiers[] = {{999999999, 2, 1000.00, 953.67}, {1e9, 3, 1, 0.93}, {1.5e12, 4, 1.5, 1.36}, {2048, 1, 2.05, 2}};
    for (const auto& c : tiers) {
        const auto t = tailleLisible(c.octets);
        EXPECT_EQ(t.palier, c.palier) << c.octets;
        EXPECT_DOUBLE_EQ(t.decimal, c.decimal) << c.octets;
        EXPECT_DOUBLE_EQ(t.binaire, c.binaire) << c.octets;
    }
    EXPECT_EQ(hms(-5), "00:00:00");
    // Rounding comes before the split into hours, minutes and seconds. Rounding the seconds alone
    // would print 00:59:60.
    EXPECT_EQ(hms(3599.6), "01:00:00");

    struct Verdict {
        // Divided by 51.84 Mpx/s, the rows sit at about 0.6, 0.25, 0.12, 0.06 and 0.03 bit per
        // pixel, and the last one just under 0.03.
        double mbps;
        const char* verdict;
    } verdicts[] = {{31.104, "genereux"}, {12.96, "confortable"}, {6.221, "correct"}, {3.111, "serre265"}, {1.556, "serre"}, {1.5, "insuffisant"}};
    for (const auto& v : verdicts) {  // Full HD at 25 fps: 51.84 Mpx/s
        VideoEntree e;
        e.videoMbps = v.mbps;
        EXPECT_EQ(calculerVideo(e).verdict, v.verdict) << v.mbps;
    }
}

TEST(Video, Refusals) {
    struct Case {
        const char* code;
        // Each row spoils a fresh default entry, which is valid by itself, so only the changed
        // field can cause the refusal.
        std::function<void(VideoEntree&)> change;
    } cases[] = {
        {"definitionInvalide", [](VideoEntree& e) { e.largeur = 8; }},
        {"debitInvalide", [](VideoEntree& e) { e.videoMbps = -1; }},
        {"debitInvalide", [](VideoEntree& e) { e.videoMbps = 12001; }},
        {"audioInvalide", [](VideoEntree& e) { e.audioKbps = 20000; }},
        {"dureeVideoInvalide", [](VideoEntree& e) { e.secondes = 0; }},
        {"cibleInvalide", [](VideoEntree& e) { e.mode = ModeVideo::Debit, e.cibleOctets = 0; }},
        {"carteInvalide", [](VideoEntree& e) { e.mode = ModeVideo::Carte, e.carteGo = -128; }},
    };
    for (const auto& c : cases) {
        VideoEntree e;
        c.change(e);
        EXPECT_EQ(codeDe([&] { calculerVideo(e); }), c.code);
    }
    engine::Registry r;
    enregistrer(r);
    std::vector<engine::File> files;
    const auto j = engine::runToJson(r, "video-bitrate", {{{"definition", "inconnue"}, {"videoMbps", 8}, {"audioKbps", 0}}, {}}, files);
    EXPECT_EQ(j["value"]["largeur"], 1920) << "an unknown definition falls back to Full HD";
    // Unlike an unknown definition, an unknown mode has no fallback and is refused.
    EXPECT_EQ(engine::runToJson(r, "video-bitrate", {{{"mode", "autre"}}, {}}, files)["error"]["code"], "argument");
    EXPECT_EQ(engine::runToJson(r, "video-bitrate.presets", {}, files)["value"]["cartes"].size(), 8u);
}

}  // namespace
}  // namespace quorix::everyday

namespace quorix::everyday {
namespace {

TEST(Impression, ChecksAndModes) {
    // 6000 × 4000 px at 300 ppi → 50.8 × 33.87 cm.
    const auto t = calculerImpression({});
    EXPECT_DOUBLE_EQ(t.mmLargeur, 508);
    // 4000 px / 300 ppi × 25.4 mm = 338.67 mm.
    EXPECT_DOUBLE_EQ(t.mmHauteur, 338.67);
    EXPECT_DOUBLE_EQ(t.megapixels, 24);
    // Viewing distances: 286 ppi at one foot, 291 at 30 cm, 87 at one metre.
    EXPECT_EQ(std::lround(ppiPourDistance(0.3048)), 286);
    EXPECT_DOUBLE_EQ(t.ppi03, 291);
    EXPECT_DOUBLE_EQ(t.ppi1, 87);
    EXPECT_DOUBLE_EQ(t.ppiNecessaire, 249);  // 0.35 m: 249.5
    EXPECT_EQ(t.verdict, "suffisant");

    // A4 at 300 ppi needs 2481 × 3508 pixels: 2480 would crop a pixel.
    ImpressionEntree a4;
    a4.mode = ModeImpression::Pixels;
    a4.mmLargeur = 210;
    a4.mmHauteur = 297;
    const auto p = calculerImpression(a4);
    // 210 / 25.4 × 300 = 2480.3, rounded up so that the paper is fully covered.
    EXPECT_EQ(p.pxLargeur, 2481);
    EXPECT_EQ(p.pxHauteur, 3508);
    a4.fondPerdu = 3;  // 216 × 303 mm
    // The bleed is added on both sides, 210 + 2 × 3 = 216 mm, which needs 2551.2 px, rounded up.
    EXPECT_EQ(calculerImpression(a4).pxFondPerduL, 2552);

    // Both given: the smaller axis decides, the paper turned to the picture's orientation.
    ImpressionEntree res;
    res.mode = ModeImpression::Resolution;
    res.mmLargeur = 210;
    res.mmHauteur = 297;
    const auto r = calculerImpression(res);
    // The picture is wider than tall, so the portrait A4 is turned and its long side becomes the
    // width.
    EXPECT_DOUBLE_EQ(r.mmLargeur, 297);
    EXPECT_DOUBLE_EQ(r.ppi, 483.8);  // min(6000 / 11.69 in, 4000 / 8.27 in)

    struct Verdict {
        // The needed resolution at the default distance is 249 ppi. 250 meets it, and the limit
        // between the other two verdicts lies between 174 and 176, about 70 % of the need.
        double ppi;
        const char* verdict;
    } verdicts[] = {{250, "suffisant"}, {176, "acceptable"}, {174, "insuffisant"}};
    for (const auto& v : verdicts) {
        ImpressionEntree e;
        e.ppi = v.ppi;
        EXPECT_EQ(calculerImpression(e).verdict, v.verdict) << v.ppi;
    }
    struct Refus {
        const char* code;
        std::function<void(ImpressionEntree&)> change;
    } refus[] = {
        {"pixelsInvalides", [](ImpressionEntree& e) { e.pxLargeur = 0; }},
        {"ppiInvalide", [](ImpressionEntree& e) { e.ppi = 5; }},
        {"formatInvalide", [](ImpressionEntree& e) { e.mode = ModeImpression::Pixels, e.mmHauteur = -1; }},
        {"distanceInvalide", [](ImpressionEntree& e) { e.distance = 0.01; }},
        {"fondPerduInvalide", [](ImpressionEntree& e) { e.fondPerdu = -2; }},
    };
    for (const auto& c : refus) {
        ImpressionEntree e;
        c.change(e);
        EXPECT_EQ(codeDe([&] { calculerImpression(e); }), c.code);
    }
}

}  // namespace
}  // namespace quorix::everyday
