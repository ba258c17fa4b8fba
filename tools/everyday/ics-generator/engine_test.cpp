/*
 * Checks the calendar writer at three levels: exact text and lines from direct calls, refusal
 * codes for bad input, and files read back by a Python script. The direct tests copy one valid
 * event, change a few fields and look for whole lines in the split output. The last two tests go
 * through the tool registry instead, write the resulting bytes to a temporary file and compare
 * what the script reads with what was sent. They skip themselves when the Python packages are not
 * there. The fixed UID makes outputs comparable, and so does the time stamp wherever it is passed.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quorix::everyday {

// Declared by hand, so the signature must stay the same as the definition or the test no longer
// links. The last two tests call it to fill a registry, then reach the tool by the name
// "ics-generator".
void enregistrer_ics_generator(engine::Registry& registry);  // entry.cpp

}  // namespace quorix::everyday

namespace quorix::everyday::mecanismes {
namespace {

using essai::Suite;
using essai::codeDe;

// A valid event that the tests copy and then alter. A refusal can be put down to the altered
// fields only as long as this event is accepted as it stands. The UID and the time stamp are
// constants, so two runs give the same bytes.
EvenementIcs base() {
    EvenementIcs e;
    e.titre = "Réunion";
    e.debut = "2026-05-03T10:00";
    e.fin = "2026-05-03T11:30";
    e.decalageDebut = e.decalageFin = 120;  // Paris in summer
    e.uid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    e.horodatage = "20261215T083000Z";
    return e;
}

// Splits on CRLF without unfolding: a folded value stays in several entries, the later ones
// starting with a space. Tests that look for a whole line therefore need values short enough not
// to be folded.
std::vector<std::string> lignes(const std::string& ics) {
    std::vector<std::string> l;
    std::size_t p = 0;
    // The search result is stored in the condition, and p then skips both bytes of the CRLF. For
    // "A\r\nB\r\n", q is 1 then 4 and p ends at 6, the size of the text. Text after the last CRLF
    // would leave p short of the size, which the check below reports.
    for (std::size_t q; (q = ics.find("\r\n", p)) != std::string::npos; p = q + 2) l.push_back(ics.substr(p, q - p));
    EXPECT_EQ(p, ics.size()) << "the text ends with CRLF";
    return l;
}

// Compares the whole text byte for byte, so it alone fixes the order of the properties. It also
// shows that fields left empty or at their defaults write nothing: no LOCATION, DESCRIPTION, URL,
// RRULE or VALARM line appears.
TEST(Ics, GoldenTimedEvent) {
    const std::string attendu =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quorix//Generateur ICS//FR\r\nCALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\n"
        "BEGIN:VEVENT\r\nUID:0f8fad5b-d9cb-469f-a165-70867728950e\r\nDTSTAMP:20261215T083000Z\r\n"
        "DTSTART:20260503T080000Z\r\nDTEND:20260503T093000Z\r\nSUMMARY:Réunion\r\nSTATUS:CONFIRMED\r\nTRANSP:OPAQUE\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n";
    EXPECT_EQ(genererIcs(base()), attendu);
}

TEST(Ics, LinesAndValues) {
    auto journee = base();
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
    // One hour east of UTC: 00:30 on 1 January minus 60 minutes is 23:30 on 31 December, so the
    // day, the month and the year all change.
    nuit.decalageDebut = nuit.decalageFin = 60;
    auto lien = base();
    lien.lien = "https://exemple.test/a,b;c?x=1 2";
    lien.lieu = "Salle 3, bâtiment B";
    // The value ends with a single backslash. Escaping doubles it, and the four backslashes in the
    // expected literal stand for those two.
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
        // A line must match in full, but neither its position nor the presence of other lines is
        // checked; the golden test covers the order.
        for (const auto& p : c.presentes) EXPECT_NE(std::find(l.begin(), l.end(), p), l.end()) << c.about << ": " << p;
    }
    // Called directly because genererIcs refuses \x01 before any escaping. CR LF counts as one
    // break, a lone CR as another, and the control character disappears.
    EXPECT_EQ(echapperTexteIcs("a\r\nb\rc\x01"), "a\\nb\\nc");
}

// Lengths include the leading space of a continuation but not the CRLF. "SUMMARY:" takes 8 bytes,
// so 100 characters make 108: 75 on the first line, then the 33 left plus a space, 34. With 200
// characters the 208 bytes split into 75, then 74 plus a space, then 59 plus a space.
TEST(Ics, FoldingOnCharacterBoundaries) {
    struct Case {
        const char* about;
        std::string titre;
        std::vector<std::size_t> longueurs;  // bytes of each physical SUMMARY line
    } cases[] = {
        {"100 ASCII characters", std::string(100, 'x'), {75, 34}},
        {"67 characters fill exactly 75 bytes", std::string(67, 'x'), {75}},
        {"an é never split: the first piece stops at 74 bytes", std::string(8, 'a') + [] {
             // Each é takes two bytes in UTF-8. After "SUMMARY:" and eight letters, 59 bytes
             // remain on the first line: 29 é fill 58 of them and the line stops at 74. The other
             // 11 é take 22 bytes, 23 with the leading space.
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
        // rfind with position 0 can only match at the start of the string, which makes it a prefix
        // test.
        auto it = std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("SUMMARY:", 0) == 0; });
        ASSERT_NE(it, l.end());
        std::vector<std::size_t> longueurs;
        // Drops the 8 bytes of "SUMMARY:" so that only the value is rebuilt, while the length
        // recorded next still counts them.
        std::string deplie = it->substr(8);
        longueurs.push_back(it->size());
        // Continuations are recognised by their leading space, so the loop ends at the next
        // property. Just that one character is removed: any further space belongs to the value and
        // must survive unfolding.
        for (++it; it != l.end() && !it->empty() && (*it)[0] == ' '; ++it) {
            longueurs.push_back(it->size());
            deplie += it->substr(1);
        }
        EXPECT_EQ(longueurs, c.longueurs) << c.about;
        EXPECT_EQ(deplie, c.titre) << c.about << ": unfolding gives the value back";
    }
}

TEST(Ics, RefusalsAndNames) {
    // Each row spoils a fresh copy of the valid event. In the UTC row the end looks later on the
    // clock, 11:00 against 10:00, but its offset of 210 minutes puts it at 07:30Z, before the
    // start at 08:00Z; the order is thus judged on instants, not on local times.
    struct Refus {
        const char* about;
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
        // The returned text is ignored: only the refusal code matters here. The fields named by
        // refusals are checked in the next test.
        EXPECT_EQ(codeDe([&] { genererIcs(e); }), r.code) << r.about;
    }
    struct Nom {
        std::string titre, nom;
    } noms[] = {
        {"Réunion d'équipe", "reunion-d-equipe.ics"}, {"  --Point HEBDO 2026--  ", "point-hebdo-2026.ics"},
        {"", "evenement.ics"}, {"été", "ete.ics"}, {"!!!", "evenement.ics"},
        {"Œuvres, Straße & Ça Ærø — Łódź Đà Nẵng", "oeuvres-strasse-ca-aero-lodz-da-nang.ics"},
        {"e\u0301te\u0301 (accents typed apart)", "ete-accents-typed-apart.ics"},
        {"اجتماع الفريق", "evenement.ics"}, {"Встреча 2026", "evenement-2026.ics"},
        // 400 characters: the stem stops after the last whole word within 60 characters.
        {[] {
             // "reunion-equipe" has 14 characters, so four of them joined by hyphens make 59.
             // Adding "-reunion" would give 67, past the limit of 60, and the stem stops after the
             // fourth pair.
             std::string t;
             while (t.size() < 400) t += "Réunion équipe ";
             return t;
         }(),
         "reunion-equipe-reunion-equipe-reunion-equipe-reunion-equipe.ics"},
        {std::string(100, 'x') + " fin", std::string(60, 'x') + ".ics"},
    };
    for (const auto& n : noms) EXPECT_EQ(nomFichierIcs(n.titre), n.nom) << n.titre;
    // With every random bit set, any digit other than f shows what the function imposes: the
    // version digit 4, and the variant bits 10, which turn f (1111) into b (1011).
    Suite s{{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};
    EXPECT_EQ(uuidAleatoire(s.source()), "ffffffff-ffff-4fff-bfff-ffffffffffff");
}

// What the caller gives lands on content lines of its own: nothing in it may end a line,
// hide in it, or make the link anything but a web address.
TEST(Ics, CallerValuesCannotBreakOutOfTheirLine) {
    // Both the code and the field name are compared, since "caractereInterdit" is shared by four
    // fields and only `champ` tells them apart. Literals such as "\x7f" "3" are split because a
    // hexadecimal escape takes in every hex digit that follows; joined, the 3 would become part of
    // the escape.
    struct Refus {
        const char* about;
        std::function<void(EvenementIcs&)> changer;
        const char* code;
        const char* champ;  // "" when the refusal names none
    } refus[] = {
        {"CR LF in the UID would add a property", [](EvenementIcs& e) { e.uid = "abc\r\nATTACH:https://x.test/a"; }, "caractereInterdit", "uid"},
        {"a lone LF in the UID", [](EvenementIcs& e) { e.uid = "abc\nX"; }, "caractereInterdit", "uid"},
        {"a line break inside the title", [](EvenementIcs& e) { e.titre = "Réunion\r\nATTACH:x"; }, "caractereInterdit", "titre"},
        {"a tab inside the title", [](EvenementIcs& e) { e.titre = "Ré\tunion"; }, "caractereInterdit", "titre"},
        {"DEL in the place", [](EvenementIcs& e) { e.lieu = "Salle\x7f" "3"; }, "caractereInterdit", "lieu"},
        {"U+2028 in the place", [](EvenementIcs& e) { e.lieu = "Salle\u2028" "3"; }, "caractereInterdit", "lieu"},
        {"U+0085 (a C1 line break) in the title", [](EvenementIcs& e) { e.titre = "a\u0085" "b"; }, "caractereInterdit", "titre"},
        {"a control character in the description", [](EvenementIcs& e) { e.description = "Ligne 1\nLigne\x01" "2"; }, "caractereInterdit", "description"},
        {"ESC in the description", [](EvenementIcs& e) { e.description = "\x1b[31mrouge"; }, "caractereInterdit", "description"},
        {"a line break in the link", [](EvenementIcs& e) { e.lien = "https://a.test/\r\nATTACH:x"; }, "lienInvalide", ""},
        {"U+2029 in the link", [](EvenementIcs& e) { e.lien = "https://a.test/\u2029x"; }, "lienInvalide", ""},
        {"javascript:", [](EvenementIcs& e) { e.lien = "javascript:alert(1)"; }, "lienNonWeb", ""},
        {"JavaScript: in mixed case", [](EvenementIcs& e) { e.lien = "JavaScript://%0Aalert(1)"; }, "lienNonWeb", ""},
        {"data:", [](EvenementIcs& e) { e.lien = "data:text/html,<script>alert(1)</script>"; }, "lienNonWeb", ""},
        {"file:", [](EvenementIcs& e) { e.lien = "file:///etc/passwd"; }, "lienNonWeb", ""},
        {"another scheme", [](EvenementIcs& e) { e.lien = "ftp://exemple.test/a"; }, "lienNonWeb", ""},
        {"no scheme", [](EvenementIcs& e) { e.lien = "exemple.test/agenda"; }, "lienNonWeb", ""},
        {"a scheme without //", [](EvenementIcs& e) { e.lien = "https:exemple.test"; }, "lienNonWeb", ""},
        {"no host", [](EvenementIcs& e) { e.lien = "https:///agenda"; }, "lienNonWeb", ""},
        {"a user but no host", [](EvenementIcs& e) { e.lien = "http://moi@/agenda"; }, "lienNonWeb", ""},
        {"a space in the host", [](EvenementIcs& e) { e.lien = "https://exem ple.test/"; }, "lienNonWeb", ""},
        {"a port that is not a number", [](EvenementIcs& e) { e.lien = "https://exemple.test:http/"; }, "lienNonWeb", ""},
        {"a line break in the time stamp", [](EvenementIcs& e) { e.horodatage = "20261215T083000Z\r\nX:y"; }, "argument", "horodatage"},
        {"a time stamp that does not exist", [](EvenementIcs& e) { e.horodatage = "20260230T083000Z"; }, "argument", "horodatage"},
    };
    for (const auto& r : refus) {
        auto e = base();
        r.changer(e);
        try {
            genererIcs(e);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << r.about << ": accepted";
        } catch (const engine::EngineError& x) {
            EXPECT_EQ(x.code, r.code) << r.about;
            // The default "" makes a refusal without `champ` equal to the rows that expect none,
            // such as those about the link.
            EXPECT_EQ(x.values.value("champ", ""), r.champ) << r.about;
        }
    }

    // The counterpart of the refusals: input close to the refused kind that must still pass, with
    // the exact line it gives. Tightening a check in the engine should leave these rows green. The
    // description row holds five breaks of different kinds, CR LF counting as one, hence five
    // "\\n" in the expected line.
    struct Accepte {
        const char* about;
        std::function<void(EvenementIcs&)> changer;
        const char* ligne;
    } acceptes[] = {
        {"line breaks typed in the description are written \\n", [](EvenementIcs& e) { e.description = "a\r\nb\rc\nd\u2028" "e\u2029" "f"; },
         "DESCRIPTION:a\\nb\\nc\\nd\\ne\\nf"},
        {"tabs and line breaks around a value are dropped", [](EvenementIcs& e) { e.titre = "\t Réunion \r\n"; }, "SUMMARY:Réunion"},
        {"the scheme in any case, written in lower case", [](EvenementIcs& e) { e.lien = "HTTPS://Exemple.test/Agenda"; },
         "URL:https://Exemple.test/Agenda"},
        {"a user, a port, an IPv6 host", [](EvenementIcs& e) { e.lien = "http://moi@[2001:db8::1]:8080/a"; }, "URL:http://moi@[2001:db8::1]:8080/a"},
        {"a host in another script", [](EvenementIcs& e) { e.lien = "https://café.exemple/été"; }, "URL:https://café.exemple/été"},
    };
    for (const auto& a : acceptes) {
        auto e = base();
        a.changer(e);
        const auto l = lignes(genererIcs(e));
        EXPECT_NE(std::find(l.begin(), l.end(), a.ligne), l.end()) << a.about;
    }
}

// Four steps up from this source file: ics-generator, everyday, tools, then the root that holds
// tests. Moving this file to another depth breaks the path. It starts from __FILE__, so if the
// compiler was given a relative path, the tests must run from a directory where that path
// resolves.
const auto kOracle = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "tests/everyday/ics_oracle.py";

// Tests the interpreter first, so no shell is started without it, then tries the imports and
// discards their error output. The script itself is not looked for: if it is absent the tests fail
// instead of being skipped.
bool oracleAbsent() {
    return !std::filesystem::exists("/usr/bin/python3") ||
           std::system("/usr/bin/python3 -c 'import icalendar, dateutil, zoneinfo' 2>/dev/null") != 0;
}

// What a command prints, and whether it exited with 0.
std::pair<std::string, bool> sortieDe(const std::string& commande) {
    // The command goes through a shell and only its standard output is captured; error messages go
    // wherever the test's own do.
    FILE* p = popen(commande.c_str(), "r");
    if (p == nullptr) return {"", false};
    std::string sortie;
    char tampon[4096];
    // Reads to the end before pclose, so the child can't stay blocked on a full pipe. Appending by
    // length keeps null bytes in the output.
    for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, p)) > 0;) sortie.append(tampon, n);
    // pclose waits for the child and returns its status, so success is known only here. It also
    // releases the stream, which must not be used afterwards.
    return {sortie, pclose(p) == 0};
}

// The entry's file read back by the oracle.
engine::Json luParOracle(const std::vector<std::uint8_t>& octets) {
    // The process number keeps test processes running side by side from sharing a file. Within one
    // process the name is reused, which works because each call removes the file before returning.
    const auto chemin = std::filesystem::temp_directory_path() / ("quorix-ics-" + std::to_string(::getpid()) + ".ics");
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file closed before the script opens it. A named stream would need an explicit close.
    // Binary mode keeps the CRLF bytes as they are.
    std::ofstream(chemin, std::ios::binary).write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
    const auto [sortie, ok] = sortieDe("/usr/bin/python3 " + kOracle.string() + " " + chemin.string());
    std::filesystem::remove(chemin);
    EXPECT_TRUE(ok) << sortie;
    // On failure the output may not be JSON, so it is not parsed. Callers must check for the empty
    // object before reading any key.
    return ok ? engine::Json::parse(sortie) : engine::Json::object();
}

// The file read back by an independent reader (the icalendar package).
TEST(Ics, IndependentReaderAgrees) {
    if (oracleAbsent()) GTEST_SKIP() << "python3-icalendar or python3-dateutil is not installed";
    // This event is never given to genererIcs: it holds the values sent as arguments below and
    // then serves as the expected result.
    auto e = base();
    // Over 75 bytes, with a comma, a semicolon, a backslash and non-ASCII characters: the reader
    // returns the same title only if folding and escaping can both be undone.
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
    enregistrer_ics_generator(registry);
    // No time stamp is passed, so the entry takes the clock's and the file's bytes differ between
    // runs; none of the checks below reads it. The UID is passed because it is compared.
    engine::Json args = {{"titre", e.titre}, {"lieu", e.lieu}, {"description", e.description}, {"lien", e.lien},
                         {"debut", e.debut}, {"fin", e.fin}, {"decalageDebut", 120}, {"decalageFin", 120},
                         {"repetition", e.repetition}, {"occurrences", 6}, {"rappel", 1440}, {"statut", "annule"},
                         {"occupe", false}, {"uid", e.uid}};
    std::vector<engine::File> fichiers;
    const auto r = engine::runToJson(registry, "ics-generator", {args}, fichiers);
    ASSERT_TRUE(r["ok"]) << r.dump();
    ASSERT_EQ(fichiers.size(), 1u);
    EXPECT_EQ(fichiers[0].type, "text/calendar");
    EXPECT_EQ(fichiers[0].name, nomFichierIcs(e.titre));
    // The text returned in the result and the bytes of the file must be identical, so that a
    // preview and a download can't differ.
    EXPECT_EQ(std::string(fichiers[0].bytes.begin(), fichiers[0].bytes.end()), r["value"]["texte"].get<std::string>());

    const auto lu = luParOracle(fichiers[0].bytes);
    ASSERT_FALSE(lu.empty());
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
    EXPECT_EQ(lu["alarms"][0]["trigger_minutes"], 1440);
    EXPECT_EQ(lu["alarms"][0]["description"], e.titre);
    // Without a zone, a repeating event stays in UTC: six months at 08:00Z.
    ASSERT_EQ(lu["occurrences"].size(), 6u);
    // Index 5 is the sixth start: 3 May plus five months is 3 October. The end stays 90 minutes
    // after the start.
    EXPECT_EQ(lu["occurrences"][5], engine::Json::array({"20261003T080000Z", "20261003T093000Z"}));
}

// A repeating event in its zone: the oracle expands the rule through the file's own
// VTIMEZONE and through the system's time-zone database, which must agree occurrence by
// occurrence across the changes of clock, north and south, in a zone that dropped its
// daylight time during the span and in one that has none. The zone's changes handed to
// the engine come from that database too, as the page takes them from the browser's.
TEST(Ics, RepeatingEventsKeepTheirLocalHour) {
    if (oracleAbsent()) GTEST_SKIP() << "python3-icalendar or python3-dateutil is not installed";
    // `debuts` pins only a few occurrences, by index from 0. On the 31st, the five monthly starts
    // fall in January, March, May, July and August, so index 4 is 31 August. In the São Paulo row,
    // index 55 is 385 days after 2 October 2017, that is 22 October 2018.
    struct Cas {
        const char* about;
        const char* zone;
        const char* debut;
        const char* fin;
        const char* repetition;
        int occurrences;
        const char* jusqua;  // a UTC date past a year after the last end
        std::vector<std::pair<std::size_t, const char*>> debuts;  // occurrence → its start in UTC
        // The default value lets a row leave this out when it has no particular line to look for.
        std::vector<std::string> lignes = {};                     // lines the file holds
    } cas[] = {
        {"Paris, weekly at 10:00 across the autumn change: 08:00Z, then 09:00Z", "Europe/Paris", "2026-10-13T10:00",
         "2026-10-13T11:00", "hebdomadaire", 4, "2028-01-01", {{0, "20261013T080000Z"}, {1, "20261020T080000Z"}, {2, "20261027T090000Z"}},
         {"RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"}},
        {"Paris, weekly from the day of the spring change: the October changes of the span (26th, 25th) are the last Sunday, "
         "not the fourth",
         "Europe/Paris", "2026-03-29T10:00", "2026-03-29T11:00", "hebdomadaire", 3, "2027-06-01", {{0, "20260329T080000Z"}},
         {"RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU"}},
        {"Paris, monthly on the 31st: months without one are skipped, spring is crossed", "Europe/Paris", "2026-01-31T10:00",
         "2026-01-31T10:30", "mensuelle", 5, "2027-10-01", {{0, "20260131T090000Z"}, {1, "20260331T080000Z"}, {4, "20260831T080000Z"}}},
        {"Sydney, weekly at 18:30 across the October start of daylight time", "Australia/Sydney", "2026-09-22T18:30",
         "2026-09-22T20:00", "hebdomadaire", 4, "2027-12-01", {{1, "20260929T083000Z"}, {2, "20261006T073000Z"}}},
        {"Santiago, daily at 09:00 across the April end of daylight time (a Sunday on or after the 2nd)", "America/Santiago",
         "2027-04-01T09:00", "2027-04-01T10:00", "quotidienne", 6, "2028-06-01", {{2, "20270403T120000Z"}, {3, "20270404T130000Z"}}},
        {"São Paulo, weekly from October 2017: daylight time began on the third Sunday of October, in November in 2018, "
         "and was dropped in 2019",
         "America/Sao_Paulo", "2017-10-02T10:00", "2017-10-02T11:00", "hebdomadaire", 120, "2021-03-01",
         {{0, "20171002T130000Z"}, {3, "20171023T120000Z"}, {55, "20181022T130000Z"}, {57, "20181105T120000Z"}, {109, "20191104T130000Z"}}},
        {"Tokyo, no change of clock: one observance", "Asia/Tokyo", "2026-10-13T10:00", "2026-10-13T11:00", "hebdomadaire", 10,
         "2028-01-01", {{0, "20261013T010000Z"}, {9, "20261215T010000Z"}}},
    };
    engine::Registry registry;
    enregistrer_ics_generator(registry);
    for (const auto& c : cas) {
        // Asks the script for the zone's changes up to the given date, passes them to the tool and
        // returns the file's bytes. The end of the list is the only thing that varies between two
        // calls for the same row.
        const auto texte = [&](const char* jusqua) {
            const auto [z, ok] = sortieDe("/usr/bin/python3 " + kOracle.string() + " --zone " + c.zone + " " + c.debut + " " + c.fin + " " + jusqua);
            EXPECT_TRUE(ok) << z;
            const auto zone = engine::Json::parse(z);
            engine::Json args = {{"titre", "Cours"}, {"debut", c.debut}, {"fin", c.fin}, {"decalageDebut", zone["decalageDebut"]},
                                 {"decalageFin", zone["decalageFin"]}, {"repetition", c.repetition}, {"occurrences", c.occurrences},
                                 {"uid", "0f8fad5b-d9cb-469f-a165-70867728950e"}, {"horodatage", "20261215T083000Z"}, {"fuseau", c.zone},
                                 {"transitions", zone["transitions"]}};
            std::vector<engine::File> fichiers;
            const auto r = engine::runToJson(registry, "ics-generator", {args}, fichiers);
            EXPECT_TRUE(r["ok"]) << c.about << ": " << r.dump();
            // An ASSERT can't be used in a lambda that returns a value, so a failed run comes back
            // as an empty vector and the ASSERT after the call stops the test.
            return fichiers.empty() ? std::vector<std::uint8_t>{} : fichiers[0].bytes;
        };
        const auto octets = texte(c.jusqua);
        ASSERT_FALSE(octets.empty()) << c.about;
        // The second list runs to 2040 and may hold many more changes. Equal bytes show that the
        // engine cuts the list to its own span; the comparison relies on the fixed UID and time
        // stamp.
        EXPECT_EQ(octets, texte("2040-01-01")) << c.about << ": changes past the span leave the file as it is";
        const auto lu = luParOracle(octets);
        ASSERT_FALSE(lu.empty()) << c.about;
        EXPECT_EQ(lu["tzid"], c.zone) << c.about;
        // Must be an ASSERT: the loop over `debuts` reads the list by index and needs it to have
        // its full length.
        ASSERT_EQ(lu["occurrences"].size(), static_cast<std::size_t>(c.occurrences)) << c.about;
        EXPECT_EQ(lu["occurrences"], lu["occurrencesSystemZone"]) << c.about;
        // The two expansions above could agree and both be wrong, so these written-out UTC starts
        // tie them to known instants.
        for (const auto& [i, debut] : c.debuts) EXPECT_EQ(lu["occurrences"][i][0], debut) << c.about << ": occurrence " << i;
        const auto l = lignes(std::string(octets.begin(), octets.end()));
        // The whole line must match, so a yearly rule bounded by COUNT would not be found: these
        // rows also check that the rule is left open.
        for (const auto& x : c.lignes) EXPECT_NE(std::find(l.begin(), l.end(), x), l.end()) << c.about << ": " << x;
    }
}

}  // namespace
}  // namespace quorix::everyday::mecanismes
