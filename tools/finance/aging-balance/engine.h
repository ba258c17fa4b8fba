// The aged balance of receivables at a statement date: not-yet-due kept apart from overdue,
// five buckets per client and for the whole balance, closing to the cent, the weighted age of
// what is overdue, the concentration on the largest clients, and provisions at the rates typed
// (0 by default: a provision rate is a judgement, never assumed).
//
// Buckets for a step s: 0 not due (days late ≤ 0), 1: 1…s, 2: s+1…2s, 3: 2s+1…3s, 4: beyond 3s.
// buildAging(rows, asOf, step, rates): rows without a due date or with an amount ≤ 0 are set
// aside; days late = max(0, asOf − due); amounts are taken to the cent and summed in whole
// cents; per client the five cells, the total, the overdue amount and Σ amount × days late over
// its overdue rows; clients sorted by total, largest first (then by name); provision of a bucket
// = cents(bucket × rate ÷ 100), total provision = cents(Σ bucket × rate ÷ 100).
//
// The entry reads {dateArrete: "YYYY-MM-DD", pas: 15 | 30 | 60, taux: [five % from 0 to 100],
// creances: [{client, reference, montant, echeance}]} and answers {dateArrete, pas, clients:
// [{client, cellules: [5], total, echu, pondere, ageMoyen (or null), part}], cellules: [5],
// provisions: [5], total, echu, pondere, ageMoyen (or null), provision, partTop1, partTop3,
// partEchu, partAuDela (buckets 3 and 4 ÷ total), bouclage: {tranches, clients} (true when each
// sum equals the total to the cent), ignorees: [ligne…]}. An empty client name stays "" (the page
// words it). Safe for untrusted input: an unreadable statement date gives EngineError
// "dateInvalide" (values `champ` "dateArrete"); no receivable left (total 0) "incomplet" (values
// `incomplet: true`, `champ` "creances"); a rate outside 0…100 "horsLimites", a negative amount
// "valeurNegative" (values `champ`, and `ligne` for a row); a step other than 15, 30 or 60, a
// text where a figure is expected or more than 2000 rows "argument". Never a crash or a hang.
#pragma once

#include "compta.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quorix::finance {

struct Creance {
    std::string client;
    double montant = 0;
    long echeance = 0;  // day number
};

// The bucket of a receivable `jours` days late for a step s.
int trancheAge(long jours, int pas);

struct LigneBalance {
    std::string client;
    std::array<long long, 5> cellules{};  // cents
    long long total = 0, echu = 0;
    double pondere = 0;  // Σ amount × days late, overdue rows
};

struct BalanceAgee {
    std::vector<LigneBalance> clients;
    LigneBalance ensemble;
};

BalanceAgee buildAging(const std::vector<Creance>& rows, long asOf, int pas);

Json calculerBalanceAgee(const Json& args);

}  // namespace quorix::finance
