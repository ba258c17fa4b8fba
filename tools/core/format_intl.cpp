// WebAssembly back end of format.h: the page's Intl, called synchronously.
#include "format.h"

#include <emscripten.h>

#include <cstdlib>
#include <stdexcept>

// Each import returns a malloc'd UTF-8 string that the C++ side frees.
EM_JS(char*, quorix_intl_nombre, (double v, const char* locale, int min, int max), {
  const text = new Intl.NumberFormat(UTF8ToString(locale), { minimumFractionDigits: min, maximumFractionDigits: max }).format(v);
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});

// No fraction digits are passed, so Intl applies the currency's own count. The size is taken in
// UTF-8 bytes, not characters, because "€" alone takes three; the extra byte holds the terminator
// that adopt relies on.
EM_JS(char*, quorix_intl_monnaie, (double v, const char* devise, const char* locale), {
  const text = new Intl.NumberFormat(UTF8ToString(locale), { style: 'currency', currency: UTF8ToString(devise) }).format(v);
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});

// Intl's percent style multiplies by 100 itself, so the ratio goes in unscaled, unlike in the ICU
// skeleton.
EM_JS(char*, quorix_intl_pourcentage, (double v, const char* locale, int decimales), {
  const text = new Intl.NumberFormat(UTF8ToString(locale), { style: 'percent', minimumFractionDigits: decimales, maximumFractionDigits: decimales }).format(v);
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});

// Date.UTC counts months from 0 and reads years 0 to 99 as 1900 to 1999, so year 50 would become
// 1950 without the setUTCFullYear call. Formatting in UTC keeps the page's time zone from moving
// midnight to the previous day. Asking for the month alone yields its stand-alone name.
EM_JS(char*, quorix_intl_date, (int y, int m, int d, const char* locale, int moisSeul), {
  const date = new Date(Date.UTC(y, m - 1, d));
  if (y >= 0 && y < 100) date.setUTCFullYear(y);
  const options = moisSeul ? { month: 'long', timeZone: 'UTC' } : { dateStyle: 'long', timeZone: 'UTC' };
  const text = new Intl.DateTimeFormat(UTF8ToString(locale), options).format(date);
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});

namespace quorix::core {

namespace {
// Takes ownership of the malloc'd text: it is copied before the free, and null becomes an empty
// string.
std::string adopt(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}
}  // namespace

std::string formatNombre(double v, const std::string& locale, int minDecimales, int maxDecimales) {
    // The temporary string from localeFormat lives until the end of the full expression, so its
    // pointer stays valid throughout the synchronous import.
    return adopt(quorix_intl_nombre(v, localeFormat(locale).c_str(), minDecimales, maxDecimales));
}

std::string formatMonnaie(double v, const std::string& devise, const std::string& locale) {
    if (!deviseValide(devise)) throw std::invalid_argument("currency code expected: " + devise);
    return adopt(quorix_intl_monnaie(v, devise.c_str(), localeFormat(locale).c_str()));
}

std::string formatPourcentage(double ratio, const std::string& locale, int decimales) {
    return adopt(quorix_intl_pourcentage(ratio, localeFormat(locale).c_str(), decimales));
}

std::string formatDateLongue(int annee, int mois, int jour, const std::string& locale) {
    return adopt(quorix_intl_date(annee, mois, jour, localeFormat(locale).c_str(), 0));
}

std::string nomMois(int mois, const std::string& locale) {
    // Date.UTC would otherwise roll month 13 over into January of the next year.
    if (mois < 1 || mois > 12) throw std::out_of_range("month out of range");
    return adopt(quorix_intl_date(2000, mois, 1, localeFormat(locale).c_str(), 1));
}

}  // namespace quorix::core
