// Amounts written in French words, as a debt acknowledgment or a cheque writes them.
//
// frenchWords(n) writes a whole number (0 … 999 999 999 999 999) with the rules of 1990-free
// classic spelling: "quatre-vingts", "quatre-vingt-un", "soixante et onze", "deux cents",
// "deux cent un", "quatre-vingt mille" (mille is invariable and takes no plural "s" before
// it), "deux cents millions" (million and milliard are nouns and keep it).
// amountInWords(value, currency) rounds to the cent and adds the unit ("euro(s)", or
// "dirham(s)" for "MAD"; any other currency is written as euros) and the cents: "mille deux
// cent trente-quatre euros et cinquante-six centimes". A round number of millions or
// milliards takes "de" before the unit, as the nouns require: "deux millions de dirhams",
// "un million d'euros". Safe for any input: a negative value is written as its absolute
// value, a non-finite one or one beyond the range above gives an empty text.
#pragma once

#include <cstdint>
#include <string>

namespace quorix::admin {

std::string frenchWords(std::uint64_t n);
std::string amountInWords(double value, const std::string& currency = "EUR");

}  // namespace quorix::admin
