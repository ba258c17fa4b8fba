// The ics-generator entries: a random UID, and {titre, lieu, description, lien, debut, fin,
// decalageDebut, decalageFin, journee, occupe, rappel, repetition, occurrences, statut,
// uid, horodatage, fuseau, transitions: [{instant, avant, apres}…]} → {texte, nom} with
// the .ics file.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace quorix::everyday::mecanismes {
namespace {

using core::aleaSysteme;
using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

bool booleen(const Json& args, const char* cle, bool defaut) { return engine::flag(args, cle, defaut); }

// Reads the argument as a double and accepts it only when it is finite, whole and within
// ±1,000,000. The range test makes the cast to int exact: 90 passes, while 90.5 and 1e7 raise
// "argument" with the field's name in `champ`.
int entier(const Json& args, const char* cle, int defaut) {
    const double v = number(args, cle, defaut);
    if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e6)
        throw EngineError("argument", std::string("Nombre entier attendu : ") + cle + ".", {{"champ", cle}});
    return static_cast<int>(v);
}

// The zone's changes of offset: [{instant (s), avant, apres (min)}…], in order.
std::vector<TransitionFuseau> transitions(const Json& args) {
    std::vector<TransitionFuseau> t;
    // A missing or null list means no changes of offset and gives an empty vector, not an error.
    if (!args.contains("transitions") || args["transitions"].is_null()) return t;
    // This lambda throws on every call, so the checks below can call it and then go on as if the
    // value were valid. A version that returned would let bad values through.
    const auto refuser = [] {
        throw EngineError("argument", "Changements d’heure attendus : [{instant, avant, apres}…] en nombres entiers.",
                          {{"champ", "transitions"}});
    };
    const Json& liste = args["transitions"];
    if (!liste.is_array() || liste.size() > 10000) refuser();
    // Each field brings its own bound: 1e12 for the instant, 1e6 for the offsets. Whole doubles
    // are exact up to 1e12, so the casts in the loop lose nothing.
    const auto entierDe = [&](const Json& x, const char* cle, double limite) {
        // The order matters: a key is looked up only once the element is known to be an object
        // that holds it.
        if (!x.is_object() || !x.contains(cle) || !x[cle].is_number()) refuser();
        const double v = x[cle].get<double>();
        if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > limite) refuser();
        return v;
    };
    // The array's order is kept. One bad entry rejects the whole list, since the throw discards
    // what was already collected.
    for (const Json& x : liste)
        t.push_back({static_cast<std::int64_t>(entierDe(x, "instant", 1e12)), static_cast<int>(entierDe(x, "avant", 1e6)),
                     static_cast<int>(entierDe(x, "apres", 1e6))});
    return t;
}

// Fills the event field by field, completes the identifier and timestamp, then generates the text.
// Each read is its own statement, so when several arguments are bad the first one in this order is
// reported, before any file is built.
Result ics(const Call& c) {
    EvenementIcs e;
    e.titre = text(c.args, "titre");
    e.lieu = text(c.args, "lieu");
    e.description = text(c.args, "description");
    e.lien = text(c.args, "lien");
    e.debut = text(c.args, "debut");
    e.fin = text(c.args, "fin");
    e.decalageDebut = entier(c.args, "decalageDebut", 0);
    e.decalageFin = entier(c.args, "decalageFin", 0);
    e.journee = booleen(c.args, "journee", false);
    e.occupe = booleen(c.args, "occupe", true);
    e.rappel = entier(c.args, "rappel", 0);
    e.repetition = text(c.args, "repetition", "aucune");
    e.occurrences = entier(c.args, "occurrences", 10);
    e.statut = text(c.args, "statut", "confirme");
    e.uid = text(c.args, "uid");
    // A caller's own uid is kept; only an empty one draws on the system's randomness.
    if (e.uid.empty()) e.uid = uuidAleatoire(aleaSysteme);
    e.horodatage = text(c.args, "horodatage");
    // The clock is read only when no timestamp was given. Sending both `uid` and `horodatage`
    // therefore keeps random and current-time values out of the event.
    if (e.horodatage.empty()) e.horodatage = horodatageMaintenant();
    e.fuseau = text(c.args, "fuseau");
    e.transitions = transitions(c.args);
    const std::string contenu = genererIcs(e);
    const std::string nom = nomFichierIcs(e.titre);
    // The same content goes out twice, as `texte` in the JSON and byte for byte as the file, and
    // `nom` names both.
    return {{{"texte", contenu}, {"nom", nom}}, {{nom, "text/calendar", std::vector<std::uint8_t>(contenu.begin(), contenu.end())}}};
}

}  // namespace
}  // namespace quorix::everyday::mecanismes

namespace quorix::everyday {

void enregistrer_ics_generator(engine::Registry& registry) {
    using namespace mecanismes;
    // This entry ignores its arguments. A caller can fetch a UID here and send it back as `uid` to
    // the main entry, which then keeps it.
    registry.add({"ics-generator.uid", "ics-generator", "Fichier ICS : un UID aléatoire → {uid}",
                  [](const engine::Call&) { return engine::Result{{{"uid", uuidAleatoire(aleaSysteme)}}, {}}; }});
    registry.add({"ics-generator", "ics-generator",
                  "Fichier ICS : {titre, lieu, description, lien, debut, fin, decalageDebut, decalageFin, journee, occupe, rappel, "
                  "repetition, occurrences, statut, uid, horodatage, fuseau, transitions} → {texte, nom} + le fichier .ics",
                  ics});
}

}  // namespace quorix::everyday
