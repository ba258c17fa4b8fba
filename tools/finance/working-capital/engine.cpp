/*
 * Derives the working-capital requirement, the working capital and the net cash from balance-sheet
 * items, then compares that cash with the observed one. The items are read into a map by name,
 * combined into a few sums, and both items and sums are restated in days of revenue.
 */
#include "engine.h"

#include <cmath>
#include <map>
#include <string>

namespace quorix::finance {

namespace {

// Each name serves as input key, map key and key under "jours". A new item also has to be added to
// a sum below to affect the result, and a name misspelt in p[…] would silently read as 0.
const char* const kPostes[] = {"stocks", "creances", "autresCreances", "chargesAvance", "fournisseurs", "fiscalSocial", "autresDettes",
                               "avancesClients", "emploisHors", "ressourcesHors", "capitauxPermanents", "immobilisations", "tresorerie",
                               "concours"};

}  // namespace

Json calculerBfr(const Json& args) {
    std::map<std::string, double> p;
    for (const char* k : kPostes) p[k] = figurePositive(args, k, 0);
    const double ca = figurePositive(args, "chiffreAffaires", 0);
    const int base = baseJours(args, "base", 360, {360, 365});
    const double emplois = p["stocks"] + p["creances"] + p["autresCreances"] + p["chargesAvance"];
    const double ressources = p["fournisseurs"] + p["fiscalSocial"] + p["autresDettes"] + p["avancesClients"];
    const double bfrExploitation = emplois - ressources;
    const double bfrHors = p["emploisHors"] - p["ressourcesHors"];
    const double bfr = bfrExploitation + bfrHors;
    const double fr = p["capitauxPermanents"] - p["immobilisations"];
    const double tn = fr - bfr;
    const double constatee = p["tresorerie"] - p["concours"];
    const double ecart = cents(tn - constatee);
    const double caJour = ca / base;
    // Testing ca avoids dividing by a zero daily revenue. Revenue of 360000 on base 360 is 1000 a
    // day, so a need of 45000 is 45 days.
    const auto jours = [&](double montant) { return ca > 0 ? Json(montant / caJour) : Json(nullptr); };
    Json j = {{"bfrExploitation", jours(bfrExploitation)}, {"bfrHors", jours(bfrHors)}, {"bfr", jours(bfr)}, {"fondsRoulement", jours(fr)},
              {"tresorerieNette", jours(tn)}, {"emplois", jours(emplois)}, {"ressources", jours(ressources)}};
    for (const char* k : kPostes) j[k] = jours(p[k]);
    return {{"emplois", emplois},
            {"ressources", ressources},
            {"bfrExploitation", bfrExploitation},
            {"bfrHors", bfrHors},
            {"bfr", bfr},
            {"fondsRoulement", fr},
            {"tresorerieNette", tn},
            {"tresorerieConstatee", constatee},
            {"ecart", ecart},
            {"coherent", std::fabs(ecart) < 0.5},
            {"caJour", ca > 0 ? Json(caJour) : Json(nullptr)},
            {"jours", j}};
}

}  // namespace quorix::finance
