/*
 * Checks the shared music theory against known figures: pitch conversion, octave numbers, note
 * spelling, tempo bounds, the reading of chord words and transposition. Several tests walk a table
 * of cases and print the input concerned when a row fails. The last test goes through
 * calculerGamme, so it exercises the scale table, the tunings and the fretboard together. No state
 * passes from one test to another.
 */
#include "musique.h"

#include "scales-chords/engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorix::music {
namespace {

// Two rows can be checked by hand: 81 lies twelve semitones above 69, hence twice 440, and 45 lies
// twenty-four below, hence a quarter, 110. Both directions run on the same rows, so the
// conversions must stay inverses of each other.
TEST(Hauteur, CheckValuesAt440) {
    struct {
        double midi, hz;
    } cases[] = {{69, 440}, {81, 880}, {60, 261.6255653005986}, {40, 82.4068892282175}, {45, 110}};
    for (const auto& c : cases) {
        EXPECT_NEAR(midiToFreq(c.midi), c.hz, 1e-9) << c.midi;
        EXPECT_NEAR(freqToMidi(c.hz), c.midi, 1e-9) << c.hz;
    }
    EXPECT_NEAR(cents(440 * std::pow(2, 10.0 / 1200), 440), 10, 1e-9);
    EXPECT_TRUE(std::isnan(freqToMidi(0)));
    EXPECT_TRUE(std::isnan(freqToMidi(-5)));
    EXPECT_TRUE(std::isnan(cents(NAN, 440)));
}

TEST(Hauteur, OctavesOfBothConventions) {
    EXPECT_EQ(noteName(69, Notation::fr, Preference::automatique), "La3");
    EXPECT_EQ(noteName(69, Notation::international, Preference::automatique), "A4");
    EXPECT_EQ(noteName(40, Notation::fr, Preference::automatique), "Mi1");
    EXPECT_EQ(noteName(40, Notation::international, Preference::automatique), "E2");
    EXPECT_EQ(noteName(61, Notation::international, Preference::automatique), "D♭4");
    EXPECT_EQ(noteName(61, Notation::international, Preference::diese), "C♯4");
    EXPECT_EQ(noteName(66, Notation::fr, Preference::automatique), "Fa♯3");
    EXPECT_EQ(octaveOf(0, Notation::international), -1);
    // Negative notes need a true floor: −1 / 12 goes down to −1, which gives octave −2, where C++
    // integer division would truncate to 0 and give −1.
    EXPECT_EQ(octaveOf(-1, Notation::international), -2);
}

// Do with class 11 differs by 11, read as −1, and Si with class 0 by 0 − 11 = −11, read as +1. Do
// with class 3 stays at +3, too far for accidental signs, hence the brackets.
TEST(Orthographe, ElevenAboveIsOneBelowAndFarDifferencesAreBracketed) {
    EXPECT_EQ(nomNote(spell(0, 11), Notation::international), "C♭");
    EXPECT_EQ(nomNote(spell(6, 0), Notation::international), "B♯");
    EXPECT_EQ(nomNote(spell(3, 7), Notation::fr), "Fa♯♯");
    EXPECT_EQ(nomNote(spell(0, 3), Notation::international), "C(+3)");
    EXPECT_EQ(nomNote(spell(-1, 11), Notation::international), "B");  // letters taken modulo 7
    EXPECT_EQ(nomNote(keyForPc(1, Preference::automatique), Notation::fr), "Ré♭");
    EXPECT_EQ(nomNote(keyForPc(6, Preference::automatique), Notation::fr), "Fa♯");
    EXPECT_EQ(nomNote(keyForPc(6, Preference::bemol), Notation::fr), "Sol♭");
    EXPECT_EQ(nomNote(keyForPc(1, Preference::diese), Notation::fr), "Do♯");
}

TEST(Tempo, MarksByBounds) {
    struct {
        double bpm;
        const char* id;
    } cases[] = {{0, "grave"}, {39.9, "grave"}, {40, "largo"}, {66, "adagio"}, {107.5, "andante"}, {120, "allegro"}, {200, "prestissimo"}, {999, "prestissimo"}};
    for (const auto& c : cases) {
        ASSERT_NE(tempoMark(c.bpm), nullptr) << c.bpm;
        EXPECT_EQ(tempoMark(c.bpm)->id, c.id) << c.bpm;
    }
    // The upper bound is excluded, so 1000 itself has no mark although 999 does.
    EXPECT_EQ(tempoMark(1000), nullptr);
    EXPECT_EQ(tempoMark(-1), nullptr);
    EXPECT_EQ(tempoMark(NAN), nullptr);
}

TEST(MotsAccords, WhatIsAndIsNotAChord) {
    struct {
        const char* mot;
        bool accord;
        bool ambigu;
    } cases[] = {
        {"C", true, false}, {"Am7", true, false}, {"F#m7b5", true, false}, {"Bbmaj7", true, false}, {"C/G", true, false},
        {"G7(b9)", true, false}, {"Cø", true, false}, {"CΔ7", true, false}, {"D°", true, false}, {"E♭m", true, false},
        {"Dbb", true, false}, {"La", true, true}, {"Si", true, true}, {"Do", true, true}, {"A", true, true},
        {"Sol7", true, false}, {"Ré", true, true}, {"Re", true, true}, {"(Am)", true, false}, {"Am,", true, false},
        {"la", false, false}, {"am", false, false}, {"do", false, false}, {"a", false, false}, {"Hello", false, false},
        {"Dog", false, false}, {"Solo", false, false}, {"C/", false, false}, {"C/x", false, false}, {"x2", false, false},
        {"", false, false}, {"C#b", true, false}, {"H7", false, false}, {"Cmaj7/Bb", true, false},
    };
    for (const auto& c : cases) {
        const auto a = lireAccord(c.mot);
        EXPECT_EQ(a.has_value(), c.accord) << c.mot;
        if (a) {
            EXPECT_EQ(a->ambigu, c.ambigu) << c.mot;
        }
    }
    // The brackets and the comma must stay outside the core, which splits into root Fa♯ (5 + 1 =
    // 6), suffix and bass Do♯ (0 + 1 = 1).
    const auto a = lireAccord("[F#m7/C#],");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->avant, "[");
    EXPECT_EQ(a->apres, "],");
    EXPECT_EQ(a->suffixe, "m7");
    EXPECT_EQ(a->racine.pc, 6);
    ASSERT_TRUE(a->basse);
    EXPECT_EQ(a->basse->pc, 1);
}

