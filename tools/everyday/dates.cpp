/*
 * Reads and writes ISO dates and converts them to and from day numbers. Both conversions count
 * years from 1 March, which puts the leap day last, and work inside 400-year eras of 146097 days,
 * so they must change together.
 */
#include "dates.h"

#include "engine.h"

#include <algorithm>
#include <cstdio>

namespace quorix::everyday {

using engine::EngineError;

int longueurMois(int annee, int mois) {
    static const int longueurs[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
    return mois == 2 && bissextile ? 29 : longueurs[mois - 1];
}

DateCivile lireDateCivile(const std::string& texte, const char* code, const char* message) {
    // Exactly YYYY-MM-DD: the page's date fields give this form, and anything else is a
    // mistake worth showing rather than guessing.
    const bool forme = texte.size() == 10 && texte[4] == '-' && texte[7] == '-' &&
                       std::all_of(texte.begin(), texte.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
    if (!forme) throw EngineError(code, message);
    const int a = std::stoi(texte.substr(0, 4)), m = std::stoi(texte.substr(5, 2)), j = std::stoi(texte.substr(8, 2));
    // The month is tested before longueurMois, which uses it as an array index.
    if (a < 1 || m < 1 || m > 12 || j < 1 || j > longueurMois(a, m)) throw EngineError(code, message);
    return {a, m, j};
}

std::string ecrireDateCivile(const DateCivile& d) {
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "%04d-%02d-%02d", d.annee, d.mois, d.jour);
    return tampon;
}

// Civil-date arithmetic on the proleptic Gregorian calendar, by 400-year eras.
long joursCivils(const DateCivile& d) {
    const long y = d.annee - (d.mois <= 2 ? 1 : 0);
    // Subtracting 399 first makes the division round down for negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Days since 1 March: (153 × month + 2) / 5 yields the uneven month starts, 0 for March, 31
    // for April.
    const long doy = (153 * (d.mois + (d.mois > 2 ? -3 : 9)) + 2) / 5 + d.jour - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 1 March of year 0 to 1970-01-01. For 2000-03-01: 5 × 146097 −
    // 719468 = 11017.
    return era * 146097 + doe - 719468;
}

DateCivile dateCivile(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Removes the leap days before dividing by 365, so the last day of a leap year stays in its
    // year.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverse of the month formula: day 31 gives month 1, April, and day 1.
    const long mp = (5 * doy + 2) / 153;
    const int jour = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (mois <= 2 ? 1 : 0)), mois, jour};
}

}  // namespace quorix::everyday
