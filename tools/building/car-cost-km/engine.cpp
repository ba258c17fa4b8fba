/*
 * Turns the price, use and yearly costs of a vehicle into a total over the years it is kept, then
 * into costs per kilometre, per year and per month. calculerCoutKm reads the input through Saisie,
 * with defautsCoutKm behind it, and checks each amount as it reads it. It then sums nine items,
 * builds the worked steps from the same unrounded figures, and rounds amounts to cents only when
 * it fills the answer. presetsCoutKm publishes the same defaults, so a form and the calculation
 * start from equal values.
 */
#include "engine.h"

#include "money.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

using engine::EngineError;

namespace {
constexpr Incomplet kCoutIncomplet{"incomplet", "Renseignez la durée de détention et le kilométrage annuel."};
}

const Json& defautsCoutKm() {
    static const Json d = {{"motorisation", "thermique"}, {"prix", 20000}, {"revente", 8000}, {"annees", 5}, {"kmAn", 15000},
                           {"conso", 6}, {"prixEnergie", 1.8}, {"assurance", 600}, {"entretien", 400}, {"taxes", 0},
                           {"stationnement", 0}, {"peages", 0}, {"pneus", 400}, {"viePneus", 40000}, {"interets", 0}};
    return d;
}

Json presetsCoutKm() {
    return {{"defauts", defautsCoutKm()},
            {"motorisations", {{{"cle", "thermique"}, {"energie", "L"}, {"prix", "€/L"}}, {{"cle", "electrique"}, {"energie", "kWh"}, {"prix", "€/kWh"}}}}};
}

