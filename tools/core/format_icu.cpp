// Native back end of format.h, on ICU's C API.
#include "format.h"

#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/unumberformatter.h>
#include <unicode/ustring.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace quorix::core {

namespace {

// The first call only measures: it leaves an overflow status behind, hence the reset before the
// real conversion. The second gets exactly that many bytes with no room for a terminator, which
// ICU reports as a warning that U_FAILURE ignores.
std::string utf8(const UChar* text, int32_t length) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    u_strToUTF8(nullptr, 0, &needed, text, length, &status);
    std::string out(std::size_t(needed), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), needed, nullptr, text, length, &status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU: UTF-8 conversion failed");
    return out;
}

// Pins Arabic digits through localeFormat, then converts the tag to ICU's own locale ID; a
// conversion error selects root instead of throwing.
std::string icuLocale(const std::string& tag) {
    char id[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(localeFormat(tag).c_str(), id, sizeof id, nullptr, &status);
    return U_SUCCESS(status) ? std::string(id) : std::string("root");
}

// Runs an ICU formatting call that writes into a UChar buffer, growing it once.
template <typename Call>
std::string formatInto(Call call) {
    std::vector<UChar> buffer(64);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = call(buffer.data(), int32_t(buffer.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // On overflow ICU returns the full length it needs, so one retry is enough; the extra unit
        // leaves room for the terminator.
        buffer.resize(std::size_t(length) + 1);
        status = U_ZERO_ERROR;
        length = call(buffer.data(), int32_t(buffer.size()), &status);
    }
    if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU: ") + u_errorName(status));
    return utf8(buffer.data(), length);
}

// Numbers go through ICU's skeleton formatter, the same machinery as Intl, so details
// such as Spanish's minimum grouping ("1234,5" but "12.345") come out alike.
std::string formatSquelette(const std::string& skeleton, const std::string& locale, double v) {
    std::vector<UChar> s(skeleton.begin(), skeleton.end());
    UErrorCode status = U_ZERO_ERROR;
    // ICU calls return at once when status already holds an error, so after a failed open the
    // formatting is skipped and both closes, which accept null, run before the throw.
    UNumberFormatter* f = unumf_openForSkeletonAndLocale(s.data(), int32_t(s.size()), icuLocale(locale).c_str(), &status);
    UFormattedNumber* r = unumf_openResult(&status);
    std::string out;
    if (U_SUCCESS(status)) unumf_formatDouble(f, v, r, &status);
    if (U_SUCCESS(status)) out = formatInto([&](UChar* b, int32_t size, UErrorCode* st) { return unumf_resultToString(r, b, size, st); });
    unumf_closeResult(r);
    unumf_close(f);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU: ") + u_errorName(status));
    return out;
}

// Builds the fraction part of a skeleton, zeros being required digits and # optional ones: (0, 2)
// gives ".##", (2, 2) gives ".00", and (0, 0) needs the named stem. A maximum below the minimum is
// raised to it.
std::string precision(int min, int max) {
    if (max < min) max = min;
    if (max == 0) return "precision-integer";
    return "." + std::string(std::size_t(min), '0') + std::string(std::size_t(max - min), '#');
}

}  // namespace

std::string formatNombre(double v, const std::string& locale, int minDecimales, int maxDecimales) {
    // Half-up is spelled out because ICU rounds halves to even by default: -2.5 with no decimals
    // gives -3, not -2.
    return formatSquelette(precision(minDecimales, maxDecimales) + " rounding-mode-half-up", locale, v);
}

std::string formatMonnaie(double v, const std::string& devise, const std::string& locale) {
    // The code is pasted into the skeleton, where a space starts another token, so "EUR percent"
    // would change the format if it got through.
    if (!deviseValide(devise)) throw std::invalid_argument("currency code expected: " + devise);
    return formatSquelette("currency/" + devise + " rounding-mode-half-up", locale, v);
}

std::string formatPourcentage(double ratio, const std::string& locale, int decimales) {
    // In a skeleton, percent only adds the sign, so scale/100 does the multiplication: 0.055 with
    // one decimal becomes 5.5.
    return formatSquelette("percent scale/100 " + precision(decimales, decimales) + " rounding-mode-half-up", locale, ratio);
}

namespace {
// Days from 1970-01-01 to a Gregorian date (Howard Hinnant's algorithm).
long long joursDepuisEpoque(int y, int m, int d) {
    // Years start in March here, so the leap day falls last. 2000-01-01 counts as year 1999: era
    // 4, year of era 399, day 306, which gives 10957.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = unsigned((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

std::string formatDate(int y, int m, int d, const std::string& locale, const char* pattern, UDateFormatStyle style) {
    UErrorCode status = U_ZERO_ERROR;
    static const UChar utc[] = {'U', 'T', 'C', 0};
    std::vector<UChar> pat;
    if (pattern)
        for (const char* p = pattern; *p; ++p) pat.push_back(UChar(*p));
    // With a pattern, both style arguments must be UDAT_PATTERN. The UTC zone matches the midnight
    // UTC instant computed below, so a local offset can't shift the day.
    UDateFormat* f = udat_open(pattern ? UDAT_PATTERN : UDAT_NONE, pattern ? UDAT_PATTERN : style, icuLocale(locale).c_str(), utc, -1,
                               pattern ? pat.data() : nullptr, pattern ? int32_t(pat.size()) : 0, &status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU: ") + u_errorName(status));
    const UDate when = double(joursDepuisEpoque(y, m, d)) * 86400000.0;
    std::string out;
    try {
        out = formatInto([&](UChar* b, int32_t size, UErrorCode* s) { return udat_format(f, when, b, size, nullptr, s); });
    } catch (...) {
        udat_close(f);
        throw;
    }
    udat_close(f);
    return out;
}
}  // namespace

std::string formatDateLongue(int annee, int mois, int jour, const std::string& locale) {
    return formatDate(annee, mois, jour, locale, nullptr, UDAT_LONG);
}

std::string nomMois(int mois, const std::string& locale) {
    // Without this check, 13 would run on into January 2001 and return a plausible name.
    if (mois < 1 || mois > 12) throw std::out_of_range("month out of range");
    return formatDate(2000, mois, 1, locale, "LLLL", UDAT_NONE);
}

}  // namespace quorix::core
