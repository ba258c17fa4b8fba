// Payment periods by two methods: the balance-sheet ratio (outstanding ÷ annual flow × base),
// which flattens seasonality, and the count-back of customer receivables through the latest
// months of sales, which answers how many days the amount outstanding has been waiting.
//
// ratio(outstanding, flow, base) = outstanding ÷ flow × base, none when flow ≤ 0.
// countBack(receivables, months): the months from the most recent; a month with sales ≤ 0 is
// listed with nothing consumed; otherwise consumed = min(left, sales), share = consumed ÷
// sales, days counted = the month's days × share, left = cents(left − consumed); it stops when
// nothing is left. Complete when nothing is left; the remainder is what the months entered do
// not explain.
// Cash conversion cycle = customer days + stock days − supplier days (ratio method), and the
// same with the count-back customer days when the count-back is complete.
//
// The entry reads {creances, dettes, stocks, ventes, achats, coutVentes (annual figures, ≥ 0),
// base: 365 | 360, mois: [{ventes, jours (28…31)}…] (at most 12, the most recent first)} and
// answers {clientsRatio, fournisseursRatio, stocksRatio, joursComptes (the days counted),
// clientsCumul (the same when complete, else null), etapes:
// [{mois (its position, from 1), jours, ventes, absorbe, part, joursRetenus, reste}], reste,
// complet, cycleRatio, cycleCumul} (null where a figure has no denominator or the count-back is
// incomplete). Safe for untrusted input: a negative figure gives EngineError "valeurNegative"
// (values `champ`, and `ligne` for a month); more than 12 months, a month length outside 28…31,
// a base other than 360 or 365 or a text where a figure is expected "argument"; a figure above
// 10¹² "horsLimites". Never a crash or a hang.
#pragma once

#include "compta.h"

#include <optional>
#include <vector>

namespace quorix::finance {

std::optional<double> ratioJours(double encours, double flux, int base);

struct MoisVentes {
    double ventes = 0;
    int jours = 30;
};

struct EtapeCumul {
    int mois = 0;
    int jours = 0;
    double ventes = 0, absorbe = 0, part = 0, joursRetenus = 0, reste = 0;
};

struct Cumul {
    double jours = 0;
    std::vector<EtapeCumul> etapes;
    double reste = 0;
    bool complet = false;
};

Cumul countBack(double creances, const std::vector<MoisVentes>& mois);

Json calculerDelais(const Json& args);

}  // namespace quorix::finance
