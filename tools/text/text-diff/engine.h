// Text comparison: the line difference of two texts, with word-level detail inside changed
// lines.
//
// The difference is minimal: it keeps a longest common subsequence of the lines, found by
// the O(ND) middle-snake method in linear space, so that time grows with the size of the
// texts times the number of differences and memory with the size of the texts only.
//
// sousSuiteCommune(a, b[, budget]) is that search on sequences of numbers: pairs (i, j) with
// a[i] == b[j], increasing in both, forming a longest common subsequence of `a` and `b`.
// `budget` bounds the work (in diagonal steps): once spent, what remains of the search is
// treated as wholly different, so the result is still a common subsequence but may no longer
// be the longest; it is decreased by the work done.
//
// comparerTextes(a, b, minusculesA, minusculesB, options) compares the lines of `a` and `b`:
// each line feed (CR LF as well) ends a line, and what follows the last one is a line only
// when it is not empty, so an empty text has no line and a final line feed adds none (see
// its declaration for case and white space). Each row carries its line's number in the
// first text, in the second, or in both for an unchanged line; resumeComparaison(c) is its French
// summary. Safe for untrusted input: text that is not valid UTF-8 gives an EngineError with
// code "utf8" (value `position`), more than kLignesMaxDiff lines on either side one with code
// "limite" (value `count`) and the message the page shows, and a lower-cased text whose line
// count differs from its text's one with code "argument" (value `champ`), never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorix::text {

std::vector<std::pair<std::size_t, std::size_t>> sousSuiteCommune(const std::vector<std::uint32_t>& a,
                                                                  const std::vector<std::uint32_t>& b,
                                                                  std::int64_t& budget);
std::vector<std::pair<std::size_t, std::size_t>> sousSuiteCommune(const std::vector<std::uint32_t>& a,
                                                                  const std::vector<std::uint32_t>& b);

inline constexpr std::size_t kLignesMaxDiff = 3000;

struct OptionsDiff {
    bool ignorerEspaces = true;  // trim lines and collapse white-space runs before comparing
    bool detailMots = true;      // show a deletion followed by an addition as a modified pair
};

enum class Operation : char { Egal = ' ', Ajout = '+', Suppression = '-' };

// Texts of lines and pieces are views into the texts given to comparerTextes, which must
// outlive the result.
struct MorceauDiff {
    std::string_view texte;
    bool change = false;  // removed (left line) or added (right line) words
};

struct LigneDiff {
    Operation op;
    std::size_t numero;                // 1-based: the first text's for = and -, the second's for +
    std::string_view texte;            // the line as written
    bool modifiee = false;             // half of a modified pair
    std::vector<MorceauDiff> morceaux; // only for modified pairs: the line in words and spaces
    std::size_t ancien = 0;            // 1-based number in the first text (= and -), else 0
    std::size_t nouveau = 0;           // 1-based number in the second text (= and +), else 0
};

struct Comparaison {
    std::vector<LigneDiff> lignes;
    std::size_t ajouts = 0, suppressions = 0, inchangees = 0;
    bool identiques() const { return ajouts == 0 && suppressions == 0; }
};

// Compares `a` and `b` split at line feeds. For "Ignorer la casse" the page passes each text
// lower-cased with French rules in `minusculesA` / `minusculesB`: lines are then compared by
// these (lower-casing keeps line feeds in place; another line count throws
// EngineError("argument")), and shown as written. Within a change, deletions come first.
Comparaison comparerTextes(std::string_view a, std::string_view b, const std::optional<std::string_view>& minusculesA,
                           const std::optional<std::string_view>& minusculesB, const OptionsDiff& options);

// "1 ligne ajoutée, 2 lignes supprimées." or "Les deux textes sont identiques."
std::string resumeComparaison(const Comparaison& c);

}  // namespace quorix::text
