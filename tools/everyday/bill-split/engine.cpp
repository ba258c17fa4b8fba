#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

#include <cmath>
#include <cstdlib>

namespace quorix::everyday {

using core::arrondiCentimes;
using engine::EngineError;

namespace {
void verifierPourboire(double pourboire) {
    exigerRaisonnable(pourboire);
    if (pourboire < 0) throw EngineError("pourboireNegatif", "Le pourboire ne peut pas être négatif.");
}
}  // namespace

PartageEgal partagerEgal(const PartageEgalEntree& e) {
    exigerRaisonnable(e.addition);
    if (e.addition < 0) throw EngineError("additionNegative", "Le montant de l'addition ne peut pas être négatif.");
    verifierPourboire(e.pourboire);
    exigerRaisonnable(e.personnes);
    if (!(e.personnes >= 1) || e.personnes != std::floor(e.personnes))
        throw EngineError("personnesInvalide", "Le nombre de convives doit être un nombre entier d'au moins 1.");
    // The tip is taken on the bill itself, never on a rounded total.
    const double pourboire = arrondiCentimes(e.addition * e.pourboire / 100);
    const double total = arrondiCentimes(e.addition + pourboire);
    double part = arrondiCentimes(total / e.personnes);
    double surplus = 0;
    if (e.arrondir) {
        // Rounded up from the share to the cent, so that 24.00 stays 24 and never
        // becomes 25 through a binary remainder.
        part = std::ceil(part);
        surplus = arrondiCentimes(part * e.personnes - total);
    }
    const double collecte = e.arrondir ? arrondiCentimes(part * e.personnes) : total;
    return {pourboire, total, part, surplus, arrondiCentimes(pourboire + surplus), collecte};
}

std::vector<Consommation> lireConsommations(const std::string& texte) {
    std::vector<Consommation> liste;
    std::size_t debutLigne = 0;
    while (debutLigne <= texte.size()) {
        std::size_t finLigne = texte.find('\n', debutLigne);
        if (finLigne == std::string::npos) finLigne = texte.size();
        const std::string ligne = texte.substr(debutLigne, finLigne - debutLigne);
        debutLigne = finLigne + 1;
        // The last number of the line is the amount: "Table 2 15,50" is 15.50 for "Table 2".
        std::size_t i = ligne.size(), debutNombre = std::string::npos, finNombre = 0;
        while (i > 0) {
            const char c = ligne[i - 1];
            if (c >= '0' && c <= '9') {
                finNombre = i;
                std::size_t k = i;
                while (k > 0 && ((ligne[k - 1] >= '0' && ligne[k - 1] <= '9') || ligne[k - 1] == ',' || ligne[k - 1] == '.')) --k;
                // A number cannot start with its separator.
                while (k < finNombre && (ligne[k] == ',' || ligne[k] == '.')) ++k;
                debutNombre = k;
                break;
            }
            --i;
        }
        if (debutNombre == std::string::npos) continue;
        std::string chiffres = ligne.substr(debutNombre, finNombre - debutNombre);
        // One decimal separator: the last one; any earlier one is a typing slip we refuse
        // to guess about, so the line keeps only the part after it.
        const std::size_t sep = chiffres.find_last_of(",.");
        if (sep != std::string::npos) {
            const std::size_t avant = chiffres.find_first_of(",.");
            if (avant != sep) chiffres = chiffres.substr(avant + 1);
        }
        for (char& c : chiffres)
            if (c == ',') c = '.';
        if (chiffres.size() > 30) throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.");
        const double montant = std::strtod(chiffres.c_str(), nullptr);
        std::string nom = ligne.substr(0, debutNombre);
        const auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == ':' || c == '-' || c == ';'; };
        while (!nom.empty() && blanc(nom.back())) nom.pop_back();
        std::size_t d = 0;
        while (d < nom.size() && blanc(nom[d])) ++d;
        liste.push_back({nom.substr(d), montant});
        if (liste.size() > 1000) throw EngineError("tropDeConvives", "Au plus 1 000 convives.");
    }
    return liste;
}

PartageInegal partagerInegal(const std::vector<Consommation>& consommations, double pourboire) {
    verifierPourboire(pourboire);
    if (consommations.empty())
        throw EngineError("aucuneConsommation", "Saisissez au moins une consommation, une par ligne.");
    PartageInegal r{{}, 0, 0, 0};
    double addition = 0;
    for (const auto& c : consommations) {
        exigerRaisonnable(c.montant);
        if (c.montant < 0) throw EngineError("additionNegative", "Le montant de l'addition ne peut pas être négatif.");
        addition += c.montant;
        const double part = arrondiCentimes(c.montant * pourboire / 100);
        r.convives.push_back({c.nom, arrondiCentimes(c.montant), part, arrondiCentimes(c.montant + part)});
    }
    r.addition = arrondiCentimes(addition);
    r.pourboire = arrondiCentimes(addition * pourboire / 100);
    r.total = arrondiCentimes(r.addition + r.pourboire);
    return r;
}

}  // namespace quorix::everyday
