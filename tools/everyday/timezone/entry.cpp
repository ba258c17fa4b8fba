// The timezone entry. One pass of the conversion: {local: AAAA-MM-JJTHH:MM, decalage
// (minutes)} → {localMs, instant}. The whole conversion, by resoudreHeureLocale's rule:
// {local, decalages: [[instant, minutes]…]} → {localMs, aLire: [instant…]} while the engine
// needs the zone's offset at more instants (the page reads them and calls again with them
// added, twice at most), then {localMs, instant, situation: normale|repetee|sautee,
// decalage, autreDecalage, autreInstant?}.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace quorix::everyday::mecanismes {
namespace {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

// The instants whose offset the page has still to read.
struct DecalagesManquants {
    std::vector<double> instants;
};

// The offsets the page has read: [[instant (ms), offset (minutes)]…].
std::map<double, double> decalagesLus(const Json& v) {
    const auto refus = [] { return EngineError("argument", "Décalages attendus : [[instant, minutes]…].", {{"champ", "decalages"}}); };
    if (!v.is_array()) throw refus();
    std::map<double, double> lus;
    for (const auto& x : v) {
        if (!x.is_array() || x.size() != 2 || !x[0].is_number() || !x[1].is_number()) throw refus();
        const double t = x[0].get<double>(), d = x[1].get<double>();
        if (!std::isfinite(t) || !std::isfinite(d) || std::fabs(d) > 18 * 60) throw refus();
        lus[t] = d;
    }
    return lus;
}

Result fuseau(const Call& c) {
    const double local = heureLocaleMs(text(c.args, "local"));
    if (!c.args.contains("decalages") || c.args["decalages"].is_null()) {
        // One pass; the page used to make two, reading the offset between them.
        const double decalage = number(c.args, "decalage", 0);
        return {{{"localMs", local}, {"instant", instantSelonDecalage(local, decalage)}}, {}};
    }
    const auto lus = decalagesLus(c.args["decalages"]);
    const DecalagesZone lire = [&](const std::vector<double>& instants) {
        std::vector<double> out;
        DecalagesManquants manquants;
        for (double t : instants) {
            const auto it = lus.find(t);
            if (it != lus.end()) out.push_back(it->second);
            else if (std::find(manquants.instants.begin(), manquants.instants.end(), t) == manquants.instants.end()) manquants.instants.push_back(t);
        }
        if (!manquants.instants.empty()) throw manquants;
        return out;
    };
    try {
        const auto r = resoudreHeureLocale(local, lire);
        Json v = {{"localMs", local}, {"instant", r.instant}, {"situation", nomSituation(r.situation)}, {"decalage", r.decalage},
                  {"autreDecalage", r.autreDecalage}};
        if (r.situation == Situation::repetee) v["autreInstant"] = r.autreInstant;
        return {v, {}};
    } catch (const DecalagesManquants& m) {
        return {{{"localMs", local}, {"aLire", m.instants}}, {}};
    }
}

}  // namespace
}  // namespace quorix::everyday::mecanismes

namespace quorix::everyday {

void enregistrer_timezone(engine::Registry& registry) {
    using namespace mecanismes;
    registry.add({"timezone", "timezone",
                  "Heure dans le monde : {local: AAAA-MM-JJTHH:MM, decalage (minutes)} → {localMs, instant}, ou {local, decalages: "
                  "[[instant, minutes]…]} → {aLire…} puis {instant, situation, decalage…}",
                  fuseau});
}

}  // namespace quorix::everyday
