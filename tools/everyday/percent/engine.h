// Percentages: five independent blocks (X % of Y, A as a share of B, a discount, a change
// between two values, the price before a discount), each result to two decimals.
//
// pourcentageDe(x, y) is x % of y; partEnPourcentage(a, b) what percent a is of b;
// appliquerRemise(prix, remise) the amount taken off and the final price; evolution(a, b)
// the signed change from a to b in percent and in value, and whether it rises (b ≥ a);
// prixAvantRemise(prixFinal, remise) the price a discount of `remise` % brought down to
// `prixFinal`. Safe for untrusted input: a value beyond ±10¹² gives an EngineError with
// code "valeurHorsPlage", a percentage X beyond ±10 000 % "pourcentageHorsPlage" (both with
// values `champ`, the argument of the percent entry, and `max`), a discount to apply
// outside 0…100 % or a negative one to undo "remiseInvalide" (values `champ`), a total of
// zero "totalNul", a starting value of zero "departNul", a discount of 100 % or more to
// undo "remiseTropForte", and a result beyond ±10¹³ (well inside the range where a double
// counts hundredths exactly), NaN or infinite "horsLimites", never a crash.
#pragma once

namespace quorix::everyday {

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

}  // namespace quorix::everyday
