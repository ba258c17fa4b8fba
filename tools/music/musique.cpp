/*
 * Converts pitches, spells notes, serves tables of scales, chords, keys, tunings and tempo marks,
 * and transposes the chords in a text. A written note is a letter index (0 for C to 6 for B), an
 * accidental in semitones and a pitch class; spell() derives the accidental from the other two.
 * transposer() splits a text into lines and words, has lireAccord() parse the words, decides line
 * by line whether chords are present, then rewrites roots and basses through keyForPc() and
 * nomNote(). The tables are static and returned by reference, so pointers from the lookups stay
 * valid.
 */
#include "musique.h"

#include <cmath>
#include <cstdlib>

namespace quorix::music {

// a is the frequency of MIDI note 69; twelve semitones double it, so note 81 gives 2a. Fractional
// notes work too.
double midiToFreq(double m, double a) { return a * std::pow(2.0, (m - 69) / 12); }

// Inverse of midiToFreq(), left unrounded so that the fraction shows how far f is from a semitone.
// The negated tests also catch NaN, and unusable input gives NAN, which callers must test for.
double freqToMidi(double f, double a) {
    if (!(f > 0) || !std::isfinite(f) || !(a > 0) || !std::isfinite(a)) return NAN;
    return 69 + 12 * std::log2(f / a);
}

// Signed distance, negative when f is below the reference: 880 against 440 gives 1200, one octave.
// Unusable input gives NAN, as in freqToMidi().
double cents(double f, double reference) {
    if (!(f > 0) || !(reference > 0) || !std::isfinite(f) || !std::isfinite(reference)) return NAN;
    return 1200 * std::log2(f / reference);
}

namespace {

constexpr std::array<const char*, 7> kSyllabes = {"Do", "Ré", "Mi", "Fa", "Sol", "La", "Si"};
constexpr std::array<const char*, 7> kLettres = {"C", "D", "E", "F", "G", "A", "B"};
constexpr const char* kDiese = "\u266F";
constexpr const char* kBemol = "\u266D";

// The letters of each pitch class spelt with a sharp and with a flat (naturals alike).
constexpr std::array<int, 12> kLettreDiese = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
// Pitch class 1 takes letter 0 in the table above (C♯) and letter 1 here (D♭); spell() works out
// the accidental from the letter.
constexpr std::array<int, 12> kLettreBemol = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};

}  // namespace

// Keeps the letter asked for and finds the accidental that makes it sound as pc, within -5 to 6.
// Letter 6 (B) with pitch class 0 gives 0 - 11 = -11, which is 1 modulo 12: B♯. Letter 0 (C) with
// pitch class 11 gives 11, then -1: C♭. Both arguments are reduced first, so callers may pass sums
// that run past the octave.
NoteEcrite spell(int letter, int pc) {
    const int l = modulo(letter, 7), p = modulo(pc, 12);
    int d = modulo(p - kLetterSemi[std::size_t(l)], 12);
    if (d > 6) d -= 12;  // eleven above is one below: a flat, not eleven sharps
    return {l, d, p};
}

// Up to two accidentals are written as repeated signs, larger ones as a signed number in brackets:
// 3 gives "(+3)". The plus is added by hand because std::to_string writes only the minus.
std::string nomNote(const NoteEcrite& n, Notation notation) {
    std::string s = notation == Notation::fr ? kSyllabes[std::size_t(modulo(n.lettre, 7))] : kLettres[std::size_t(modulo(n.lettre, 7))];
    if (std::abs(n.alteration) <= 2) {
        for (int i = 0; i < std::abs(n.alteration); ++i) s += n.alteration > 0 ? kDiese : kBemol;
    } else {
        s += "(" + std::string(n.alteration > 0 ? "+" : "") + std::to_string(n.alteration) + ")";
    }
    return s;
}

