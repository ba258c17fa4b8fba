/*
 * Converts a count of lost customers into a churn rate and the figures that follow from it. The
 * rate for the typed period is first turned into monthly and yearly equivalents; the value, the
 * net growth and the ceiling then use the monthly one whichever period was typed. NaN stands for a
 * figure not given on the way in and for one without a value on the way out.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::marketing {

using engine::EngineError;

namespace {

const double kNaN = std::nan("");

void positif(double v, const char* champ) {
    if (v < 0) throw EngineError("valeurNegative", "Les marges, effectifs et revenus ne peuvent pas être négatifs.", {{"champ", champ}});
}

}  // namespace

ChurnResultat calculerChurn(const ChurnEntree& e) {
    if (!(e.clientsDebut > 0))
        throw EngineError("clientsInvalides", "Saisissez le nombre de clients en début de période.", {{"champ", "clientsDebut"}});
    // Losing nobody or everybody is allowed, which keeps the churn between 0 and 1 and the powers
    // below defined.
    if (!(e.perdus >= 0 && e.perdus <= e.clientsDebut))
        throw EngineError("perdusInvalides", "Les clients perdus ne peuvent pas dépasser les clients du début de période.", {{"champ", "perdus"}});
    // NaN marks a figure that was not given, so it is skipped rather than judged.
    for (auto [v, champ] : {std::pair{e.margeMensuelle, "margeMensuelle"}, {e.nouveauxParMois, "nouveauxParMois"}, {e.revenuDebut, "revenuDebut"},
                            {e.revenuPerdu, "revenuPerdu"}, {e.revenuExpansion, "revenuExpansion"}})
        if (!std::isnan(v)) positif(v, champ);

    ChurnResultat r{};
    r.churn = e.perdus / e.clientsDebut;
    r.retention = 1 - r.churn;
    r.dureeVie = r.churn > 0 ? 1 / r.churn : kNaN;
    if (e.periode == Periode::mois) {
        r.churnMensuel = r.churn;
        // Customers kept compound: 5 % a month leaves 0.95¹² ≈ 0.54 after a year, a yearly churn
        // of about 46 %, not 60 %.
        r.churnAnnuel = 1 - std::pow(1 - r.churn, 12);
    } else {
        r.churnAnnuel = r.churn;
        r.churnMensuel = 1 - std::pow(1 - r.churn, 1.0 / 12);
    }
    // The margin is monthly, so it is divided by the monthly churn even when the period typed is a
    // year; dureeVie stays in the typed period.
    r.ltv = !std::isnan(e.margeMensuelle) && r.churnMensuel > 0 ? e.margeMensuelle / r.churnMensuel : kNaN;
    if (!std::isnan(e.nouveauxParMois)) {
        // With 80 new customers a month, 1000 at the start and a churn of 0.05, the net growth is
        // 80 - 50 = 30 and the ceiling 80 / 0.05 = 1600.
        r.croissanceNette = e.nouveauxParMois - r.churnMensuel * e.clientsDebut;
        r.plafond = r.churnMensuel > 0 ? e.nouveauxParMois / r.churnMensuel : kNaN;
    } else {
        r.croissanceNette = kNaN;
        r.plafond = kNaN;
    }
    r.churnRevenuNet = kNaN;
    // One revenue figure is enough to ask for this block, and the starting revenue then becomes
    // required: NaN fails the > 0 test. A missing loss or expansion counts as 0.
    if (!std::isnan(e.revenuDebut) || !std::isnan(e.revenuPerdu) || !std::isnan(e.revenuExpansion)) {
        if (!(e.revenuDebut > 0))
            throw EngineError("revenuInvalide", "Saisissez le revenu du début de période pour calculer le churn de revenu.", {{"champ", "revenuDebut"}});
        const double perdu = std::isnan(e.revenuPerdu) ? 0 : e.revenuPerdu;
        const double expansion = std::isnan(e.revenuExpansion) ? 0 : e.revenuExpansion;
        // A start of 10000 with 500 lost and 800 of expansion gives -0.03, a net gain.
        r.churnRevenuNet = (perdu - expansion) / e.revenuDebut;
    }
    return r;
}

}  // namespace quorix::marketing
