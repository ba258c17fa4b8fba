// The spreadsheet engine: a grid of texts as typed (a text starting with "=" is a formula)
// evaluated cell by cell, with errors as values, circular references detected, French and
// English function names, and the display of computed values under a column format.
//
// Nothing here throws to its caller: a formula that cannot be read shows #NAME?, an error
// inside a computation is the cell's value (#DIV/0!, #VALUE!, #REF!, #NAME?, #N/A, #NUM!),
// a cell reached again while it is being computed is #CYCLE!, and a chain of references
// deeper than kProfondeurMax ends in #VALUE! where it stops. Safe for untrusted input: the
// parser bounds its nesting and its trees (kImbricationMax, kHauteurMax: beyond, the formula
// cannot be read), the evaluator its recursion (kPileMax), and every loop walks a bounded grid; a grid
// must have fewer than 4,096 columns (wider columns are empty).
//
// compile(src) reads a formula (without its "="): French style (";" between arguments, "," a
// decimal point) when it holds a ";" outside quoted texts, else English style; when the first
// reading fails the other is tried. Null when neither reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorix::office {

enum class Erreur { Div0, Value, Ref, Name, NA, Num, Cycle };
const char* codeErreur(Erreur e);  // "#DIV/0!"…

struct Vide {
    bool operator==(const Vide&) const = default;
};

struct Plage {
    long long r1 = 0, c1 = 0, r2 = 0, c2 = 0;  // normalised: r1 <= r2, c1 <= c2
};

// A computed value: empty, a number, a boolean, a text or an error (a range only inside
// an evaluation).
using ValeurCellule = std::variant<Vide, double, bool, std::string, Erreur, Plage>;

inline bool isErr(const ValeurCellule& v) { return std::holds_alternative<Erreur>(v); }

struct Noeud;
using Formule = std::shared_ptr<const Noeud>;

constexpr int kImbricationMax = 200;   // parentheses, calls and prefix signs, one inside another
constexpr int kHauteurMax = 1000;      // nodes from a formula's root to its deepest leaf
constexpr int kProfondeurMax = 400;    // cells in one chain of references
constexpr int kPileMax = 4000;         // evaluation frames at once, references and trees together
constexpr long long kColonnesMax = 4096;

Formule compile(std::string_view src);

struct ResultGrid {
    std::vector<std::vector<ValeurCellule>> values;  // never a Plage
    std::size_t rows = 0, cols = 0;
};

// Every cell of `raw` evaluated, from scratch. `maintenant` is the time TODAY and NOW read
// (seconds since 1970, and the local time zone's offset in minutes), `aleatoire` the source of
// RANDBETWEEN (a number in [0, 1)); both default to the machine's clock and a generator.
struct Contexte {
    std::optional<double> maintenant;  // seconds since 1970-01-01 UTC
    int decalageMinutes = 0;           // local time minus UTC, when `maintenant` is given
    std::optional<std::uint64_t> graine;
};
ResultGrid evaluateGrid(const std::vector<std::vector<std::string>>& raw, const Contexte& contexte = {});

// The text shown for a value under "auto", "int", "num2", "money", "pct", "date" or "text".
std::string display(const ValeurCellule& v, std::string_view fmt = "auto");

// The value of a literal cell (not a formula): "0123" stays text, "-0,5" is -0.5, "12 %" 0.12.
ValeurCellule literal(const std::string& text);

// The names the engine recognises (English and French), sorted.
const std::vector<std::string>& FUNCTIONS();
// The engine's limits, in French, as the page shows them.
const std::vector<std::string>& SHEET_LIMITS();
std::vector<std::string> headerLetters(std::size_t n);

// Fixed-point rendering: rounded to `d` decimals, ties away from zero, no exponent (the
// shortest form from 1e21 up).
std::string fixedPoint(double v, int d);

}  // namespace quorix::office
