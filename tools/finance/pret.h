// The loan engine of the family: the level payment, the amortisation schedule built the way
// banks build it (the payment really debited is fixed to the cent once, each row's interest
// rounded to the cent, the last row takes the whole outstanding principal, so the schedule
// closes at 0.00 by construction), and its sums per repayment year. The schedule and the
// loan payment tools share it.
#pragma once

#include <string>
#include <vector>

namespace quorix::finance {

// 0 when periods ≤ 0; capital ÷ periods when rate = 0; else capital × rate ÷ (1 − (1 + rate)^−periods),
// in full precision (`rate` is the periodic rate, 0.0025 for 3 % a year paid monthly).
double levelPayment(double capital, double rate, double periods);

struct ScheduleArgs {
    double capital = 0;
    double annualRate = 0;  // percent a year
    int periods = 0;
    int perYear = 12;
    std::string mode = "annuite";  // "annuite" constant payment, "capital" constant principal, "infine" interest only
    double deferred = 0;           // periods of interest only before amortising (floored, clamped to 0 … periods − 1)
    double insRate = 0;            // borrower insurance, percent a year
    std::string insBase = "initial";  // "initial" capital (constant premium) or "restant" outstanding principal
};

// One payment, every amount to the cent.
struct ScheduleRow {
    int k = 0;  // 1-based period
    double interest = 0, principal = 0, insurance = 0;
    double due = 0;    // interest + principal
    double total = 0;  // due + insurance
    double rest = 0;   // outstanding principal after the payment
};

struct ScheduleTotals {
    double interest = 0, principal = 0, insurance = 0, due = 0, total = 0;
};

struct ScheduleChecks {
    bool closesAtZero = false;      // the last outstanding principal is 0.00
    bool principalMatches = false;  // principal repaid = the capital, to the cent
    bool interestMatches = false;   // interest = total due − capital, to the cent
    double lastGap = 0;             // last due − the previous one (0 with a single row)
};

struct Schedule {
    std::vector<ScheduleRow> rows;
    ScheduleTotals totals;
    double nominal = 0;  // the constant payment really debited (0 outside the constant-payment mode)
    double rate = 0;     // periodic rate
    int deferred = 0;    // effective deferred periods
    ScheduleChecks checks;
};

// The schedule. The caller checks its inputs (capital > 0, 1 ≤ periods, perYear ≥ 1, rate ≥ 0,
// a known mode and base); given those it never fails and every sum is exact to the cent.
Schedule buildSchedule(const ScheduleArgs& a);

struct YearRow {
    int year = 0;  // 1-based repayment year
    double interest = 0, principal = 0, insurance = 0, due = 0, total = 0;  // each summed in cents
    double rest = 0;  // outstanding principal after the year's last row
    int count = 0;
};

// The rows summed per repayment year of `perYear` payments (a last year may be shorter).
std::vector<YearRow> groupByYear(const std::vector<ScheduleRow>& rows, int perYear);

}  // namespace quorix::finance
