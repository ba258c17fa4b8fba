// Two unrelated "discounts": the discounting of bills by a bank, a short-term credit whose real
// cost exceeds the rate displayed (the fixed commissions and the bank days added to the real
// duration are not in it), and the discount granted to a customer who pays early, an interest
// rate in disguise.
//
// discountEffect(bill, conditions): billed days = max(0, days + bank days); interest =
// cents(nominal × rate ÷ 100 × billed days ÷ base), raised to cents(minimum) when a minimum
// above 0 exceeds it; VAT = cents(commission × VAT rate ÷ 100); charges = cents(interest +
// commission + VAT); net = cents(nominal − charges); real annual cost = charges ÷ net × base ÷
// days (the real days to run: the cash is there for the real duration), none when net ≤ 0 or
// days ≤ 0.
// settlementDiscount(discount %, early, normal, base): d = discount ÷ 100, gap = normal − early;
// cost for the period = d ÷ (1 − d), annual cost = that × base ÷ gap.
//
// Entry "discount-agios" reads {taux (% a year), base: 360 | 365, joursBanque (whole, ≥ 0),
// commission (per bill), tvaCommission (%), minimum (per bill), effets: [{reference, nominal,
// jours (whole, ≥ 0)}]} and answers {effets: [{ligne, reference, nominal, jours, joursFactures,
// interets, minimumApplique, commission, tva, frais, net, coutReel (a fraction a year, or
// null)}], ignores: [ligne…] (rows with no nominal), totaux: {nominal, interets, commission,
// tva, frais, net}, dureePonderee, coutReel (or null)}.
// Entry "discount-agios.settlement" reads {remise (%), jours (discounted term), echeance
// (normal term), financement (% a year, for comparison), base} and answers {taux (d), avance
// (days of cash advance), coutPeriode, coutAnnuel (fractions), financement, ecartPoints}.
// Safe for untrusted input: no bill with a nominal above 0 gives EngineError "incomplet"
// (values `incomplet: true`, `champ` "effets"); a negative figure "valeurNegative", a
// fractional number of days "argument" (values `champ`, and `ligne` for a bill); a settlement
// whose normal term is not after the discounted one, or a discount outside (0; 100) %,
// "remiseInvalide"; a text where a figure is expected, a base other than 360 or 365 or more than
// 2000 bills "argument"; a figure above 10¹² (a rate above 1000) "horsLimites". Never a
// crash or a hang.
#pragma once

#include "compta.h"

#include <optional>
#include <string>

namespace quorix::finance {

struct ConditionsEscompte {
    double taux = 6;  // % a year
    int base = 360;
    int joursBanque = 2;
    double commission = 15, tvaCommission = 20, minimum = 0;
};

struct Effet {
    double nominal = 0;
    int jours = 0;
};

struct EscompteEffet {
    int joursFactures = 0;
    double interets = 0, commission = 0, tva = 0, frais = 0, net = 0;
    bool minimumApplique = false;
    std::optional<double> coutReel;
};

EscompteEffet discountEffect(const Effet& e, const ConditionsEscompte& c);

struct RemiseEscompte {
    double taux = 0;
    int avance = 0;
    double coutPeriode = 0, coutAnnuel = 0;
};

RemiseEscompte settlementDiscount(double remise, double jours, double echeance, int base);

Json calculerEscompte(const Json& args);
Json calculerRemise(const Json& args);

}  // namespace quorix::finance
