// What the receivables and company-accounts tools share beyond the finance groundwork:
// calendar dates read as day numbers, and the rows of a list argument.
#pragma once

#include "finance.h"

#include <optional>
#include <string>

namespace quorix::finance {

// At most this many rows in a list argument (invoices, bills, receivables, lines).
constexpr std::size_t kLignesMax = 2000;

// The day number (days since 1970-01-01) of exactly "YYYY-MM-DD" in the Gregorian calendar,
// years 1900…2200; anything else (another shape, 2026-02-30, a number) gives nothing.
std::optional<long> jourCivil(const Json& valeur);

// "YYYY-MM-DD" of a day number.
std::string texteJour(long jour);

// The list named `champ`: absent or null gives an empty one; anything but an array, or more
// than kLignesMax rows, gives "argument" naming the field.
const Json& lignes(const Json& args, const char* champ);

// A figure of a row, ≥ 0: absent or null gives `fallback`; a text or a non-finite number
// "argument", a negative one "valeurNegative", above kMontantMax "horsLimites", each with
// values `champ` and `ligne` (the row's position, from 1).
double figureLigne(const Json& ligne, const char* champ, std::size_t position, double fallback = 0);

// A text of a row: absent or null gives ""; anything but a string "argument".
std::string texteLigne(const Json& ligne, const char* champ, std::size_t position);

// A figure of the call that may not be negative: as figure(), plus "valeurNegative".
double figurePositive(const Json& args, const char* champ, double fallback, double max = kMontantMax);

// One of the allowed whole numbers (a day-count base: 360 or 365), else "argument".
int baseJours(const Json& args, const char* champ, int fallback, std::initializer_list<int> permis);

}  // namespace quorix::finance
