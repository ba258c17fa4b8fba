// Compound interest on savings: a starting capital and monthly contributions, capitalised
// every month at the proportional rate, contributions at the end of each month; gross figures
// (no tax, inflation or fees).
//
// calculerInterets(args) reads {capital, contribution (monthly), annualRate (% a year, may be
// negative), years} and answers {months = the nearest integer to years × 12, i = rate ÷ 100 ÷ 12,
// growth = (1 + i)^months, fromCapital = capital × growth, fromContributions = contribution ×
// (growth − 1) ÷ i (contribution × months at 0 %), final, contributed = capital + contribution ×
// months, interest = final − contributed, lines: [{year, month, paid, interest, balance}]}, the
// lines from a monthly loop, one every 12 months and one for the last month. Safe for untrusted
// input: a rate or a duration that is absent or null, a duration of no month, or both the
// capital and the contribution at 0 give EngineError "incomplet" (values `incomplet: true`,
// `champ`); a negative capital or contribution "montantNegatif"; a rate of −100 % a month or
// less, or more than 100 years, "horsLimites"; a text "argument"; never a crash.
#pragma once

#include "finance.h"

namespace quorix::finance {

Json calculerInterets(const Json& args);

}  // namespace quorix::finance
