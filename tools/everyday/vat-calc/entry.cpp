// The vat-calc entries: {montant, taux, sens: ajouter|retirer} → {ht, tva, ttc}, and the
// preset rates.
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

// An unknown sens is refused before montant or taux is read. A call that leaves sens out adds the
// tax.
Result tva(const Call& c) {
    const std::string sens = text(c.args, "sens", "ajouter");
    if (sens != "ajouter" && sens != "retirer") throw EngineError("argument", "Sens inconnu : " + sens + ".", {{"champ", "sens"}});
    // Just two spellings get past the check above, so the one comparison is enough: true takes the
    // tax out of montant, false adds it.
    const auto r = calculerTva({number(c.args, "montant"), number(c.args, "taux"), sens == "retirer"});
    return {{{"ht", r.ht}, {"tva", r.tva}, {"ttc", r.ttc}}, {}};
}

Result tvaPresets(const Call&) {
    // Started as an array, because a default Json is null: with no rates to list, the answer is
    // still [] and a page can loop over it.
    Json list = Json::array();
    for (const auto& t : tauxPredefinis()) list.push_back({{"pays", t.pays}, {"nature", t.nature}, {"taux", t.taux}});
    return {{{"taux", list}}, {}};
}

}  // namespace

void enregistrer_vat_calc(engine::Registry& registry) {
    registry.add({"vat-calc", "vat-calc", "TVA : {montant, taux, sens: ajouter|retirer} → {ht, tva, ttc}", tva});
    registry.add({"vat-calc.presets", "vat-calc", "TVA : les taux prédéfinis par pays", tvaPresets});
}

}  // namespace quorix::everyday
