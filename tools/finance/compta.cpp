/*
 * Turns loosely typed JSON into checked dates, rows and figures. Dates are validated as text, then
 * converted to a day count and back by integer arithmetic on 400-year cycles, so intervals become
 * plain subtractions. The row readers refuse bad input with an error carrying the field and row
 * position, while the call-level readers build on figure() and add their own restriction.
 */
#include "compta.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorix::finance {

using engine::EngineError;

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (the civil-from-days inverse).
long joursDepuisEpoque(int a, int m, int j) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    a -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to get the floor.
    const long ere = (a >= 0 ? a : a - 399) / 400;
    const long ya = a - ere * 400;
    // March becomes month 0, and (153 × month + 2) ÷ 5 gives the days before it: 0, 31, 61, 92 and
    // so on.
    const long jourAnnee = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
    const long jourEre = ya * 365 + ya / 4 - ya / 100 + jourAnnee;
    // A 400-year cycle has 146097 days, and 719468 moves day 0 to 1970-01-01. For 2000-03-01 there
    // are five full cycles and nothing more: 730485 − 719468 = 11017.
    return ere * 146097 + jourEre - 719468;
}

bool bissextile(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }

}  // namespace

std::optional<long> jourCivil(const Json& valeur) {
    if (!valeur.is_string()) return std::nullopt;
    const std::string& t = valeur.get_ref<const std::string&>();
    // The length is tested first, so the fixed positions read here and below exist.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
    // Only digits remain in these slices, so stoi cannot throw.
    const int a = std::stoi(t.substr(0, 4)), m = std::stoi(t.substr(5, 2)), j = std::stoi(t.substr(8, 2));
    static const int longueurs[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (a < 1900 || a > 2200 || m < 1 || m > 12 || j < 1) return std::nullopt;
    // Relies on the month range test above for its index. It accepts 2000-02-29 but refuses
    // 1900-02-29, since 1900 is no leap year.
    if (j > longueurs[m - 1] + (m == 2 && bissextile(a) ? 1 : 0)) return std::nullopt;
    return joursDepuisEpoque(a, m, j);
}

std::string texteJour(long jour) {
    const long z = jour + 719468;
    const long ere = (z >= 0 ? z : z - 146096) / 146097;
    const long je = z - ere * 146097;
    // Leap days are taken out before dividing by 365. On the last day of a cycle, 146096, this
    // gives 145999 ÷ 365 = 399; dividing directly would give 400, a year outside the cycle.
    const long ae = (je - je / 1460 + je / 36524 - je / 146096) / 365;
    const long ja = je - (365 * ae + ae / 4 - ae / 100);
    const long mp = (5 * ja + 2) / 153;
    const long j = ja - (153 * mp + 2) / 5 + 1;
    // Back from March-based months: 10 and 11 are January and February, which the next line moves
    // into the following calendar year.
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long a = ae + ere * 400 + (m <= 2);
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%04ld-%02ld-%02ld", a, m, j);
    return tampon;
}

const Json& lignes(const Json& args, const char* champ) {
    // The result is a reference, either to this shared empty list or into args, so args must
    // outlive its use.
    static const Json vide = Json::array();
    if (!args.is_object() || !args.contains(champ) || args[champ].is_null()) return vide;
    const Json& l = args[champ];
    if (!l.is_array()) throw EngineError("argument", std::string("Liste attendue : ") + champ + ".", {{"champ", champ}});
    if (l.size() > kLignesMax)
        throw EngineError("argument", "Au plus " + std::to_string(kLignesMax) + " lignes.", {{"champ", champ}});
    return l;
}

double figureLigne(const Json& ligne, const char* champ, std::size_t position, double fallback) {
    const Json numero = static_cast<std::uint64_t>(position);
    if (!ligne.is_object()) throw EngineError("argument", "Ligne illisible.", {{"champ", champ}, {"ligne", numero}});
    // The fallback is returned as it is, without the sign and size checks below.
    if (!ligne.contains(champ) || ligne[champ].is_null()) return fallback;
    const Json& v = ligne[champ];
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw EngineError("argument", std::string("Valeur numérique attendue : ") + champ + ".", {{"champ", champ}, {"ligne", numero}});
    const double x = v.get<double>();
    if (x < 0) throw EngineError("valeurNegative", "Cette valeur ne peut pas être négative.", {{"champ", champ}, {"ligne", numero}});
    if (x > kMontantMax) throw EngineError("horsLimites", "Valeur trop grande pour être calculée.", {{"champ", champ}, {"ligne", numero}});
    return x;
}

std::string texteLigne(const Json& ligne, const char* champ, std::size_t position) {
    // Unlike figureLigne, a row that is not an object counts as having no text and is not refused.
    if (!ligne.is_object() || !ligne.contains(champ) || ligne[champ].is_null()) return "";
    if (!ligne[champ].is_string())
        throw EngineError("argument", std::string("Texte attendu : ") + champ + ".", {{"champ", champ}, {"ligne", static_cast<std::uint64_t>(position)}});
    return ligne[champ].get<std::string>();
}

double figurePositive(const Json& args, const char* champ, double fallback, double max) {
    const double x = figure(args, champ, fallback, max);
    if (x < 0) throw EngineError("valeurNegative", "Cette valeur ne peut pas être négative.", {{"champ", champ}});
    return x;
}

int baseJours(const Json& args, const char* champ, int fallback, std::initializer_list<int> permis) {
    const double x = figure(args, champ, fallback);
    // The comparison is made on the double, so 360.5 matches nothing instead of being cut to 360.
    // The fallback must be in the list too.
    for (int p : permis)
        if (x == p) return p;
    throw EngineError("argument", std::string("Base de calcul non prise en charge : ") + champ + ".", {{"champ", champ}});
}

}  // namespace quorix::finance
