/*
 * Turns a tempo into note durations, lays metronome clicks ahead on an audio clock and finds a
 * tempo from tap times. The three calculations share bornerTempo(), so the tempo they work with or
 * report lies within 20 to 300. The running state is the caller's EtatPlanificateur: planifier()
 * advances it in place, and the same values must come back at the next call, or clicks repeat or
 * go missing.
 */
#include "engine.h"

#include "musique.h"

#include <algorithm>
#include <cmath>

namespace quorix::music {

// std::clamp would let NaN through, so non-finite input is caught first; infinity therefore gives
// 120, not 300.
double bornerTempo(double tempo) {
    if (!std::isfinite(tempo)) return 120;
    return std::clamp(tempo, 20.0, 300.0);
}

FiguresTempo figuresTempo(double tempo, int temps, int subdivision) {
    FiguresTempo f;
    f.tempo = bornerTempo(tempo);
    f.noireMs = 60000 / f.tempo;
    f.mesureS = f.noireMs * temps / 1000;
    f.clicMs = f.noireMs / subdivision;
    const IndicationTempo* m = tempoMark(f.tempo);
    f.indication = m ? m->id : "";
    static const std::pair<const char*, double> divisions[] = {
        {"ronde", 4}, {"blanche", 2}, {"noire", 1}, {"croche", 0.5}, {"double", 0.25}, {"triple", 0.125},
        {"noirePointee", 1.5}, {"crochePointee", 0.75}, {"doublePointee", 0.375},
        {"noireTriolet", 2.0 / 3}, {"crocheTriolet", 1.0 / 3}, {"doubleTriolet", 1.0 / 6},
    };
    for (const auto& [id, multiple] : divisions) {
        const double ms = f.noireMs * multiple;
        f.delais.push_back({id, multiple, ms, 1000 / ms});
    }
    return f;
}

std::vector<Clic> planifier(EtatPlanificateur& etat, double maintenant, const ReglagesMetronome& r) {
    std::vector<Clic> clics;
    if (!std::isfinite(maintenant) || !std::isfinite(etat.prochain)) return clics;
    const double pas = 60 / bornerTempo(r.tempo) / std::max(1, r.subdivision);
    // Asleep past the next click: the grid is kept and the past clicks are dropped.
    if (etat.prochain < maintenant) {
        // Rounding up lands on or after maintenant: 0.3 s late with a 0.125 s step is 2.4 steps,
        // so 3 are skipped and the next click is 0.075 s ahead.
        const double retard = std::ceil((maintenant - etat.prochain) / pas);
        etat.prochain += retard * pas;
        etat.pas += static_cast<long long>(retard);
    }
    const double volume = std::clamp(r.volume, 0.0, 100.0) / 100;
    const int subdivision = std::max(1, r.subdivision), temps = std::max(1, r.temps);
    while (etat.prochain < maintenant + kAvance) {
        Clic c{};
        c.temps = etat.prochain;
        c.pas = etat.pas;
        c.battue = etat.pas % subdivision == 0;
        // Clicks between beats carry the index of the beat they belong to: step 22 with
        // subdivision 4 and 4 beats gives 22 / 4 = 5, then 5 % 4 = 1.
        c.indice = static_cast<int>((etat.pas / subdivision) % temps);
        if (c.battue && r.accent && c.indice == 0) c.sorte = "accent", c.frequence = 1600, c.amplitude = volume * 0.9;
        else if (c.battue) c.sorte = "temps", c.frequence = 1000, c.amplitude = volume * 0.6;
        else c.sorte = "subdivision", c.frequence = 700, c.amplitude = volume * 0.3;
        clics.push_back(std::move(c));
        etat.prochain += pas;
        ++etat.pas;
    }
    return clics;
}

TempoFrappe tempoFrappe(const std::vector<double>& frappes) {
    // The current series: from the last gap over 2.5 s (or a time that is not after the one
    // before), its last nine taps.
    std::size_t debut = 0;
    for (std::size_t i = 1; i < frappes.size(); ++i) {
        const double ecart = frappes[i] - frappes[i - 1];
        if (!std::isfinite(frappes[i]) || !(ecart > 0) || ecart > 2500) debut = i;
    }
    // The tap after a non-finite one starts a series again, so this holds only when the last tap
    // is non-finite; the series is then empty.
    if (!frappes.empty() && !std::isfinite(frappes[debut])) debut = frappes.size();
    if (frappes.size() - debut > 9) debut = frappes.size() - 9;
    TempoFrappe t;
    t.frappes = static_cast<int>(frappes.size() - debut);
    if (t.frappes < 3) return t;
    std::vector<double> intervalles;
    for (std::size_t i = debut + 1; i < frappes.size(); ++i) intervalles.push_back(frappes[i] - frappes[i - 1]);
    std::vector<double> tri = intervalles;
    std::sort(tri.begin(), tri.end());
    // Intervals 500, 510, 490 and 1000 have the median 510, so those between 306 and 816 stay:
    // 1000 drops out, the mean is 500 and the tempo 120.
    const double mediane = tri[tri.size() / 2];
    double somme = 0;
    int gardes = 0;
    for (double v : intervalles)
        if (v > 0.6 * mediane && v < 1.6 * mediane) somme += v, ++gardes;
    // The median itself is always kept, so the mean exists.
    t.pret = true;
    t.intervalle = somme / gardes;
    t.tempo = bornerTempo(std::round(60000 / t.intervalle));
    t.retenues = gardes + 1;
    return t;
}

}  // namespace quorix::music
