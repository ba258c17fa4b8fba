// The working-capital requirement from balance-sheet items: the operating need (stocks and
// operating receivables less operating debts) kept apart from the non-operating one, the working
// capital (permanent capital less net fixed assets), the net cash they leave, checked against the
// cash observed on the balance sheet, and each figure in days of revenue.
//
// workingCapital: operating uses = stocks + receivables + other receivables + prepaid expenses;
// operating sources = payables + tax and social debts + other debts + customer advances;
// operating need = uses − sources; non-operating need = its uses − its sources; need = the sum;
// working capital = permanent capital − net fixed assets; net cash = working capital − need;
// observed cash = cash − overdrafts; gap = cents(net cash − observed cash); revenue per day =
// revenue ÷ base; days = amount ÷ revenue per day (none without revenue).
//
// The entry reads {stocks, creances, autresCreances, chargesAvance, fournisseurs, fiscalSocial,
// autresDettes, avancesClients, emploisHors, ressourcesHors, capitauxPermanents, immobilisations,
// tresorerie, concours, chiffreAffaires (all ≥ 0), base: 360 | 365} and answers {emplois,
// ressources, bfrExploitation, bfrHors, bfr, fondsRoulement, tresorerieNette, tresorerieConstatee,
// ecart, coherent (|gap| < 0.5), caJour (or null), jours: {bfrExploitation, bfrHors, bfr,
// fondsRoulement, tresorerieNette, and each item by its name} (each or null)}. Safe for untrusted
// input: a negative figure gives EngineError "valeurNegative" (values `champ`); a text where a
// figure is expected or a base other than 360 or 365 "argument"; a figure above 10¹²
// "horsLimites". Never a crash or a hang.
#pragma once

#include "compta.h"

namespace quorix::finance {

Json calculerBfr(const Json& args);

}  // namespace quorix::finance
