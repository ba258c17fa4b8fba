/*
 * Date arithmetic for the admin tools, built on the day numbers and calendar functions of the
 * everyday engine. deadline is the main path: it checks its input, moves the start date by the
 * helper that suits the unit, writes a French sentence stating the rule applied, and checks the
 * result's year last. Month steps may be clamped to the month's end, and working-day steps skip
 * weekends and known national holidays. The formatting functions at the end turn a date into text.
 */
#include "admin_dates.h"

#include <engine.h>
#include <format.h>

#include <cmath>
#include <cstdlib>
#define FMT_HEADER_ONLY
#include <fmt/format.h>

namespace quorix::admin {

namespace m = everyday::mecanismes;

namespace {
// The years accepted at both ends of a calculation. 1583 is the first full year of the Gregorian
// calendar.
bool inRange(const Date& d) { return d.annee >= 1583 && d.annee <= 9999; }
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// "1 jour" / "2 jours"; the plural mark in parentheses is never printed.
std::string plural(long long n, const char* one, const char* many) { return fmt::format("{} {}", n, std::llabs(n) > 1 ? many : one); }
}  // namespace

std::optional<Date> parseISO(const std::string& text) {
    try {
        // Spaces are removed before parsing. An engine error means the text is no date and becomes
        // an empty result; other exceptions pass through.
        const Date d = m::lireDate(m::sansEspaces(text));
        return d;
    } catch (const engine::EngineError&) {
        return std::nullopt;
    }
}

std::string isoOf(const Date& d) { return m::ecrireDate(d); }

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returns 0 for a month outside 1 to 12, which also keeps the array index in range.
    if (month < 1 || month > 12) return 0;
    return month == 2 && leap(year) ? 29 : days[month - 1];
}

bool isWeekend(const Date& d) { return m::jourSemaine(d) >= 6; }

Date addDays(const Date& d, long long n) { return m::dateDuJour(m::jourNumero(d) + n); }

long long daysBetween(const Date& a, const Date& b) { return m::jourNumero(b) - m::jourNumero(a); }

Clamped addMonths(const Date& d, long long n) {
    // Counts months from year 0, so that a step crosses years by plain addition. 31 January 2024
    // plus 1 gives 24289: year 2024, month 2, and day 31 is clamped to 29.
    const long long index = static_cast<long long>(d.annee) * 12 + (d.mois - 1) + n;
    // Division truncates toward zero, so a negative index is shifted by 11 to round down: -1 gives
    // year -1, month 12.
    const int year = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
    const int month = static_cast<int>(index - static_cast<long long>(year) * 12) + 1;
    const int last = daysInMonth(year, month);
    if (d.jour > last) return {{year, month, last}, true};
    return {{year, month, d.jour}, false};
}

Clamped addYears(const Date& d, long long n) { return addMonths(d, 12 * n); }

bool holidaysKnown(const std::string& country) { return country == "fr" || country == "be"; }

bool isHoliday(const Date& d, const std::string& country) {
    if (!holidaysKnown(country)) return false;
    // The list is asked for the date's own year, so a walk past New Year uses the right one.
    for (const auto& f : m::joursFeries(d.annee, country))
        if (f.date == d) return true;
    return false;
}

// A negative n walks backwards, and 0 returns the date unchanged even on a weekend. From a Friday,
// one step passes Saturday and Sunday and lands on Monday unless that is a holiday.
Date addWorkingDays(const Date& d, long long n, const std::string& country, int* skipped) {
    Date cur = d;
    const int step = n < 0 ? -1 : 1;
    long long left = std::llabs(n);
    int holidays = 0;
    // Each step moves one day; at most two days in seven are weekend and a dozen a year
    // holidays, so the walk ends after a bounded number of days (the caller bounds n).
    while (left > 0) {
        cur = addDays(cur, step);
        // Weekends are tested first, so a holiday that falls on one is not counted as skipped.
        if (isWeekend(cur)) continue;
        if (isHoliday(cur, country)) {
            ++holidays;
            continue;
        }
        --left;
    }
    if (skipped) *skipped = holidays;
    return cur;
}

