// Random draw: numbers between two bounds, names picked from a list, a list shuffled, or
// names dealt into teams.
//
// The source of randomness is passed in (a source of 32-bit values, see aleatoire.h) so
// every result can be checked; the entry feeds it from the platform's cryptographic
// generator.
//
// melanger(liste, source) shuffles a copy by Fisher–Yates. lireNoms(texte) reads the
// names of a pasted list, one per line, trimmed, empty lines skipped.
// tirerNombres(min, max, nombre, source) draws `nombre` values in min…max (bounds
// rounded), with replacement; a count below 1 draws one value. Safe for untrusted input:
// max below min gives an EngineError with code "bornesInvalides", a count above 10 000
// "tropDeTirages" (value `max`), bounds that are not finite, beyond 9 × 10¹⁵ or more than
// 2³² values apart "bornesTropEloignees", never a crash.
// tirerNoms(noms, nombre, source) picks the first `nombre` names of a shuffle (clamped to
// 1…list length), without replacement; formerEquipes(noms, equipes, source) deals the
// shuffled names in turn into `equipes` teams (clamped to 2…list length). An empty list
// gives "listeVide" (exigerNoms, also before a plain shuffle), a single name for teams
// "pasAssezDeNoms".
#pragma once

#include "aleatoire.h"

#include <cstdint>
#include <string>
#include <vector>

// In the namespace of the family's tools with a mechanism (see calendrier.h).
namespace quorix::everyday::mecanismes {

// The platform's generator and unbiased integers (see aleatoire.h).
using core::SourceAleatoire;
using core::aleaSysteme;
using core::entierAleatoire;

// Fisher–Yates on a copy: from the last index down to 1, index i swaps with a random
// index in 0…i.
std::vector<std::string> melanger(std::vector<std::string> liste, const SourceAleatoire& source);

// The names of a pasted list: one per line, trimmed, empty lines skipped.
std::vector<std::string> lireNoms(const std::string& texte);

// `nombre` values in min…max (bounds rounded), with replacement. Refuses max < min,
// a count above 10 000 and bounds too far apart to draw from (more than 2³² values);
// a count below 1 draws one value.
std::vector<std::int64_t> tirerNombres(double min, double max, double nombre, const SourceAleatoire& source);

struct TirageNoms {
    std::vector<std::string> gagnants;
    double chance;  // each participant's chance, percent, two decimals
};
// The first `nombre` names of a shuffle (clamped to 1…list length): without replacement.
TirageNoms tirerNoms(const std::vector<std::string>& noms, double nombre, const SourceAleatoire& source);

// Shuffled names dealt in turn into `equipes` teams (clamped to 2…list length).
std::vector<std::vector<std::string>> formerEquipes(const std::vector<std::string>& noms, double equipes,
                                                    const SourceAleatoire& source);

// Refuses an empty list of names with EngineError("listeVide").
void exigerNoms(const std::vector<std::string>& noms);

}  // namespace quorix::everyday::mecanismes
