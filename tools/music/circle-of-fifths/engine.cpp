/*
 * Builds the whole sheet of one key from its row in the shared key table. The major scale is
 * computed first, because the chords take their roots from it and the progressions then copy those
 * chords.
 */
#include "engine.h"

namespace quorix::music {

namespace {

const std::vector<int> kMajeure = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMineure = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDegres = {1, 2, 3, 4, 5, 6, 7};

}  // namespace

FicheTonalite ficheTonalite(int position) {
    FicheTonalite f{};
    f.position = modulo(position, 12);
    const Tonalite& k = keys()[std::size_t(f.position)];
    f.majeur = spell(k.lettre, k.pc);
    f.mineur = spell(k.lettre + 5, k.pc + 9);
    f.dieses = k.dieses;
    f.bemols = k.bemols;
    // Each accidental is its letter's natural pitch moved by a semitone: F sharp is 5 + 1 = 6.
    for (int i = 0; i < k.dieses; ++i) f.armure.push_back(spell(kSharpOrder[std::size_t(i)], kLetterSemi[std::size_t(kSharpOrder[std::size_t(i)])] + 1));
    for (int i = 0; i < k.bemols; ++i) f.armure.push_back(spell(kFlatOrder[std::size_t(i)], kLetterSemi[std::size_t(kFlatOrder[std::size_t(i)])] - 1));
    f.gammeMajeure = scaleNotes(f.majeur.lettre, f.majeur.pc, kMajeure, kDegres);
    f.gammeMineure = scaleNotes(f.mineur.lettre, f.mineur.pc, kMineure, kDegres);
    static const char* chiffres[] = {"I", "ii", "iii", "IV", "V", "vi", "vii\u00B0"};
    static const char* suffixes[] = {"", "m", "m", "", "", "m", "dim"};
    for (int d = 0; d < 7; ++d) f.accords.push_back({chiffres[d], f.gammeMajeure[std::size_t(d)], suffixes[d]});
    f.dominante = modulo(f.position + 1, 12);
    f.sousDominante = modulo(f.position - 1, 12);
    // Degrees count from 1, hence the d - 1 below: {2, 5, 1} copies accords[1], accords[4] and
    // accords[0], that is ii V I.
    for (const auto& p : std::vector<std::vector<int>>{{1, 5, 6, 4}, {2, 5, 1}, {1, 6, 4, 5}, {6, 4, 1, 5}, {1, 4, 5, 4}}) {
        std::vector<AccordDegre> suite;
        for (int d : p) suite.push_back(f.accords[std::size_t(d - 1)]);
        f.progressions.push_back(std::move(suite));
    }
    // Each step is a fifth of 7 semitones: position 3 gives 21 % 12 = 9.
    f.ecartDo = (f.position * 7) % 12;
    return f;
}

}  // namespace quorix::music
