#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quorix::everyday {

void enregistrer_ics_generator(engine::Registry& registry);  // entry.cpp

}  // namespace quorix::everyday

namespace quorix::everyday::mecanismes {
namespace {

using essai::Suite;
using essai::codeDe;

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

std::vector<std::string> lignes(const std::string& ics) {
    std::vector<std::string> l;
    std::size_t p = 0;
    for (std::size_t q; (q = ics.find("\r\n", p)) != std::string::npos; p = q + 2) l.push_back(ics.substr(p, q - p));
    EXPECT_EQ(p, ics.size()) << "the text ends with CRLF";
    return l;
}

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
    nuit.decalageDebut = nuit.decalageFin = 60;
    auto lien = base();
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
        for (const auto& p : c.presentes) EXPECT_NE(std::find(l.begin(), l.end(), p), l.end()) << c.about << ": " << p;
    }
    EXPECT_EQ(echapperTexteIcs("a\r\nb\rc\x01"), "a\\nb\\nc");
}

TEST(Ics, FoldingOnCharacterBoundaries) {
    struct Case {
        const char* about;
        std::string titre;
        std::vector<std::size_t> longueurs;  // bytes of each physical SUMMARY line
    } cases[] = {
        {"100 ASCII characters", std::string(100, 'x'), {75, 34}},
        {"67 characters fill exactly 75 bytes", std::string(67, 'x'), {75}},
        {"an é never split: the first piece stops at 74 bytes", std::string(8, 'a') + [] {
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
        auto it = std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("SUMMARY:", 0) == 0; });
        ASSERT_NE(it, l.end());
        std::vector<std::size_t> longueurs;
        std::string deplie = it->substr(8);
        longueurs.push_back(it->size());
        for (++it; it != l.end() && !it->empty() && (*it)[0] == ' '; ++it) {
            longueurs.push_back(it->size());
            deplie += it->substr(1);
        }
        EXPECT_EQ(longueurs, c.longueurs) << c.about;
        EXPECT_EQ(deplie, c.titre) << c.about << ": unfolding gives the value back";
    }
}

TEST(Ics, RefusalsAndNames) {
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
        EXPECT_EQ(codeDe([&] { genererIcs(e); }), r.code) << r.about;
    }
    struct Nom {
        const char* titre;
        const char* nom;
    } noms[] = {
        {"Réunion d'équipe", "r-union-d-quipe.ics"}, {"  --Point HEBDO 2026--  ", "point-hebdo-2026.ics"},
        {"", "evenement.ics"}, {"été", "t.ics"}, {"!!!", "evenement.ics"},
    };
    for (const auto& n : noms) EXPECT_EQ(nomFichierIcs(n.titre), n.nom) << n.titre;
    Suite s{{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};
    EXPECT_EQ(uuidAleatoire(s.source()), "ffffffff-ffff-4fff-bfff-ffffffffffff");
}

// The file read back by an independent reader (the icalendar package).
TEST(Ics, IndependentReaderAgrees) {
    const auto script = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "tests/everyday/ics_oracle.py";
    if (!std::filesystem::exists("/usr/bin/python3") || std::system("/usr/bin/python3 -c 'import icalendar' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-icalendar is not installed";
    auto e = base();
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
    EXPECT_EQ(std::string(fichiers[0].bytes.begin(), fichiers[0].bytes.end()), r["value"]["texte"].get<std::string>());

    const auto chemin = std::filesystem::temp_directory_path() / ("quorix-ics-" + std::to_string(::getpid()) + ".ics");
    std::ofstream(chemin, std::ios::binary).write(reinterpret_cast<const char*>(fichiers[0].bytes.data()), fichiers[0].bytes.size());
    const std::string commande = "/usr/bin/python3 " + script.string() + " " + chemin.string();
    FILE* p = popen(commande.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string sortie;
    char tampon[4096];
    for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, p)) > 0;) sortie.append(tampon, n);
    const int statut = pclose(p);
    std::filesystem::remove(chemin);
    ASSERT_EQ(statut, 0) << sortie;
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
    EXPECT_EQ(lu["alarms"][0]["trigger_minutes"], 1440);
    EXPECT_EQ(lu["alarms"][0]["description"], e.titre);
}

}  // namespace
}  // namespace quorix::everyday::mecanismes