int octaveOf(int midi, Notation notation) {
    // Integer division rounds towards zero, so negative notes need their own formula: -1 gives
    // -((1 + 11) / 12) = -1, where -1 / 12 would give 0.
    const int base = midi >= 0 ? midi / 12 : -((-midi + 11) / 12);  // floor
    // The French count is one lower: note 60 has base 5, so it is octave 4 in the international
    // notation and 3 in the French one.
    return base - (notation == Notation::fr ? 2 : 1);
}

// Without a preference, black keys are spelt with flats, except pitch class 6, which is F♯ and not
// G♭.
NoteEcrite pcName(int pc, Preference prefer) {
    const int p = modulo(pc, 12);
    if (prefer == Preference::diese) return spell(kLettreDiese[std::size_t(p)], p);
    if (prefer == Preference::bemol) return spell(kLettreBemol[std::size_t(p)], p);
    return spell(p == 6 ? kLettreDiese[6] : kLettreBemol[std::size_t(p)], p);
}

std::string noteName(int midi, Notation notation, Preference prefer) {
    // The octave follows the written letter: B♯ and C♭ sit across the octave line.
    const NoteEcrite n = pcName(midi, prefer);
    // Removing the accidental gives the MIDI number of the plain letter: 61 spelt D♭ gives 61 + 1
    // = 62.
    const int naturel = midi - n.alteration;
    return nomNote(n, notation) + std::to_string(octaveOf(naturel, notation));
}

// ---- scales and chords ---------------------------------------------------------------

const std::vector<Gamme>& scales() {
    // The two lists of an entry run in parallel: semitones above the tonic, and the degree that
    // picks the letter. The blues scale has degree 5 twice, for 6 and 7 semitones, so on C it
    // reads G♭ then G. A new entry needs lists of equal length, since scaleNotes() stops at the
    // shorter one.
    static const std::vector<Gamme> g = {
        {"majeure", "Majeure (ionien)", {0, 2, 4, 5, 7, 9, 11}, {1, 2, 3, 4, 5, 6, 7}},
        {"mineure", "Mineure naturelle (éolien)", {0, 2, 3, 5, 7, 8, 10}, {1, 2, 3, 4, 5, 6, 7}},
        {"mineure-harmonique", "Mineure harmonique", {0, 2, 3, 5, 7, 8, 11}, {1, 2, 3, 4, 5, 6, 7}},
        {"mineure-melodique", "Mineure mélodique (ascendante)", {0, 2, 3, 5, 7, 9, 11}, {1, 2, 3, 4, 5, 6, 7}},
        {"dorien", "Dorien", {0, 2, 3, 5, 7, 9, 10}, {1, 2, 3, 4, 5, 6, 7}},
        {"phrygien", "Phrygien", {0, 1, 3, 5, 7, 8, 10}, {1, 2, 3, 4, 5, 6, 7}},
        {"lydien", "Lydien", {0, 2, 4, 6, 7, 9, 11}, {1, 2, 3, 4, 5, 6, 7}},
        {"mixolydien", "Mixolydien", {0, 2, 4, 5, 7, 9, 10}, {1, 2, 3, 4, 5, 6, 7}},
        {"locrien", "Locrien", {0, 1, 3, 5, 6, 8, 10}, {1, 2, 3, 4, 5, 6, 7}},
        {"majeure-harmonique", "Majeure harmonique", {0, 2, 4, 5, 7, 8, 11}, {1, 2, 3, 4, 5, 6, 7}},
        {"penta-majeure", "Pentatonique majeure", {0, 2, 4, 7, 9}, {1, 2, 3, 5, 6}},
        {"penta-mineure", "Pentatonique mineure", {0, 3, 5, 7, 10}, {1, 3, 4, 5, 7}},
        {"blues", "Blues (hexatonique)", {0, 3, 5, 6, 7, 10}, {1, 3, 4, 5, 5, 7}},
        {"tons", "Gamme par tons", {0, 2, 4, 6, 8, 10}, {1, 2, 3, 4, 5, 6}},
        {"hijaz", "Hijaz (approximation tempérée)", {0, 1, 4, 5, 7, 8, 10}, {1, 2, 3, 4, 5, 6, 7}},
        {"nikriz", "Nikriz (approximation tempérée)", {0, 2, 3, 6, 7, 9, 10}, {1, 2, 3, 4, 5, 6, 7}},
    };
    return g;
}

