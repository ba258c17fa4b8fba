/*
 * Turns the purchase costs, rent and charges of a let property into gross yield, net yield,
 * monthly cash flow and payback time. Inputs are read through three local readers that differ in
 * how they treat an emptied field, a negative one or a rate out of range. Two checks then make
 * sure that rent and total cost are above zero before anything is divided. The unrounded figures
 * feed both the list of steps and the answer, and the sentences are chosen from the loan payment
 * and the sign of the results.
 */
#include "engine.h"

#include "money.h"

#include <cmath>

namespace quorix::building {

using engine::EngineError;

namespace {
// One code and sentence serve both required figures; the field name passed along with it tells
// which one is missing.
constexpr Incomplet kRendementIncomplet{"incomplet", "Renseignez le prix d'achat et le loyer mensuel pour obtenir le rendement."};
const char* kPrudenceRendement =
    "L'impôt sur le revenu n'est pas calculé : il dépend du régime choisi (micro-foncier, réel, location meublée) et de "
    "la situation de chaque foyer. Les rendements affichés s'entendent avant impôt et avant prélèvements sociaux.";
}  // namespace

// The static is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const Json& defautsRendement() {
    static const Json d = {{"prix", 100000}, {"frais", 8000},  {"agence", 0},     {"travaux", 12000}, {"mobilier", 0},
                           {"loyer", 700},   {"vacance", 5},   {"taxeFonciere", 900}, {"assurance", 150}, {"copropriete", 600},
                           {"gestion", 8},   {"provision", 5}, {"credit", 0}};
    return d;
}

Json presetsRendement() { return {{"defauts", defautsRendement()}, {"prudence", kPrudenceRendement}}; }

