// The study-ui entries: the revision plan {chapitres, debut, examen, minutes, entetes?} →
// {seances, chapitres, chapitresIgnores, joursDisponibles, chapitresParJour…} with
// planning-revisions.csv, and the grade needed {moyenneActuelle,
// poidsActuel, poidsSuivant, objectif, maximum} → {necessaire, atteignable, dejaAtteint}.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <cstdint>
#include <vector>

namespace quorix::everyday {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::text;

namespace {

// Gives the grade needed and returns no file. Each of the five fields may be left out or null: an
// empty call is worked out with average 10, weights 1 and 1, target 10 and maximum 20.
Result noteFinale(const Call& c) {
    // Missing or non-numeric values get the tool's own message rather than the generic one.
    auto lire = [&](const char* k, double defaut) {
        // contains is tested before args[k], because indexing a const JSON object cannot create a
        // key that is absent.
        if (!c.args.contains(k) || c.args[k].is_null()) return defaut;
        if (!c.args[k].is_number()) throw EngineError("nombresInvalides", "Indiquez des nombres valides.");
        return c.args[k].get<double>();
    };
    // The braced list fills the input struct by position, so its order must stay that of the
    // struct's fields.
    const auto r = noteFinaleNecessaire({lire("moyenneActuelle", 10), lire("poidsActuel", 1), lire("poidsSuivant", 1), lire("objectif", 10),
                                         lire("maximum", 20)});
    return {{{"necessaire", r.necessaire}, {"atteignable", r.atteignable}, {"dejaAtteint", r.dejaAtteint}, {"maximum", r.maximum}}, {}};
}

// Checks the optional fields itself, then builds the JSON and the CSV from a single call to
// planifierRevisions, so both carry the same sessions.
Result plan(const Call& c) {
    std::vector<std::string> entetes;
    if (c.args.contains("entetes") && !c.args["entetes"].is_null()) {
        const Json& h = c.args["entetes"];
        // Four headings or none: a lone string or an array of three is refused, with champ naming
        // the field for the caller.
        if (!h.is_array() || h.size() != 4) throw EngineError("argument", "Quatre intitulés de colonnes attendus : entetes.", {{"champ", "entetes"}});
        for (const auto& x : h) {
            // Tested before get, so that a number among the headings gives an EngineError rather
            // than the JSON library's own type exception.
            if (!x.is_string()) throw EngineError("argument", "Texte attendu : entetes.", {{"champ", "entetes"}});
            entetes.push_back(x.get<std::string>());
        }
    }
    double minutes = 30;
    if (c.args.contains("minutes") && !c.args["minutes"].is_null()) {
        // Only the type is tested here: "60" as text is refused, while the number 1000 goes on to
        // planifierRevisions.
        if (!c.args["minutes"].is_number()) throw EngineError("dureeInvalide", "La durée doit être comprise entre 5 et 480 minutes.");
        minutes = c.args["minutes"].get<double>();
    }
    const auto p = planifierRevisions({text(c.args, "chapitres"), text(c.args, "debut"), text(c.args, "examen"), minutes});
    Json seances = Json::array();
    for (const auto& s : p.seances)
        seances.push_back({{"date", s.date}, {"chapitre", s.chapitre}, {"cycle", s.cycle}, {"minutes", s.minutes}});
    const std::string csv = csvPlanning(p.seances, entetes);
    return {{{"seances", seances}, {"chapitres", p.chapitres}, {"chapitresIgnores", p.chapitresIgnores}, {"examen", p.examen},
             {"minutes", p.minutes}, {"intervalles", intervallesRevision()}, {"joursDisponibles", p.joursDisponibles},
             {"chapitresParJour", p.chapitresParJour}},
            {{"planning-revisions.csv", "text/csv;charset=utf-8", std::vector<std::uint8_t>(csv.begin(), csv.end())}}};
}

}  // namespace

void enregistrer_study_ui(engine::Registry& registry) {
    registry.add({"study-ui.plan", "study-ui", "Planning de révisions : {chapitres, debut, examen, minutes, entetes?} → {seances…} + planning-revisions.csv", plan});
    registry.add({"study-ui.final", "study-ui",
                  "Note nécessaire : {moyenneActuelle, poidsActuel, poidsSuivant, objectif, maximum} → {necessaire, atteignable, dejaAtteint}", noteFinale});
}

}  // namespace quorix::everyday
