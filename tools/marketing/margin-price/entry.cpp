// The margin-price entry: {cout, mode: prix|marque|marge|coefficient, valeur, tva? (%),
// chargesFixes?} → {prix, marge, tauxMarque, tauxMarge, coefficient, prixTtc,
// volumeEquilibre, unitesEquilibre, confusion: {prix, tauxMarque}}
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "chiffres.h"

namespace quorix::marketing {

using engine::Call;
using engine::EngineError;
using engine::Result;

namespace {

// Translates the call's arguments into a MargeEntree, leaves the checks on the numbers to
// calculerMarge and shapes its result as the answer. An unknown mode is refused here because the
// enum has no value to carry it.
Result marge(const Call& c) {
    const std::string mode = engine::text(c.args, "mode", "prix");
    MargeEntree e;
    if (mode == "prix") e.mode = ModePrix::prix;
    else if (mode == "marque") e.mode = ModePrix::marque;
    else if (mode == "marge") e.mode = ModePrix::marge;
    else if (mode == "coefficient") e.mode = ModePrix::coefficient;
    else throw EngineError("argument", "Mode inconnu : " + mode + ".", {{"champ", "mode"}});
    // The mode decides how this number is read: 60 is an amount under "prix", a percentage under
    // "marque" or "marge", a multiplier under "coefficient".
    e.cout = lire(c.args, "cout");
    e.valeur = lire(c.args, "valeur");
    e.tva = lireOptionnel(c.args, "tva");
    e.chargesFixes = lireOptionnel(c.args, "chargesFixes");
    const auto r = calculerMarge(e);
    // The three figures that are NaN when VAT or fixed costs are absent go through figure, since
    // JSON cannot write NaN.
    return {{{"prix", r.prix}, {"marge", r.marge}, {"tauxMarque", r.tauxMarque}, {"tauxMarge", r.tauxMarge}, {"coefficient", r.coefficient},
             {"prixTtc", figure(r.prixTtc)}, {"volumeEquilibre", figure(r.volumeEquilibre)}, {"unitesEquilibre", figure(r.unitesEquilibre)},
             {"confusion", {{"prix", r.prixConfusion}, {"tauxMarque", r.marqueConfusion}}}},
            {}};
}

}  // namespace

// The handler has internal linkage, so this registration is how callers outside reach it.
void enregistrer_margin_price(engine::Registry& registry) {
    registry.add({"margin-price", "margin-price",
                  "Marge et prix : {cout, mode: prix|marque|marge|coefficient, valeur, tva?, chargesFixes?} → {prix, tauxMarque, tauxMarge…}", marge});
}

}  // namespace quorix::marketing