// The id must match exactly, case included; an unknown one gives nullptr. The pointer leads into
// the static table, so the caller must not free it.
const Gamme* trouverGamme(std::string_view id) {
    for (const auto& g : scales())
        if (g.id == id) return &g;
    return nullptr;
}

const std::vector<Accord>& chords() {
    // Fields are the id, the symbol written after the root, the French name, the semitones and the
    // degrees. Extensions stay above the octave here (14 semitones for degree 9); spell() folds
    // both the letter and the pitch class back.
    static const std::vector<Accord> a = {
        {"maj", "", "Majeur", {0, 4, 7}, {1, 3, 5}},
        {"min", "m", "Mineur", {0, 3, 7}, {1, 3, 5}},
        {"dim", "dim", "Diminué", {0, 3, 6}, {1, 3, 5}},
        {"aug", "aug", "Augmenté", {0, 4, 8}, {1, 3, 5}},
        {"sus2", "sus2", "Suspendu 2", {0, 2, 7}, {1, 2, 5}},
        {"sus4", "sus4", "Suspendu 4", {0, 5, 7}, {1, 4, 5}},
        {"pow", "5", "Quinte (accord de puissance)", {0, 7}, {1, 5}},
        {"6", "6", "Majeur sixte", {0, 4, 7, 9}, {1, 3, 5, 6}},
        {"m6", "m6", "Mineur sixte", {0, 3, 7, 9}, {1, 3, 5, 6}},
        {"7", "7", "Septième de dominante", {0, 4, 7, 10}, {1, 3, 5, 7}},
        {"maj7", "maj7", "Majeur septième", {0, 4, 7, 11}, {1, 3, 5, 7}},
        {"m7", "m7", "Mineur septième", {0, 3, 7, 10}, {1, 3, 5, 7}},
        {"mmaj7", "mMaj7", "Mineur majeur septième", {0, 3, 7, 11}, {1, 3, 5, 7}},
        {"m7b5", "m7\u266D5", "Mineur septième quinte bémol", {0, 3, 6, 10}, {1, 3, 5, 7}},
        {"dim7", "dim7", "Diminué septième", {0, 3, 6, 9}, {1, 3, 5, 7}},
        {"7sus4", "7sus4", "Septième suspendu 4", {0, 5, 7, 10}, {1, 4, 5, 7}},
        {"7b5", "7\u266D5", "Septième quinte bémol", {0, 4, 6, 10}, {1, 3, 5, 7}},
        {"7s5", "7\u266F5", "Septième quinte augmentée", {0, 4, 8, 10}, {1, 3, 5, 7}},
        {"add9", "add9", "Majeur neuvième ajoutée", {0, 4, 7, 14}, {1, 3, 5, 9}},
        {"9", "9", "Neuvième de dominante", {0, 4, 7, 10, 14}, {1, 3, 5, 7, 9}},
        {"maj9", "maj9", "Majeur neuvième", {0, 4, 7, 11, 14}, {1, 3, 5, 7, 9}},
        {"m9", "m9", "Mineur neuvième", {0, 3, 7, 10, 14}, {1, 3, 5, 7, 9}},
        {"69", "6/9", "Sixte neuvième", {0, 4, 7, 9, 14}, {1, 3, 5, 6, 9}},
        {"7b9", "7\u266D9", "Septième neuvième bémol", {0, 4, 7, 10, 13}, {1, 3, 5, 7, 9}},
        {"7s9", "7\u266F9", "Septième neuvième augmentée", {0, 4, 7, 10, 15}, {1, 3, 5, 7, 9}},
        {"11", "11", "Onzième", {0, 7, 10, 14, 17}, {1, 5, 7, 9, 11}},
        {"13", "13", "Treizième", {0, 4, 7, 10, 14, 21}, {1, 3, 5, 7, 9, 13}},
    };
    return a;
}