Json calculerRendement(const Json& args) {
    const Saisie s(args, defautsRendement());
    const Format& f = s.format();
    // Amounts: an emptied field is 0; a negative amount is a slip worth saying.
    auto montant = [&](const char* champ) {
        // An emptied field arrives as NaN: it passes the v < 0 test, and v == v, false only for
        // NaN, turns it into 0.
        const double v = s.nombre(champ);
        if (v < 0) throw EngineError("montantNegatif", "Les montants saisis ne peuvent pas être négatifs.", {{"champ", champ}});
        return v == v ? v : 0;
    };
    // The price and the rent are the two required figures: an emptied one (null) asks for
    // it, and so does a negative one, a field still being typed.
    auto requis = [&](const char* champ) {
        const double v = s.nombre(champ);
        // Written as !(v >= 0) so that NaN is refused together with negatives; v < 0 would let it
        // through. Zero passes here and is judged further down.
        if (!(v >= 0)) refuserIncomplet(kRendementIncomplet, champ);
        return v;
    };
    // Rates are shares of the year or of the rent: from 0 to 100 %; an emptied one is 0.
    auto pourcentage = [&](const char* champ) {
        const double v = s.nombre(champ);
        if (v < 0 || v > 100) throw EngineError("pourcentageInvalide", "Saisissez un pourcentage entre 0 et 100.", {{"champ", champ}});
        return v == v ? v : 0;
    };
    // Fields are read in this order, so with several bad inputs the first one read decides the
    // refusal.
    const double prix = requis("prix"), frais = montant("frais"), agence = montant("agence"), travaux = montant("travaux"),
                 mobilier = montant("mobilier"), loyer = requis("loyer");
    const double vacance = pourcentage("vacance");
    const double taxe = montant("taxeFonciere"), assurance = montant("assurance"), copro = montant("copropriete");
    const double gestion = pourcentage("gestion"), provision = pourcentage("provision"), credit = montant("credit");

    // Everything paid up front is the base of both yields; with the defaults, 100000 + 8000 +
    // 12000 = 120000.
    const double C = prix + frais + agence + travaux + mobilier;
    if (!(loyer > 0)) refuserIncomplet(kRendementIncomplet, "loyer");
    // The test is on the total, not the price: a price of 0 is accepted as long as another cost is
    // positive. It also keeps C from being a zero divisor below.
    if (!(C > 0)) refuserIncomplet(kRendementIncomplet, "prix");
    // Defaults: 700 × 12 × 0.95 = 7980 collected a year.
    const double L = loyer * 12 * (1 - vacance / 100);
    // Management and upkeep are shares of the collected rent, after vacancy. Defaults: 1650 +
    // 638.40 + 399 = 2687.40.
    const double charges = taxe + assurance + copro + L * gestion / 100 + L * provision / 100;
    const double revenu = L - charges;
    const double brut = L / C * 100, netPct = revenu / C * 100;
    // The loan payment lowers the cash flow only; the yields and the payback time leave it out.
    const double flux = revenu / 12 - credit;

    Json etapes = Json::array();
    etapes.push_back(etape({"cout", "Coût total", somme({prix, frais, agence, travaux, mobilier}), C, "€"}));
    etapes.push_back(etape({"loyers", "Loyers encaissés", formule("{loyer} × 12 × (1 − {vacance} / 100)", {{"loyer", loyer}, {"vacance", vacance}}), L, "€"}));
    etapes.push_back(etape({"charges", "Charges",
                            formule("{taxe} + {assurance} + {copropriete} + {loyers} × {gestion} % + {loyers} × {provision} %",
                                    {{"taxe", taxe}, {"assurance", assurance}, {"copropriete", copro}, {"loyers", L}, {"gestion", gestion}, {"provision", provision}}),
                            charges, "€"}));
    etapes.push_back(etape({"revenuNet", "Revenu net", difference(L, charges), revenu, "€"}));
    etapes.push_back(etape({"rendementBrut", "Rendement brut", formule("{loyers} / {cout} × 100", {{"loyers", L}, {"cout", C}}), brut, "%"}));
    etapes.push_back(etape({"rendementNet", "Rendement net", formule("{revenu} / {cout} × 100", {{"revenu", revenu}, {"cout", C}}), netPct, "%"}));
    etapes.push_back(etape({"fluxMensuel", "Flux mensuel", formule("{revenu} / 12 − {credit}", {{"revenu", revenu}, {"credit", credit}}), flux, "€"}));

    Json detail;
    // A flow of exactly 0 takes the positive sentence. The negative one flips the sign, since its
    // words already say the flow is negative.
    if (credit > 0)
        detail = flux >= 0 ? texte("cashPositive", "Flux de trésorerie positif de {amount} par mois, crédit déduit.", {{"amount", f.eur(flux)}})
                           : texte("cashNegative", "Flux de trésorerie négatif de {amount} par mois, crédit déduit.", {{"amount", f.eur(-flux)}});
    else
        detail = texte("cash", "Achat comptant : le bien rapporte {amount} par mois après charges.", {{"amount", f.eur(flux)}});
    // Amounts are rounded to the cent only here, so the yields and the flow come from unrounded
    // values.
    Json r = {{"cout", core::arrondiCentimes(C)}, {"loyersEncaisses", core::arrondiCentimes(L)}, {"charges", core::arrondiCentimes(charges)},
              {"revenuNet", core::arrondiCentimes(revenu)}, {"rendementBrut", net(brut)}, {"rendementNet", net(netPct)},
              {"cashFlow", core::arrondiCentimes(flux)},
              {"titre", texte("headline", "Rendement brut {gross} %, rendement net {net} %.", {{"gross", f.nf(brut, 2)}, {"net", f.nf(netPct, 2)}})},
              {"detail", detail}, {"etapes", etapes}, {"prudence", kPrudenceRendement}};
    // Dividing by a zero or negative net income would give a meaningless duration. Defaults:
    // 120000 / 5292.60 is about 22.7 years.
    if (revenu > 0) {
        r["annees"] = net(C / revenu);
        r["retour"] = texte("payback", "Investissement remboursé par le revenu net en {years} ans.", {{"years", f.nf(C / revenu, 1)}});
    } else {
        // The key stays present as null, whereas `retour` is left out.
        r["annees"] = nullptr;
    }
    return r;
}

}  // namespace quorix::building
