// The churn-calc entry: {clientsDebut, perdus, periode: mois|an, margeMensuelle?,
// nouveauxParMois?, revenuDebut?, revenuPerdu?, revenuExpansion?} → {churn, retention,
// dureeVie, churnMensuel, churnAnnuel, ltv, croissanceNette, plafond, churnRevenuNet}
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "chiffres.h"

namespace quorix::marketing {

using engine::Call;
using engine::EngineError;
using engine::Result;

namespace {

// Maps the arguments onto a ChurnEntree, runs calculerChurn and writes its result as JSON. The
// period is checked before any figure is read; past that check, a value other than "mois" can only
// be "an", which the two-way choice below relies on.
Result churn(const Call& c) {
    const std::string periode = engine::text(c.args, "periode", "mois");
    if (periode != "mois" && periode != "an") throw EngineError("argument", "Période inconnue : " + periode + ".", {{"champ", "periode"}});
    ChurnEntree e;
    e.clientsDebut = lire(c.args, "clientsDebut");
    e.perdus = lire(c.args, "perdus");
    e.periode = periode == "mois" ? Periode::mois : Periode::an;
    // The five optional figures become NaN when absent or null, overriding nothing in the
    // calculation: each one left out switches off the results that depend on it. One that is
    // present must still respect the bound of lire.
    e.margeMensuelle = lireOptionnel(c.args, "margeMensuelle");
    e.nouveauxParMois = lireOptionnel(c.args, "nouveauxParMois");
    e.revenuDebut = lireOptionnel(c.args, "revenuDebut");
    e.revenuPerdu = lireOptionnel(c.args, "revenuPerdu");
    e.revenuExpansion = lireOptionnel(c.args, "revenuExpansion");
    const auto r = calculerChurn(e);
    // The rates are written directly since a checked count always yields them, while the others
    // may be NaN and go through figure. A churn of 0, for example, leaves dureeVie, ltv and
    // plafond null.
    return {{{"churn", r.churn}, {"retention", r.retention}, {"dureeVie", figure(r.dureeVie)}, {"churnMensuel", r.churnMensuel},
             {"churnAnnuel", r.churnAnnuel}, {"ltv", figure(r.ltv)}, {"croissanceNette", figure(r.croissanceNette)},
             {"plafond", figure(r.plafond)}, {"churnRevenuNet", figure(r.churnRevenuNet)}},
            {}};
}

}  // namespace

// Only the registry entry is exposed; the churn handler itself is local to this file.
void enregistrer_churn_calc(engine::Registry& registry) {
    registry.add({"churn-calc", "churn-calc",
                  "Churn : {clientsDebut, perdus, periode: mois|an, margeMensuelle?, nouveauxParMois?, revenus?} → {churn, retention, churnAnnuel…}",
                  churn});
}

}  // namespace quorix::marketing
