/*
 * Reads and writes ISO dates and converts them to and from day numbers. Text is checked for shape
 * first, then turned into numbers, then checked for range, and each step relies on the one before.
 * The conversions count years from March, which puts the leap day at the end of the year.
 */
#include "calendrier.h"

#include "engine.h"

#include <cstdio>

namespace quorix::everyday::mecanismes {

using engine::EngineError;

namespace {
bool bissextile(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }
int joursDuMois(int a, int m) {
    static const int j[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && bissextile(a) ? 29 : j[m - 1];
}
// Always throws; callers go on to read digits right after it and count on it not returning.
void refuserDate() { throw EngineError("dateInvalide", "Saisissez une date valide (entre 1583 et 9999)."); }
bool chiffres(const std::string& s, std::size_t debut, std::size_t n) {
    for (std::size_t i = debut; i < debut + n; ++i)
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    return true;
}
// Call it only once chiffres has accepted the same span: std::stoi would otherwise throw its own
// exception instead of an EngineError.
int valeur(const std::string& s, std::size_t debut, std::size_t n) { return std::stoi(s.substr(debut, n)); }
}  // namespace

Date lireDate(const std::string& t) {
    if (t.size() != 10 || !chiffres(t, 0, 4) || t[4] != '-' || !chiffres(t, 5, 2) || t[7] != '-' || !chiffres(t, 8, 2))
        refuserDate();
    const Date d{valeur(t, 0, 4), valeur(t, 5, 2), valeur(t, 8, 2)};
    // The month must be tested before joursDuMois, which uses it as an array index. The upper year
    // limit, 9999, comes from the four digits.
    if (d.annee < 1583 || d.mois < 1 || d.mois > 12 || d.jour < 1 || d.jour > joursDuMois(d.annee, d.mois)) refuserDate();
    return d;
}

std::string ecrireDate(const Date& d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.annee, d.mois, d.jour);
    return b;
}

// Days from civil and back (proleptic Gregorian), by eras of 400 years.
std::int64_t jourNumero(const Date& d) {
    // January and February count as the end of the previous year.
    const std::int64_t y = d.annee - (d.mois <= 2);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // (153 * mp + 2) / 5 gives the days before a month counted from March = 0: April gives 31,
    // January 306. So 1970-01-01 has doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    const std::int64_t doy = (153 * (d.mois + (d.mois > 2 ? -3 : 9)) + 2) / 5 + d.jour - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date dateDuJour(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The divisions take out the leap days before dividing by 365. On the era's last day, doe =
    // 146096, the last term brings 146000 down to 145999, so the year is 399 and not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int jour = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (mois <= 2)), mois, jour};
}

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM[:SS]" (seconds ignored).
Moment lireMoment(const std::string& t, bool heureExigee) {
    if (t.size() < 10) throw EngineError("datesManquantes", "Indiquez une date de début et une date de fin.");
    Moment m{lireDate(t.substr(0, 10)), 0};
    if (t.size() == 10) {
        if (heureExigee) throw EngineError("datesManquantes", "Indiquez une date de début et une date de fin.");
        return m;
    }
    // The length is tested before positions 13 to 15 are read.
    if ((t[10] != 'T' && t[10] != ' ') || t.size() < 16 || !chiffres(t, 11, 2) || t[13] != ':' || !chiffres(t, 14, 2))
        refuserDate();
    const int h = valeur(t, 11, 2), mi = valeur(t, 14, 2);
    if (h > 23 || mi > 59) refuserDate();
    m.minutes = h * 60 + mi;
    return m;
}

std::string sansEspaces(const std::string& t) {
    // a and b bound the kept part, b excluded; text made only of blanks ends with a equal to b and
    // gives an empty string.
    std::size_t a = 0, b = t.size();
    while (a < b && (t[a] == ' ' || t[a] == '\t' || t[a] == '\r' || t[a] == '\n')) ++a;
    while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\t' || t[b - 1] == '\r' || t[b - 1] == '\n')) --b;
    return t.substr(a, b - a);
}

}  // namespace quorix::everyday::mecanismes
