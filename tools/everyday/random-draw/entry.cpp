// The random-draw entry: {mode: nombres|noms|ordre|equipes, min, max, nombre, liste, equipes},
// drawn from the platform's cryptographic generator.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::everyday::mecanismes {
namespace {

using engine::Call;
using engine::EngineError;
using engine::Result;
using engine::number;
using engine::text;

Result tirage(const Call& c) {
    const std::string mode = text(c.args, "mode", "nombres");
    const SourceAleatoire source = aleaSysteme;
    if (mode == "nombres") {
        // One argument after the other: every build names the same missing one first.
        const double min = number(c.args, "min");
        const double max = number(c.args, "max");
        const double nombre = number(c.args, "nombre", 1);
        const auto v = tirerNombres(min, max, nombre, source);
        return {{{"nombres", v}}, {}};
    }
    const auto noms = lireNoms(text(c.args, "liste"));
    if (mode == "noms") {
        const auto r = tirerNoms(noms, number(c.args, "nombre", 1), source);
        return {{{"gagnants", r.gagnants}, {"chance", r.chance}, {"participants", noms.size()}}, {}};
    }
    if (mode == "ordre") {
        exigerNoms(noms);
        return {{{"ordre", melanger(noms, source)}}, {}};
    }
    if (mode == "equipes") return {{{"equipes", formerEquipes(noms, number(c.args, "equipes", 2), source)}}, {}};
    throw EngineError("argument", "Mode inconnu : " + mode + ".", {{"champ", "mode"}});
}

}  // namespace
}  // namespace quorix::everyday::mecanismes

namespace quorix::everyday {

void enregistrer_random_draw(engine::Registry& registry) {
    using namespace mecanismes;
    registry.add({"random-draw", "random-draw",
                  "Tirage au sort : {mode: nombres|noms|ordre|equipes, min, max, nombre, liste, equipes}", tirage});
}

}  // namespace quorix::everyday
