/*
 * Reads one frame of sound as a musical pitch. The loudness is measured first, so that a quiet
 * frame skips the costly lag search; a frequency found is then turned into a target note or string
 * and a deviation in cents. Each call works only from its arguments.
 */
#include "engine.h"

#include <cmath>

namespace quorix::music {

double moyenneQuadratique(const float* x, std::size_t n) {
    if (n == 0) return 0;
    double s = 0;
    for (std::size_t i = 0; i < n; ++i) s += double(x[i]) * double(x[i]);
    return std::sqrt(s / double(n));
}

Hauteur detecterHauteur(const float* x, std::size_t n, double taux) {
    Hauteur h;
    // Written as a negation so that a NaN rate is refused too.
    if (n < 4 || !(taux > 0)) return h;
    const std::size_t tauMin = std::max<std::size_t>(2, std::size_t(std::floor(taux / kFrequenceMax)));
    const std::size_t tauMax = std::min<std::size_t>(n - 2, std::size_t(std::ceil(taux / kFrequenceMin)));
    if (tauMax <= tauMin) return h;
    std::vector<double> nsdf(tauMax + 1, 0.0);
    double maximum = -1;
    for (std::size_t tau = tauMin; tau <= tauMax; ++tau) {
        double r = 0, m = 0;
        for (std::size_t i = 0; i + tau < n; ++i) {
            const double a = x[i], b = x[i + tau];
            r += a * b;
            m += a * a + b * b;
        }
        // An all-zero overlap has no energy; 0 avoids dividing by it.
        nsdf[tau] = m > 0 ? 2 * r / m : 0;
        maximum = std::max(maximum, nsdf[tau]);
    }
    if (maximum < kClarteMin) return h;
    // A periodic sound peaks again at multiples of its period, with nearly equal height. Taking
    // the first peak close to the maximum keeps the shortest period rather than an octave below.
    const double seuil = 0.9 * maximum;
    for (std::size_t tau = tauMin + 1; tau + 1 <= tauMax; ++tau) {
        const double a = nsdf[tau - 1], b = nsdf[tau], c = nsdf[tau + 1];
        if (b < seuil || b < a || b < c) continue;
        // With neighbours 0.90 and 0.94 around 0.98, d = 0.24 and the shift is 0.04 / 0.24, about
        // 0.17 lag. A flat top gives d = 0 and no shift.
        const double d = 2 * (2 * b - a - c);
        const double decalage = d != 0 ? (c - a) / d : 0;
        const double f = taux / (double(tau) + decalage);
        // The first qualifying peak ends the search even when its frequency is out of range.
        if (f >= kFrequenceMin && f <= kFrequenceMax) h = {true, f, b};
        return h;
    }
    return h;
}

LectureAccordeur lireTrame(const float* x, std::size_t n, double taux, double diapason, const Accordage* accordage) {
    LectureAccordeur l;
    l.rms = moyenneQuadratique(x, n);
    if (l.rms < kSeuilSilence) {
        l.etat = "silence";
        return l;
    }
    l.hauteur = detecterHauteur(x, n, taux);
    if (!l.hauteur.trouvee) {
        l.etat = "incertain";
        return l;
    }
    l.etat = "note";
    l.midiExact = freqToMidi(l.hauteur.frequence, diapason);
    l.cible = int(std::lround(l.midiExact));
    if (accordage && !accordage->cordes.empty()) {
        // The strict comparison below keeps the earlier string on a tie.
        l.corde = 0;
        for (std::size_t i = 1; i < accordage->cordes.size(); ++i)
            if (std::fabs(accordage->cordes[i] - l.midiExact) < std::fabs(accordage->cordes[std::size_t(l.corde)] - l.midiExact)) l.corde = int(i);
        l.cible = accordage->cordes[std::size_t(l.corde)];
    }
    l.frequenceCible = midiToFreq(l.cible, diapason);
    l.ecart = cents(l.hauteur.frequence, l.frequenceCible);
    return l;
}

}  // namespace quorix::music
