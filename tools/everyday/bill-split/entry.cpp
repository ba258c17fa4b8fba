// The bill-split entry: {mode: egal, addition, pourboire, personnes, arrondir} → the shares
// (part, and partMajoree for the first personnesMajorees guests, who pay the cents left
// over), or {mode: inegal, consommations, pourboire} → each guest's part.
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

// A tick box read by the core's one reader: a non-boolean is refused, not taken as "no".
bool oui(const Json& args, const char* key) { return engine::flag(args, key); }

Result partage(const Call& c) {
    const std::string mode = text(c.args, "mode", "egal");
    if (mode == "egal") {
        const auto r = partagerEgal({number(c.args, "addition"), number(c.args, "pourboire", 0), number(c.args, "personnes"), oui(c.args, "arrondir")});
        return {{{"pourboire", r.pourboire}, {"total", r.total}, {"part", r.part}, {"surplus", r.surplus},
                 {"pourboireFinal", r.pourboireFinal}, {"collecte", r.collecte}, {"partMajoree", r.partMajoree},
                 {"personnesMajorees", r.personnesMajorees}}, {}};
    }
    if (mode == "inegal") {
        const auto r = partagerInegal(lireConsommations(text(c.args, "consommations")), number(c.args, "pourboire", 0));
        Json convives = Json::array();
        for (const auto& p : r.convives)
            convives.push_back({{"nom", p.nom}, {"consommation", p.consommation}, {"pourboire", p.pourboire}, {"aPayer", p.aPayer}});
        return {{{"convives", convives}, {"addition", r.addition}, {"pourboire", r.pourboire}, {"total", r.total}}, {}};
    }
    throw EngineError("argument", "Mode inconnu : " + mode + ".", {{"champ", "mode"}});
}

}  // namespace

void enregistrer_bill_split(engine::Registry& registry) {
    registry.add({"bill-split", "bill-split", "Addition : {mode: egal|inegal, addition, pourboire, personnes, arrondir | consommations} → parts", partage});
}

}  // namespace quorix::everyday
