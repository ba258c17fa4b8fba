/*
 * Computes what each late invoice costs at a statement date and adds the invoices up.
 * calculerPenalites reads the settings once, then turns each row into a FactureRetard and passes
 * it to lateInvoice, which works purely on day numbers and touches no shared state. Rows with an
 * unreadable due date are set aside by line number and enter no total.
 */
#include "engine.h"

#include <algorithm>

namespace quorix::finance {

using engine::EngineError;

RetardFacture lateInvoice(const FactureRetard& f, long arrete, const ReglesRetard& r) {
    RetardFacture x;
    const long brut = arrete - f.echeance;
    // An invoice due on the statement date counts 0 days, or 1 when the due date itself counts. A
    // later due date gives a negative difference, and the clamp to 0 also zeroes the penalty.
    x.jours = std::max(0L, r.depuisEcheance ? brut + 1 : brut);
    // For 1000 at 10 % over 30 days on base 365, 1000 × 10 / 100 × 30 / 365 = 8.219, kept as 8.22.
    x.penalite = cents(f.montant * r.taux / 100 * double(x.jours) / r.base);
    x.indemnite = x.jours > 0 ? cents(r.indemnite) : 0;
    x.total = cents(f.montant + x.penalite + x.indemnite);
    x.coutJour = x.jours > 0 ? f.montant * r.taux / 100 / r.base : 0;
    return x;
}

Json calculerPenalites(const Json& args) {
    ReglesRetard r;
    r.taux = figurePositive(args, "taux", 0, kTauxMax);
    r.indemnite = figurePositive(args, "indemnite", 0);
    r.base = baseJours(args, "base", 365, {365, 360});
    r.depuisEcheance = choix(args, "depart", {"lendemain", "echeance"}) == "echeance";
    const std::string assiette = choix(args, "assiette", {"ttc", "ht"});
    const Json& liste = lignes(args, "factures");
    const Json dateArrete = args.value("dateArrete", Json(nullptr));
    if (!dateArrete.is_null() && !dateArrete.is_string()) throw EngineError("argument", "Date attendue : dateArrete.", {{"champ", "dateArrete"}});
    const auto arrete = jourCivil(dateArrete);
    if (!arrete) refuserIncomplet("dateArrete");

    Json factures = Json::array(), ignorees = Json::array();
    double montant = 0, penalite = 0, indemnite = 0, total = 0, coutJour = 0, montantEnRetard = 0;
    int nbEnRetard = 0;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const Json& l = liste[i];
        FactureRetard f;
        f.reference = texteLigne(l, "reference", i + 1);
        f.montant = figureLigne(l, "montant", i + 1);
        const Json echeance = l.is_object() ? l.value("echeance", Json(nullptr)) : Json(nullptr);
        const auto jour = jourCivil(echeance);
        // Reference and amount are read before this test, so a rejected amount stops the whole
        // calculation even on a row that would have been skipped.
        if (!jour) {
            ignorees.push_back(i + 1);
            continue;
        }
        f.echeance = *jour;
        const RetardFacture x = lateInvoice(f, *arrete, r);
        // Rounding after each addition keeps binary drift out of the sums. Invoices not yet due
        // count here too, unlike in montantEnRetard.
        montant = cents(montant + f.montant);
        penalite = cents(penalite + x.penalite);
        indemnite = cents(indemnite + x.indemnite);
        total = cents(total + x.total);
        // Left unrounded because a daily cost can be a fraction of a cent: 1000 at 10 % on base
        // 365 adds about 0.274.
        coutJour += x.coutJour;
        if (x.jours > 0) {
            ++nbEnRetard;
            montantEnRetard = cents(montantEnRetard + f.montant);
        }
        factures.push_back({{"ligne", i + 1}, {"reference", f.reference}, {"montant", f.montant}, {"echeance", texteJour(f.echeance)},
                            {"jours", x.jours}, {"penalite", x.penalite}, {"indemnite", x.indemnite}, {"total", x.total},
                            {"coutJour", x.coutJour}, {"enRetard", x.jours > 0}});
    }
    // Also reached with an empty list, since only dated rows are pushed.
    if (factures.empty()) refuserIncomplet("factures");
    return {{"dateArrete", texteJour(*arrete)},
            {"assiette", assiette},
            {"factures", factures},
            {"ignorees", ignorees},
            {"totaux", {{"montant", montant}, {"penalite", penalite}, {"indemnite", indemnite}, {"total", total}, {"coutJour", coutJour}}},
            {"nbEnRetard", nbEnRetard},
            {"montantEnRetard", montantEnRetard}};
}

}  // namespace quorix::finance
