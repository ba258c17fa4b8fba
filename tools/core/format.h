// Locale formatting for what engines write into files and results: numbers, money,
// percentages, dates and month names in the six locales.
//
// One interface, two back ends built on the same CLDR data: natively ICU (which the
// webview itself uses), in WebAssembly the page's own Intl through a JS import. A file
// written from the page and the same file written by the `quorix` runner therefore carry
// the same "1 234,56 €". `locale` is a BCP 47 tag ("fr-FR", "ar"); an unknown tag falls
// back to the root locale rather than failing.
#pragma once

#include <string>

namespace quorix::core {

// Grouped decimal with between `minDecimales` and `maxDecimales` fraction digits.
std::string formatNombre(double v, const std::string& locale, int minDecimales = 0, int maxDecimales = 2);

// Money in `devise` (ISO 4217, "EUR"), with the currency's own number of decimals.
// A code that is not three capital letters throws std::invalid_argument.
std::string formatMonnaie(double v, const std::string& devise, const std::string& locale);

// A ratio as a percentage (0.2 → "20 %" in French), with `decimales` fraction digits.
std::string formatPourcentage(double ratio, const std::string& locale, int decimales = 0);

// A calendar date (proleptic Gregorian), in the locale's long form ("5 avril 2026").
std::string formatDateLongue(int annee, int mois, int jour, const std::string& locale);

// The stand-alone name of a month (1–12) in the locale ("avril").
std::string nomMois(int mois, const std::string& locale);

// The tag actually formatted with: Arabic is pinned to Western digits, as the site's
// Arabic texts are written and as current CLDR does, so that every back end (and every
// CLDR version underneath) writes the same digits.
inline std::string localeFormat(const std::string& tag) {
    if ((tag == "ar" || tag.rfind("ar-", 0) == 0) && tag.find("-u-") == std::string::npos) return tag + "-u-nu-latn";
    return tag;
}

inline bool deviseValide(const std::string& d) {
    return d.size() == 3 && d[0] >= 'A' && d[0] <= 'Z' && d[1] >= 'A' && d[1] <= 'Z' && d[2] >= 'A' && d[2] <= 'Z';
}

}  // namespace quorix::core