Json calculerCoutKm(const Json& args) {
    const Saisie s(args, defautsCoutKm());
    const Format& f = s.format();
    const bool electrique = s.choix("motorisation", {"thermique", "electrique"}) == "electrique";
    // A NaN is not below zero, so it passes the refusal and then counts as 0, because v == v is
    // false for NaN alone.
    auto montant = [&](const char* champ) {
        const double v = s.nombre(champ);
        if (v < 0) throw EngineError("montantNegatif", "Les montants saisis ne peuvent pas être négatifs.", {{"champ", champ}});
        return v == v ? v : 0;
    };
    const double annees = s.positif("annees", kCoutIncomplet), kmAn = s.positif("kmAn", kCoutIncomplet);
    const double prix = montant("prix"), revente = montant("revente"), conso = montant("conso"), prixEnergie = montant("prixEnergie");
    const double assuranceAn = montant("assurance"), entretienAn = montant("entretien"), taxesAn = montant("taxes"),
                 stationnementAn = montant("stationnement"), peagesAn = montant("peages"), jeu = montant("pneus"), interets = montant("interets");
    // A set of tyres lasting "0 km" is read as 1 km rather than dividing by zero.
    const double vie = std::max(1.0, s.nombre("viePneus") == s.nombre("viePneus") ? s.nombre("viePneus") : 1.0);

    const double km = kmAn * annees;
    // A resale above the purchase price counts as no loss, not as a gain: bought at 20 000 and
    // resold at 25 000 gives 0.
    const double decote = std::max(0.0, prix - revente);
    const double energie = km / 100 * conso * prixEnergie;
    const double assurance = assuranceAn * annees, entretien = entretienAn * annees, taxes = taxesAn * annees,
                 stationnement = stationnementAn * annees, peages = peagesAn * annees;
    // Tyres are charged by wear and not by whole sets: 75 000 km on a 40 000 km life is 1.875
    // sets, or 750 €.
    const double pneus = jeu / vie * km;
    // interets is added once, as a sum for the whole period, unlike the yearly amounts already
    // multiplied by annees.
    const double total = decote + energie + assurance + entretien + taxes + stationnement + peages + pneus + interets;
    // Finite inputs can still multiply into infinity, so the total is tested before it is divided
    // and published.
    if (!std::isfinite(total) || total > 1e15) refuserHorsLimites("kmAn");
    const double parKm = total / km, parAn = total / annees, parMois = parAn / 12;
    // Each of the nine items belongs to one group, so the two add up to the total; an item added
    // to total must join one of them too. With the defaults, 15 000 + 10 850 = 25 850 €.
    const double fixes = decote + assurance + taxes + stationnement + interets, variables = energie + entretien + pneus + peages;

    Json etapes = Json::array();
    etapes.push_back(etape({"kilometres", "Kilomètres parcourus", produit({kmAn, annees}), km, "km", 0}));
    etapes.push_back(etape({"decote", "Décote", formule("max(0; {prix} − {revente})", {{"prix", prix}, {"revente", revente}}), decote, "€"}));
    etapes.push_back(etape({electrique ? "electricite" : "carburant", electrique ? "Électricité" : "Carburant",
                            formule("{km} / 100 × {conso} × {prix}", {{"km", km}, {"conso", conso}, {"prix", prixEnergie}}), energie, "€"}));
    etapes.push_back(etape({"assurance", "Assurance", produit({assuranceAn, annees}), assurance, "€"}));
    etapes.push_back(etape({"entretien", "Entretien", produit({entretienAn, annees}), entretien, "€"}));
    // Three items share this step, and the total's step takes the same subtotal, while postes
    // keeps them apart.
    etapes.push_back(etape({"taxesStationnementPeages", "Taxes, stationnement et péages",
                            formule("({taxes} + {stationnement} + {peages}) × {annees}",
                                    {{"taxes", taxesAn}, {"stationnement", stationnementAn}, {"peages", peagesAn}, {"annees", annees}}),
                            taxes + stationnement + peages, "€"}));
    etapes.push_back(etape({"pneus", "Pneus", formule("{jeu} / {vie} × {km}", {{"jeu", jeu}, {"vie", vie}, {"km", km}}), pneus, "€"}));
    etapes.push_back(etape({"total", "Coût total, intérêts compris",
                            somme({decote, energie, assurance, entretien, taxes + stationnement + peages, pneus, interets}), total, "€"}));
    etapes.push_back(etape({"parKm", "Coût par kilomètre", quotient(total, km), parKm, "€/km", 3}));

    const auto c = [](double v) { return core::arrondiCentimes(v); };
    // Items are rounded after the sum, so their cents may not add up exactly to total. The shares
    // need their guard because total is 0 when every amount is 0, which would divide 0 by 0.
    return {{"motorisation", electrique ? "electrique" : "thermique"},
            {"kmTotal", net(km)},
            {"postes",
             {{"decote", c(decote)}, {"energie", c(energie)}, {"assurance", c(assurance)}, {"entretien", c(entretien)}, {"taxes", c(taxes)},
              {"stationnement", c(stationnement)}, {"peages", c(peages)}, {"pneus", c(pneus)}, {"interets", c(interets)}}},
            {"total", c(total)},
            {"parKm", net(parKm)},
            {"parAn", c(parAn)},
            {"parMois", c(parMois)},
            {"fixes", c(fixes)},
            {"variables", c(variables)},
            {"partEnergie", total > 0 ? net(energie / total * 100) : 0},
            {"partDecote", total > 0 ? net(decote / total * 100) : 0},
            {"titre", texte("headline", "{perKm} € par kilomètre, soit {monthly} par mois et {total} sur {years} ans.",
                            {{"perKm", f.nf(parKm, 3)}, {"monthly", f.eur(parMois)}, {"total", f.eur(total)}, {"years", f.nfs(annees)}})},
            {"detail", texte(electrique ? "sharesElectric" : "sharesFuel",
                             electrique ? "L'électricité représente {energy} % du coût total et la décote {depreciation} %."
                                        : "Le carburant représente {energy} % du coût total et la décote {depreciation} %.",
                             {{"energy", f.nf(total > 0 ? energie / total * 100 : 0, 1)}, {"depreciation", f.nf(total > 0 ? decote / total * 100 : 0, 1)}})},
            {"etapes", etapes}};
}

}  // namespace quorix::building
