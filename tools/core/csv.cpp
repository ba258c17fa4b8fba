/*
 * Turns rows of text and number cells into the text of a CSV file. ecrireCsv walks the rows and
 * calls champCsv for each cell. That sends a number to nombre, while a text goes through the
 * formula guard and then the quoting. Nothing is kept between calls.
 */
#include "csv.h"

#include <string_view>

#include <cmath>
#include <cstdio>

namespace quorix::core {

namespace {

// A number with a decimal comma, independent of the process locale: printf's "%.*f"
// would follow LC_NUMERIC, so the point it writes is replaced whatever the locale gives.
std::string nombre(double n, int decimales, bool zerosGardes) {
    if (!std::isfinite(n)) return "";
    if (decimales < 0) decimales = 0;
    if (decimales > 12) decimales = 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimales, n);
    std::string s = buf;
    for (auto& c : s)
        if (c == '.') c = ',';
    // Only digits after a comma are trimmed, so "100" keeps its zeros while "30,00" becomes "30,"
    // and then "30".
    if (!zerosGardes && s.find(',') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == ',') s.pop_back();
    }
    // With two places, -0.001 prints as "-0,00" and is trimmed to "-0".
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

bool estAProtegerCommeFormule(std::string_view t) {
    const std::size_t debut = t.find_first_not_of(" \t\r\n");
    if (debut == std::string_view::npos || std::string_view("=+-@").find(t[debut]) == std::string_view::npos) return false;
    // "-12,50" is an amount, not a formula: nothing in it can be run.
    if (debut == 0 && t.size() > 1 && t[0] == '-') {
        // chiffre is cleared at the separator, so a digit must follow it: "-12,50" passes, while
        // "-1,,2" and "-,5" are guarded.
        bool virgule = false, chiffre = false;
        for (std::size_t i = 1; i < t.size(); ++i) {
            const char c = t[i];
            if (c >= '0' && c <= '9') chiffre = true;
            else if ((c == ',' || c == '.') && chiffre && !virgule && i + 1 < t.size()) virgule = true, chiffre = false;
            else return true;
        }
        return !chiffre;
    }
    return true;
}

std::string champCsv(const CelluleCsv& cellule) {
    if (const double* n = std::get_if<double>(&cellule.valeur)) return nombre(*n, cellule.decimales, cellule.zerosGardes);
    std::string t = std::get<std::string>(cellule.valeur);
    // The apostrophe goes in before the quoting, so it ends up inside the quotes.
    if (estAProtegerCommeFormule(t)) t.insert(t.begin(), '\'');
    if (t.find_first_of("\",;\r\n") == std::string::npos) return t;
    std::string q = "\"";
    for (char c : t) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + '"';
}

std::string ecrireCsv(const std::vector<LigneCsv>& lignes) {
    std::string s = "\xEF\xBB\xBF";
    for (const auto& ligne : lignes) {
        for (std::size_t i = 0; i < ligne.size(); ++i) {
            if (i) s += ';';
            s += champCsv(ligne[i]);
        }
        s += "\r\n";
    }
    return s;
}

}  // namespace quorix::core
