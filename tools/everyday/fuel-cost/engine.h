// Fuel consumption: litres per 100 km from a fill-up, the same in US and UK miles per
// gallon, and the fuel and cost of a trip.
//
// calculerCarburant(e) takes the litres of a fill-up, the distance since the previous one
// (km), a trip (km) and the price of a litre. The trip is costed from the unrounded
// consumption; only the figures returned are rounded. Safe for untrusted input: litres
// not above zero give an EngineError with code "litresInvalides", a distance not above
// zero "distanceInvalide", a negative trip "trajetNegatif", a negative price
// "prixNegatif", and NaN, infinity, a value beyond 10¹⁵ or a result that overflows
// "horsLimites", never a crash.
#pragma once

namespace quorix::everyday {

struct CarburantEntree {
    double litres = 45, distance = 620;       // a fill-up and the distance since the previous one
    double trajet = 500, prix = 1.75;          // a trip (km) and the price of a litre
};
struct Carburant {
    double litresAux100;   // 4 decimals
    double mpgUs, mpgUk;   // 1 decimal
    double litresTrajet;   // 2 decimals
    double coutTrajet;     // to the cent
};
Carburant calculerCarburant(const CarburantEntree& e);

}  // namespace quorix::everyday
