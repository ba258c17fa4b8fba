// Body-mass index: the index, its class and the healthy weight range for a height.
//
// calculerImc(e) takes the weight and height in kg and m, or in lb and inches when
// `imperial` (703 × lb ÷ in²). The index is given to one decimal and its class is read on
// that rounded figure, as the user reads it; the healthy range (18.5 to 25) comes back in
// the input's unit. Safe for untrusted input: a weight that is not above zero (NaN
// included) gives an EngineError with code "poidsInvalide", a height that is not above
// zero "tailleInvalide"; a weight outside 10…650 kg (22…1 430 lb) gives
// "poidsHorsPlage" and a height outside 0.5…2.8 m (20…110 in) "tailleHorsPlage", the
// bounds of a grown person, with values `champ`, `min`, `max` and `unite` ("kg", "lb",
// "cm" or "po", the unit the page asks in: the metric height's bounds are given in cm);
// an index that is infinite "horsLimites"; never a crash.
#pragma once

#include <string>

namespace quorix::everyday {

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
