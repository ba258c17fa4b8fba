// Password generator: passwords drawn uniformly from the chosen character sets, and the
// entropy of such a draw.
//
// reserve(jeux) is the checked sets one after the other (letters and digits that look alike,
// such as I, l, O, 0 and 1, are left out of the sets).
//
// genererMotDePasse(longueur, jeux, source) draws `longueur` characters of the pool, each
// uniformly: values of the source that would favour the first characters (modulo bias) are
// drawn again. Safe for untrusted input: a length outside kLongueurMin…kLongueurMax gives an
// EngineError with code "longueur" (values `min`, `max`), and no set at all one with code
// "aucunJeu", never a crash.
//
// entropie(longueur, tailleReserve) is round(longueur × log2(taille de la réserve)) bits (0
// for an empty pool or no length), and niveauEntropie(bits) its word: "excellent" from 100,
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
std::string niveauEntropie(int bits);

}  // namespace quorix::text
