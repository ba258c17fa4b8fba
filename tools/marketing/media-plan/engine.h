// Media plan: from a budget, a cost per thousand impressions and a reach, the impressions
// bought, the average frequency, the GRP, the clicks and costs per click and per
// acquisition, the budget a target frequency needs, and how exposures spread over the
// people reached.
//
// planifierMedia(e): impressions = budget ÷ CPM × 1,000; frequency = impressions ÷ reach;
// GRP = reach ÷ population × 100 × frequency (NaN without a population); budget needed =
// reach × target frequency × CPM ÷ 1,000; clicks = impressions × CTR; CPC = budget ÷ clicks;
// CPA = budget ÷ (clicks × conversion rate) (NaN without clicks or conversions). The spread
// takes exposures as Poisson with λ = frequency: P(k) = e^(−λ)λ^k/k!; of the people reached
// (renormalised on 1 − P(0)), the share exposed exactly k times (k = 1…10) and the people
// exposed at least k times, reach × (1 − Σ P(0…k−1)) ÷ (1 − P(0)). Independent exposures
// are an optimistic bound: real audiences overlap more, so fewer people see an ad k times.
// A reach larger than the impressions cannot be met and is flagged (`porteeImpossible`).
//
// Safe for untrusted input: a CPM below or equal to 0 gives an EngineError with code
// "cpmInvalide", a reach below or equal to 0 "porteeInvalide", a negative budget
// "valeurNegative", a population smaller than the reach "populationTropPetite", a rate
// outside 0…100 % "tauxInvalide", a target frequency outside 1…100 "frequenceInvalide"
// (each with value `champ`); never a crash.
#pragma once

#include <cmath>
#include <vector>

namespace quorix::marketing {

struct MediaEntree {
    double budget = 5000, cpm = 8, portee = 100000;
    double population = std::nan("");
    double frequenceCible = 3;
    double ctr = std::nan(""), tauxConversion = std::nan("");  // percent
};

struct ExpositionMedia {
    int k;
    double part;      // share of the people reached exposed exactly k times
    double auMoins;   // people exposed at least k times
};

struct MediaResultat {
    double impressions, frequence, grp, budgetNecessaire;
    double clics, cpc, conversions, cpa;  // NaN without their rates
    double p0;                            // P(0) at λ = frequency
    bool porteeImpossible;
    double porteeEffective;               // people exposed at least the target frequency
    std::vector<ExpositionMedia> repartition;  // k = 1…10
};

MediaResultat planifierMedia(const MediaEntree& e);

}  // namespace quorix::marketing
