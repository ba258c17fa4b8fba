// Regular-expression reader: a pattern read aloud, construct by construct, and the options
// kept from what was typed. Matching itself is the page's (its own regular expressions, in a
// worker it can stop).
//
// filtrerOptions(options) keeps the letters g, i, m, s, u, y, each once, in typed order, and
// drops everything else.
//
// lireMotif(motif) reads a pattern left to right into sentences, each a key and the values of
// its placeholders (ordinary characters run together into one "texte" sentence). Safe for
// untrusted input: it never throws and never crashes; a pattern of any shape is read, an
// unfinished construct as far as it goes.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

// One sentence of the reading: a key and the values of its placeholders.
struct Phrase {
    std::string cle;
    nlohmann::ordered_json valeurs = nlohmann::ordered_json::object();
    bool court = false;  // a quantifier followed by "?": as few repetitions as possible
};

std::string filtrerOptions(std::string_view options);

std::vector<Phrase> lireMotif(std::string_view motif);

}  // namespace quorix::text
