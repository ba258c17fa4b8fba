// A/B test: whether version B converts differently from version A, by the two-proportion
// test of the statistics core, with the interval of the difference, the Wilson interval
// of each rate, the power the test had and the traffic a new test would need.
//
// analyserTestAb(e) floors the four counts to whole numbers. The verdict is "identiques"
// when both rates are equal (nothing to conclude), "significatif" when the p-value is
// below α = 1 − confidence (`meilleure` names the version with the higher rate), else
// "nonSignificatif". The planning rows take rate A as the base (when 0 < base < 1) and give
// the visitors per version that detect a relative improvement of 5, 10, 20 and 50 % at the
// same α and tail with a power of 80 %, skipping targets of 100 % or more.
//
// Safe for untrusted input: a count of visitors below 1 gives an EngineError with code
// "visiteursInvalides", conversions below 0 or above the visitors "conversionsInvalides",
// a confidence outside 50…99.9 % "confianceInvalide" (each with value `champ`); counts
// beyond 10¹⁵ are refused by the arguments' reader ("horsLimites"); never a crash.
#pragma once

#include "stats.h"

#include <string>
#include <vector>

namespace quorix::marketing {

struct AbEntree {
    double visiteursA = 1000, conversionsA = 100, visiteursB = 1000, conversionsB = 130;
    double confiance = 95;  // percent
    Queue queue = Queue::bilaterale;
};

struct AbPlanification {
    double amelioration;  // relative, 0.05 for +5 %
    double cible;         // the rate to detect
    double visiteurs;     // per version
};

struct AbResultat {
    TestDeuxProportions test;
    double alpha;
    std::string verdict;    // "identiques", "significatif", "nonSignificatif"
    std::string meilleure;  // "A" or "B" (the higher rate; "B" when equal)
    bool intervalleContientZero;
    IntervalleWilson wilsonA, wilsonB;
    double puissance;  // NaN when the rates are equal
    std::vector<AbPlanification> plan;
};

AbResultat analyserTestAb(const AbEntree& e);

}  // namespace quorix::marketing
