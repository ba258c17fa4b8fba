// The ab-test entry: {visiteursA, conversionsA, visiteursB, conversionsB, confiance (%),
// test: bilateral|unilateral} → the rates, the test, the intervals, the power and the
// planning rows.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "chiffres.h"

namespace quorix::marketing {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;

namespace {

// Shared by both versions so that wilsonA and wilsonB carry the same keys.
Json intervalle(const IntervalleWilson& w) {
    return {{"taux", w.p}, {"bas", w.low}, {"haut", w.high}, {"centre", w.centre}, {"demiLargeur", w.half}, {"z", w.z}};
}

// Checks the tail choice, reads the figures, runs analyserTestAb and lays its result out as JSON.
// An unknown test name is refused before any count is read, so that error comes first when several
// arguments are wrong.
Result abTest(const Call& c) {
    const std::string test = engine::text(c.args, "test", "bilateral");
    if (test != "bilateral" && test != "unilateral") throw EngineError("argument", "Test inconnu : " + test + ".", {{"champ", "test"}});
    AbEntree e;
    e.visiteursA = lire(c.args, "visiteursA");
    e.conversionsA = lire(c.args, "conversionsA");
    e.visiteursB = lire(c.args, "visiteursB");
    e.conversionsB = lire(c.args, "conversionsB");
    // Read without lire, so the kPlafond bound is not applied here; the 50 to 99.9 check in
    // analyserTestAb does the bounding and also refuses NaN.
    e.confiance = engine::number(c.args, "confiance", 95);
    e.queue = test == "bilateral" ? Queue::bilaterale : Queue::unilaterale;
    const auto r = analyserTestAb(e);
    const auto& t = r.test;
    Json plan = Json::array();
    for (const auto& p : r.plan) plan.push_back({{"amelioration", p.amelioration}, {"cible", p.cible}, {"visiteursParVersion", p.visiteurs}});
    // The nested intervalle reuses the keys erreurType and z for other values: seUnpooled and zc,
    // not the se and z of the test above it. The relative difference and the power pass through
    // figure because they may have no value, as the power has none for equal rates, and then
    // become null.
    return {{{"tauxA", t.p1}, {"tauxB", t.p2}, {"ecart", t.diff}, {"ecartRelatif", figure(t.relative)},
             {"proportionCommune", t.pooled}, {"erreurType", t.se}, {"z", t.z}, {"pValeur", t.pValue},
             {"chi2", t.chi2}, {"z2", t.z * t.z}, {"alpha", r.alpha}, {"verdict", r.verdict}, {"meilleure", r.meilleure},
             {"intervalle", {{"bas", t.low}, {"haut", t.high}, {"erreurType", t.seUnpooled}, {"z", t.zc},
                             {"contientZero", r.intervalleContientZero}}},
             {"wilsonA", intervalle(r.wilsonA)}, {"wilsonB", intervalle(r.wilsonB)},
             {"puissance", figure(r.puissance)}, {"plan", plan}},
            {}};
}

}  // namespace

// The handler sits in the unnamed namespace, so this registration is how code outside the file
// reaches it.
void enregistrer_ab_test(engine::Registry& registry) {
    registry.add({"ab-test", "ab-test",
                  "Test A/B : {visiteursA, conversionsA, visiteursB, conversionsB, confiance, test} → {z, pValeur, verdict…}", abTest});
}

}  // namespace quorix::marketing
