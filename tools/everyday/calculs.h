// Everyday calculators: VAT, percentages and body-mass index.
//
// Plain functions of their inputs. Invalid input (a zero total, a discount of 100 % or
// more, a non-positive height…) throws engine::EngineError with the message the page
// shows; callers never get NaN or infinity back.
#pragma once

#include <string>
#include <vector>

namespace quorix::everyday {

// ---- VAT ----------------------------------------------------------------------------
struct TvaEntree {
    double montant = 1000;  // excl. VAT when adding, incl. VAT when removing
    double taux = 20;       // percent
    bool retirer = false;   // true: the amount includes VAT
};
struct TvaResultat {
    double ht, tva, ttc;  // rounded to the cent
};
TvaResultat calculerTva(const TvaEntree& e);

struct TauxPredefini {
    std::string pays;   // "fr", "be", "lu", "ch", "ma", "ca"
    std::string nature; // "normal", "intermediaire", "reduit", "particulier", "special", "hebergement", "gst"
    double taux;
};
const std::vector<TauxPredefini>& tauxPredefinis();

// ---- Percentages (five independent blocks, results to two decimals) -------------------
double pourcentageDe(double x, double y);      // X % of Y
double partEnPourcentage(double a, double b);  // A is what % of B
struct Remise {
    double montant, prixFinal;
};
Remise appliquerRemise(double prix, double remise);
struct Evolution {
    double pourcentage;  // signed
    double ecart;        // b − a, signed
    bool hausse;
};
Evolution evolution(double a, double b);
double prixAvantRemise(double prixFinal, double remise);

// ---- Body-mass index -------------------------------------------------------------------
struct ImcEntree {
    double poids;    // kg, or lb when imperial
    double taille;   // m, or inches when imperial
    bool imperial = false;
};
struct ImcResultat {
    double imc;                 // one decimal
    std::string classe;         // "denutrition", "maigreur", "normal", "surpoids", "obesite1", "obesite2", "obesite3"
    double poidsMin, poidsMax;  // healthy range, in the input's unit, one decimal
};
ImcResultat calculerImc(const ImcEntree& e);

}  // namespace quorix::everyday
