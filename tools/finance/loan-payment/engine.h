// Loan payment: the monthly payment of a loan, its insurance on the initial capital, and the
// totals the bank really debits (those of the schedule, never the unrounded payment times the
// number of months, so this page and the schedule's give the same figures).
//
// calculerMensualite(args) reads {capital, annualRate (% a year), years, insRate (% a year)}
// and answers {months, rate (monthly), payment (unrounded level payment), nominal (debited),
// interest, due (from the schedule), insuranceMonthly, insuranceTotal, perMonth (nominal +
// insurance), totalRepaid, cost (interest + insurance), years: [{year, months, interest,
// principal, rest}]}, the last list from a monthly loop in full precision (one line per 12
// months, and one for a last partial year). Safe for untrusted input: a capital or duration
// that is absent, null, zero or negative, a duration under a month, or a rate that is absent
// or negative gives EngineError "incomplet" (values `incomplet: true`, `champ`); a text
// "argument"; a capital above 10¹², a rate above 1 000 % or more than 433 years
// "horsLimites"; never a crash.
#pragma once

#include "finance.h"

namespace quorix::finance {

Json calculerMensualite(const Json& args);

}  // namespace quorix::finance
