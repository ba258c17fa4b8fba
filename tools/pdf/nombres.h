// Private helper of the pdf family: fixed-point formatting of doubles, exact and fast.
#pragma once

#include <string>

namespace quorix::pdf::detail {

// The number with `digits` decimals (0–6), computed from the double's exact binary value: the
// nearest decimal, a tie rounding away from zero — the rounding of the page's scripts, where
// printf would round a tie to even. Independent of the process locale. For |v| ≥ 2^53 (where
// every double is an integer) the integer digits are written exactly. A negative value that
// rounds to zero keeps its sign ("-0.000"); callers decide. Not for non-finite values.
std::string toFixed(double v, int digits);

// An integral double in decimal digits, without exponent.
std::string integerText(double v);

}  // namespace quorix::pdf::detail
