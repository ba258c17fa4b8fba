#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "calendrier.h"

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

HeureResolue resoudreHeureLocale(double localMs, const DecalagesZone& lire) {
    constexpr double kJour = 86400000;
    if (!std::isfinite(localMs)) throw EngineError("argument", "Décalage horaire invalide.", {{"champ", "decalage"}});
    // Real offsets stay within ±18 h, so every instant the wall time could stand for lies
    // within a day of it: the offsets a day before and a day after are those on either
    // side of any change of offset that concerns it.
    const auto autour = lire({localMs - kJour, localMs + kJour});
    const double avant = autour.at(0), apres = autour.at(1);
    const double tAvant = instantSelonDecalage(localMs, avant), tApres = instantSelonDecalage(localMs, apres);
    const auto lus = lire({tAvant, tApres});
    // A possible instant is real when the zone's offset there gives back the wall time.
    const bool avantReel = lus.at(0) == avant, apresReel = lus.at(1) == apres;
    if (avant == apres || (avantReel != apresReel)) {
        const bool premier = avantReel || !apresReel;
        return {premier ? tAvant : tApres, Situation::normale, premier ? avant : apres, premier ? avant : apres, premier ? tAvant : tApres};
    }
    if (avantReel) {
        // Twice: the first time, under the offset before the change (the larger one).
        const bool ordre = tAvant <= tApres;
        return {ordre ? tAvant : tApres, Situation::repetee, ordre ? avant : apres, ordre ? apres : avant, ordre ? tApres : tAvant};
    }
    // Never: under the offset before the change, the wall time lands past the jump.
    return {tAvant, Situation::sautee, avant, apres, tAvant};
}

const char* nomSituation(Situation s) {
    switch (s) {
        case Situation::repetee: return "repetee";
        case Situation::sautee: return "sautee";
        default: return "normale";
    }
}

}  // namespace quorix::everyday::mecanismes
