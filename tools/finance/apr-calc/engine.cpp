/*
 * Finds the effective rate of a loan once fees, periodic charges and a final balloon are counted.
 * calculerTaeg checks the arguments, effectiveRates builds the payment and the series of flows,
 * and solveRate looks for the periodic rate at which npvFlows brings that series to zero. Flows
 * are seen from the borrower: money received is positive, money paid is negative. A rate may not
 * be found, so sol has to be tested before any figure that depends on it is used.
 */
#include "engine.h"

#include "pret.h"

#include <cmath>

namespace quorix::finance {

using engine::EngineError;

// Flow 0 is not discounted. For 1000 then −1050, a rate of 0.05 gives 0. The rate must stay above
// −1, where the divisor reaches zero.
double npvFlows(const std::vector<double>& flows, double i) {
    double s = 0;
    for (std::size_t k = 0; k < flows.size(); ++k) s += flows[k] / std::pow(1 + i, double(k));
    return s;
}

// Tries Newton's method from the guess for up to 80 steps, then falls back to halving an interval.
// The method name and iteration count returned belong to whichever one finished.
std::optional<RateSolution> solveRate(const std::vector<double>& flows, double guess) {
    double i = guess;
    for (int it = 1; it <= 80; ++it) {
        const double f = npvFlows(flows, i);
        double d = 0;
        // The derivative of npvFlows with respect to the rate; it starts at 1 because flow 0 does
        // not depend on the rate.
        for (std::size_t k = 1; k < flows.size(); ++k) d += -double(k) * flows[k] / std::pow(1 + i, double(k) + 1);
        if (!std::isfinite(f) || !std::isfinite(d) || d == 0) break;
        const double next = i - f / d;
        // A step to −1 or beyond would make the powers meaningless, so Newton is abandoned and the
        // interval search takes over.
        if (!std::isfinite(next) || next <= -0.999999) break;
        if (std::fabs(next - i) < 1e-12) return RateSolution{next, it, npvFlows(flows, next), "Newton-Raphson"};
        i = next;
    }
    double lo = -0.9, hi = 10;
    double flo = npvFlows(flows, lo);
    const double fhi = npvFlows(flows, hi);
    // Halving needs opposite signs at the two ends. Without them no root is certain and the answer
    // is empty, unless one end is itself a root.
    if (!std::isfinite(flo) || !std::isfinite(fhi) || (flo > 0) == (fhi > 0) || flo == 0 || fhi == 0) {
        if (flo == 0) return RateSolution{lo, 0, 0, "dichotomie"};
        if (fhi == 0) return RateSolution{hi, 0, 0, "dichotomie"};
        return std::nullopt;
    }
    double mid = (lo + hi) / 2;
    for (int it = 1; it <= 300; ++it) {
        mid = (lo + hi) / 2;
        const double fm = npvFlows(flows, mid);
        if (std::fabs(fm) < 1e-10 || hi - lo < 1e-14) return RateSolution{mid, it, fm, "dichotomie"};
        // Keeps the half in which the sign changes; flo moves with lo so that the next comparison
        // stays valid.
        if ((fm > 0) == (flo > 0)) {
            lo = mid;
            flo = fm;
        } else {
            hi = mid;
        }
    }
    return RateSolution{mid, 300, npvFlows(flows, mid), "dichotomie"};
}

EffectiveRates effectiveRates(const EffectiveArgs& a) {
    EffectiveRates r;
    const double i = a.annualRate / 100 / a.perYear;
    r.i = i;
    const double n = a.periods;
    double s = 0;
    // The part of the level payment that the balloon replaces: the deposit per period that would
    // grow to the balloon at rate i. The formula is 0/0 at a zero rate, hence balloon / n there:
    // 1200 over 12 periods is 100.
    if (a.balloon > 0) s = i == 0 ? a.balloon / n : a.balloon * i / (std::pow(1 + i, n) - 1);
    r.payment = levelPayment(a.capital, i, n) - s;
    r.perPeriodPayment = r.payment + a.perPeriod;
    r.flows.push_back(a.capital - a.upfront);
    for (int k = 1; k <= a.periods; ++k) r.flows.push_back(-(r.payment + a.perPeriod) - (k == a.periods ? a.balloon : 0));
    // The nominal rate is a close start, since fees shift it only so far; a zero rate starts from
    // 0.005.
    r.sol = solveRate(r.flows, i > 0 ? i : 0.005);
    r.totalPaid = r.payment * n + a.perPeriod * n + a.balloon;
    r.totalCost = r.totalPaid + a.upfront - a.capital;
    if (r.sol) {
        // The actuarial rate compounds and the proportional one multiplies: 0.005 a month gives
        // about 6.17 % and 6 %.
        r.actuarial = std::pow(1 + r.sol->rate, a.perYear) - 1;
        r.proportional = r.sol->rate * a.perYear;
    }
    return r;
}

Json calculerTaeg(const Json& args) {
    EffectiveArgs a;
    // NaN stands for a missing figure. It fails every comparison, so the negated tests here refuse
    // it along with values out of range.
    a.capital = figure(args, "capital", std::nan(""));
    if (!(a.capital > 0)) refuserIncomplet("capital");
    a.annualRate = figure(args, "annualRate", std::nan(""), kTauxMax);
    if (!(a.annualRate >= 0)) refuserIncomplet("annualRate");
    // Rounded before the tests, so 0.4 becomes 0 and is refused. The upper limit is checked before
    // the cast to int.
    const double n = std::round(figure(args, "periods", std::nan(""), 1e9));
    if (!(n >= 1)) refuserIncomplet("periods");
    if (n > kPeriodesMax) refuserHorsLimites("periods");
    a.periods = static_cast<int>(n);
    const double parAn = figure(args, "perYear", 12, 1000);
    if (parAn != 12 && parAn != 4 && parAn != 2 && parAn != 1)
        throw EngineError("argument", "Fréquence de paiement inconnue.", {{"champ", "perYear"}});
    a.perYear = static_cast<int>(parAn);
    for (auto [champ, cible] : {std::pair{"upfront", &a.upfront}, std::pair{"perPeriod", &a.perPeriod}, std::pair{"balloon", &a.balloon}}) {
        *cible = figure(args, champ, 0);
        if (*cible < 0) throw EngineError("montantNegatif", "Les montants saisis ne peuvent pas être négatifs.", {{"champ", champ}});
    }
    const EffectiveRates r = effectiveRates(a);
    Json out = {{"i", r.i},
                {"payment", r.payment},
                {"flows", r.flows},
                {"perPeriodPayment", r.perPeriodPayment},
                {"totalPaid", r.totalPaid},
                {"totalCost", r.totalCost},
                {"capitalReceived", a.capital - a.upfront},
                {"sol", nullptr}};
    // Without a rate the answer keeps sol null and has no actuarial, proportional or table
    // members.
    if (!r.sol) return out;
    out["sol"] = {{"rate", r.sol->rate}, {"iterations", r.sol->iterations}, {"residual", r.sol->residual}, {"method", r.sol->method}};
    out["actuarial"] = r.actuarial;
    out["proportional"] = r.proportional;
    Json table = Json::array();
    double somme = 0, actualise = 0;
    for (std::size_t k = 0; k < r.flows.size(); ++k) {
        const double f = 1 / std::pow(1 + r.sol->rate, double(k));
        table.push_back({{"k", k}, {"flow", r.flows[k]}, {"factor", f}, {"discounted", r.flows[k] * f}});
        // Apart from floating-point rounding, this sum is −totalCost, and the discounted one
        // should come out close to zero.
        somme += r.flows[k];
        actualise += r.flows[k] * f;
    }
    out["table"] = table;
    out["sumFlows"] = somme;
    out["sumDiscounted"] = actualise;
    return out;
}

}  // namespace quorix::finance
