// The music theory every music tool shares, held once so that a scale is spelt the same
// way everywhere: equal-temperament pitch, note spelling by scale degree (F♯ major holds
// E♯, never F), octave numbering in the French and the international conventions, the
// tables of scales, chords, keys, instrument tunings and tempo marks, the chord-word
// parser and the transposition of chord charts.
//
// Notes cross the engine boundary as figures: a letter index (0 Do/C … 6 Si/B), an
// accidental (−2 … +2 semitones) and a pitch class; pages word them in their own
// convention. Only the transposed chart is text, written in the notation asked for.
//
// Every function here is total: letter indices and pitch classes are taken modulo 7 and 12,
// frequencies that are not positive and finite give NaN from the pitch conversions (which
// the callers check), and the chord parser answers "not a chord" for anything it cannot
// read. Safe for untrusted input: no input crashes, hangs or allocates beyond its size.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::music {

// "fr": Do Ré Mi…, octave = floor(m / 12) − 2 (La3 = 440 Hz); "int": C D E…, octave =
// floor(m / 12) − 1 (A4 = 440 Hz). The two are never mixed.
enum class Notation { fr, international };
// How a pitch class out of key context is spelt: "auto" (flats for 1 3 8 10, a sharp for
// 6), "diese" (sharps) or "bemol" (flats).
enum class Preference { automatique, diese, bemol };

// ---- pitch ---------------------------------------------------------------------------

double midiToFreq(double m, double a = 440);
double freqToMidi(double f, double a = 440);
// Deviation of f from reference in cents: 1200 × log2(f / reference).
double cents(double f, double reference);

// ---- spelling ------------------------------------------------------------------------

// Natural positions of the letters in semitones from Do.
inline constexpr std::array<int, 7> kLetterSemi = {0, 2, 4, 5, 7, 9, 11};

struct NoteEcrite {
    int lettre = 0;      // 0 Do/C … 6 Si/B
    int alteration = 0;  // −2 ♭♭ … +2 ♯♯ (beyond, written in parentheses with its sign)
    int pc = 0;          // pitch class 0 … 11
    bool operator==(const NoteEcrite&) const = default;
};

inline int modulo(int a, int n) { return ((a % n) + n) % n; }

// The note of pitch class `pc` written with letter `letter` (any integer, taken modulo 7):
// the difference to the letter's natural position, eleven above being one below.
NoteEcrite spell(int letter, int pc);
// The note's name: the letter ("Do" or "C") and its accidental signs.
std::string nomNote(const NoteEcrite& n, Notation notation);
int octaveOf(int midi, Notation notation);
NoteEcrite pcName(int pc, Preference prefer);
// The name with its octave: "La3" / "A4" for MIDI 69.
std::string noteName(int midi, Notation notation, Preference prefer);

// ---- scales and chords ---------------------------------------------------------------

struct Gamme {
    std::string id;
    std::string nom;  // French name
    std::vector<int> demiTons;
    std::vector<int> degres;
};
const std::vector<Gamme>& scales();
const Gamme* trouverGamme(std::string_view id);

struct Accord {
    std::string id;
    std::string suffixe;
    std::string nom;  // French name
    std::vector<int> demiTons;
    std::vector<int> degres;
};
const std::vector<Accord>& chords();
const Accord* trouverAccord(std::string_view id);

// The notes of a scale or chord: each takes the letter of its degree counted from the
// tonic letter (9 on that of 2, 11 on 4, 13 on 6) and the pitch class tonic + semitones.
std::vector<NoteEcrite> scaleNotes(int tonicLetter, int tonicPc, const std::vector<int>& demiTons, const std::vector<int>& degres);
std::vector<NoteEcrite> scaleNotes(int tonicLetter, int tonicPc, const Gamme& g);
std::vector<NoteEcrite> chordNotes(int rootLetter, int rootPc, const Accord& a);

