/*
 * Measures payment periods from balance-sheet ratios and by using up receivables against recent
 * monthly sales. The JSON reader validates the months, runs both methods and combines their
 * results into cash cycles. A figure that can't be worked out travels as an empty optional and
 * leaves as null, so it isn't mistaken for zero days.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::finance {

using engine::EngineError;

std::optional<double> ratioJours(double encours, double flux, int base) {
    if (!(flux > 0)) return std::nullopt;
    return encours / flux * base;
}

// Receivables of 100,000 against 60,000 (30 days) then 80,000 (31 days): the first month is used
// up whole, the second for half, giving 30 + 15.5 = 45.5 days. The order of the months matters,
// since the walk stops once nothing is left. Receivables of zero give no steps and a complete
// count of 0 days.
Cumul countBack(double creances, const std::vector<MoisVentes>& mois) {
    Cumul c;
    double reste = cents(creances);
    for (std::size_t i = 0; i < mois.size() && reste > 0; ++i) {
        EtapeCumul e;
        e.mois = int(i) + 1;
        e.jours = mois[i].jours;
        e.ventes = mois[i].ventes;
        if (mois[i].ventes > 0) {
            e.absorbe = std::min(reste, mois[i].ventes);
            e.part = e.absorbe / mois[i].ventes;
            e.joursRetenus = mois[i].jours * e.part;
            // Rounding removes the tiny residue a subtraction can leave, which would otherwise
            // pull one more month into the loop.
            reste = cents(reste - e.absorbe);
        }
        // Recorded for months without sales as well: they show an unchanged remainder and add no
        // days.
        e.reste = reste;
        c.jours += e.joursRetenus;
        c.etapes.push_back(e);
    }
    c.reste = reste;
    c.complet = !(reste > 0);
    return c;
}

namespace {
Json ouNul(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }
}  // namespace

Json calculerDelais(const Json& args) {
    const double creances = figurePositive(args, "creances", 0), dettes = figurePositive(args, "dettes", 0),
                 stocks = figurePositive(args, "stocks", 0), ventes = figurePositive(args, "ventes", 0),
                 achats = figurePositive(args, "achats", 0), coutVentes = figurePositive(args, "coutVentes", 0);
    const int base = baseJours(args, "base", 365, {365, 360});
    const Json& liste = lignes(args, "mois");
    if (liste.size() > 12) throw EngineError("argument", "Au plus 12 mois de ventes.", {{"champ", "mois"}});
    std::vector<MoisVentes> mois;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        MoisVentes m;
        m.ventes = figureLigne(liste[i], "ventes", i + 1);
        const double j = figureLigne(liste[i], "jours", i + 1, 30);
        // The whole-number test comes first in effect: 30.5 lies in the range but is refused, so
        // the cast below loses nothing.
        if (j != std::floor(j) || j < 28 || j > 31)
            throw EngineError("argument", "Un mois compte de 28 à 31 jours.", {{"champ", "jours"}, {"ligne", static_cast<std::uint64_t>(i + 1)}});
        m.jours = int(j);
        mois.push_back(m);
    }
    const auto dso = ratioJours(creances, ventes, base), dpo = ratioJours(dettes, achats, base), dio = ratioJours(stocks, coutVentes, base);
    const Cumul c = countBack(creances, mois);
    Json etapes = Json::array();
    for (const EtapeCumul& e : c.etapes)
        etapes.push_back({{"mois", e.mois}, {"jours", e.jours}, {"ventes", e.ventes}, {"absorbe", e.absorbe}, {"part", e.part},
                          {"joursRetenus", e.joursRetenus}, {"reste", e.reste}});
    std::optional<double> cycle, cycleCumul;
    // One missing ratio voids the cycle; with all three, 45 + 30 − 60 gives 15 days to finance.
    if (dso && dpo && dio) cycle = *dso + *dio - *dpo;
    if (c.complet && dpo && dio) cycleCumul = c.jours + *dio - *dpo;
    return {{"clientsRatio", ouNul(dso)},
            {"fournisseursRatio", ouNul(dpo)},
            {"stocksRatio", ouNul(dio)},
            {"clientsCumul", c.complet ? Json(c.jours) : Json(nullptr)},
            {"joursComptes", c.jours},
            {"etapes", etapes},
            {"reste", c.reste},
            {"complet", c.complet},
            {"cycleRatio", ouNul(cycle)},
            {"cycleCumul", ouNul(cycleCumul)}};
}

}  // namespace quorix::finance
