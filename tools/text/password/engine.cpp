#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include <cmath>

namespace quorix::text {

using engine::EngineError;

std::string reserve(const JeuxCaracteres& jeux) {
    std::string r;
    if (jeux.majuscules) r += kMajuscules;
    if (jeux.minuscules) r += kMinuscules;
    if (jeux.chiffres) r += kChiffres;
    if (jeux.symboles) r += kSymboles;
    return r;
}

std::string genererMotDePasse(int longueur, const JeuxCaracteres& jeux, const core::SourceAleatoire& source) {
    if (longueur < kLongueurMin || longueur > kLongueurMax)
        throw EngineError("longueur", "La longueur va de 8 à 64 caractères.", {{"min", kLongueurMin}, {"max", kLongueurMax}});
    const std::string pool = reserve(jeux);
    if (pool.empty()) throw EngineError("aucunJeu", "Sélectionnez au moins un type de caractère.");
    std::string mot;
    mot.reserve(static_cast<std::size_t>(longueur));
    // Rejection sampling rather than a plain modulo: with 70 characters, the 46 values at
    // the top of the 32-bit range would otherwise favour the first 46 characters.
    for (int k = 0; k < longueur; ++k) mot.push_back(pool[core::entierAleatoire(pool.size(), source)]);
    return mot;
}

int entropie(int longueur, std::size_t tailleReserve) {
    if (tailleReserve == 0 || longueur <= 0) return 0;
    return static_cast<int>(std::lround(longueur * std::log2(static_cast<double>(tailleReserve))));
}

std::string niveauEntropie(int bits) {
    if (bits >= 100) return "excellent";
    if (bits >= 75) return "solide";
    if (bits >= 60) return "correct";
    return "faible";
}

}  // namespace quorix::text
