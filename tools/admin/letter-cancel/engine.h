// Cancellation letter: the date the cancellation takes effect, from the day the letter is
// sent and the notice the user reads in the contract (none is built in).
//
// dateEffet(envoi, preavis, unite, pays, aujourdhui): with unite "none" the cancellation is
// immediate (the send date); otherwise the deadline of `preavis` (whole part) in "days",
// "working", "weeks" or "months" from the send date, the send date NOT counting, working
// days on the site's one holiday calendar for `pays`. Months are counted day of month to day
// of month, clamped to the month's last day. Safe for untrusted input: a missing or
// malformed send date gives the state "envoiManquant", a notice that is missing, not a
// number or not above zero "preavisManquant" (the page asks for it), never a guess and
// never an exception; a step beyond the year 9999 gives "preavisManquant" too.
#pragma once

#include "admin_dates.h"

#include <optional>
#include <string>

namespace quorix::admin {

struct EffetResiliation {
    std::string etat;  // "ok", "envoiManquant", "preavisManquant"
    bool immediat = false;
    Date envoi{}, effet{};
    std::optional<Deadline> calcul;     // how it was counted (not for an immediate one)
    long long joursRestants = 0;        // from `aujourdhui` to the effective date
};

EffetResiliation dateEffet(const std::string& envoi, std::optional<double> preavis, const std::string& unite,
                           const std::string& pays, const std::string& aujourdhui);

}  // namespace quorix::admin
