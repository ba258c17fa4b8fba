// The unit-convert entries: {grandeur, de, vers, valeur} → {resultat}, and the quantities with
// their units.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::everyday {

using engine::Call;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

namespace {

// Lets the EngineErrors of convertirUnite pass through to the caller. For example, longueur from
// ft to in with valeur 1 gives {resultat: 12}.
Result unites(const Call& c) {
    const std::string grandeur = text(c.args, "grandeur");
    const std::string de = text(c.args, "de");
    const std::string vers = text(c.args, "vers");
    const double valeur = number(c.args, "valeur");
    return {{{"resultat", convertirUnite(grandeur, de, vers, valeur)}}, {}};
}

// Sends the identifiers only, in the table's order; the factors stay in the engine, so a unit
// added to grandeurs() appears here without further change.
Result unitesListe(const Call&) {
    Json liste = Json::array();
    for (const auto& g : grandeurs()) {
        Json ids = Json::array();
        for (const auto& u : g.unites) ids.push_back(u.id);
        liste.push_back({{"id", g.id}, {"unites", ids}});
    }
    return {{{"grandeurs", liste}}, {}};
}

}  // namespace

// The names given here are the ones callers use to reach each function, so renaming one breaks
// them.
void enregistrer_unit_convert(engine::Registry& registry) {
    registry.add({"unit-convert", "unit-convert", "Unités : {grandeur, de, vers, valeur} → {resultat}", unites});
    registry.add({"unit-convert.unites", "unit-convert", "Unités : les grandeurs et leurs unités", unitesListe});
}

}  // namespace quorix::everyday
