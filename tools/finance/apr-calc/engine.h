// Annual percentage rate: the rate that equates the capital really received with every
// payment really made (fees included), found by Newton–Raphson and, failing that, by
// bisection on a bracket; never a rate that was not found.
//
// npvFlows(flows, i) = Σ flows[k] ÷ (1 + i)^k, flows[0] at t = 0.
// solveRate(flows, guess): Newton–Raphson from the guess (at most 80 iterations, stopped when
// a value is not finite, the slope is 0 or the next rate is ≤ −0.999999; converged when two
// rates differ by less than 1e-12), else bisection on [−0.9, 10] (at most 300 halvings, done
// when |npv| < 1e-10 or the bracket is narrower than 1e-14); empty when the ends of that
// bracket do not straddle a root.
// effectiveRates(args): the payment (a balloon reduced by its sinking part), the flows
// (F0 = capital − upfront fees, Fk = −(payment + fees per period), the last also − balloon),
// the solved periodic rate, the totals, and both annualisations: actuarial (1 + r)^perYear − 1,
// the European convention, and proportional r × perYear, the North-American one.
//
// The entry reads {capital, annualRate, periods, perYear, upfront, perPeriod, balloon} and
// answers {i, payment, flows, sol: {rate, iterations, residual, method} or null,
// perPeriodPayment, totalPaid, totalCost, actuarial, proportional, table: [{k, flow, factor,
// discounted}], sumFlows, sumDiscounted}; `table` and the sums only with a rate. Safe for untrusted
// input: a capital or count that is absent, null, zero or negative, or a rate that is absent
// or negative gives EngineError "incomplet" (values `incomplet: true`, `champ`); negative fees
// or balloon "argument"; magnitudes beyond the family's bounds "horsLimites"; never a crash
// or a hang (every loop is bounded).
#pragma once

#include "finance.h"

#include <optional>
#include <string>
#include <vector>

namespace quorix::finance {

double npvFlows(const std::vector<double>& flows, double i);

struct RateSolution {
    double rate = 0;
    int iterations = 0;
    double residual = 0;
    std::string method;  // "Newton-Raphson" or "dichotomie"
};
std::optional<RateSolution> solveRate(const std::vector<double>& flows, double guess = 0.01);

struct EffectiveArgs {
    double capital = 0, annualRate = 0;
    int periods = 0, perYear = 12;
    double upfront = 0, perPeriod = 0, balloon = 0;
};
struct EffectiveRates {
    double i = 0, payment = 0;
    std::vector<double> flows;
    std::optional<RateSolution> sol;
    double perPeriodPayment = 0, totalPaid = 0, totalCost = 0;
    double actuarial = 0, proportional = 0;  // ratios (0.104713 for 10.4713 %)
};
EffectiveRates effectiveRates(const EffectiveArgs& a);

Json calculerTaeg(const Json& args);

}  // namespace quorix::finance
