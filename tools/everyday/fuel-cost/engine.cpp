/*
 * Checks the four inputs, then derives the consumption per 100 km and reuses that one figure for
 * both miles-per-gallon values and for the trip's fuel and cost.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

namespace quorix::everyday {

using core::arrondi;
using core::arrondiCentimes;
using engine::EngineError;

Carburant calculerCarburant(const CarburantEntree& e) {
    for (double v : {e.litres, e.distance, e.trajet, e.prix}) exigerRaisonnable(v);
    if (!(e.litres > 0)) throw EngineError("litresInvalides", "Saisissez un nombre de litres supérieur à zéro.");
    if (!(e.distance > 0)) throw EngineError("distanceInvalide", "Saisissez une distance parcourue supérieure à zéro.");
    if (e.trajet < 0) throw EngineError("trajetNegatif", "La distance du trajet ne peut pas être négative.");
    if (e.prix < 0) throw EngineError("prixNegatif", "Le prix du litre ne peut pas être négatif.");
    const double l100 = e.litres * 100 / e.distance;
    // Inputs within range can still overflow here: 10¹⁵ litres over 10⁻³⁰⁰ km is infinite.
    exigerFini(l100);
    // The trip is costed from the unrounded consumption; only the displayed figures round.
    const double litresTrajet = e.trajet / 100 * l100;
    const double cout = litresTrajet * e.prix;
    exigerFini(cout);
    // The braces fill Carburant by position, so this order must follow its fields. The defaults
    // give 7.2581, 32.4, 38.9, 36.29 and 63.51.
    return {arrondi(l100, 4), arrondi(235.215 / l100, 1), arrondi(282.481 / l100, 1), arrondi(litresTrajet, 2), arrondiCentimes(cout)};
}

}  // namespace quorix::everyday
