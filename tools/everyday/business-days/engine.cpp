/*
 * Counts the days of a range by walking it one day number at a time beside a sorted list of public
 * holidays. Each year's list is built from fixed dates and from offsets to Easter Sunday. The walk
 * relies on that list being in date order and cut to the range, since it moves through it with a
 * single cursor.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <algorithm>
#include <utility>

namespace quorix::everyday::mecanismes {

using engine::EngineError;

int jourSemaine(const Date& d) {
    // 1970-01-01 was a Thursday (4).
    const std::int64_t n = jourNumero(d);
    // The second +7 and %7 keep days before 1970 in range, as C++ remainders take the dividend's
    // sign: n = -4 gives -1, then 6, then 7, a Sunday.
    return static_cast<int>(((n + 3) % 7 + 7) % 7) + 1;
}

Date paques(int Y) {
    const int a = Y % 19, b = Y / 100, c = Y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    // x carries the month and the day together: for 2026, h = 12, l = 2 and m = 0 give 128, so 128
    // / 31 = 4 (April) and 128 % 31 + 1 = 5.
    const int x = h + l - 7 * m + 114;
    return {Y, x / 31, x % 31 + 1};
}

std::vector<JourFerie> joursFeries(int annee, const std::string& pays) {
    if (pays != "fr" && pays != "be" && pays != "lu" && pays != "ch" && pays != "aucun")
        throw EngineError("argument", "Pays inconnu : " + pays + ".", {{"champ", "pays"}});
    std::vector<JourFerie> f;
    if (pays == "aucun") return f;
    const std::int64_t e = jourNumero(paques(annee));
    const auto fixe = [&](int mois, int jour, const char* cle) { f.push_back({{annee, mois, jour}, cle}); };
    const auto mobile = [&](int decalage, const char* cle) { f.push_back({dateDuJour(e + decalage), cle}); };
    fixe(1, 1, "nouvelAn");
    if (pays == "ch") mobile(-2, "vendrediSaint");
    mobile(1, "lundiPaques");
    mobile(39, "ascension");
    mobile(50, "lundiPentecote");
    fixe(12, 25, "noel");
    if (pays == "ch") {
        fixe(8, 1, "feteNationaleSuisse");
    } else {
        fixe(8, 15, "assomption");
        fixe(5, 1, "feteTravail");
        fixe(11, 1, "toussaint");
    }
    if (pays == "fr") {
        fixe(5, 8, "victoire1945");
        fixe(7, 14, "feteNationale");
        fixe(11, 11, "armistice");
    } else if (pays == "be") {
        fixe(7, 21, "feteNationaleBelge");
        fixe(11, 11, "armistice");
    } else if (pays == "lu") {
        fixe(5, 9, "journeeEurope");
        fixe(6, 23, "feteNationaleLuxembourg");
        fixe(12, 26, "saintEtienne");
    }
    // The entries above are not added in date order. The stable sort keeps the order of adding for
    // equal dates, so Ascension stays before 1 May when they coincide.
    std::stable_sort(f.begin(), f.end(), [](const JourFerie& a, const JourFerie& b) { return jourNumero(a.date) < jourNumero(b.date); });
    return f;
}

JoursOuvres compterJoursOuvres(Date debut, Date fin, const std::string& pays) {
    std::int64_t a = jourNumero(debut), b = jourNumero(fin);
    if (b < a) {
        std::swap(a, b);
        std::swap(debut, fin);
    }
    // The difference is one less than the inclusive count: 2000-01-01 to 2099-12-31 is 36525 days,
    // a difference of 36524, and passes; one more day is refused.
    if (b - a >= 36525) throw EngineError("periodeTropLongue", "La période ne peut pas dépasser 100 ans.");
    JoursOuvres r;
    r.debut = debut;
    r.fin = fin;
    r.calendaires = static_cast<int>(b - a + 1);
    // The holidays of every year met, then a walk over the days. Two holidays may fall on
    // the same date (Ascension on 1 May): both are listed, the day counts once.
    std::vector<JourFerie> feries;
    for (int annee = debut.annee; annee <= fin.annee; ++annee)
        for (auto& f : joursFeries(annee, pays))
            if (const auto n = jourNumero(f.date); n >= a && n <= b) feries.push_back(f);
    // k points at the next holiday not yet reached. A holiday before the range would never match a
    // day and would block those after it, hence the filter above.
    std::size_t k = 0;
    for (std::int64_t n = a; n <= b; ++n) {
        const Date d = dateDuJour(n);
        const int js = jourSemaine(d);
        bool ferie = false;
        while (k < feries.size() && jourNumero(feries[k].date) == n) {
            r.feries.push_back({feries[k], js >= 6});
            ferie = true;
            ++k;
        }
        // A holiday leaves both counts whatever its weekday, so one on a Saturday lowers ouvrables
        // without raising feriesDeduits.
        if (ferie) {
            if (js <= 5) ++r.feriesDeduits;
            continue;
        }
        if (js <= 5) ++r.ouvres;
        if (js <= 6) ++r.ouvrables;
    }
    return r;
}

}  // namespace quorix::everyday::mecanismes
