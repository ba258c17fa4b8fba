// Churn: the share of customers lost over a period, its equivalent over a month or a year,
// the lifetime and value it implies, the growth and ceiling of the customer base, and the
// net revenue churn.
//
// calculerChurn(e): churn = lost ÷ customers at the start of the period; retention =
// 1 − churn; lifetime = 1 ÷ churn periods (NaN without churn). A monthly churn gives the
// yearly equivalent 1 − (1 − monthly)¹², a yearly one the monthly equivalent
// 1 − (1 − yearly)^(1/12) — compounded, never multiplied by twelve. With a monthly margin
// per customer: LTV = margin ÷ monthly churn. With new customers a month: net growth =
// new a month − lost a month, and the base stops growing at new a month ÷ monthly churn
// customers. With revenues: net revenue churn = (revenue lost − expansion revenue) ÷
// starting revenue (negative when expansion outweighs the losses).
//
// Safe for untrusted input: customers at the start below or equal to 0 give an EngineError
// with code "clientsInvalides", lost customers below 0 or above the starting count
// "perdusInvalides", a negative margin, count or revenue "valeurNegative", a starting
// revenue of 0 with other revenues "revenuInvalide" (each with value `champ`); never a
// crash.
#pragma once

#include <cmath>

namespace quorix::marketing {

enum class Periode { mois, an };

struct ChurnEntree {
    double clientsDebut = 1000, perdus = 50;
    Periode periode = Periode::mois;
    double margeMensuelle = std::nan("");    // per customer
    double nouveauxParMois = std::nan("");
    double revenuDebut = std::nan(""), revenuPerdu = std::nan(""), revenuExpansion = std::nan("");
};

struct ChurnResultat {
    double churn, retention, dureeVie;  // per period typed; lifetime in those periods
    double churnMensuel, churnAnnuel;   // the two equivalents
    double ltv;                         // NaN without a margin or without churn
    double croissanceNette;             // per month, NaN without new customers
    double plafond;                     // NaN without new customers or without churn
    double churnRevenuNet;              // NaN without revenues
};

ChurnResultat calculerChurn(const ChurnEntree& e);

}  // namespace quorix::marketing
