/*
 * Turns a tonic and table entries into notes with their pitches, chords, fret positions and
 * inversions. The scale and chord calculations both spell their notes first, then hand them to one
 * helper that adds MIDI values and frequencies. The scale's spelled notes also feed its seven
 * chords and the fretboard, so the spelling agrees throughout. Nothing is kept between calls
 * except the constant list of tonics.
 */
#include "engine.h"

#include <algorithm>
#include <cctype>

namespace quorix::music {

// Callers choose a tonic by its position here, so the order is part of the interface. Enharmonic
// pairs are separate entries: spell(1, 1) is Ré♭ and spell(0, 1) is Do♯.
const std::vector<NoteEcrite>& toniques() {
    static const std::vector<NoteEcrite> t = {
        spell(0, 0), spell(1, 1), spell(0, 1), spell(1, 2), spell(2, 3), spell(1, 3), spell(2, 4), spell(3, 5), spell(3, 6),
        spell(4, 6), spell(4, 7), spell(5, 8), spell(4, 8), spell(5, 9), spell(6, 10), spell(5, 10), spell(6, 11),
    };
    return t;
}

namespace {

// The three lists run in parallel and must be equally long. Offsets are not folded into the
// octave: a ninth at 14 semitones over base 48 gives MIDI 62.
std::vector<NoteDeGamme> placer(const std::vector<NoteEcrite>& notes, const std::vector<int>& demiTons, const std::vector<int>& degres,
                                int base, double diapason) {
    std::vector<NoteDeGamme> out;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const int midi = base + demiTons[i];
        out.push_back({notes[i], degres[i], demiTons[i], midi, midiToFreq(midi, diapason)});
    }
    return out;
}

std::string minuscules(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

GammeCalculee calculerGamme(const NoteEcrite& tonique, const Gamme& gamme, const Accordage& accordage, double diapason) {
    GammeCalculee g;
    const auto notes = scaleNotes(tonique.lettre, tonique.pc, gamme);
    g.notes = placer(notes, gamme.demiTons, gamme.degres, 60 + tonique.pc, diapason);
    // The last note is measured against 12, the octave: 0 2 4 5 7 9 11 gives 2 2 1 2 2 2 1.
    for (std::size_t i = 0; i < gamme.demiTons.size(); ++i)
        g.ecarts.push_back((i + 1 < gamme.demiTons.size() ? gamme.demiTons[i + 1] : 12) - gamme.demiTons[i]);

    if (notes.size() == 7) {
        for (int d = 0; d < 7; ++d) {
            auto n = [&](int k) { return notes[std::size_t((d + k) % 7)]; };
            const int r = n(0).pc;
            AccordDuTon a;
            a.degre = d + 1;
            a.racine = n(0);
            // The intervals are passed unreduced and can be negative: on degree 2 of Do major the
            // seventh is 0 − 2 = −2, which stands for 10.
            a.qualite = qualiteDe(n(2).pc - r, n(4).pc - r, n(6).pc - r);
            a.notes = {n(0), n(2), n(4), n(6)};
            // Lower case when the triad is minor; a diminished triad keeps its capitals and takes "°".
            a.chiffre = chiffreRomain(d + 1);
            if (!a.qualite.triade.empty() && a.qualite.triade[0] == 'm') a.chiffre = minuscules(a.chiffre);
            if (a.qualite.qualite == "diminue") a.chiffre += "\u00B0";
            g.accords.push_back(std::move(a));
        }
    }

    std::vector<int> classes;
    for (const auto& n : notes) classes.push_back(n.pc);
    for (auto it = accordage.cordes.rbegin(); it != accordage.cordes.rend(); ++it) {
        Corde c{*it, pcName(*it, Preference::automatique), {}, {}};
        for (int fret = 0; fret <= 15; ++fret) {
            const int pc = modulo(*it + fret, 12);
            if (std::find(classes.begin(), classes.end(), pc) == classes.end()) continue;
            c.cases.push_back(fret);
            if (pc == tonique.pc) c.toniques.push_back(fret);
        }
        g.manche.push_back(std::move(c));
    }
    return g;
}

AccordCalcule calculerAccord(const NoteEcrite& racine, const Accord& accord, double diapason) {
    AccordCalcule a;
    const auto notes = chordNotes(racine.lettre, racine.pc, accord);
    a.notes = placer(notes, accord.demiTons, accord.degres, 48 + racine.pc, diapason);
    // Number 0 is the root position, so a triad yields three entries; chords of other sizes leave
    // the list empty.
    if (notes.size() == 3 || notes.size() == 4)
        for (std::size_t i = 0; i < notes.size(); ++i) a.renversements.push_back({int(i), notes[i]});
    return a;
}

}  // namespace quorix::music
