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

// Picks the conversion from `bloc`, reads only the fields that one needs, and returns its figures
// as JSON with no file. Range and unit errors come from the conversion functions.
Result cuisine(const Call& c) {
    const std::string bloc = text(c.args, "bloc");
    // Arguments are read one statement each: the order of a call's arguments is the
    // compiler's, and every build must name the same missing field first.
    if (bloc == "volume") {
        const double quantite = number(c.args, "quantite");
        const std::string de = text(c.args, "de");
        const std::string vers = text(c.args, "vers");
        return {{{"resultat", convertirVolumeCuisine(quantite, de, vers)}}, {}};
    }
    if (bloc == "poids" || bloc == "volumeDepuisPoids") {
        // One variable holds either input: a count of measures for "poids", a weight in grams for
        // "volumeDepuisPoids".
        const double quantite = number(c.args, bloc == "poids" ? "quantite" : "grammes");
        const std::string mesure = text(c.args, "mesure");
        const std::string ingredient = text(c.args, "ingredient");
        // Both functions return the same structure, so the reply has the same three keys either
        // way. For "poids" `quantite` echoes the input, rounded; for "volumeDepuisPoids" it is the
        // computed answer.
        const auto r = bloc == "poids" ? volumeVersPoids(quantite, mesure, ingredient) : poidsVersVolume(quantite, mesure, ingredient);
        return {{{"ml", r.ml}, {"grammes", r.grammes}, {"quantite", r.quantite}}, {}};
    }
    if (bloc == "four") {
        const double valeur = number(c.args, "valeur");
        // Without a unit the temperature is read as Celsius.
        const std::string unite = text(c.args, "unite", "c");
        const auto r = convertirFour(valeur, unite);
        return {{{"celsius", r.celsius}, {"fahrenheit", r.fahrenheit}, {"thermostat", r.thermostat}}, {}};
    }
    // Reached by every other `bloc`, the empty one included.
    throw EngineError("argument", "Bloc inconnu : " + bloc + ".", {{"champ", "bloc"}});
}

// Built from the very tables the conversions search, so each id listed here is one they accept.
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
