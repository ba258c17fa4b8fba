// The chromatic tuner's analysis of one frame of microphone signal: the fundamental found
// with a normalised square difference function (NSDF), which does not jump to the octave or
// the fifth on sounds rich in harmonics, and its reading against the nearest note or the
// nearest string of a tuning.
//
// detecterHauteur(x, taux): for every lag tau from max(2, floor(taux / 2100)) to
// min(n − 2, ceil(taux / 27.5)), NSDF(tau) = 2 Σ x[i]·x[i+tau] / Σ (x[i]² + x[i+tau]²); below a
// global maximum of 0.35 there is no pitch; otherwise the first local maximum reaching 0.9 of
// the global one, refined by a parabola through its neighbours, gives taux / (tau + shift),
// kept only between 27.5 and 2,100 Hz. The work is n × lags (about 7 million products for
// 4,096 samples at 48 kHz); nothing is kept between frames.
//
// lireTrame(x, taux, diapason, accordage): "silence" when the root mean square is below
// 0.008, "incertain" when no pitch is found, otherwise "note" with the target — the nearest
// note (chromatic, accordage null) or the string whose MIDI value is nearest to the exact
// one (first string on ties) — and the deviation in cents from it.
// Safe for untrusted input: the entry checks the frame (whole float32 samples, 64 to
// 32,768 of them, all finite) and the rate (8,000 to 192,000 Hz) before analysis; these
// functions are total over what it lets through.
#pragma once

#include "musique.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quorix::music {

inline constexpr double kFrequenceMin = 27.5;
inline constexpr double kFrequenceMax = 2100;
inline constexpr double kClarteMin = 0.35;
inline constexpr double kSeuilSilence = 0.008;

struct Hauteur {
    bool trouvee = false;
    double frequence = 0;
    double clarte = 0;
};
Hauteur detecterHauteur(const float* x, std::size_t n, double taux);

double moyenneQuadratique(const float* x, std::size_t n);

struct LectureAccordeur {
    std::string etat;  // "silence", "incertain", "note"
    double rms = 0;
    Hauteur hauteur;
    double midiExact = 0;
    int cible = 0;             // MIDI value of the target note or string
    double frequenceCible = 0;
    double ecart = 0;          // cents from the target
    int corde = -1;            // index of the string in the tuning (lowest first), −1 chromatic
};
LectureAccordeur lireTrame(const float* x, std::size_t n, double taux, double diapason, const Accordage* accordage);

}  // namespace quorix::music
