// Rounding of money and displayed figures.
//
// A typed amount reaches the engines as the double nearest its text (1.005 is stored as
// 1.00499999999999989…, 4.015 as 4.01499999999999968…), and a computed one (an amount
// times a rate) carries a few more rounding errors. Rounding those doubles as they stand
// sends such halves the wrong way. The three functions below treat a value that lies
// within its own binary error of a half as that half:
//
//   v × 10^d = x + e              exactly: x the double product (a quotient when d < 0),
//                                 e what it rounded off, found with a fused multiply-add
//   margin = min(4ε·|x|, ⅛)       ε = 2⁻⁵², the relative spacing of doubles
//   n = ⌊x⌋ + 1 if (x − ⌊x⌋ − ½) + e ≥ −margin, else ⌊x⌋   (on |x| for halves away from zero)
//   result = n ÷ 10^d             the double nearest the decimal answer
//
// A margin relative to the value rather than decimal digits recovered from the double:
// it costs a few double operations, and it serves computed values as well as typed ones
// (recovered digits would read 32.02499999999998 for a quantity whose exact value is
// 32.025, and need the same tolerance anyway). A fixed absolute nudge, as was used
// before for cents, is lost beside the value's own error from a few units up (4.015 gave
// 4.01).
//
// Typed values: a text of at most 15 significant digits below 10^15 units of the last
// place kept (10^13 for cents) rounds exactly as the text does. Its double is within
// ε/2·|x| of the text once scaled, so a true half is caught with room to spare; a text that
// is not a half but has k ≥ 1 digits beyond those kept stands 10^−k or more from one, with
// |x| < 10^(15−k), so 10^−k is more than the margin plus that error (4.5ε·|x|) and it is
// never pulled over; a text with no digit beyond those kept is within 0.12 of its own
// figure, which the ⅛ cap leaves alone. All amounts below 10^9 with 6 decimals are covered.
//
// Computed values round as their exact decimal would while their accumulated error stays
// within 4ε·|x| (an amount times a VAT rate makes at most about 2.5ε; a length × height × a
// mortar ratio with a cancelling difference, 3.2ε) and that exact value is not itself that
// close to a half without being one; anything that close counts as the half.
//
// Far values: beyond 10^15 units of the last place kept a double no longer pins that
// place, and the result is the nearest figure give or take one unit. From 2^52 units
// (about 4.5 × 10^13 for cents) the scaled double has no fraction left and the value is
// returned as it is: within one binary step of the rounded value, and exactly the double
// nearest it from 2^53 units (9 × 10^13 for cents), where doubles are further apart than
// the places kept. NaN and ±∞ are returned unchanged, so a caller's finiteness check still
// sees them. −0, and anything that rounds to zero, comes back as +0.

#pragma once

namespace quorix::core {

// To the cent, halves toward +∞: 1.005 → 1.01, −1.005 → −1.00, 4.015 → 4.02,
// 99.995 → 100.00.
double arrondiCentimes(double v);

// To the cent, halves away from zero (used where a document standard asks for it):
// −1.005 → −1.01.
double arrondiCentimesLoinDeZero(double v);

// To `decimales` places, halves away from zero; a negative count rounds to tens,
// hundreds… Counts beyond ±22, where powers of ten stop being exact doubles, are taken
// as ±22.
double arrondi(double v, int decimales);

}  // namespace quorix::core
