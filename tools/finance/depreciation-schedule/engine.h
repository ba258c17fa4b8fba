// Depreciation plan of a fixed asset in three methods: straight line with a first-year
// prorata in days, declining balance with a prorata in whole months and the switch to straight
// line that leaves nothing undepreciated at term, and the sum of the years' digits. No national
// scale is held: the life and the declining coefficient are typed by the user.
//
// buildPlan(p) → the plan, or none when the base (value − residual, to the cent) or the life is
// not positive. Rows are produced while something remains to depreciate, at most
// ceil(years) + 2 of them; every annuity is rounded to the cent and the last row takes exactly
// what remains, so the annuities always add up to the base.
//
// The entry reads {value, residual, years, mode ("lineaire", "degressif", "decroissant"),
// coefficient (declining only), service ("YYYY-MM-DD"), startMonth0 (0 = January … 11)} and
// answers {base, straightRate, decliningRate, total, rows: [{label (the calendar year in which
// the fiscal year starts), basis, rate (the percentage applied, prorata included), annuity, cum,
// nbv, method ("lineaire", "degressif", "residuel" after the switch, "rang"), baseRate (% before
// prorata), prorata (the first-year factor, 1 when none), rank, denominator, switched}],
// checks: {totalMatches, closesAtResidual}}. Safe for untrusted input: a value or life that is
// absent, null, zero or negative, no service date, or a residual at or above the value gives
// EngineError "incomplet" (values `incomplet: true`, `champ`); a date that is no calendar date,
// a coefficient below 1, a month outside 0…11 or an unknown method "argument"; a life above
// 100 years or a value above 10¹² "horsLimites"; never a crash.
#pragma once

#include "finance.h"

#include <optional>
#include <string>
#include <vector>

namespace quorix::finance {

struct Date {
    int annee = 1970, mois = 1, jour = 1;  // mois 1–12
};

struct PlanArgs {
    double value = 0, residual = 0, years = 0;
    std::string mode = "lineaire";
    double coefficient = 1;
    Date service;
    int startMonth0 = 0;
};

struct PlanRow {
    int label = 0;
    double basis = 0, rate = 0, annuity = 0, cum = 0, nbv = 0;
    std::string method;
    double baseRate = 0, prorata = 1;
    int rank = 0, denominator = 0;
    bool switched = false;
};

struct Plan {
    std::vector<PlanRow> rows;
    double total = 0, base = 0;
    std::string mode;
    bool totalMatches = false, closesAtResidual = false;
};

std::optional<Plan> buildPlan(const PlanArgs& p);

Json calculerPlan(const Json& args);

}  // namespace quorix::finance
