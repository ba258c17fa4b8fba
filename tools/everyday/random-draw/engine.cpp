/*
 * Draws numbers and names from a source of random values handed in by the caller, keeping no state
 * between calls. Names go through one shuffle: picking keeps the head of the shuffled copy, teams
 * are dealt from it in turn. Numbers skip the shuffle and are drawn one by one within the range.
 * Unusable lists and bounds are refused with an EngineError before the first draw, while a number
 * of winners or teams out of range is clamped.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "money.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorix::everyday::mecanismes {

using engine::EngineError;

std::vector<std::string> melanger(std::vector<std::string> liste, const SourceAleatoire& source) {
    // The test runs before the decrement, so the body sees i from size − 1 down to 1; an empty or
    // one-name list draws nothing.
    for (std::size_t i = liste.size(); i-- > 1;) {
        const auto j = static_cast<std::size_t>(entierAleatoire(i + 1, source));
        std::swap(liste[i], liste[j]);
    }
    return liste;
}

std::vector<std::string> lireNoms(const std::string& texte) {
    std::vector<std::string> noms;
    std::size_t debut = 0;
    while (debut <= texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) fin = texte.size();
        std::string ligne = texte.substr(debut, fin - debut);
        const auto espace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
        while (!ligne.empty() && espace(ligne.back())) ligne.pop_back();
        std::size_t p = 0;
        while (p < ligne.size() && espace(ligne[p])) ++p;
        if (p < ligne.size()) noms.push_back(ligne.substr(p));
        debut = fin + 1;
    }
    return noms;
}

namespace {
constexpr int kTiragesMax = 10000;  // written out in the refusal's French message

// Clamps while still a double, so the cast to int cannot overflow; a value that is not finite
// gives `bas`. Callers must ensure bas ≤ haut, as std::clamp requires.
int borne(double v, int bas, int haut) {
    if (!std::isfinite(v)) return bas;
    return static_cast<int>(std::clamp(std::round(v), double(bas), double(haut)));
}
}  // namespace

void exigerNoms(const std::vector<std::string>& noms) {
    if (noms.empty()) throw EngineError("listeVide", "Saisissez au moins un nom, un par ligne.");
}

std::vector<std::int64_t> tirerNombres(double min, double max, double nombre, const SourceAleatoire& source) {
    // 9e15 is below 2⁵³, so the rounded bounds are exact in a double and their difference fits in
    // 64 bits.
    if (!std::isfinite(min) || !std::isfinite(max) || std::fabs(min) > 9e15 || std::fabs(max) > 9e15)
        throw EngineError("bornesTropEloignees", "L’écart entre les bornes est trop grand.");
    const auto bas = static_cast<std::int64_t>(std::round(min));
    const auto haut = static_cast<std::int64_t>(std::round(max));
    if (haut < bas)
        throw EngineError("bornesInvalides", "Le maximum doit être supérieur ou égal au minimum.");
    if (std::isfinite(nombre) && std::round(nombre) > kTiragesMax)
        throw EngineError("tropDeTirages", "Tirez au plus 10 000 nombres à la fois.", {{"max", kTiragesMax}});
    const int n = borne(nombre, 1, kTiragesMax);
    // Both bounds count: 1…6 gives 6 − 1 + 1 = 6 values.
    const auto largeur = static_cast<std::uint64_t>(haut - bas) + 1;
    if (largeur > (std::uint64_t{1} << 32))
        throw EngineError("bornesTropEloignees", "L’écart entre les bornes est trop grand.");
    std::vector<std::int64_t> valeurs;
    valeurs.reserve(n);
    for (int i = 0; i < n; ++i) valeurs.push_back(bas + static_cast<std::int64_t>(entierAleatoire(largeur, source)));
    return valeurs;
}

TirageNoms tirerNoms(const std::vector<std::string>& noms, double nombre, const SourceAleatoire& source) {
    exigerNoms(noms);
    const int n = borne(nombre, 1, static_cast<int>(noms.size()));
    auto ordre = melanger(noms, source);
    ordre.resize(n);
    return {std::move(ordre), core::arrondi(100.0 / static_cast<double>(noms.size()), 2)};
}

std::vector<std::vector<std::string>> formerEquipes(const std::vector<std::string>& noms, double equipes,
                                                    const SourceAleatoire& source) {
    exigerNoms(noms);
    if (noms.size() < 2) throw EngineError("pasAssezDeNoms", "Il faut au moins deux noms pour former des équipes.");
    // The size check above keeps the clamp's upper bound at 2 or more.
    const int n = borne(equipes, 2, static_cast<int>(noms.size()));
    std::vector<std::vector<std::string>> resultat(n);
    const auto ordre = melanger(noms, source);
    // Team sizes differ by one at most: 5 names in 3 teams give 2, 2, 1.
    for (std::size_t i = 0; i < ordre.size(); ++i) resultat[i % n].push_back(ordre[i]);
    return resultat;
}

}  // namespace quorix::everyday::mecanismes