const Accord* trouverAccord(std::string_view id) {
    for (const auto& a : chords())
        if (a.id == id) return &a;
    return nullptr;
}

// Degrees count from 1, hence the - 1. For G major (letter 4, pitch class 7), degree 7 at 11
// semitones gives letter 4 + 6 = 10, so 3 (F), and pitch class 18, so 6: F♯.
std::vector<NoteEcrite> scaleNotes(int tonicLetter, int tonicPc, const std::vector<int>& demiTons, const std::vector<int>& degres) {
    std::vector<NoteEcrite> out;
    for (std::size_t i = 0; i < demiTons.size() && i < degres.size(); ++i)
        out.push_back(spell(tonicLetter + degres[i] - 1, tonicPc + demiTons[i]));
    return out;
}

std::vector<NoteEcrite> scaleNotes(int tonicLetter, int tonicPc, const Gamme& g) {
    return scaleNotes(tonicLetter, tonicPc, g.demiTons, g.degres);
}

std::vector<NoteEcrite> chordNotes(int rootLetter, int rootPc, const Accord& a) {
    return scaleNotes(rootLetter, rootPc, a.demiTons, a.degres);
}

// Takes intervals above the root in semitones, folded into one octave. Third and fifth choose the
// triad, then the seventh is named within it. A seventh the triad does not list gives "?" but
// keeps the triad: 4, 7, 9 is still "majeur". Other thirds and fifths, such as 4 and 6, fall
// through to "inhabituel".
QualiteAccord qualiteDe(int tierce, int quinte, int septieme) {
    tierce = modulo(tierce, 12), quinte = modulo(quinte, 12), septieme = modulo(septieme, 12);
    if (tierce == 4 && quinte == 7) return {"majeur", "", septieme == 11 ? "maj7" : septieme == 10 ? "7" : "?"};
    if (tierce == 3 && quinte == 7) return {"mineur", "m", septieme == 10 ? "m7" : septieme == 11 ? "mMaj7" : "?"};
    if (tierce == 3 && quinte == 6) return {"diminue", "dim", septieme == 10 ? "m7\u266D5" : septieme == 9 ? "dim7" : "?"};
    if (tierce == 4 && quinte == 8) return {"augmente", "aug", septieme == 10 ? "7\u266F5" : septieme == 11 ? "maj7\u266F5" : "?"};
    return {"inhabituel", "?", "?"};
}

std::string chiffreRomain(int degre) {
    static constexpr std::array<const char*, 7> r = {"I", "II", "III", "IV", "V", "VI", "VII"};
    return r[std::size_t(modulo(degre - 1, 7))];
}

// ---- keys ----------------------------------------------------------------------------

const std::array<Tonalite, 12>& keys() {
    // Entries hold pitch class, letter, sharps and flats of the major keys, in steps of a fifth (7
    // semitones). At most one of the last two counts is non-zero; transposer() relies on this to
    // choose between sharps and flats.
    static constexpr std::array<Tonalite, 12> k = {{
        {0, 0, 0, 0}, {7, 4, 1, 0}, {2, 1, 2, 0}, {9, 5, 3, 0}, {4, 2, 4, 0}, {11, 6, 5, 0},
        {6, 3, 6, 0}, {1, 1, 0, 5}, {8, 5, 0, 4}, {3, 2, 0, 3}, {10, 6, 0, 2}, {5, 3, 0, 1},
    }};
    return k;
}

const Tonalite& tonaliteDe(int pc) {
    const int p = modulo(pc, 12);
    for (const auto& k : keys())
        if (k.pc == p) return k;
    return keys()[0];  // unreachable: the twelve keys cover every pitch class
}

