/*
 * Works out capo positions and serves a fixed table of instrument shifts, without touching chart
 * text.
 */
#include "engine.h"

namespace quorix::music {

Capodastre capodastre(int sonore, int formes) {
    Capodastre c{};
    // Sounding 0 with shapes of 9 gives modulo(-9, 12) = 3, so the fret is 3.
    c.frette = modulo(sonore - formes, 12);
    c.haute = c.frette > 7;
    c.decalage = decalageAffiche(formes - sonore);
    c.sonore = keyForPc(sonore, Preference::automatique);
    c.formes = keyForPc(formes, Preference::automatique);
    return c;
}

const std::vector<InstrumentTranspositeur>& instrumentsTranspositeurs() {
    static const std::vector<InstrumentTranspositeur> i = {
        {"aucun", 0}, {"trompette-sib", 2}, {"sax-alto", 9}, {"sax-tenor", 2}, {"cor-fa", 7},
        {"sax-baryton", 9}, {"sib-vers-ut", -2}, {"alto-vers-ut", -9},
    };
    return i;
}

}  // namespace quorix::music
