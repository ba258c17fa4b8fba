// Loan amortisation schedule: every payment of a loan split into interest, principal and
// insurance, to the cent, with its totals, its closing checks and its sums per year.
//
// calculerEcheancier(args) reads {capital, annualRate (% a year), periods, or years to be
// multiplied by perYear and rounded to the nearest integer, perYear (12, 4, 2 or 1), mode
// ("annuite", "capital", "infine"), deferred (periods), insRate (% a year), insBase
// ("initial", "restant")} and answers the schedule (pret.h) as
// {periods, rows: [{k, interest, principal, insurance, due, total, rest}], totals, nominal,
//  rate, deferred, checks: {closesAtZero, principalMatches, interestMatches, lastGap},
//  years: [{year, interest, principal, insurance, due, total, rest, count}]}.
// Safe for untrusted input: a capital that is absent, null, zero or negative, no period, or a
// negative rate gives EngineError "incomplet" (values `incomplet: true`, `champ`); a text or
// a non-finite number "argument"; a capital above 10¹², a rate above 1 000 %, more than
// 5 200 periods, a negative deferral or insurance rate, or a frequency other than 12, 4, 2
// or 1 gives "horsLimites" or "argument" naming the field; never a crash.
#pragma once

#include "finance.h"
#include "pret.h"

namespace quorix::finance {

ScheduleArgs lireEcheancier(const Json& args);
Json jsonEcheancier(const Schedule& s, int perYear);

}  // namespace quorix::finance
