#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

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
    // The ticked sets, each of which the password must use.
    std::vector<std::string_view> jeuxCoches;
    for (const auto& [coche, jeu] : {std::pair{jeux.majuscules, kMajuscules}, std::pair{jeux.minuscules, kMinuscules},
                                     std::pair{jeux.chiffres, kChiffres}, std::pair{jeux.symboles, kSymboles}})
        if (coche) jeuxCoches.push_back(jeu);
    std::string mot(static_cast<std::size_t>(longueur), ' ');
    // Whole passwords are drawn until one uses every ticked set: the accepted ones are then
    // uniform over the passwords that do, the distribution entropieMotDePasse measures. Each
    // character is drawn without modulo bias: with 70 characters, the 46 values at the top of
    // the 32-bit range would otherwise favour the first 46. At 8 characters of the four sets,
    // the worst case, a draw is kept 44 times in 100.
    for (;;) {
        for (char& c : mot) c = pool[core::entierAleatoire(pool.size(), source)];
        bool complet = true;
        for (std::string_view jeu : jeuxCoches) complet = complet && mot.find_first_of(jeu) != std::string::npos;
        if (complet) return mot;
    }
}

int entropie(int longueur, std::size_t tailleReserve) {
    if (tailleReserve == 0 || longueur <= 0) return 0;
    return static_cast<int>(std::lround(longueur * std::log2(static_cast<double>(tailleReserve))));
}

int entropieMotDePasse(int longueur, const JeuxCaracteres& jeux) {
    if (longueur <= 0) return 0;
    const std::size_t tailles[] = {jeux.majuscules ? kMajuscules.size() : 0, jeux.minuscules ? kMinuscules.size() : 0,
                                   jeux.chiffres ? kChiffres.size() : 0, jeux.symboles ? kSymboles.size() : 0};
    double n = 0;
    for (std::size_t t : tailles) n += static_cast<double>(t);
    if (n == 0) return 0;
    // Inclusion–exclusion over the sets left out: the share of the n^longueur passwords that
    // use every ticked set is Σ (−1)^|S| ((n − |S's characters|) / n)^longueur over the
    // subsets S of the ticked sets. Each term is at most 1, so the sum keeps its precision.
    double part = 0;
    for (unsigned masque = 0; masque < 16; ++masque) {
        double sans = 0;
        int signe = 1;
        bool possible = true;
        for (unsigned k = 0; k < 4; ++k) {
            if (!(masque & (1u << k))) continue;
            if (tailles[k] == 0) possible = false;
            sans += static_cast<double>(tailles[k]);
            signe = -signe;
        }
        if (possible) part += signe * std::pow((n - sans) / n, longueur);
    }
    return static_cast<int>(std::lround(longueur * std::log2(n) + std::log2(part)));
}

std::string niveauEntropie(int bits) {
    if (bits >= 100) return "excellent";
    if (bits >= 75) return "solide";
    if (bits >= 60) return "correct";
    return "faible";
}

}  // namespace quorix::text