// The quality of a chord stacked on a scale degree, read from its actual intervals above
// the root (never from the degree): "majeur", "mineur", "diminue", "augmente" or
// "inhabituel", with the symbol suffixes of the triad ("", "m", "dim", "aug", "?") and of the
// seventh chord ("maj7", "7", "m7", "mMaj7", "m7♭5", "dim7", "7♯5", "maj7♯5" or "?").
struct QualiteAccord {
    std::string qualite;
    std::string triade;
    std::string septieme;
};
QualiteAccord qualiteDe(int tierce, int quinte, int septieme);

// The Roman numeral of degree 1 … 7 ("I" … "VII").
std::string chiffreRomain(int degre);

// ---- keys ----------------------------------------------------------------------------

struct Tonalite {
    int pc, lettre, dieses, bemols;
};
// The twelve major keys in circle order: Do Sol Ré La Mi Si Fa♯ Ré♭ La♭ Mi♭ Si♭ Fa.
const std::array<Tonalite, 12>& keys();
// Letters of the sharps and of the flats in staff order.
inline constexpr std::array<int, 7> kSharpOrder = {3, 0, 4, 1, 5, 2, 6};  // Fa Do Sol Ré La Mi Si
inline constexpr std::array<int, 7> kFlatOrder = {6, 2, 5, 1, 4, 0, 3};   // Si Mi La Ré Sol Do Fa
// The major key on pitch class pc: "auto" takes the circle's spelling (Ré♭ rather than
// Do♯, Fa♯ rather than Sol♭); "diese" and "bemol" force the letter.
NoteEcrite keyForPc(int pc, Preference prefer);
// The circle's key on pitch class pc.
const Tonalite& tonaliteDe(int pc);

// ---- tunings and tempo ---------------------------------------------------------------

struct Accordage {
    std::string id;
    std::string nom;           // French name
    std::vector<int> cordes;   // MIDI notes, lowest string first
};
const std::vector<Accordage>& tunings();
const Accordage* trouverAccordage(std::string_view id);

struct IndicationTempo {
    double de, jusqua;  // beats per minute, lower bound included, upper excluded
    std::string id;
    std::string nom;
};
const std::vector<IndicationTempo>& tempoMarks();
// The tempo mark of bpm, nullptr outside 0 … 1000 ("—").
const IndicationTempo* tempoMark(double bpm);

// ---- chord words and transposition ---------------------------------------------------

// A chord word as read: the punctuation kept aside, the root, the suffix and the bass.
struct MotAccord {
    std::string avant, apres;  // punctuation around the core, kept as it stands
    NoteEcrite racine;
    std::string suffixe;
    std::optional<NoteEcrite> basse;
    // A bare capitalised syllable or letter that is also a word of lyrics ("La", "Si",
    // "Do", "A"): a chord only on a line where every word is one.
    bool ambigu = false;
    bool syllabe = false;  // the root was written as a French syllable
};
// Reads one word (no white space in it). Roots are matched with their case: "La" and "A"
// are roots, "la" and "a" are not. nullopt when the word is not a chord.
std::optional<MotAccord> lireAccord(std::string_view mot);

enum class Orthographe { arrivee, diese, bemol };

struct Transposition {
    std::string texte;
    int decalage = 0;     // semitones, taken modulo 12
    int tonDepart = 0;    // pitch class of the start key
    Orthographe orthographe = Orthographe::arrivee;
    // The notation of the result; none: each chord keeps the notation it was written in.
    std::optional<Notation> sortie = Notation::international;
    bool toutesLignes = false;
};
struct TranspositionResultat {
    std::string texte;
    int accords = 0;        // chord words rewritten
    int lignes = 0;         // lines transposed
    int decalage = 0;       // written between −5 and +6
    NoteEcrite depart, arrivee;
};
// Rewrites the chord cores of the lines that are chord lines (at least half of their words
// are chords, ambiguous words counting only where every word is a chord), keeping spacing
// and punctuation character for character.
TranspositionResultat transposer(const Transposition& t);

// A shift written between −5 and +6.
int decalageAffiche(int d);

}  // namespace quorix::music
