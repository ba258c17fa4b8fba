#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"
#include "calendrier.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quorix::everyday {
void enregistrer_timezone(engine::Registry& registry);
}

namespace quorix::everyday::mecanismes {
namespace {

using essai::codeDe;

// A zone as a list of changes of offset: [[utc ms, before, after]…].
DecalagesZone zone(const engine::Json& changements) {
    return [changements](const std::vector<double>& instants) {
        std::vector<double> out;
        for (double t : instants) {
            double d = changements.at(0).at(1).get<double>();
            for (const auto& c : changements)
                if (c.at(0).get<double>() <= t) d = c.at(2).get<double>();
            out.push_back(d);
        }
        return out;
    };
}

// Python's zoneinfo on a zone for a year: its changes of offset and the instants, with
// fold=0, of wall times around them (tests/everyday/fuseaux_oracle.py).
engine::Json oracle(const std::string& nom, int annee, const std::string& heures = "") {
    const auto script = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "tests/everyday/fuseaux_oracle.py";
    const std::string commande = "/usr/bin/python3 " + script.string() + " " + nom + " " + std::to_string(annee) + " " + heures;
    FILE* p = popen(commande.c_str(), "r");
    if (!p) return nullptr;
    std::string sortie;
    char tampon[4096];
    for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, p)) > 0;) sortie.append(tampon, n);
    if (pclose(p) != 0) return nullptr;
    return engine::Json::parse(sortie);
}

TEST(Fuseau, OneRuleInEveryZoneAsZoneinfoWithFoldZero) {
    if (!std::filesystem::exists("/usr/bin/python3") || std::system("/usr/bin/python3 -c 'import zoneinfo; zoneinfo.ZoneInfo(\"Europe/Paris\")' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 with the time-zone database is not installed";
    // East and west of Greenwich, north and south of the equator: every quarter of an hour
    // around each change of 2026, and an ordinary day of each month.
    for (const char* nom : {"Europe/Paris", "America/New_York", "Australia/Sydney"}) {
        const auto o = oracle(nom, 2026, "2026-10-25T02:30 2026-11-01T01:30 2026-04-05T02:30");
        ASSERT_FALSE(o.is_null()) << nom;
        ASSERT_GE(o["transitions"].size(), 6u) << nom << ": two changes a year";
        const auto lire = zone(o["transitions"]);
        int repetees = 0, sautees = 0;
        for (const auto& h : o["heures"]) {
            const double local = h[0].get<double>();
            const auto r = resoudreHeureLocale(local, lire);
            const std::string situation = h[2];
            const std::string at = std::string(nom) + " at " + std::to_string(local);
            EXPECT_EQ(r.instant, h[1].get<double>()) << at << " (" << situation << ")";
            EXPECT_EQ(nomSituation(r.situation), situation) << at;
            if (situation == "normale") {
                EXPECT_EQ(r.instant + r.decalage * 60000, local) << at;
            } else if (situation == "repetee") {
                ++repetees;
                // Both occurrences read the wall time back; the other one comes later.
                EXPECT_EQ(r.autreInstant + lire({r.autreInstant})[0] * 60000, local) << at;
                EXPECT_GT(r.autreInstant, r.instant) << at;
                EXPECT_GT(r.decalage, r.autreDecalage) << at << ": the offset before the clocks go back";
            } else {
                ++sautees;
                EXPECT_LT(r.decalage, r.autreDecalage) << at << ": the offset before the clocks go forward";
                EXPECT_EQ(r.instant + lire({r.instant})[0] * 60000, local + (r.autreDecalage - r.decalage) * 60000) << at
                    << ": shown as far past the jump as it was typed";
            }
        }
        EXPECT_GE(repetees, 4) << nom;
        EXPECT_GE(sautees, 4) << nom;
    }
    // The repeated half past two in Paris on 25 October 2026: the first time, 00:30 UTC, as in
    // New York on 1 November (01:30 EDT, 05:30 UTC) and in Sydney on 5 April (02:30 AEDT,
    // 15:30 UTC the day before).
    const struct {
        const char* nom;
        const char* local;
        const char* utc;
    } repetees[] = {
        {"Europe/Paris", "2026-10-25T02:30", "2026-10-25T00:30"},
        {"America/New_York", "2026-11-01T01:30", "2026-11-01T05:30"},
        {"Australia/Sydney", "2026-04-05T02:30", "2026-04-04T15:30"},
    };
    for (const auto& c : repetees) {
        const auto r = resoudreHeureLocale(heureLocaleMs(c.local), zone(oracle(c.nom, 2026)["transitions"]));
        EXPECT_EQ(r.situation, Situation::repetee) << c.nom;
        EXPECT_EQ(r.instant, heureLocaleMs(c.utc)) << c.nom;
    }
}

TEST(Fuseau, ThePagesExchangeEndsInThreeCalls) {
    // The page sends the offsets it has read; the engine asks for those it lacks. A zone
    // shaped like Paris in 2026, with the repeated 02:30 of 25 October.
    engine::Registry registre;
    enregistrer_timezone(registre);
    const auto lire = zone(engine::Json::parse("[[1774746000000, 60, 120], [1792890000000, 120, 60]]"));
    engine::Json decalages = engine::Json::array();
    std::vector<engine::File> fichiers;
    engine::Json r;
    int appels = 0;
    do {
        r = engine::runToJson(registre, "timezone", {{{"local", "2026-10-25T02:30"}, {"decalages", decalages}}, {}}, fichiers);
        ASSERT_TRUE(r["ok"]) << r.dump();
        for (const auto& t : r["value"].value("aLire", engine::Json::array()))
            decalages.push_back({t, lire({t.get<double>()})[0]});
    } while (r["value"].contains("aLire") && ++appels < 5);
    EXPECT_EQ(appels, 2) << "two rounds of offsets, then the answer";
    EXPECT_EQ(r["value"]["situation"], "repetee");
    EXPECT_EQ(r["value"]["instant"], heureLocaleMs("2026-10-25T00:30"));
    EXPECT_EQ(r["value"]["autreInstant"], heureLocaleMs("2026-10-25T01:30"));
    EXPECT_EQ(r["value"]["decalage"], 120);
    // One pass under one offset, as before.
    r = engine::runToJson(registre, "timezone", {{{"local", "2026-01-15T12:00"}, {"decalage", 60}}, {}}, fichiers);
    EXPECT_EQ(r["value"]["instant"], heureLocaleMs("2026-01-15T11:00"));

    const std::vector<engine::Json> mauvais = {"x", engine::Json::array({1}), engine::Json::array({engine::Json::array({0, 2000})}),
                                               engine::Json::array({engine::Json::array({"0", 60})})};
    for (const auto& d : mauvais) {
        r = engine::runToJson(registre, "timezone", {{{"local", "2026-01-15T12:00"}, {"decalages", d}}, {}}, fichiers);
        EXPECT_EQ(r["error"]["code"], "argument") << d.dump();
        EXPECT_EQ(r["error"]["values"]["champ"], "decalages") << d.dump();
    }
    EXPECT_EQ(codeDe([] { heureLocaleMs("2026-03-29"); }), "datesManquantes");
    EXPECT_EQ(codeDe([] { instantSelonDecalage(0, 24 * 60); }), "argument");
}

}  // namespace
}  // namespace quorix::everyday::mecanismes
