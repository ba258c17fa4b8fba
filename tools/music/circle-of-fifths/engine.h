// The circle of fifths: the twelve major keys in circle order, and the sheet of one key —
// its relative minor (degree 6 of the major scale, spelt from the letter five above), its
// key signature in staff order, its major and relative natural minor scales, its seven
// chords (I ii iii IV V vi vii°), its dominant and subdominant (the next and the previous
// key on the circle), five common progressions written out in the key, and its distance
// from C major ((position × 7) modulo 12).
//
// ficheTonalite(position) takes the position on the circle, taken modulo 12: total.
#pragma once

#include "musique.h"

#include <string>
#include <vector>

namespace quorix::music {

struct AccordDegre {
    std::string chiffre;  // "I", "ii", "vii°"…
    NoteEcrite racine;
    std::string suffixe;  // "", "m", "dim"
};

struct FicheTonalite {
    int position;
    NoteEcrite majeur, mineur;
    int dieses, bemols;
    std::vector<NoteEcrite> armure;  // in staff order
    std::vector<NoteEcrite> gammeMajeure, gammeMineure;
    std::vector<AccordDegre> accords;
    int dominante, sousDominante;  // positions
    std::vector<std::vector<AccordDegre>> progressions;
    int ecartDo;
};
FicheTonalite ficheTonalite(int position);

}  // namespace quorix::music
