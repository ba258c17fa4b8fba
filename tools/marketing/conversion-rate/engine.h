// Conversion rate: the rate of conversions among visitors with its Wilson interval, the
// Wald interval beside it for comparison, the value per visitor, the traffic a test of a
// target rate would need, and the rates of a funnel's steps.
//
// analyserConversion(e) floors the counts. The Wald interval p ± z·√(p(1 − p)/n) is
// returned with `aEcarter` set when it should be discarded (fewer than 10 conversions, or
// n·p(1 − p) below 9). With a target rate (percent), the target must lie strictly between
// 0 and 100 % and differ from the current rate, and the current rate itself must lie
// strictly between 0 and 100 %; otherwise the target block says which is wrong instead of
// failing. The funnel keeps its positive counts in order; with two or more, each step after
// the first gets its rate from the previous step, its cumulative rate from the first and
// its loss in units, and the weakest step (lowest step rate, the first on a tie) is named.
//
// Safe for untrusted input: visitors below 1 give an EngineError with code
// "visiteursInvalides", conversions below 0 or above the visitors "conversionsInvalides",
// a confidence outside 50…99.9 % "confianceInvalide", a funnel of more than 5 counts
// "entonnoirTropLong" (each with value `champ`); figures beyond 10¹⁵ are refused by the
// arguments' reader ("horsLimites"); never a crash.
#pragma once

#include "stats.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace quorix::marketing {

struct ConversionEntree {
    double visiteurs = 8000, conversions = 250;
    double valeur = std::nan("");    // per conversion, optional (NaN when absent)
    double confiance = 95;           // percent
    double cible = std::nan("");     // target rate in percent, optional
    std::vector<double> entonnoir;   // up to five counts, NaN or ≤ 0 for the steps left out
};

struct ConversionObjectif {
    std::string probleme;  // "" when computed, "cible" or "tauxActuel" when not
    double visiteursParVersion = 0, total = 0, periodes = 0;
};

struct EtapeEntonnoir {
    int rang;            // position among the counts typed (0…4)
    double effectif;
    double tauxEtape;    // from the previous kept step (NaN for the first)
    double tauxCumule;   // from the first kept step
    double perte;        // units lost since the previous kept step (0 for the first)
};

struct ConversionResultat {
    IntervalleWilson wilson;
    double waldBas, waldHaut, waldErreurType;
    bool waldAEcarter;
    double visiteursParConversion;
    double valeurParVisiteur, total;  // NaN without a value per conversion
    std::optional<ConversionObjectif> objectif;  // without a target: nothing
    bool entonnoirSaisi = false;                 // at least one count typed
    std::vector<EtapeEntonnoir> etapes;          // the positive counts
    int plusFaible = -1;                         // index in `etapes`, −1 with fewer than two
};

ConversionResultat analyserConversion(const ConversionEntree& e);

}  // namespace quorix::marketing
