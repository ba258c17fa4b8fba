#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "calendrier.h"

#include <algorithm>
#include <cmath>

namespace quorix::everyday::mecanismes {

using engine::EngineError;

double heureLocaleMs(const std::string& texte) {
    const Moment m = lireMoment(sansEspaces(texte), true);
    return static_cast<double>((jourNumero(m.date) * 1440 + m.minutes) * 60000);
}

double instantSelonDecalage(double localMs, double decalageMinutes) {
    if (!std::isfinite(localMs) || !std::isfinite(decalageMinutes) || std::fabs(decalageMinutes) > 18 * 60)
        throw EngineError("argument", "Décalage horaire invalide.", {{"champ", "decalage"}});
    return localMs - decalageMinutes * 60000;
}

double instantDepuisLocal(double localMs, const DecalageZone& decalage) {
    const double d1 = decalage(localMs);
    const double premier = instantSelonDecalage(localMs, d1);
    const double d2 = decalage(premier);
    const double instant = instantSelonDecalage(localMs, d2);
    if (instant + decalage(instant) * 60000 == localMs) return instant;
    return instantSelonDecalage(localMs, std::min(d1, d2));
}

}  // namespace quorix::everyday::mecanismes
