// Rounding of money and displayed figures.
#pragma once

namespace quorix::core {

// To the cent, halves toward +∞ after a tiny upward nudge that absorbs binary
// representation error (1.005 € is stored as 1.00499…): N(100 × (v + 2⁻⁵²)) ÷ 100,
// with N(x) = ⌊x + ½⌋.
double arrondiCentimes(double v);

// To the cent, halves away from zero (used where a document standard asks for it).
double arrondiCentimesLoinDeZero(double v);

// To `decimales` places, halves away from zero, with the same nudge on the magnitude.
double arrondi(double v, int decimales);

}  // namespace quorix::core
