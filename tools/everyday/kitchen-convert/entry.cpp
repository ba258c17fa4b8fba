// The kitchen-convert entries: {bloc: volume|poids|volumeDepuisPoids|four, …}, and the
// measures and ingredients.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::everyday {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

namespace {

Result cuisine(const Call& c) {
    const std::string bloc = text(c.args, "bloc");
    if (bloc == "volume")
        return {{{"resultat", convertirVolumeCuisine(number(c.args, "quantite"), text(c.args, "de"), text(c.args, "vers"))}}, {}};
    if (bloc == "poids" || bloc == "volumeDepuisPoids") {
        const auto r = bloc == "poids" ? volumeVersPoids(number(c.args, "quantite"), text(c.args, "mesure"), text(c.args, "ingredient"))
                                       : poidsVersVolume(number(c.args, "grammes"), text(c.args, "mesure"), text(c.args, "ingredient"));
        return {{{"ml", r.ml}, {"grammes", r.grammes}, {"quantite", r.quantite}}, {}};
    }
    if (bloc == "four") {
        const auto r = convertirFour(number(c.args, "valeur"), text(c.args, "unite", "c"));
        return {{{"celsius", r.celsius}, {"fahrenheit", r.fahrenheit}, {"thermostat", r.thermostat}}, {}};
    }
    throw EngineError("argument", "Bloc inconnu : " + bloc + ".", {{"champ", "bloc"}});
}

Result cuisineListe(const Call&) {
    Json mesures = Json::array(), ingr = Json::array();
    for (const auto& m : mesuresCuisine()) mesures.push_back({{"id", m.id}, {"ml", m.ml}});
    for (const auto& i : ingredients()) ingr.push_back({{"id", i.id}, {"densite", i.densite}});
    return {{{"mesures", mesures}, {"ingredients", ingr}}, {}};
}

}  // namespace

void enregistrer_kitchen_convert(engine::Registry& registry) {
    registry.add({"kitchen-convert", "kitchen-convert", "Cuisine : {bloc: volume|poids|volumeDepuisPoids|four, …}", cuisine});
    registry.add({"kitchen-convert.donnees", "kitchen-convert", "Cuisine : mesures et ingrédients", cuisineListe});
}

}  // namespace quorix::everyday