Unit unitOf(const std::string& name) {
    if (name == "weeks") return Unit::Weeks;
    if (name == "months") return Unit::Months;
    if (name == "years") return Unit::Years;
    if (name == "working") return Unit::Working;
    // An unknown name counts as calendar days.
    return Unit::Days;
}

std::optional<Deadline> deadline(const Date& start, double amount, Unit unit, bool startCounts, const std::string& country) {
    if (!std::isfinite(amount) || !inRange(start)) return std::nullopt;
    // Fractions are dropped toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    const double whole = std::trunc(amount);
    // Beyond a few thousand years every unit leaves the calendar: refuse before counting.
    if (std::fabs(whole) > 3'000'000) return std::nullopt;
    Deadline r;
    r.n = static_cast<long long>(whole);
    r.unit = unit;
    r.startCounts = startCounts;
    const char* startClause = startCounts ? "le jour de départ comptant pour un" : "le jour de départ n'étant pas compté";
    switch (unit) {
        // startCounts does not affect the date for months and years; it is only recorded in the
        // result.
        case Unit::Months:
        case Unit::Years: {
            const Clamped c = unit == Unit::Months ? addMonths(start, r.n) : addYears(start, r.n);
            r.date = c.date;
            r.clamped = c.clamped;
            r.rule = fmt::format("Report de quantième à quantième : le {} du mois de départ donne le {} du mois d'arrivée", start.jour,
                                 c.date.jour);
            r.rule += c.clamped ? fmt::format(", ramené au dernier jour du mois car le {} n'existe pas dans ce mois.", start.jour) : ".";
            break;
        }
        case Unit::Weeks:
            if (inRange(start)) r.date = addDays(start, 7 * r.n - (startCounts ? 1 : 0));
            r.rule = fmt::format("{} = {} jours calendaires, {}.", plural(r.n, "semaine", "semaines"), 7 * r.n, startClause);
            break;
        case Unit::Working: {
            // A tighter limit than for the other units, because working days are walked one at a
            // time with a holiday lookup on weekdays.
            if (std::llabs(r.n) > 100'000) return std::nullopt;
            r.holidaysKnown = holidaysKnown(country);
            r.date = addWorkingDays(start, r.n, country, &r.holidays);
            r.rule = fmt::format("{}, du lundi au vendredi, ajoutés au jour de départ. ", plural(r.n, "jour ouvré", "jours ouvrés"));
            if (r.holidaysKnown)
                r.rule += r.holidays == 0 ? "Aucun jour férié national ne tombe dans la période."
                                          : fmt::format("{} national sauté{} : {} non compté{}.", r.holidays > 1 ? "Jours fériés" : "Jour férié",
                                                        r.holidays > 1 ? "s" : "", plural(r.holidays, "jour", "jours"), r.holidays > 1 ? "s" : "");
            else
                r.rule += "Les jours fériés ne sont pas déduits : ils dépendent du pays et de l'année.";
            break;
        }
        case Unit::Days:
            // When the start counts as day one, 1 day ends on the start date itself and 10 days
            // end nine days later.
            r.date = addDays(start, r.n - (startCounts ? 1 : 0));
            r.rule = fmt::format("{} ajoutés, {}.", plural(r.n, "jour calendaire", "jours calendaires"), startClause);
            break;
    }
    // Checked for all units at once: a valid start can still lead outside the accepted years, as
    // one day after 31 December 9999 does.
    if (!inRange(r.date)) return std::nullopt;
    return r;
}

std::string plainDate(const Date& d, const std::string& locale) {
    std::string t = core::formatDateLongue(d.annee, d.mois, d.jour, locale);
    // French writes the first of the month as an ordinal, so "1 mars 2024" becomes "1er mars
    // 2024". Other days and other locales keep the text as formatted.
    if (d.jour == 1 && locale.rfind("fr", 0) == 0) {
        // The first "1" that stands alone between the start (or a space) and a space.
        for (std::size_t i = 0; i + 1 < t.size(); ++i)
            if (t[i] == '1' && (i == 0 || t[i - 1] == ' ') && t[i + 1] == ' ') {
                t.insert(i + 1, "er");
                break;
            }
    }
    return t;
}

std::string shortDate(const Date& d) { return fmt::format("{:02}/{:02}/{:04}", d.jour, d.mois, d.annee); }

}  // namespace quorix::admin