TEST(Transposition, TwelveShiftsComeBackAndEmptyTextStaysEmpty) {
    Transposition t;
    t.texte = "C  G/B  Am\nparoles ici\n";
    std::string texte = t.texte;
    // Each pass raises the previous output by one semitone, so the start key has to follow it: 0
    // for Do, then 1, up to 11, which arrives on Do again.
    for (int i = 0; i < 12; ++i) {
        t.texte = texte;
        t.decalage = 1;
        t.tonDepart = i;
        texte = transposer(t).texte;
    }
    EXPECT_EQ(texte, "C  G/B  Am\nparoles ici\n");
    t.texte = "";
    EXPECT_EQ(transposer(t).texte, "");
    EXPECT_EQ(transposer(t).lignes, 0);
}

TEST(Manche, ScaleOnTheStandardGuitarHighestStringFirst) {
    const auto g = calculerGamme(toniques()[0], *trouverGamme("majeure"), *trouverAccordage("guitare-standard"), 440);
    ASSERT_EQ(g.manche.size(), 6u);
    EXPECT_EQ(g.manche.front().midi, 64);
    // The top string is Mi, 64: frets 0, 1, 3, 5, 7 and 8 give Mi Fa Sol La Si Do, and fret 8 is
    // the tonic because 64 + 8 = 72 is a multiple of 12.
    EXPECT_EQ(g.manche.front().cases, (std::vector<int>{0, 1, 3, 5, 7, 8, 10, 12, 13, 15}));
    EXPECT_EQ(g.manche.front().toniques, (std::vector<int>{8}));
    EXPECT_EQ(g.manche.back().midi, 40);
}

}  // namespace
}  // namespace quorix::music
