// Scales and chords: the notes of a scale or chord on any of the seventeen usual tonic
// spellings, the steps between them, their frequencies, the seven chords of a seven-note
// scale (their quality read from the intervals), the fretboard positions of the scale on a
// tuning, and the inversions of a chord.
//
// toniques() lists the seventeen spellings the page offers, in its order (Do, Ré♭, Do♯, Ré,
// Mi♭, Ré♯, Mi, Fa, Fa♯, Sol♭, Sol, La♭, Sol♯, La, Si♭, La♯, Si).
//
// calculerGamme(tonique, gamme, accordage, diapason) spells the scale from the tonic's
// letter, places the tonic in the octave of middle Do (MIDI 60 + its pitch class) for the
// frequencies, and marks frets 0 to 15 of every string, highest string first.
// calculerAccord(racine, accord, diapason) spells the chord with its root one octave lower
// (MIDI 48 + pitch class) and, for chords of three or four notes, gives each inversion's bass.
// The callers pass table entries (musique.h) and a reference pitch the entry has checked;
// both functions are total over them.
#pragma once

#include "musique.h"

#include <string>
#include <vector>

namespace quorix::music {

const std::vector<NoteEcrite>& toniques();

struct NoteDeGamme {
    NoteEcrite note;
    int degre;      // scale degree (1 … 13)
    int demiTons;   // from the tonic
    int midi;
    double frequence;
};
struct AccordDuTon {
    int degre;             // 1 … 7
    std::string chiffre;   // "I", "ii", "VII°"…
    NoteEcrite racine;
    QualiteAccord qualite;
    std::vector<NoteEcrite> notes;  // 1-3-5-7 of the scale from that degree
};
struct Corde {
    int midi;
    NoteEcrite note;
    std::vector<int> cases;     // frets 0 … 15 whose note is in the scale
    std::vector<int> toniques;  // those on the tonic
};
struct GammeCalculee {
    std::vector<NoteDeGamme> notes;
    std::vector<int> ecarts;  // between successive notes, and back to the octave
    std::vector<AccordDuTon> accords;  // seven-note scales only
    std::vector<Corde> manche;         // highest string first
};
GammeCalculee calculerGamme(const NoteEcrite& tonique, const Gamme& gamme, const Accordage& accordage, double diapason);

struct Renversement {
    int numero;  // 0: root position
    NoteEcrite basse;
};
struct AccordCalcule {
    std::vector<NoteDeGamme> notes;
    std::vector<Renversement> renversements;
};
AccordCalcule calculerAccord(const NoteEcrite& racine, const Accord& accord, double diapason);

}  // namespace quorix::music
