/*
 * Builds a loan's repayment schedule and sums it per year. buildSchedule turns the yearly rates
 * into periodic ones, fixes the payment through levelPayment, then walks the periods carrying the
 * outstanding principal from row to row. Its rows feed the totals and the checks, and groupByYear
 * can add the same rows up by year. Sums are kept as integer cents and divided by 100 only on
 * output.
 */
#include "pret.h"

#include "finance.h"

#include <algorithm>
#include <cmath>

namespace quorix::finance {

// For 1200 at 0.01 over 12 periods this gives 12 ÷ (1 − 1.01^−12), about 106.62. A zero rate needs
// its own branch because the formula would become 0 ÷ 0.
double levelPayment(double capital, double rate, double periods) {
    if (periods <= 0) return 0;
    if (rate == 0) return capital / periods;
    return capital * rate / (1 - std::pow(1 + rate, -periods));
}

Schedule buildSchedule(const ScheduleArgs& a) {
    Schedule s;
    const double i = a.annualRate / 100 / a.perYear;
    s.rate = i;
    const int n = a.periods;
    // At least one period must remain to repay the principal: 14.7 deferred periods on a 12-period
    // loan become 14, then 11, so m is 1. A non-finite value counts as no deferral.
    const int d = std::clamp(static_cast<int>(std::floor(std::isfinite(a.deferred) ? a.deferred : 0)), 0, std::max(0, n - 1));
    s.deferred = d;
    const int m = n - d;
    const double assurance = a.insRate / 100 / a.perYear;
    // The amount really debited is fixed once, to the cent; each row's interest is rounded
    // and the principal is what the payment leaves, so the rounding never accumulates.
    if (a.mode == "annuite") s.nominal = cents(levelPayment(a.capital, i, m));
    const double plat = a.mode == "capital" ? cents(a.capital / m) : 0;

    double rest = a.capital;
    s.rows.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        ScheduleRow r;
        r.k = k;
        r.interest = cents(rest * i);
        double principal;
        // The order of these cases matters. Since d is at most n − 1, the last row is not a
        // deferred one, and testing k == n before the mode makes it clear the balance. In
        // "capital" mode, 100 over 3 periods repays 33.33, 33.33, then 33.34.
        if (k <= d) principal = 0;
        else if (k == n) principal = rest;
        else if (a.mode == "infine") principal = 0;
        else if (a.mode == "capital") principal = std::min(plat, rest);
        else principal = std::min(cents(s.nominal - r.interest), rest);
        r.principal = principal < 0 ? 0 : principal;
        // Here rest is still the balance before this payment, so a premium on the outstanding
        // principal has to be computed before rest is updated.
        r.insurance = cents((a.insBase == "restant" ? rest : a.capital) * assurance);
        r.due = cents(r.interest + r.principal);
        rest = cents(rest - r.principal);
        r.rest = rest;
        r.total = cents(r.due + r.insurance);
        s.rows.push_back(r);
    }

    // Sums in whole cents: exact whatever the number of rows.
    long long ci = 0, cp = 0, ca = 0, cd = 0, ct = 0;
    const auto c = [](double v) { return std::llround(v * 100); };
    for (const ScheduleRow& r : s.rows) {
        ci += c(r.interest);
        cp += c(r.principal);
        ca += c(r.insurance);
        cd += c(r.due);
        ct += c(r.total);
    }
    s.totals = {double(ci) / 100, double(cp) / 100, double(ca) / 100, double(cd) / 100, double(ct) / 100};
    const long long capital = c(cents(a.capital));
    s.checks.closesAtZero = !s.rows.empty() && s.rows.back().rest == 0;
    s.checks.principalMatches = cp == capital;
    s.checks.interestMatches = ci == cd - capital;
    // In the 100 over 3 example without interest, the last payment exceeds the previous one by
    // 0.01.
    s.checks.lastGap = s.rows.size() > 1 ? double(c(s.rows.back().due) - c(s.rows[s.rows.size() - 2].due)) / 100 : 0;
    return s;
}

std::vector<YearRow> groupByYear(const std::vector<ScheduleRow>& rows, int perYear) {
    std::vector<YearRow> years;
    // Keeps the modulo below from dividing by zero.
    if (perYear < 1) perYear = 1;
    const auto c = [](double v) { return std::llround(v * 100); };
    long long si = 0, sp = 0, sa = 0, sd = 0, st = 0;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const ScheduleRow& r = rows[j];
        si += c(r.interest);
        sp += c(r.principal);
        sa += c(r.insurance);
        sd += c(r.due);
        st += c(r.total);
        const bool finAnnee = (j + 1) % static_cast<std::size_t>(perYear) == 0 || j + 1 == rows.size();
        if (!finAnnee) continue;
        YearRow y;
        y.year = static_cast<int>(years.size()) + 1;
        y.interest = double(si) / 100;
        y.principal = double(sp) / 100;
        y.insurance = double(sa) / 100;
        y.due = double(sd) / 100;
        y.total = double(st) / 100;
        y.rest = r.rest;
        // The position within the year, plus one: with 30 monthly rows the last has j = 29, and 29
        // % 12 + 1 = 6 payments in the third year.
        y.count = static_cast<int>(j % static_cast<std::size_t>(perYear)) + 1;
        years.push_back(y);
        si = sp = sa = sd = st = 0;
    }
    return years;
}

}  // namespace quorix::finance
