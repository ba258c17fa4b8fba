// The metronome entries: {tempo, temps, subdivision} → the figures and delay times;
// {prochain, pas, maintenant, tempo, temps, subdivision, volume, accent} → the clicks to lay
// on the audio clock and the scheduler's next state; {frappes: [ms…]} → the tapped tempo.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "entrees.h"

#include <algorithm>
#include <cmath>

namespace quorix::music {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;

namespace {

// An empty tempo field is 120; any other number is brought within 20 … 300.
double lireTempo(const Json& args) {
    if (!args.contains("tempo") || args["tempo"].is_null()) return 120;
    return bornerTempo(engine::number(args, "tempo"));
}

int lireTemps(const Json& args) {
    const int t = lireEntier(args, "temps", 1, 12, 4);
    if (t == 10 || t == 11) throw EngineError("argument", "Nombre de temps par mesure inconnu.", {{"champ", "temps"}});
    return t;
}

ReglagesMetronome lireReglages(const Json& args) {
    ReglagesMetronome r;
    r.tempo = lireTempo(args);
    r.temps = lireTemps(args);
    r.subdivision = lireEntier(args, "subdivision", 1, 4, 1);
    r.volume = std::clamp(engine::number(args, "volume", 70), 0.0, 100.0);
    r.accent = engine::flag(args, "accent", true);
    return r;
}

Result figures(const Call& c) {
    const auto r = lireReglages(c.args);
    const auto f = figuresTempo(r.tempo, r.temps, r.subdivision);
    Json delais = Json::array();
    for (const auto& d : f.delais) delais.push_back({{"id", d.id}, {"multiple", d.multiple}, {"ms", d.ms}, {"hz", d.hz}});
    return {{{"tempo", f.tempo}, {"noireMs", f.noireMs}, {"mesureS", f.mesureS}, {"clicMs", f.clicMs},
             {"indication", f.indication}, {"delais", delais}}, {}};
}

Result planification(const Call& c) {
    const auto r = lireReglages(c.args);
    EtatPlanificateur e;
    e.prochain = engine::number(c.args, "prochain");
    e.pas = static_cast<long long>(lireEntier(c.args, "pas", 0, 2000000000, 0));
    const double maintenant = engine::number(c.args, "maintenant");
    const auto clics = planifier(e, maintenant, r);
    Json out = Json::array();
    for (const auto& k : clics)
        out.push_back({{"temps", k.temps}, {"pas", k.pas}, {"battue", k.battue}, {"indice", k.indice}, {"sorte", k.sorte},
                       {"frequence", k.frequence}, {"amplitude", k.amplitude}});
    return {{{"clics", out}, {"prochain", e.prochain}, {"pas", e.pas}}, {}};
}

Result frappe(const Call& c) {
    if (!c.args.contains("frappes") || !c.args["frappes"].is_array())
        throw EngineError("argument", "Liste de frappes attendue.", {{"champ", "frappes"}});
    std::vector<double> f;
    for (const auto& v : c.args["frappes"]) {
        if (!v.is_number()) throw EngineError("argument", "Liste de frappes attendue.", {{"champ", "frappes"}});
        f.push_back(v.get<double>());
    }
    // Only the last taps can count: a page never sends many, and nothing grows with a long list.
    if (f.size() > 1000) f.erase(f.begin(), f.end() - 1000);
    const auto t = tempoFrappe(f);
    Json v = {{"frappes", t.frappes}, {"pret", t.pret}};
    if (t.pret) v.update({{"tempo", t.tempo}, {"retenues", t.retenues}, {"intervalle", t.intervalle}});
    return {v, {}};
}

}  // namespace

void enregistrer_metronome(engine::Registry& registry) {
    registry.add({"metronome", "metronome", "Métronome : {tempo, temps, subdivision} → durées et délais", figures});
    registry.add({"metronome.schedule", "metronome", "Métronome : {prochain, pas, maintenant, réglages} → les clics à placer", planification});
    registry.add({"metronome.tap", "metronome", "Métronome : {frappes: [ms…]} → le tempo battu", frappe});
}

}  // namespace quorix::music
