// Calendar arithmetic of the administrative documents: ISO dates, month and year steps that
// clamp to the last day of the month, working days, and the deadline of a duration with the
// sentence that explains how it was counted.
//
// Dates are civil dates (year, month, day) counted as day numbers, never instants: no time
// zone and no daylight-saving change can move a date by one (the page, which works with
// instants, builds every date at noon for the same reason).
//
// Working days are Monday to Friday less the public holidays of the working-days tool's
// calendar (tools/everyday, business-days): the one calendar of the site. Countries it does
// not hold ("ma", "other", "aucun") deduct no holiday, and the rule sentence says so.
//
// Safe for untrusted input: parseISO gives nothing for anything but an existing date of
// 1583…9999; deadline gives nothing without a start, for a non-finite amount, or for a
// step that would leave those years.
#pragma once

#include "business-days/engine.h"

#include <optional>
#include <string>

namespace quorix::admin {

using Date = everyday::mecanismes::Date;

// "YYYY-MM-DD" (spaces around allowed) of an existing date of 1583…9999, or nothing.
std::optional<Date> parseISO(const std::string& text);
std::string isoOf(const Date& d);
int daysInMonth(int year, int month);
bool isWeekend(const Date& d);
Date addDays(const Date& d, long long n);
// Calendar days from a to b (negative when b is earlier).
long long daysBetween(const Date& a, const Date& b);

struct Clamped {
    Date date;
    bool clamped = false;  // the day of month did not exist and the last day was taken
};
Clamped addMonths(const Date& d, long long n);
Clamped addYears(const Date& d, long long n);

// True when the holiday calendar knows `country` ("fr", "be"; the working-days tool's).
bool holidaysKnown(const std::string& country);
bool isHoliday(const Date& d, const std::string& country);
// One calendar day at a time (backwards for n < 0), counting only Monday to Friday that are
// not public holidays of `country`. `skipped` receives the holidays met on working weekdays.
Date addWorkingDays(const Date& d, long long n, const std::string& country = "aucun", int* skipped = nullptr);

enum class Unit { Days, Weeks, Months, Years, Working };
// "days", "weeks", "months", "years", "working"; anything else counts as days.
Unit unitOf(const std::string& name);

struct Deadline {
    Date date;
    bool clamped = false;
    long long n = 0;
    Unit unit = Unit::Days;
    bool startCounts = false;
    int holidays = 0;      // working days only: holidays met and skipped
    bool holidaysKnown = false;
    std::string rule;      // the French sentence of how it was counted
};
// The whole part of `amount` in `unit` from `start`; nothing for a non-finite amount or a
// result outside 1583…9999.
std::optional<Deadline> deadline(const Date& start, double amount, Unit unit, bool startCounts = false,
                                 const std::string& country = "aucun");

// The date as documents write it ("Rabat, le 15 janvier 2026"): the locale's long form
// (day, month name, year), where French writes the first of a month "1er" ("1er septembre
// 2026": "1 septembre", as the locale formatter writes it, reads as written by a machine).
std::string plainDate(const Date& d, const std::string& locale = "fr-FR");
// Two-digit day and month, four-digit year: "05/01/2026".
std::string shortDate(const Date& d);

}  // namespace quorix::admin
