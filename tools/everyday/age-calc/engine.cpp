#include "engine.h"

#include "dates.h"

#include <utility>

namespace quorix::everyday {

Age calculerAge(const std::string& debut, const std::string& fin) {
    DateCivile a = lireDateCivile(debut, "dateDebutInvalide", "Date de naissance ou de début invalide.");
    DateCivile b = lireDateCivile(fin, "dateFinInvalide", "Date de fin invalide.");
    const bool inverse = joursCivils(a) > joursCivils(b);
    if (inverse) std::swap(a, b);
    int annees = b.annee - a.annee, mois = b.mois - a.mois, jours = b.jour - a.jour;
    if (jours < 0) {
        // Borrow the month that precedes the end date's month.
        --mois;
        const int precedent = b.mois == 1 ? 12 : b.mois - 1;
        jours += longueurMois(b.mois == 1 ? b.annee - 1 : b.annee, precedent);
        // Born on the 31st and that month is shorter: the monthly anniversary falls on its
        // last day, so the days are counted from there (31 January → 1 March is one month
        // and one day, not "one month and −2 days").
        if (jours < 0) jours = b.jour;
    }
    if (mois < 0) {
        --annees;
        mois += 12;
    }
    const long total = joursCivils(b) - joursCivils(a);
    return {ecrireDateCivile(a), ecrireDateCivile(b), inverse, annees, mois, jours, total, total / 7, total % 7, total * 24};
}

}  // namespace quorix::everyday
