// The business-days entries: {debut, fin (AAAA-MM-JJ), pays: fr|be|lu|ch|aucun} → {ouvres,
// ouvrables, calendaires, feriesDeduits, feries}, and the date of Easter in a year.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::everyday::mecanismes {
namespace {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

Result joursOuvres(const Call& c) {
    // One argument after the other, so that every build names the same one first.
    const Date debut = lireDate(text(c.args, "debut"));
    const Date fin = lireDate(text(c.args, "fin"));
    const std::string pays = text(c.args, "pays", "fr");
    const auto r = compterJoursOuvres(debut, fin, pays);
    Json feries = Json::array();
    for (const auto& f : r.feries)
        feries.push_back({{"date", ecrireDate(f.ferie.date)}, {"cle", f.ferie.cle}, {"weekEnd", f.weekEnd}});
    return {{{"ouvres", r.ouvres}, {"ouvrables", r.ouvrables}, {"calendaires", r.calendaires}, {"feriesDeduits", r.feriesDeduits},
             {"feries", feries}, {"debut", ecrireDate(r.debut)}, {"fin", ecrireDate(r.fin)}},
            {}};
}

Result paquesEntree(const Call& c) {
    const double a = number(c.args, "annee");
    if (!(a >= 1583 && a <= 9999)) throw EngineError("dateInvalide", "Saisissez une date valide (entre 1583 et 9999).");
    return {{{"date", ecrireDate(paques(static_cast<int>(a)))}}, {}};
}

}  // namespace
}  // namespace quorix::everyday::mecanismes

namespace quorix::everyday {

void enregistrer_business_days(engine::Registry& registry) {
    using namespace mecanismes;
    registry.add({"business-days", "business-days",
                  "Jours ouvrés : {debut, fin (AAAA-MM-JJ), pays: fr|be|lu|ch|aucun} → {ouvres, ouvrables, calendaires, feriesDeduits, feries}",
                  joursOuvres});
    registry.add({"business-days.easter", "business-days", "Date de Pâques : {annee} → {date}", paquesEntree});
}

}  // namespace quorix::everyday
