/*
 * Turns a send date and a notice into the date a cancellation takes effect, with a state that
 * tells whether the other fields hold a result. The send date is checked first, then the immediate
 * case, which ignores the notice; only after that is the notice checked and handed to deadline.
 */
#include "engine.h"

#include <cmath>

namespace quorix::admin {

EffetResiliation dateEffet(const std::string& envoi, std::optional<double> preavis, const std::string& unite,
                           const std::string& pays, const std::string& aujourdhui) {
    EffetResiliation r;
    const auto sent = parseISO(envoi);
    if (!sent) {
        r.etat = "envoiManquant";
        return r;
    }
    r.envoi = *sent;
    // Without a valid current date, the remaining days are counted from the send date.
    const Date today = parseISO(aujourdhui).value_or(*sent);
    if (unite == "none") {
        r.etat = "ok";
        r.immediat = true;
        r.effet = *sent;
        r.joursRestants = daysBetween(today, r.effet);
        return r;
    }
    // A notice is a whole number of units above zero: anything else is asked for again.
    if (!preavis || !std::isfinite(*preavis) || std::trunc(*preavis) < 1) {
        r.etat = "preavisManquant";
        return r;
    }
    const auto d = deadline(*sent, *preavis, unitOf(unite), false, pays);
    if (!d) {
        r.etat = "preavisManquant";
        return r;
    }
    r.etat = "ok";
    r.effet = d->date;
    r.calcul = d;
    r.joursRestants = daysBetween(today, r.effet);
    return r;
}

}  // namespace quorix::admin
