/*
 * Measures one conversion rate and what can be drawn from it. After the checks, the Wilson result
 * supplies the rate and the z value that the Wald interval, the visitor value and the target block
 * reuse, so it must be computed first. The funnel is independent of the rate: its counts are
 * filtered, chained to one another and then searched for the weakest step.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <cmath>

namespace quorix::marketing {

using engine::EngineError;

ConversionResultat analyserConversion(const ConversionEntree& e) {
    const double n = std::floor(e.visiteurs), c = std::floor(e.conversions);
    if (!(n >= 1)) throw EngineError("visiteursInvalides", "Saisissez le nombre de visiteurs de chaque version.", {{"champ", "visiteurs"}});
    if (!(c >= 0 && c <= n))
        throw EngineError("conversionsInvalides", "Il ne peut pas y avoir plus de conversions que de visiteurs.", {{"champ", "conversions"}});
    if (!(e.confiance >= 50 && e.confiance <= 99.9))
        throw EngineError("confianceInvalide", "Choisissez un niveau de confiance entre 50 et 99,9 %.", {{"champ", "confiance"}});
    if (e.entonnoir.size() > 5)
        throw EngineError("entonnoirTropLong", "L'entonnoir compte au plus cinq étapes.", {{"champ", "entonnoir"}});
    const double conf = e.confiance / 100;

    ConversionResultat r{};
    r.wilson = *wilson(c, n, conf);
    const double p = r.wilson.p, z = r.wilson.z;
    r.waldErreurType = std::sqrt(p * (1 - p) / n);
    r.waldBas = p - z * r.waldErreurType;
    r.waldHaut = p + z * r.waldErreurType;
    // The second test catches rates close to 1: 995 conversions out of 1000 pass the first, but
    // 1000 × 0.995 × 0.005 = 4.975 is below 9.
    r.waldAEcarter = c < 10 || n * p * (1 - p) < 9;
    // Without conversions the divisor becomes 1, so the result is n rather than infinity.
    r.visiteursParConversion = n / std::fmax(c, 1);
    // An absent value is NaN and carries through both products, which marks them as not available.
    r.valeurParVisiteur = p * e.valeur;
    r.total = c * e.valeur;

    if (!std::isnan(e.cible)) {
        ConversionObjectif o;
        const double cible = e.cible / 100;
        // An unusable target is recorded in probleme instead of thrown, so the rest of the result
        // is still returned.
        if (!(cible > 0 && cible < 1) || cible == p) o.probleme = "cible";
        else if (const auto taille = sampleSizePerArm(p, cible, 1 - conf, 0.8)) {
            o.visiteursParVersion = *taille;
            o.total = 2 * *taille;
            // Counts periods as long as the one that brought n visitors: a total of 16000 at 8000
            // a period takes 2.
            o.periodes = o.total / n;
        } else o.probleme = "tauxActuel";
        r.objectif = o;
    }

    for (std::size_t i = 0; i < e.entonnoir.size(); ++i) {
        const double v = std::floor(e.entonnoir[i]);
        if (!std::isnan(e.entonnoir[i])) r.entonnoirSaisi = true;
        // Drops NaN, zero, negatives and fractions below 1, so every kept step can serve as a
        // divisor. The flag above is already set for a typed 0, hence etapes may be empty while
        // entonnoirSaisi is true.
        if (!(v > 0)) continue;
        EtapeEntonnoir etape{int(i), v, std::nan(""), 1, 0};
        // For 1000, NaN, 400, 100 the kept ranks are 0, 2 and 3. The last step gets 100 / 400 =
        // 0.25 from the previous one, 0.1 from the first and a loss of 300.
        if (!r.etapes.empty()) {
            const double precedent = r.etapes.back().effectif;
            etape.tauxEtape = v / precedent;
            etape.tauxCumule = v / r.etapes.front().effectif;
            etape.perte = precedent - v;
        }
        r.etapes.push_back(etape);
    }
    if (r.etapes.size() >= 2) {
        // The search starts at index 1 because the first step's rate is NaN. The strict comparison
        // keeps the earlier step on a tie, and the index points into etapes, not at the typed
        // rank.
        r.plusFaible = 1;
        for (std::size_t i = 2; i < r.etapes.size(); ++i)
            if (r.etapes[i].tauxEtape < r.etapes[std::size_t(r.plusFaible)].tauxEtape) r.plusFaible = int(i);
    }
    return r;
}

}  // namespace quorix::marketing
