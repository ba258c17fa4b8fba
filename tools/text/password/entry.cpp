// The password entry: a password drawn from the system's source, its entropy and its word.
#include "engine.h"

#include "entrees.h"

#include <cmath>

namespace quorix::text {

using engine::Call;
using engine::EngineError;
using engine::Result;

namespace {

// {longueur, majuscules, minuscules, chiffres, symboles} → {motDePasse, taille, entropie, niveau}
Result motDePasse(const Call& c) {
    const double l = engine::number(c.args, "longueur", 20);
    if (l != std::floor(l) || l < kLongueurMin || l > kLongueurMax)
        throw EngineError("longueur", "La longueur va de 8 à 64 caractères.", {{"min", kLongueurMin}, {"max", kLongueurMax}});
    const JeuxCaracteres jeux{drapeau(c.args, "majuscules", true), drapeau(c.args, "minuscules", true),
                              drapeau(c.args, "chiffres", true), drapeau(c.args, "symboles", true)};
    const int longueur = static_cast<int>(l);
    const std::string mot = genererMotDePasse(longueur, jeux, core::aleaSysteme);
    const std::size_t taille = reserve(jeux).size();
    const int bits = entropieMotDePasse(longueur, jeux);
    return {{{"motDePasse", mot}, {"taille", taille}, {"entropie", bits}, {"niveau", niveauEntropie(bits)}}, {}};
}

}  // namespace

void enregistrer_password(engine::Registry& registry) {
    registry.add({"password", "password",
                  "Mot de passe : {longueur 8…64, majuscules?, minuscules?, chiffres?, symboles?} → {motDePasse, entropie, niveau}",
                  motDePasse});
}

}  // namespace quorix::text
