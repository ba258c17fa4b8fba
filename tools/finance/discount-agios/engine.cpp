/*
 * Prices bills discounted by a bank and, separately, the yearly cost of a discount for early
 * payment. Each calculation has a JSON reader that checks the arguments and a plain function that
 * does the arithmetic. For bills, one set of conditions is read first, then each row is priced and
 * added to the totals. The overall duration and cost come last, because they need those totals.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::finance {

using engine::EngineError;

// 1,000 for 30 days at 6 % on base 360, with 2 bank days, a commission of 15 and VAT at 20 %:
// interest 5.33 on 32 days, VAT 3, charges 23.33, net 976.67. The real cost is 23.33 ÷ 976.67 ×
// 360 ÷ 30, about 28.7 % a year.
EscompteEffet discountEffect(const Effet& e, const ConditionsEscompte& c) {
    EscompteEffet x;
    x.joursFactures = std::max(0, e.jours + c.joursBanque);
    x.interets = cents(e.nominal * c.taux / 100 * double(x.joursFactures) / c.base);
    // The minimum replaces interest only, before the charges are summed; an interest equal to it
    // is left unflagged.
    if (c.minimum > 0 && cents(c.minimum) > x.interets) {
        x.interets = cents(c.minimum);
        x.minimumApplique = true;
    }
    x.commission = cents(c.commission);
    x.tva = cents(c.commission * c.tvaCommission / 100);
    x.frais = cents(x.interets + x.commission + x.tva);
    x.net = cents(e.nominal - x.frais);
    if (x.net > 0 && e.jours > 0) x.coutReel = x.frais / x.net * c.base / e.jours;
    return x;
}

// 2 % for paying at 10 days instead of 30, base 360: 0.02 ÷ 0.98 for 20 days, about 36.7 % a year.
RemiseEscompte settlementDiscount(double remise, double jours, double echeance, int base) {
    const double d = remise / 100, ecart = echeance - jours;
    // The negated comparisons refuse NaN too, and keep both divisors below above zero.
    if (!(ecart > 0) || !(d > 0) || !(d < 1))
        throw EngineError("remiseInvalide",
                          "L'échéance normale doit être postérieure à l'échéance escomptée, et la remise doit être comprise entre 0 et 100 %.",
                          {{"champ", !(ecart > 0) ? "echeance" : "remise"}});
    RemiseEscompte r;
    r.taux = d;
    r.avance = int(ecart);
    r.coutPeriode = d / (1 - d);
    r.coutAnnuel = r.coutPeriode * base / ecart;
    return r;
}

namespace {

// A whole number of days, ≥ 0 (a fraction of a day is no bank convention).
int joursEntiers(double x, const char* champ, const Json& ligne) {
    // The ceiling keeps large values within int, with room to add the bank days.
    if (x != std::floor(x) || x > 100000) {
        Json valeurs = {{"champ", champ}};
        if (!ligne.is_null()) valeurs["ligne"] = ligne;
        throw EngineError("argument", "Nombre de jours entier attendu.", valeurs);
    }
    return int(x);
}

Json ouNul(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

}  // namespace

Json calculerEscompte(const Json& args) {
    ConditionsEscompte c;
    c.taux = figurePositive(args, "taux", 6, kTauxMax);
    c.base = baseJours(args, "base", 360, {360, 365});
    c.joursBanque = joursEntiers(figurePositive(args, "joursBanque", 2), "joursBanque", Json(nullptr));
    c.commission = figurePositive(args, "commission", 15);
    c.tvaCommission = figurePositive(args, "tvaCommission", 20, kTauxMax);
    c.minimum = figurePositive(args, "minimum", 0);
    const Json& liste = lignes(args, "effets");
    Json effets = Json::array(), ignores = Json::array();
    double nominal = 0, interets = 0, commission = 0, tva = 0, frais = 0, net = 0, pondere = 0;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const Json& l = liste[i];
        Effet e;
        const std::string reference = texteLigne(l, "reference", i + 1);
        e.nominal = figureLigne(l, "nominal", i + 1);
        // Days are checked before the nominal, so a fractional duration is refused even on a row
        // about to be ignored.
        e.jours = joursEntiers(figureLigne(l, "jours", i + 1), "jours", Json(static_cast<std::uint64_t>(i + 1)));
        if (!(e.nominal > 0)) {
            ignores.push_back(i + 1);
            continue;
        }
        const EscompteEffet x = discountEffect(e, c);
        // Totals are rounded after each addition, so binary residues don't build up over a long
        // list.
        nominal = cents(nominal + e.nominal);
        interets = cents(interets + x.interets);
        commission = cents(commission + x.commission);
        tva = cents(tva + x.tva);
        frais = cents(frais + x.frais);
        net = cents(net + x.net);
        // Weighted by the real days, not the billed ones: 1,000 at 30 days and 3,000 at 60 give
        // 52.5.
        pondere += e.nominal * e.jours;
        effets.push_back({{"ligne", i + 1}, {"reference", reference}, {"nominal", e.nominal}, {"jours", e.jours},
                          {"joursFactures", x.joursFactures}, {"interets", x.interets}, {"minimumApplique", x.minimumApplique},
                          {"commission", x.commission}, {"tva", x.tva}, {"frais", x.frais}, {"net", x.net}, {"coutReel", ouNul(x.coutReel)}});
    }
    // This throws when each row was ignored, so the average below needs at least one bill kept.
    if (effets.empty()) refuserIncomplet("effets");
    const double duree = pondere / nominal;
    std::optional<double> cout;
    if (net > 0 && duree > 0) cout = frais / net * c.base / duree;
    return {{"effets", effets},
            {"ignores", ignores},
            {"totaux", {{"nominal", nominal}, {"interets", interets}, {"commission", commission}, {"tva", tva}, {"frais", frais}, {"net", net}}},
            {"dureePonderee", duree},
            {"coutReel", ouNul(cout)}};
}

Json calculerRemise(const Json& args) {
    // Read without a sign check, so a negative discount is refused by settlementDiscount as
    // "remiseInvalide".
    const double remise = figure(args, "remise", 0, kTauxMax);
    const double jours = figurePositive(args, "jours", 0, 100000);
    const double echeance = figurePositive(args, "echeance", 0, 100000);
    const double financement = figure(args, "financement", 0, kTauxMax);
    const int base = baseJours(args, "base", 360, {360, 365});
    const RemiseEscompte r = settlementDiscount(remise, jours, echeance, base);
    return {{"taux", r.taux}, {"avance", echeance - jours}, {"coutPeriode", r.coutPeriode}, {"coutAnnuel", r.coutAnnuel},
            {"financement", financement}, {"ecartPoints", r.coutAnnuel * 100 - financement}};
}

}  // namespace quorix::finance
