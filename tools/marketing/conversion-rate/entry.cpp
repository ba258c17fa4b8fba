// The conversion-rate entry: {visiteurs, conversions, valeur?, confiance (%), cible? (%),
// entonnoir?: [counts or null, up to five]} → the rate, its intervals, the target block
// and the funnel's steps.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "chiffres.h"

namespace quorix::marketing {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;

namespace {

// Reads the figures and the optional funnel, runs analyserConversion, then builds the two optional
// blocks before assembling the answer. The funnel is checked element by element here because lire
// handles a single named figure, not a list.
Result conversion(const Call& c) {
    ConversionEntree e;
    e.visiteurs = lire(c.args, "visiteurs");
    e.conversions = lire(c.args, "conversions");
    e.valeur = lireOptionnel(c.args, "valeur");
    e.confiance = engine::number(c.args, "confiance", 95);
    e.cible = lireOptionnel(c.args, "cible");
    if (c.args.contains("entonnoir") && !c.args["entonnoir"].is_null()) {
        const Json& liste = c.args["entonnoir"];
        if (!liste.is_array()) throw EngineError("argument", "Liste attendue : entonnoir.", {{"champ", "entonnoir"}});
        // The calculation has the same limit; testing it here refuses a long list before any
        // element is read or copied.
        if (liste.size() > 5) throw EngineError("entonnoirTropLong", "L'entonnoir compte au plus cinq étapes.", {{"champ", "entonnoir"}});
        for (const Json& v : liste) {
            // A null keeps its place as NaN instead of being skipped, so that the rang of the
            // later steps still matches the position typed.
            if (v.is_null()) e.entonnoir.push_back(std::nan(""));
            else if (!v.is_number()) throw EngineError("argument", "Valeur numérique attendue : entonnoir.", {{"champ", "entonnoir"}});
            else {
                // Applies the bound that lire gives to single figures; the error names the whole
                // list, not the element.
                exigerRaisonnable(v.get<double>(), "entonnoir");
                e.entonnoir.push_back(v.get<double>());
            }
        }
    }
    const auto r = analyserConversion(e);
    const auto& w = r.wilson;
    // Three outcomes stay distinct: null when no target was given, a block with only probleme when
    // the target or the current rate does not allow a size, and a block with a null probleme and
    // the three figures when it was computed.
    Json objectif = nullptr;
    if (r.objectif) {
        objectif = {{"probleme", r.objectif->probleme.empty() ? Json(nullptr) : Json(r.objectif->probleme)}};
        if (r.objectif->probleme.empty()) {
            objectif["visiteursParVersion"] = r.objectif->visiteursParVersion;
            objectif["total"] = r.objectif->total;
            objectif["periodes"] = r.objectif->periodes;
        }
    }
    // Stays null when no count was typed. If counts were typed but none was kept, the caller gets
    // a block with an empty etapes list instead.
    Json entonnoir = nullptr;
    if (r.entonnoirSaisi) {
        Json etapes = Json::array();
        for (const auto& s : r.etapes)
            etapes.push_back({{"rang", s.rang}, {"effectif", s.effectif}, {"tauxEtape", figure(s.tauxEtape)}, {"tauxCumule", s.tauxCumule}, {"perte", s.perte}});
        // With fewer than two kept steps there is nothing to compare, and the internal -1 is sent
        // as null. Otherwise the number indexes the etapes array sent beside it, so a reader must
        // look up rang there to find the typed position.
        entonnoir = {{"etapes", etapes}, {"plusFaible", r.plusFaible >= 0 ? Json(r.plusFaible) : Json(nullptr)}};
    }
    // valeurParVisiteur and total are NaN without a value per conversion, so figure writes them as
    // null.
    return {{{"taux", w.p}, {"wilson", {{"bas", w.low}, {"haut", w.high}, {"centre", w.centre}, {"demiLargeur", w.half}, {"z", w.z}, {"denominateur", w.denom}}},
             {"wald", {{"bas", r.waldBas}, {"haut", r.waldHaut}, {"erreurType", r.waldErreurType}, {"aEcarter", r.waldAEcarter}}},
             {"visiteursParConversion", r.visiteursParConversion},
             {"valeurParVisiteur", figure(r.valeurParVisiteur)}, {"total", figure(r.total)},
             {"objectif", objectif}, {"entonnoir", entonnoir}},
            {}};
}

}  // namespace

// Binds the name conversion-rate to the local handler in the registry the caller passes.
void enregistrer_conversion_rate(engine::Registry& registry) {
    registry.add({"conversion-rate", "conversion-rate",
                  "Taux de conversion : {visiteurs, conversions, valeur?, confiance, cible?, entonnoir?} → {taux, wilson, wald…}", conversion});
}

}  // namespace quorix::marketing