// An explicit preference goes to pcName(); otherwise the tonic is spelt as in keys(). For now both
// automatic choices agree on the twelve pitch classes, so changing one table alone would make them
// differ.
NoteEcrite keyForPc(int pc, Preference prefer) {
    if (prefer != Preference::automatique) return pcName(pc, prefer);
    const Tonalite& k = tonaliteDe(pc);
    return spell(k.lettre, k.pc);
}

// ---- tunings and tempo ---------------------------------------------------------------

const std::vector<Accordage>& tunings() {
    // Open strings as MIDI numbers, in string order and not sorted by pitch: the ukulele starts on
    // 67, above the 60 that follows, so the first entry need not be the lowest.
    static const std::vector<Accordage> t = {
        {"guitare-standard", "Guitare — standard", {40, 45, 50, 55, 59, 64}},
        {"guitare-drop-d", "Guitare — Drop D", {38, 45, 50, 55, 59, 64}},
        {"guitare-demi-ton", "Guitare — accordée un demi-ton plus bas", {39, 44, 49, 54, 58, 63}},
        {"guitare-open-g", "Guitare — Open G", {38, 43, 50, 55, 59, 62}},
        {"guitare-open-d", "Guitare — Open D", {38, 45, 50, 54, 57, 62}},
        {"guitare-dadgad", "Guitare — DADGAD", {38, 45, 50, 55, 57, 62}},
        {"basse-4", "Basse — 4 cordes", {28, 33, 38, 43}},
        {"basse-5", "Basse — 5 cordes", {23, 28, 33, 38, 43}},
        {"ukulele", "Ukulélé — soprano (sol aigu)", {67, 60, 64, 69}},
        {"violon", "Violon", {55, 62, 69, 76}},
        {"alto", "Alto", {48, 55, 62, 69}},
        {"violoncelle", "Violoncelle", {36, 43, 50, 57}},
        {"mandoline", "Mandoline", {55, 62, 69, 76}},
        {"banjo", "Banjo 5 cordes — Open G", {50, 55, 59, 62, 67}},
        {"oud", "Oud — accordage arabe courant", {36, 41, 45, 50, 55, 60}},
    };
    return t;
}

const Accordage* trouverAccordage(std::string_view id) {
    for (const auto& t : tunings())
        if (t.id == id) return &t;
    return nullptr;
}

const std::vector<IndicationTempo>& tempoMarks() {
    // Each range includes its lower bound and excludes its upper one, and starts where the
    // previous one ends: 120 is allegro, not moderato. A gap left by an edit would make
    // tempoMark() return nullptr there.
    static const std::vector<IndicationTempo> m = {
        {0, 40, "grave", "Grave / Lento"}, {40, 60, "largo", "Largo"}, {60, 66, "larghetto", "Larghetto"},
        {66, 76, "adagio", "Adagio"}, {76, 108, "andante", "Andante"}, {108, 120, "moderato", "Moderato"},
        {120, 168, "allegro", "Allegro"}, {168, 200, "presto", "Presto"}, {200, 1000, "prestissimo", "Prestissimo"},
    };
    return m;
}

// Returns nullptr for a negative tempo, for 1000 and above, and for NaN, which fails both
// comparisons.
const IndicationTempo* tempoMark(double bpm) {
    for (const auto& m : tempoMarks())
        if (bpm >= m.de && bpm < m.jusqua) return &m;
    return nullptr;
}

// ---- chord words ---------------------------------------------------------------------

