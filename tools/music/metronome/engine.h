// The metronome's arithmetic: the figures and delay times of a tempo, the scheduler that
// lays the clicks ahead on the audio clock, and the tempo found from taps.
//
// figuresTempo(tempo, temps, subdivision): tempo clamped to 20 … 300 beats per minute; a beat
// lasts 60,000 / tempo ms, a bar `temps` beats, a click a beat / subdivision; each delay
// division lasts beat × its multiple, its frequency being 1,000 / duration.
//
// planifier(etat, maintenant, reglages): every click whose time falls before maintenant +
// 0.12 s, from etat.prochain on, each 60 / tempo / subdivision s after the one before. Click k
// is a beat when k is a multiple of the subdivision, its index in the bar floor(k /
// subdivision) modulo the beats of the bar; an accent (1,600 Hz, amplitude volume / 100 × 0.9)
// is the first beat with the accent on, a beat is 1,000 Hz (× 0.6), a subdivision 700 Hz
// (× 0.3). The settings are read at each call, so a change applies to the next clicks. When
// the clock has run past the next click (a page put to sleep), the scheduler skips to the
// first click still ahead, keeping the count of clicks — so the bar stays in place and a
// late wake-up never bursts into a volley of past clicks.
//
// tempoFrappe(frappes): the taps' times in ms; a gap over 2.5 s starts a new series, the last
// 9 taps count; from 3 taps, the intervals within 0.6 to 1.6 times their median (the upper
// middle for an even count) are averaged, the tempo round(60,000 / average) clamped to 20 …
// 300. Total: non-finite or decreasing times start a new series.
// Callers pass checked settings; every function is total over them.
#pragma once

#include <string>
#include <vector>

namespace quorix::music {

inline constexpr double kAvance = 0.12;  // s of look-ahead

struct ReglagesMetronome {
    double tempo = 120;
    int temps = 4;        // beats per bar: 1 … 9 or 12
    int subdivision = 1;  // clicks per beat: 1 … 4
    double volume = 70;   // 0 … 100
    bool accent = true;
};

double bornerTempo(double tempo);

struct Delai {
    std::string id;
    double multiple;
    double ms;
    double hz;
};
struct FiguresTempo {
    double tempo;
    double noireMs, mesureS, clicMs;
    std::string indication;  // tempo mark id, "" outside the table
    std::vector<Delai> delais;
};
FiguresTempo figuresTempo(double tempo, int temps, int subdivision);

struct EtatPlanificateur {
    double prochain = 0;  // s, audio clock
    long long pas = 0;
};
struct Clic {
    double temps;
    long long pas;
    bool battue;
    int indice;  // beat index in the bar (beats only)
    std::string sorte;  // "accent", "temps", "subdivision"
    double frequence, amplitude;
};
std::vector<Clic> planifier(EtatPlanificateur& etat, double maintenant, const ReglagesMetronome& r);

struct TempoFrappe {
    int frappes = 0;      // taps in the current series
    bool pret = false;    // at least 3
    double tempo = 0;
    int retenues = 0;     // intervals kept + 1
    double intervalle = 0;  // mean kept interval, ms
};
TempoFrappe tempoFrappe(const std::vector<double>& frappes);

}  // namespace quorix::music
