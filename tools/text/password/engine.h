// Password generator: passwords drawn uniformly among those that use every chosen character
// set, and the entropy of such a draw.
//
// reserve(jeux) is the checked sets one after the other (letters and digits that look alike,
// such as I, l, O, 0 and 1, are left out of the sets).
//
// genererMotDePasse(longueur, jeux, source) draws `longueur` characters of the pool, each
// uniformly (values of the source that would favour the first characters, the modulo bias,
// are drawn again), and draws the whole password again until it holds at least one character
// of each checked set. The result is uniform over the passwords of that length that use
// every checked set; placing one character of each set first would favour some of them.
// Safe for untrusted input: a length outside kLongueurMin…kLongueurMax gives an
// EngineError with code "longueur" (values `min`, `max`), and no set at all one with code
// "aucunJeu", never a crash.
//
// entropieMotDePasse(longueur, jeux) is the entropy of that draw: log2 of the number of
// passwords that use every checked set, rounded to the bit (0 for no set or no length). It is
// a little under longueur × log2(taille de la réserve): 122 bits rather than 122.6 at 20
// characters of the four sets, 48 rather than 49 at 8. entropie(longueur, tailleReserve) is
// that plain figure, round(longueur × log2(taille)), the entropy of a draw from one set.
// niveauEntropie(bits) is the word of a figure: "excellent" from 100,
// "solide" from 75, "correct" from 60, else "faible".
#pragma once

#include "aleatoire.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorix::text {

inline constexpr std::string_view kMajuscules = "ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr std::string_view kMinuscules = "abcdefghijkmnopqrstuvwxyz";
inline constexpr std::string_view kChiffres = "23456789";
inline constexpr std::string_view kSymboles = "!@#$%^&*-_=+?";
inline constexpr int kLongueurMin = 8;
inline constexpr int kLongueurMax = 64;

struct JeuxCaracteres {
    bool majuscules = true, minuscules = true, chiffres = true, symboles = true;
};

std::string reserve(const JeuxCaracteres& jeux);

std::string genererMotDePasse(int longueur, const JeuxCaracteres& jeux, const core::SourceAleatoire& source);

int entropie(int longueur, std::size_t tailleReserve);
int entropieMotDePasse(int longueur, const JeuxCaracteres& jeux);
std::string niveauEntropie(int bits);

}  // namespace quorix::text
