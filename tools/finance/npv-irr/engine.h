// Net present value and internal rates of return, with every root reported: a sequence that
// changes sign several times can have several internal rates, or none, and returning the
// first one found, silently, would mislead an investment decision.
//
// npv(flows, rate) = Σ flows[k] ÷ (1 + rate)^k, flows[0] at period 0.
// signChanges(flows): the sign changes of the sequence, zeros ignored (Descartes' rule: one
// change guarantees a single root, several do not).
// allIrr(flows, steps): the roots of the net present value on (−0.9; 10], in increasing order.
// The interval is scanned in `steps` equal steps; a bracket whose ends have opposite signs is
// refined by bisection (at most 200 halvings, to a width of 1e-13); a scan point where the
// value is exactly 0 is a root, reported once. A root where the value touches 0 without
// changing sign (a double root, as for −1, 2, −1 at 0 %) gives no bracket: every local
// minimum of |npv| between scan points that keeps its sign is refined as a root of the derivative and
// reported, in `tangents` too, when |npv| there is within 1e-9 of the largest flow.
// payback(flows, rate): the period, fractional, at which the flows discounted at `rate`
// (0 for the simple payback) first bring the cumulative total from below 0 to 0 or above,
// or none.
// appraise(flows, rate): the appraisal, pvIn the positive flows of periods ≥ 1 discounted,
// pvOut the negative flows of every period discounted and negated, profitability pvIn ÷ pvOut.
//
// The entry reads {investment (typed positive, taken as an outflow), rate (% per period),
// flows: [amounts of periods 1…n]} and answers {flows (period 0 first), npv, changes, roots,
// tangents, irr (the root when there is exactly one, else null), residual (npv at irr),
// profitability, paybackSimple, paybackDiscounted, pvIn, pvOut, sum, table: [{k, flow, factor,
// discounted, cumulative, cumulativeDiscounted}]}. Safe for untrusted input: no investment
// and no flow, or a rate of −100 % or less gives EngineError "incomplet" (values
// `incomplet: true`, `champ`); more than 20 flows, a text or a non-finite number "argument";
// an amount above 10¹² "horsLimites"; never a crash or a hang (every loop is bounded).
#pragma once

#include "finance.h"

#include <optional>
#include <vector>

namespace quorix::finance {

double npv(const std::vector<double>& flows, double rate);
int signChanges(const std::vector<double>& flows);

struct Racines {
    std::vector<double> roots;     // every root found, increasing
    std::vector<double> tangents;  // those found as a touch of zero without a sign change
};
Racines allIrr(const std::vector<double>& flows, int steps = 2000);

std::optional<double> payback(const std::vector<double>& flows, double rate);

struct Appraisal {
    double npv = 0;
    int changes = 0;
    Racines racines;
    std::optional<double> irr;
    std::optional<double> profitability;
    std::optional<double> paybackSimple, paybackDiscounted;
    double pvIn = 0, pvOut = 0;
};
Appraisal appraise(const std::vector<double>& flows, double rate);

Json calculerVanTri(const Json& args);

}  // namespace quorix::finance
