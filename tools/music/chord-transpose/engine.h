// Chord-chart transposition: the chart's chord lines rewritten by a shift (musique.h's
// transposer, which decides which lines are chord lines and keeps spacing and punctuation),
// the shifts of the usual transposing instruments, and the capo that makes one key's shapes
// sound in another.
//
// capodastre(sonore, formes) takes the pitch classes of the key that must sound and of the
// key whose shapes are played (both taken modulo 12): the fret is (sonore − formes) modulo
// 12, a fret above 7 is flagged, and the shift that rewrites the chart into the shapes' key
// is (formes − sonore), written between −5 and +6. Total.
//
// instrumentsTranspositeurs() lists the instruments in the page's order with their shift.
#pragma once

#include "musique.h"

#include <string>
#include <vector>

namespace quorix::music {

struct Capodastre {
    int frette;
    bool haute;  // above the 7th fret
    int decalage;
    NoteEcrite sonore, formes;
};
Capodastre capodastre(int sonore, int formes);

struct InstrumentTranspositeur {
    std::string id;
    int decalage;
};
const std::vector<InstrumentTranspositeur>& instrumentsTranspositeurs();

}  // namespace quorix::music
