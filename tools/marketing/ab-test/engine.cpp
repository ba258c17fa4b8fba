/*
 * Compares two conversion rates from raw counts and gathers everything the comparison needs into
 * one result. The counts are floored and checked first, then the two-proportion test runs, and its
 * rates and p-value drive the verdict, the better version, the power and the planning rows. No
 * state is kept between calls.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <cmath>

namespace quorix::marketing {

using engine::EngineError;

namespace {

const char* const kVisiteurs = "Saisissez le nombre de visiteurs de chaque version.";
const char* const kConversions = "Il ne peut pas y avoir plus de conversions que de visiteurs.";

}  // namespace

AbResultat analyserTestAb(const AbEntree& e) {
    const double nA = std::floor(e.visiteursA), cA = std::floor(e.conversionsA);
    const double nB = std::floor(e.visiteursB), cB = std::floor(e.conversionsB);
    // Written as a negation so that NaN is refused too: any ordered comparison with NaN is false,
    // and nA < 1 would let it pass. A count of 0.9 floors to 0 and is refused as well.
    if (!(nA >= 1)) throw EngineError("visiteursInvalides", kVisiteurs, {{"champ", "visiteursA"}});
    if (!(nB >= 1)) throw EngineError("visiteursInvalides", kVisiteurs, {{"champ", "visiteursB"}});
    if (!(cA >= 0 && cA <= nA)) throw EngineError("conversionsInvalides", kConversions, {{"champ", "conversionsA"}});
    if (!(cB >= 0 && cB <= nB)) throw EngineError("conversionsInvalides", kConversions, {{"champ", "conversionsB"}});
    if (!(e.confiance >= 50 && e.confiance <= 99.9))
        throw EngineError("confianceInvalide", "Choisissez un niveau de confiance entre 50 et 99,9 %.", {{"champ", "confiance"}});
    const double conf = e.confiance / 100;

    AbResultat r{};
    r.test = *twoProportionTest(cA, nA, cB, nB, conf, e.queue);
    r.alpha = (100 - e.confiance) / 100;  // 0.05 exactly for 95 %, where 1 − 0.95 is not
    // Equal rates are settled before the p-value is consulted. The comparison with alpha is
    // strict, so a p-value exactly equal to it is not significant.
    if (r.test.p1 == r.test.p2) r.verdict = "identiques";
    else r.verdict = r.test.pValue < r.alpha ? "significatif" : "nonSignificatif";
    r.meilleure = r.test.diff >= 0 ? "B" : "A";
    r.intervalleContientZero = r.test.low <= 0 && r.test.high >= 0;
    r.wilsonA = *wilson(cA, nA, conf);
    r.wilsonB = *wilson(cB, nB, conf);
    r.puissance = achievedPower(r.test.p1, r.test.p2, nA, nB, r.alpha, e.queue);
    const double base = r.test.p1;
    if (base > 0 && base < 1)
        for (double amelioration : {0.05, 0.10, 0.20, 0.50}) {
            const double cible = base * (1 + amelioration);
            // From a base of 0.7, +50 % would aim at 1.05, which is no rate, while +20 % at 0.84
            // stays.
            if (cible >= 1) continue;
            // A target without a computable size adds no row, so plan may hold fewer than four.
            if (const auto n = sampleSizePerArm(base, cible, r.alpha, 0.8, e.queue)) r.plan.push_back({amelioration, cible, *n});
        }
    return r;
}

}  // namespace quorix::marketing
