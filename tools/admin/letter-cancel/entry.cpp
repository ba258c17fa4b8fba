// The letter-cancel entry: {envoi (AAAA-MM-JJ), preavis, unite: none|days|working|weeks|
// months, pays: ma|fr|be|other, aujourdhui} → {etat, immediat, dateEffet, ramene, n, unite,
// jourDepart, jourArrivee, feriesSautes, feriesConnus, regle, joursRestants}: figures the
// page words in its language (`regle` is the French sentence, for the runner).
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::admin {
namespace {

engine::Result resiliation(const engine::Call& c) {
    const std::string envoi = engine::text(c.args, "envoi");
    std::optional<double> preavis;
    if (const auto it = c.args.find("preavis"); it != c.args.end() && !it->is_null()) preavis = engine::number(c.args, "preavis");
    const std::string unite = engine::text(c.args, "unite", "months");
    if (unite != "none" && unite != "days" && unite != "working" && unite != "weeks" && unite != "months")
        throw engine::EngineError("argument", "Unité de préavis inconnue : unite.", {{"champ", "unite"}});
    const std::string pays = engine::text(c.args, "pays", "ma");
    const std::string aujourdhui = engine::text(c.args, "aujourdhui");
    const EffetResiliation r = dateEffet(envoi, preavis, unite, pays, aujourdhui);
    engine::Json v = {{"etat", r.etat}};
    if (r.etat != "ok") return {v, {}};
    v["immediat"] = r.immediat;
    v["dateEffet"] = isoOf(r.effet);
    v["joursRestants"] = r.joursRestants;
    v["unite"] = unite;
    if (r.calcul) {
        v["ramene"] = r.calcul->clamped;
        v["n"] = r.calcul->n;
        v["jourDepart"] = r.envoi.jour;
        v["jourArrivee"] = r.effet.jour;
        v["feriesSautes"] = r.calcul->holidays;
        v["feriesConnus"] = r.calcul->holidaysKnown;
        v["regle"] = r.calcul->rule;
    } else {
        v["ramene"] = false;
    }
    return {v, {}};
}

}  // namespace

void enregistrer_letter_cancel(engine::Registry& registry) {
    registry.add({"letter-cancel", "letter-cancel",
                  "Date d'effet d'une résiliation : {envoi, preavis, unite: none|days|working|weeks|months, pays, aujourdhui} → {etat, dateEffet, ramene, regle, joursRestants}",
                  resiliation});
}

}  // namespace quorix::admin
