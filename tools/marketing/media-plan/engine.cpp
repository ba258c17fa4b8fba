/*
 * Works out what a budget buys and how often the people reached see the ad. The average frequency
 * links the two halves: it comes from the impressions and the reach, then serves as λ for the
 * Poisson spread. Missing optional inputs stay NaN and make only the figures that depend on them
 * NaN.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::marketing {

using engine::EngineError;

namespace {

const double kNaN = std::nan("");

// The Poisson probabilities P(0…n) at λ, by the recurrence P(k) = P(k − 1)·λ/k: no
// factorial is formed, and a λ so large that e^(−λ) underflows gives zeros, never NaN.
std::vector<double> poisson(double lambda, int n) {
    std::vector<double> p(std::size_t(n) + 1);
    p[0] = std::exp(-lambda);
    for (int k = 1; k <= n; ++k) p[std::size_t(k)] = p[std::size_t(k) - 1] * lambda / k;
    return p;
}

}  // namespace

MediaResultat planifierMedia(const MediaEntree& e) {
    if (!(e.cpm > 0)) throw EngineError("cpmInvalide", "Saisissez un CPM supérieur à zéro.", {{"champ", "cpm"}});
    if (!(e.portee > 0)) throw EngineError("porteeInvalide", "Saisissez une portée supérieure à zéro.", {{"champ", "portee"}});
    if (e.budget < 0) throw EngineError("valeurNegative", "Le budget ne peut pas être négatif.", {{"champ", "budget"}});
    // False when the population is NaN, so leaving it out is accepted.
    if (e.population < e.portee)
        throw EngineError("populationTropPetite", "La population visée ne peut pas être plus petite que la portée.", {{"champ", "population"}});
    for (auto [v, champ] : {std::pair{e.ctr, "ctr"}, {e.tauxConversion, "tauxConversion"}})
        if (!std::isnan(v) && !(v >= 0 && v <= 100))
            throw EngineError("tauxInvalide", "Un taux doit être compris entre 0 et 100 %.", {{"champ", champ}});
    // A target of 3.7 counts as 3; NaN survives floor and fails the range check below.
    const double cible = std::floor(e.frequenceCible);
    if (!(cible >= 1 && cible <= 100))
        throw EngineError("frequenceInvalide", "Saisissez une fréquence visée entre 1 et 100 expositions.", {{"champ", "frequenceCible"}});

    MediaResultat r{};
    // With 5,000 at a CPM of 8: 625,000 impressions, or 6.25 per person over a reach of 100,000.
    r.impressions = e.budget / e.cpm * 1000;
    r.frequence = r.impressions / e.portee;
    r.grp = e.portee / e.population * 100 * r.frequence;  // NaN without a population
    r.budgetNecessaire = e.portee * cible * e.cpm / 1000;
    r.clics = r.impressions * e.ctr / 100;
    // A NaN click count also fails this test, so a missing rate and zero clicks both give NaN.
    r.cpc = r.clics > 0 ? e.budget / r.clics : kNaN;
    r.conversions = r.clics * e.tauxConversion / 100;
    r.cpa = r.conversions > 0 ? e.budget / r.conversions : kNaN;
    r.porteeImpossible = r.frequence < 1;

    // The table needs ten terms and the target may need up to 100, so a target of 25 runs 25
    // rounds but stores ten rows.
    const int n = std::max(10, int(cible));
    const auto p = poisson(r.frequence, n);
    r.p0 = p[0];
    const double atteints = 1 - p[0];
    double cumul = 0;  // Σ P(0…k−1)
    for (int k = 1; k <= n; ++k) {
        // Must precede the use of cumul: at k = 1 it holds P(0), which makes auMoins the whole
        // reach.
        cumul += p[std::size_t(k) - 1];
        // The fmax absorbs rounding that could push the sum above 1; a zero budget gives P(0) = 1,
        // and the test avoids 0 ÷ 0.
        const double auMoins = atteints > 0 ? e.portee * std::fmax(0, 1 - cumul) / atteints : 0;
        if (k <= 10) r.repartition.push_back({k, atteints > 0 ? p[std::size_t(k)] / atteints : 0, auMoins});
        if (k == int(cible)) r.porteeEffective = auMoins;
    }
    return r;
}

}  // namespace quorix::marketing