namespace {

// substr() shortens the count when s is too short, so a short or empty s simply does not match.
bool commencePar(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// An accidental at the start of s: its value and its length in bytes (0 when none).
std::pair<int, std::size_t> alterationEnTete(std::string_view s) {
    if (commencePar(s, "#")) return {1, 1};
    if (commencePar(s, "b")) return {-1, 1};
    // The Unicode signs take three bytes in UTF-8 and callers advance by bytes, so the length
    // returned is 3, not 1.
    if (commencePar(s, "\u266F")) return {1, 3};
    if (commencePar(s, "\u266D")) return {-1, 3};
    return {0, 0};
}

struct RacineLue {
    NoteEcrite note;
    std::size_t longueur = 0;
    bool syllabe = false;  // a French syllable, or a bare letter that is also a word
};

// A root at the start of s, matched with its case: French syllables first ("Do7" is Do,
// never D followed by "o7"), then the letters A to G; then up to two accidentals of one
// direction.
std::optional<RacineLue> racineEnTete(std::string_view s) {
    static constexpr std::pair<const char*, int> syllabes[] = {
        {"Sol", 4}, {"Do", 0}, {"R\u00E9", 1}, {"Re", 1}, {"Mi", 2}, {"Fa", 3}, {"La", 5}, {"Si", 6}};
    RacineLue r;
    for (const auto& [texte, lettre] : syllabes) {
        if (commencePar(s, texte)) {
            r.note.lettre = lettre;
            r.longueur = std::string_view(texte).size();
            r.syllabe = true;
            break;
        }
    }
    if (r.longueur == 0) {
        if (s.empty() || s[0] < 'A' || s[0] > 'G') return std::nullopt;
        // Letters are numbered from C, so A maps to 5 and B to 6.
        static constexpr int lettreDe[] = {5, 6, 0, 1, 2, 3, 4};  // A B C D E F G
        r.note.lettre = lettreDe[s[0] - 'A'];
        r.longueur = 1;
    }
    int alteration = 0;
    // "Bbb" reads both flats and gives -2. "C#b5" stops after the sharp, because the next sign
    // points the other way; the "b5" is left for the suffix.
    for (int i = 0; i < 2; ++i) {
        const auto [v, n] = alterationEnTete(s.substr(r.longueur));
        if (n == 0 || (alteration != 0 && v != alteration / std::abs(alteration))) break;
        alteration += v;
        r.longueur += n;
    }
    r.note.alteration = alteration;
    // Folding matters at the ends of the octave: B♯ gives 11 + 1 = 12, so 0, and C♭ gives -1, so
    // 11.
    r.note.pc = modulo(kLetterSemi[std::size_t(r.note.lettre)] + alteration, 12);
    return r;
}

// Whether a suffix is made only of the pieces chord symbols use.
bool suffixeValide(std::string_view s) {
    // The first match is consumed with no going back, so longer pieces must precede their own
    // beginnings: with "m" before "maj", "maj7" would leave "aj7" and be refused.
    static constexpr const char* pieces[] = {
        "maj", "Maj", "min", "dim", "aug", "sus", "add", "alt", "M", "m", "\u00B0", "\u00F8", "\u0394", "+", "-",
        "b", "#", "\u266D", "\u266F", "(", ")", ",",
    };
    // This checks vocabulary, not grammar: pieces may come in any order or repeat, and an empty
    // suffix passes, as a plain major chord needs.
    while (!s.empty()) {
        if (s[0] >= '0' && s[0] <= '9') {
            s.remove_prefix(1);
            continue;
        }
        // "6/9": a slash followed by a digit belongs to the suffix, not to a bass.
        if (s[0] == '/' && s.size() > 1 && s[1] >= '0' && s[1] <= '9') {
            s.remove_prefix(1);
            continue;
        }
        bool lu = false;
        for (const char* p : pieces) {
            if (commencePar(s, p)) {
                s.remove_prefix(std::string_view(p).size());
                lu = true;
                break;
            }
        }
        if (!lu) return false;
    }
    return true;
}

// The bar "|" is in both sets, so it can be stripped from either end of a word.
bool estAvant(char c) { return c == '(' || c == '[' || c == '{' || c == '|'; }
bool estApres(char c) {
    return c == ')' || c == ']' || c == '}' || c == '|' || c == ',' || c == '.' || c == ';' || c == ':' || c == '!' || c == '?';
}

}  // namespace

// Strips punctuation from both ends, then reads root, suffix and optional bass. The whole core
// must be used up, otherwise the result is empty: "Dans" starts like a D, but "ans" is no suffix.
// Stripped characters are kept in avant and apres so that the word can be rebuilt.
std::optional<MotAccord> lireAccord(std::string_view mot) {
    MotAccord m;
    std::size_t debut = 0, fin = mot.size();
    while (debut < fin && estAvant(mot[debut])) ++debut;
    while (fin > debut && estApres(mot[fin - 1])) --fin;
    m.avant = std::string(mot.substr(0, debut));
    // A closing bracket that belongs to the chord lands here too: "C7(b5)" gives the suffix "7(b5"
    // and apres ")". Writing the suffix and then apres restores it.
    m.apres = std::string(mot.substr(fin));
    std::string_view coeur = mot.substr(debut, fin - debut);
    const auto racine = racineEnTete(coeur);
    if (!racine) return std::nullopt;
    m.racine = racine->note;
    m.syllabe = racine->syllabe;
    std::string_view reste = coeur.substr(racine->longueur);
    // The bass: the last slash not followed by a digit ("6/9" keeps its slash).
    std::size_t barre = std::string_view::npos;
    // In "C6/9/G" the first slash is skipped because a digit follows, so the suffix is "6/9" and
    // the bass G.
    for (std::size_t i = 0; i < reste.size(); ++i)
        if (reste[i] == '/' && !(i + 1 < reste.size() && reste[i + 1] >= '0' && reste[i + 1] <= '9')) barre = i;
    std::string_view suffixe = barre == std::string_view::npos ? reste : reste.substr(0, barre);
    if (!suffixeValide(suffixe)) return std::nullopt;
    m.suffixe = std::string(suffixe);
    if (barre != std::string_view::npos) {
        const std::string_view b = reste.substr(barre + 1);
        const auto basse = racineEnTete(b);
        // The bass must be a bare note: "C/" and "C/Gm" are refused, and the word is then no chord
        // at all.
        if (!basse || basse->longueur != b.size()) return std::nullopt;
        m.basse = basse->note;
    }
    // A bare syllable ("La", "Si", "Do") or one of the letters that are words ("A", "E"):
    // it may just as well be a word of the lyrics.
    const bool nu = suffixe.empty() && !m.basse && m.racine.alteration == 0;
    // syllabe is set for French syllables alone, so the letters A and E are compared here. "Am" or
    // "La7" has a suffix and is not ambiguous.
    m.ambigu = nu && (racine->syllabe || coeur == "A" || coeur == "E");
    return m;
}

// Picks the shorter way round, from -5 to 6: 7 up is shown as -5, while 6 stays positive.
int decalageAffiche(int d) {
    const int m = modulo(d, 12);
    return m > 6 ? m - 12 : m;
}

namespace {

// "\n" is absent because transposer() has already split on it. Counting "\r" as blank keeps it out
// of the last word and copies Windows line ends unchanged.
bool estBlanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// Works through the text in one pass, line by line, and copies what is not a chord byte for byte.
// It also reports the lines and chords changed, and the starting and target keys.
TranspositionResultat transposer(const Transposition& t) {
    TranspositionResultat r;
    const int shift = modulo(t.decalage, 12);
    r.decalage = decalageAffiche(shift);
    r.depart = keyForPc(t.tonDepart, Preference::automatique);
    r.arrivee = keyForPc(t.tonDepart + shift, Preference::automatique);
    Preference pref = Preference::automatique;
    if (t.orthographe == Orthographe::diese) pref = Preference::diese;
    else if (t.orthographe == Orthographe::bemol) pref = Preference::bemol;
    else {
        const Tonalite& cible = tonaliteDe(t.tonDepart + shift);
        // The target key decides the spelling. From C up 3 the key is E♭, with three flats, so a G
        // chord becomes B♭ and not A♯. C has neither sharps nor flats and leaves the choice
        // automatic.
        pref = cible.dieses > 0 ? Preference::diese : cible.bemols > 0 ? Preference::bemol : Preference::automatique;
    }
    // The new name comes from the pitch class alone, so the original spelling does not survive,
    // even for a shift of 0. Unless an output notation is set, the word's own style is kept; a
    // bass follows the style of its root.
    auto ecrire = [&](const NoteEcrite& n, bool syllabe) {
        return nomNote(keyForPc(n.pc + shift, pref), t.sortie.value_or(syllabe ? Notation::fr : Notation::international));
    };

    std::string_view texte = t.texte;
    r.texte.reserve(texte.size() + texte.size() / 8);
    std::size_t pos = 0;
    // The test is <= so that an empty text, or the empty line after a final line break, still gets
    // its pass; the break below ends the loop.
    while (pos <= texte.size()) {
        const std::size_t nl = texte.find('\n', pos);
        const std::string_view ligne = texte.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // The line's words with where they stand; white space stays as it is.
        struct Mot {
            std::size_t debut, fin;
            std::optional<MotAccord> accord;
        };
        std::vector<Mot> mots;
        int compte = 0, surs = 0, ambigus = 0;
        for (std::size_t i = 0; i < ligne.size();) {
            if (estBlanc(ligne[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < ligne.size() && !estBlanc(ligne[j])) ++j;
            // Words that are not chords are stored too. Positions count from the start of the
            // line, not of the text.
            Mot m{i, j, lireAccord(ligne.substr(i, j - i))};
            // A word of punctuation alone ("|" of a grid) is no word.
            bool ponctuation = true;
            for (std::size_t k = i; k < j; ++k) ponctuation = ponctuation && (estAvant(ligne[k]) || estApres(ligne[k]));
            if (!ponctuation) {
                ++compte;
                if (m.accord) ++(m.accord->ambigu ? ambigus : surs);
            }
            mots.push_back(std::move(m));
            i = j;
        }
        // Ambiguous words count as chords only beside a chord that cannot be a word, or on a
        // line of nothing but chords: "La nuit" and "Si tu veux" stay lyrics.
        const int accords = surs + ((surs > 0 || surs + ambigus == compte) ? ambigus : 0);
        // Half the words are enough: "Am G Refrain x2" has 2 chords in 4 words and is changed;
        // with a fifth ordinary word, 4 < 5 leaves it alone. Without compte > 0, a blank line
        // would pass as 0 >= 0 and be counted in lignes.
        const bool transposee = compte > 0 && (t.toutesLignes || 2 * accords >= compte);
        if (transposee) {
            ++r.lignes;
            std::size_t curseur = 0;
            for (const auto& m : mots) {
                // Once a line is chosen, its ambiguous words are transposed as well, so
                // toutesLignes also changes the "La" of "La nuit".
                if (!m.accord) continue;
                // Copies everything since the last chord, spaces and ordinary words included. A
                // name that changes length shifts what follows, as the spacing is not adjusted.
                r.texte.append(ligne.substr(curseur, m.debut - curseur));
                const MotAccord& a = *m.accord;
                r.texte += a.avant + ecrire(a.racine, a.syllabe) + a.suffixe;
                if (a.basse) r.texte += "/" + ecrire(*a.basse, a.syllabe);
                r.texte += a.apres;
                // Moving past the whole word keeps its old text out of the next copy; the append
                // after the loop then adds the rest of the line.
                curseur = m.fin;
                ++r.accords;
            }
            r.texte.append(ligne.substr(curseur));
        } else {
            r.texte.append(ligne);
        }
        // Leaving before the line break is added gives the result exactly as many line breaks as
        // the input.
        if (nl == std::string_view::npos) break;
        r.texte += '\n';
        pos = nl + 1;
    }
    return r;
}

}  // namespace quorix::music
