#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace quorix::everyday {

using core::arrondiCentimes;
using engine::EngineError;

namespace {
void verifierPourboire(double pourboire) {
    exigerRaisonnable(pourboire);
    if (pourboire < 0) throw EngineError("pourboireNegatif", "Le pourboire ne peut pas être négatif.");
}

// An amount rounded to the cent, in whole cents. Amounts are at most 10¹⁵ (see
// exigerRaisonnable), 10¹⁷ cents: well inside 64 bits.
std::int64_t centimes(double v) { return std::llround(arrondiCentimes(v) * 100); }
double enUnites(std::int64_t c) { return static_cast<double>(c) / 100; }

// A tip rate in millionths of a percent, so that a typed 7.7 % counts as exactly 7.7 and
// 14.50 × 15 % as exactly 2.175 (a binary product would give 2.17499…, rounded down).
std::int64_t millioniemes(double pourboire) {
    if (pourboire > 9e12) throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.");
    return std::llround(pourboire * 1e6);
}

// The tip on `c` cents at `taux` millionths of a percent, in hundred-millionths of a cent:
// at most 10¹⁷ × 10²¹, inside 128 bits.
using Entier128 = __int128;
constexpr Entier128 kCentime = 100000000;  // 100 % in millionths of a percent
Entier128 pourboireExact(std::int64_t c, std::int64_t taux) { return Entier128{c} * taux; }

// That tip to the cent, halves up; refused beyond 10¹⁵ like any other amount.
std::int64_t pourboireCentimes(std::int64_t c, std::int64_t taux) {
    const Entier128 p = (pourboireExact(c, taux) + kCentime / 2) / kCentime;
    if (p > Entier128{100} * static_cast<std::int64_t>(kPlafond))
        throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.");
    return static_cast<std::int64_t>(p);
}
}  // namespace

PartageEgal partagerEgal(const PartageEgalEntree& e) {
    exigerRaisonnable(e.addition);
    if (e.addition < 0) throw EngineError("additionNegative", "Le montant de l'addition ne peut pas être négatif.");
    verifierPourboire(e.pourboire);
    exigerRaisonnable(e.personnes);
    if (!(e.personnes >= 1) || e.personnes != std::floor(e.personnes))
        throw EngineError("personnesInvalide", "Le nombre de convives doit être un nombre entier d'au moins 1.");
    // The tip is taken on the bill itself, never on a rounded total; everything from here
    // on is in whole cents, so that the shares add up to the total exactly.
    const std::int64_t addition = centimes(e.addition);
    const std::int64_t p = pourboireCentimes(addition, millioniemes(e.pourboire));
    const std::int64_t t = addition + p;
    const double pourboire = enUnites(p), total = enUnites(t);
    exigerRaisonnable(total);
    const auto n = static_cast<std::int64_t>(e.personnes);
    PartageEgal r{pourboire, total, 0, 0, pourboire, total, 0, 0};
    if (e.arrondir) {
        // Each share up to the next whole unit of the exact share: 96.01 between 4 is 25,
        // never 24 (24.0025 rounded to the cent first would collect less than the total).
        const std::int64_t unite = 100 * n;
        const std::int64_t part = (t + unite - 1) / unite * 100;
        r.part = enUnites(part);
        r.partMajoree = r.part;
        r.collecte = enUnites(part * n);
        r.surplus = enUnites(part * n - t);
        r.pourboireFinal = enUnites(p + part * n - t);
        return r;
    }
    // The remainder of the division is paid one cent each by the first guests.
    r.part = enUnites(t / n);
    r.personnesMajorees = t % n;
    r.partMajoree = enUnites(t / n + (t % n ? 1 : 0));
    return r;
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
    std::int64_t addition = 0;
    std::vector<std::int64_t> montants;
    for (const auto& c : consommations) {
        exigerRaisonnable(c.montant);
        if (c.montant < 0) throw EngineError("additionNegative", "Le montant de l'addition ne peut pas être négatif.");
        montants.push_back(centimes(c.montant));
        addition += montants.back();
        exigerRaisonnable(enUnites(addition));
    }
    // Each guest's tip rounded down to the cent, then the cents the table's tip still needs
    // given one each to the tips whose dropped fraction was the largest (the first guest on
    // a tie), so that the tips add up to the table's tip to the cent. In whole numbers, so
    // that two equal fractions are equal.
    const std::int64_t taux = millioniemes(pourboire);
    const std::int64_t pourboireTable = pourboireCentimes(addition, taux);
    const std::size_t n = montants.size();
    std::vector<std::int64_t> parts(n);
    std::vector<Entier128> restes(n);
    std::int64_t distribue = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Entier128 exact = pourboireExact(montants[i], taux);
        parts[i] = static_cast<std::int64_t>(exact / kCentime);
        restes[i] = exact % kCentime;
        distribue += parts[i];
    }
    std::vector<std::size_t> ordre(n);
    for (std::size_t i = 0; i < n; ++i) ordre[i] = i;
    std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) { return restes[a] > restes[b]; });
    // The floors fall short of the rounded sum by less than one cent a guest.
    const std::int64_t aDonner = pourboireTable - distribue;
    for (std::int64_t k = 0; k < aDonner; ++k) ++parts[ordre[static_cast<std::size_t>(k)]];
    PartageInegal r{{}, enUnites(addition), 0, 0};
    std::int64_t tips = 0;
    for (std::size_t i = 0; i < n; ++i) {
        r.convives.push_back({consommations[i].nom, enUnites(montants[i]), enUnites(parts[i]), enUnites(montants[i] + parts[i])});
        tips += parts[i];
    }
    r.pourboire = enUnites(tips);
    r.total = enUnites(addition + tips);
    return r;
}

}  // namespace quorix::everyday
