// Borrowing capacity: the capital a household can borrow when its payment, insurance on the
// initial capital included, stays within a debt ratio of its income.
//
// calculerCapacite(args) reads {income, charges (monthly), ratio (%), annualRate (% a year),
// years, insRate (% a year on the initial capital), deposit} and answers {mmax, months, i, k,
// a, capital, insurance, payment, cost, budget, none}: mmax = income × ratio ÷ 100 − charges;
// k = 1 ÷ months when i = 0, else i ÷ (1 − (1 + i)^−months); C = mmax ÷ (k + a), solved
// directly since the insurance depends on the capital; `none` is true, and C 0, when the
// charges already take the whole admissible payment. Safe for untrusted input: an income or
// duration that is absent, null, zero or negative, or a ratio or rate that is absent gives
// EngineError "incomplet" (values `incomplet: true`, `champ`); a ratio outside 1…60 % or a
// negative rate, charge, insurance or deposit "argument" naming it; never a crash.
#pragma once

#include "finance.h"

namespace quorix::finance {

Json calculerCapacite(const Json& args);

}  // namespace quorix::finance
