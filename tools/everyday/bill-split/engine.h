// Bill splitting: an equal share of the bill and its tip, or each guest paying their own
// consumption and the tip on it.
//
// partagerEgal(e) takes the bill (≥ 0), the tip in percent of the bill (≥ 0) and the
// number of guests (a whole number, at least 1); with `arrondir` each share is rounded up
// to the whole unit and the surplus goes to the tip. Figures are to the cent, the tip
// always taken on the bill itself. The shares are counted in whole cents and add up to the
// total exactly: when it does not divide evenly, the first guests pay one cent more (100
// between 3: 33.34, 33.33, 33.33). Safe for untrusted input: a negative bill gives an
// EngineError with code "additionNegative", a negative tip "pourboireNegatif", no guest
// or a fraction of one "personnesInvalide", and NaN, infinity or a value beyond 10¹⁵
// "horsLimites", never a crash.
//
// lireConsommations(texte) reads one guest per line: an optional name, then the amount
// (decimal point or comma), the last number of the line being the amount; lines without
// a number are skipped. A number of more than 30 characters gives "horsLimites", more
// than 1 000 guests "tropDeConvives".
//
// partagerInegal(consommations, pourboire) has each guest pay their consumption × (1 +
// rate), each figure to the cent, with the bill, tip and total of the table; the guests'
// tips add up to the table's exactly, each rounded down to the cent and the cents left
// over going to the tips closest to the next cent (the first guest on a tie). No guest
// gives "aucuneConsommation", a negative amount "additionNegative", a negative tip
// "pourboireNegatif", a value out of bounds "horsLimites".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorix::everyday {

struct PartageEgalEntree {
    double addition = 0;    // the bill, before tip
    double pourboire = 10;  // percent of the bill
    double personnes = 4;   // a whole number, at least 1
    bool arrondir = false;  // each share rounded up to the whole unit
};
struct PartageEgal {
    double pourboire;    // on the bill, never on a rounded total
    double total;        // bill + tip
    double part;         // each person's share (rounded up when asked)
    double surplus;      // what is collected beyond the total when rounded up, else 0
    double pourboireFinal;  // tip + surplus
    double collecte;     // the sum of the shares: the total, or more when rounded up
    double partMajoree;  // the share of the first `personnesMajorees` guests: part + 0.01
    std::int64_t personnesMajorees;  // how many pay that cent more (fewer than the guests), else 0
};
PartageEgal partagerEgal(const PartageEgalEntree& e);

struct Consommation {
    std::string nom;
    double montant;
};
struct PartConvive {
    std::string nom;
    double consommation, pourboire, aPayer;  // to the cent
};
struct PartageInegal {
    std::vector<PartConvive> convives;
    double addition, pourboire, total;
};
// One line per guest: an optional name, then the amount (decimal point or comma); the last
// number of the line is the amount, lines without a number are skipped. Each pays own
// consumption × (1 + rate).
std::vector<Consommation> lireConsommations(const std::string& texte);
PartageInegal partagerInegal(const std::vector<Consommation>& consommations, double pourboire);

}  // namespace quorix::everyday
