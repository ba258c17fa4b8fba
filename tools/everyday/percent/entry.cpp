// The percent entry: {bloc: part|ratio|remise|evolution|avantRemise, …}, each block with
// its own fields.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::everyday {

using engine::Call;
using engine::EngineError;
using engine::Result;
using engine::number;
using engine::text;

namespace {

// Chooses the calculation from `bloc` and reads only the fields that block uses. Ranges are not
// tested here: the engine's functions do it, and their EngineError goes straight up to the caller.
Result pourcentage(const Call& c) {
    const std::string bloc = text(c.args, "bloc");
    if (bloc == "part") return {{{"resultat", pourcentageDe(number(c.args, "x"), number(c.args, "y"))}}, {}};
    if (bloc == "ratio") return {{{"resultat", partEnPourcentage(number(c.args, "a"), number(c.args, "b"))}}, {}};
    if (bloc == "remise") {
        const auto r = appliquerRemise(number(c.args, "prix"), number(c.args, "remise"));
        // Unlike the single-figure blocks, a discount answers with two figures, each rounded on
        // its own from the unrounded product.
        return {{{"montant", r.montant}, {"prixFinal", r.prixFinal}}, {}};
    }
    if (bloc == "evolution") {
        const auto r = evolution(number(c.args, "a"), number(c.args, "b"));
        return {{{"pourcentage", r.pourcentage}, {"ecart", r.ecart}, {"hausse", r.hausse}}, {}};
    }
    if (bloc == "avantRemise") return {{{"resultat", prixAvantRemise(number(c.args, "prix"), number(c.args, "remise"))}}, {}};
    // No block is assumed by default; the error names the field `bloc` so that the caller knows
    // which argument to correct.
    throw EngineError("argument", "Bloc inconnu : " + bloc + ".", {{"champ", "bloc"}});
}

}  // namespace

void enregistrer_percent(engine::Registry& registry) {
    registry.add({"percent", "percent", "Pourcentages : {bloc: part|ratio|remise|evolution|avantRemise, …}", pourcentage});
}

}  // namespace quorix::everyday
