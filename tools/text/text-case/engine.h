// Case changer: a text cut into the pieces the page upper-cases, for UPPER CASE, lower case,
// Title Case and Sentence case with French rules.
//
// Case mapping is locale data and stays with the page (toLocaleLowerCase and
// toLocaleUpperCase with "fr"): the engine only says which characters change.
//
// lireCasse(nom) reads "majuscules", "minuscules", "titre" or "phrase"; any other name gives
// an EngineError with code "argument" (value `champ`: "casse").
//
// morceauxCasse(texte, casse) splits `texte` into pieces; the pieces of odd index are to be
// upper-cased by the page, the others kept. The page passes its text as it is for Majuscules
// (one piece to upper-case) and already lower-cased with French rules for the three others:
//   Titre: the first letter of every word, a word being a letter followed by letters,
//          combining marks, apostrophes (' or ’) and hyphens;
//   Phrase: the first letter after any leading white space, and every letter that follows
//          . ! ? or … and white space.
// Concatenating the pieces gives back `texte` exactly. Safe for untrusted input: text that is
// not valid UTF-8 gives an EngineError with code "utf8" (value `position`), never a crash;
// the pass is linear in the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

enum class Casse { Majuscules, Minuscules, Titre, Phrase };
Casse lireCasse(const std::string& nom);

std::vector<std::string> morceauxCasse(std::string_view texte, Casse casse);

}  // namespace quorix::text
