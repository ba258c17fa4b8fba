// CSV files written for users: the site's one convention, so that a spreadsheet opened
// in a French-speaking locale reads them without an import dialog.
//
// - a UTF-8 byte-order mark, ";" between fields, CR LF after every line (the last too);
// - numbers with a decimal comma and no thousands separator;
// - a text field is quoted when it holds a double quote (doubled inside), a ",", a ";" or a
//   line break (a comma too, so that a reader set to comma separators keeps the cell whole);
// - a text field starting, after blanks, with "=", "+", "-" or "@" gets a leading apostrophe,
//   so that a spreadsheet never runs it as a formula (numbers are never guarded: "-3,5"
//   stays a number, and so does a text that is only a negative number, "-12,50").
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorix::core {

// A cell is text or a number written with at most `decimales` places (trailing zeros
// dropped, unless the cell is made by `fixe`).
struct CelluleCsv {
    CelluleCsv(std::string t) : valeur(std::move(t)) {}
    CelluleCsv(const char* t) : valeur(std::string(t)) {}
    CelluleCsv(double n, int decimales = 6) : valeur(n), decimales(decimales) {}
    CelluleCsv(int n) : valeur(double(n)), decimales(0) {}
    // A number always written with exactly `decimales` places ("37,5000").
    static CelluleCsv fixe(double n, int decimales) {
        CelluleCsv c(n, decimales);
        c.zerosGardes = true;
        return c;
    }
    std::variant<std::string, double> valeur;
    int decimales = 6;
    bool zerosGardes = false;
};

using LigneCsv = std::vector<CelluleCsv>;

// The whole file, byte-order mark included. Non-finite numbers are written as empty cells.
std::string ecrireCsv(const std::vector<LigneCsv>& lignes);

// Whether a text field takes the leading apostrophe: it starts, after spaces, tabs, CR or LF,
// with "=", "+", "-" or "@", and it is not a plain negative number ("-" then digits, with at
// most one decimal comma or point between digits), which every spreadsheet reads as the
// number it is. The one guard of the site's CSV writers.
bool estAProtegerCommeFormule(std::string_view texte);

// One field as it appears between separators (no byte-order mark, no line end).
std::string champCsv(const CelluleCsv& cellule);

}  // namespace quorix::core
