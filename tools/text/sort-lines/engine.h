// Line sorter: the non-blank lines of a text in numeric or length order, reversed, or left
// for the page to sort alphabetically.
//
// Collation is locale data and stays with the page (Intl.Collator "fr"): for A → Z and
// Z → A the engine hands the lines back in their original order for the page to sort.
//
// lireOrdre(nom) reads "az", "za", "numerique", "longueur" or "inverser"; any other name
// gives an EngineError with code "argument" (value `champ`: "ordre").
//
// nombreEnTete(ligne) is the number at the start of a line after white space: sign, digits,
// a decimal point or a decimal comma followed by a digit, an exponent. A line that does not
// begin with a number reads 0; a number beyond the range of a double reads as the largest
// finite one (of its sign), one below it as 0, whatever the process's locale.
//
// trierLignes(texte, ordre) gives the non-blank lines, untrimmed (a carriage return before a
// line feed dropped), in the order asked: Numerique by nombreEnTete, Longueur by UTF-16
// length, both stable; Inverser from last to first; AZ and ZA in their original order (a
// stable sort with Intl.Collator("fr"), reversed for ZA, is the page's). Safe for untrusted
// input: text that is not valid UTF-8 gives an EngineError with code "utf8" (value
// `position`), never a crash.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

enum class Ordre { AZ, ZA, Numerique, Longueur, Inverser };
Ordre lireOrdre(const std::string& nom);

double nombreEnTete(std::u32string_view ligne);

std::vector<std::string> trierLignes(std::string_view texte, Ordre ordre);

}  // namespace quorix::text
