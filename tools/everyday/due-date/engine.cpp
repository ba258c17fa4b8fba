/*
 * Turns both dates into day numbers, so the steps that follow are plain integer arithmetic, and
 * goes back to written dates only in the result. Whichever date was given, the start of the
 * period, conception and term are derived from it, and the weeks are counted from the start of the
 * period.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "dates.h"
#include "limites.h"

#include <cmath>

namespace quorix::everyday {

using engine::EngineError;

Terme calculerTerme(const TermeEntree& e) {
    const DateCivile d = lireDateCivile(e.date, "dateInvalide", "Date invalide.");
    const DateCivile aujourdhui = lireDateCivile(e.aujourdhui, "dateInvalide", "Date invalide.");
    const long jd = joursCivils(d), jt = joursCivils(aujourdhui);
    if (jd > jt) throw EngineError("dateFuture", "Cette date est dans le futur : saisissez une date passée ou celle d'aujourd'hui.");
    long regles, conception, terme;
    if (e.conception) {
        conception = jd;
        regles = jd - 14;
        terme = jd + 266;
    } else {
        exigerRaisonnable(e.cycle);
        if (!(e.cycle >= 20 && e.cycle <= 45) || e.cycle != std::floor(e.cycle))
            throw EngineError("cycleInvalide", "La durée du cycle doit être un nombre entier de 20 à 45 jours.");
        const long ecart = static_cast<long>(e.cycle) - 28;
        regles = jd;
        conception = jd + 14 + ecart;
        terme = jd + 280 + ecart;
    }
    // Not negative, since a date after today was refused: 59 days give 59 / 7 = 8 weeks and 59 % 7
    // = 3 days.
    const long sa = jt - regles;
    return {ecrireDateCivile(dateCivile(terme)), ecrireDateCivile(dateCivile(regles)), ecrireDateCivile(dateCivile(conception)),
            sa, sa / 7, sa % 7, terme - jt};
}

}  // namespace quorix::everyday
