// Late-payment penalties of a set of invoices at a statement date: the days late of each
// invoice, the penalty at the annual rate typed, the fixed recovery indemnity per late
// invoice, the amount claimable and what one more day of delay adds. The rate and the
// indemnity are whatever the user types (0 by default): no legal figure is assumed.
//
// lateInvoice(facture, asOf, settings): days = max(0, asOf − due) when the delay runs from
// the day after the due date, max(0, asOf − due + 1) when it runs from the due date itself;
// penalty = cents(amount × rate ÷ 100 × days ÷ base); indemnity = cents(fee) when days > 0,
// else 0; total = cents(amount + penalty + indemnity); daily cost = amount × rate ÷ 100 ÷ base
// when days > 0, else 0 (an invoice not yet due costs nothing more tomorrow).
//
// The entry reads {taux (% a year, ≥ 0), indemnite (≥ 0), base: 365 | 360, depart:
// "lendemain" | "echeance", assiette: "ttc" | "ht" (a label of the amounts, echoed back),
// dateArrete: "YYYY-MM-DD", factures: [{reference, montant, echeance: "YYYY-MM-DD"}]} and
// answers {dateArrete, assiette, factures: [{ligne, reference, montant, echeance, jours,
// penalite, indemnite, total, coutJour, enRetard}], ignorees: [ligne…] (rows whose due date
// cannot be read), totaux: {montant, penalite, indemnite, total, coutJour}, nbEnRetard,
// montantEnRetard}. Cent sums throughout; the daily cost is summed at full precision.
// Safe for untrusted input: no readable statement date, or no invoice with a readable due
// date, gives EngineError "incomplet" (values `incomplet: true`, `champ` "dateArrete" or
// "factures"); a negative rate, fee or amount "valeurNegative" (values `champ`, and `ligne`
// for a row); a text where a figure is expected, a base other than 360 or 365, an unknown
// choice or more than 2000 invoices "argument"; a figure above 10¹² (a rate above 1000)
// "horsLimites". Never a crash or a hang.
#pragma once

#include "compta.h"

#include <string>
#include <vector>

namespace quorix::finance {

struct ReglesRetard {
    double taux = 0;        // % a year
    double indemnite = 0;   // per late invoice
    int base = 365;
    bool depuisEcheance = false;  // the due date itself counts as a day late
};

struct FactureRetard {
    std::string reference;
    double montant = 0;
    long echeance = 0;  // day number
};

struct RetardFacture {
    long jours = 0;
    double penalite = 0, indemnite = 0, total = 0, coutJour = 0;
};

RetardFacture lateInvoice(const FactureRetard& f, long arrete, const ReglesRetard& r);

Json calculerPenalites(const Json& args);

}  // namespace quorix::finance
