/*
 * Spells whole numbers and money amounts in French by splitting a number at its largest scale and
 * spelling the count and the remainder in turn. Numbers under 1000 go through below1000 and
 * below100; larger ones recurse in words on a quotient or remainder smaller than the number
 * itself, so the recursion ends. beforeMille is declared ahead of words because the two call each
 * other. Each public function checks its own range and returns an empty string outside it before
 * any word is built.
 */
#include "admin_mots.h"

#include <cmath>

namespace quorix::admin {

namespace {

const char* const kUnits[] = {"zéro",    "un",       "deux",     "trois",  "quatre",   "cinq",     "six",
                              "sept",    "huit",     "neuf",     "dix",    "onze",     "douze",    "treize",
                              "quatorze", "quinze",  "seize",    "dix-sept", "dix-huit", "dix-neuf"};
// Stops at sixty because below100 handles the tens digits 7, 8 and 9 before it reads this table; 0
// and 1 never get past its first test.
const char* const kTens[] = {"", "", "vingt", "trente", "quarante", "cinquante", "soixante"};

std::string below100(int n) {
    if (n < 20) return kUnits[n];
    int tens = n / 10, unit = n % 10;
    // 70–79 and 90–99 count on from sixty and eighty with ten to nineteen.
    if (tens == 7 || tens == 9) {
        const std::string base = tens == 7 ? "soixante" : "quatre-vingt";
        const int rest = n - (tens == 7 ? 60 : 80);
        // 71 leaves 11 after sixty and takes " et "; 91 also leaves 11, after eighty, but keeps
        // the hyphen: "quatre-vingt-onze".
        return base + (rest == 11 && tens == 7 ? " et " : "-") + kUnits[rest];
    }
    if (tens == 8) return unit == 0 ? "quatre-vingts" : std::string("quatre-vingt-") + kUnits[unit];
    std::string t = kTens[tens];
    if (unit == 0) return t;
    if (unit == 1) return t + " et un";
    return t + "-" + kUnits[unit];
}

std::string below1000(int n) {
    const int hundreds = n / 100, rest = n % 100;
    if (hundreds == 0) return below100(rest);
    // "cents" takes its s only when nothing follows: 200 gives "deux cents", 201 "deux cent un".
    std::string t = hundreds == 1 ? "cent" : std::string(kUnits[hundreds]) + (rest == 0 ? " cents" : " cent");
    if (rest) t += " " + below100(rest);
    return t;
}

// The words of a count placed before "mille": no plural "s" ("quatre-vingt mille").
std::string beforeMille(std::uint64_t n);

std::string words(std::uint64_t n) {
    struct Scale {
        std::uint64_t value;
        const char* one;
        const char* many;
    };
    static const Scale scales[] = {{1'000'000'000'000ull, "mille milliards", "mille milliards"},
                                   {1'000'000'000ull, "un milliard", "milliards"},
                                   {1'000'000ull, "un million", "millions"},
                                   {1'000ull, "mille", "mille"}};
    if (n < 1000) return below1000(static_cast<int>(n));
    // Largest scale first: 1234 skips to the thousand, with count 1 and remainder 234.
    for (const Scale& s : scales) {
        if (n < s.value) continue;
        const std::uint64_t count = n / s.value, rest = n % s.value;
        std::string t;
        if (s.value == 1'000'000'000'000ull)
            t = (count == 1 ? std::string("mille") : beforeMille(count) + " mille") + " milliards";
        else if (count == 1)
            t = s.one;
        else
            t = (s.value == 1000 ? beforeMille(count) : words(count)) + " " + s.many;
        if (rest) t += " " + words(rest);
        return t;
    }
    return {};
}

std::string beforeMille(std::uint64_t n) {
    std::string t = words(n);
    // Only these two plurals lose their s: 80 becomes "quatre-vingt", while "trois" stays whole.
    if (t.size() > 1 && t.back() == 's' && (t.ends_with("vingts") || t.ends_with("cents"))) t.pop_back();
    return t;
}

}  // namespace

std::string frenchWords(std::uint64_t n) {
    if (n >= 1'000'000'000'000'000ull) return {};
    return words(n);
}

std::string amountInWords(double value, const std::string& currency) {
    if (!std::isfinite(value)) return {};
    // Rounding comes before the split so that a carry reaches the units: 1.999 gives 200 cents, so
    // 2 whole and 0 cents.
    const double cents = std::round(std::fabs(value) * 100);
    // 1e17 cents is the same bound as in frenchWords, and the test must precede the cast, which is
    // undefined for a double too large for the integer.
    if (cents >= 1e17) return {};
    const auto c = static_cast<std::uint64_t>(cents);
    const std::uint64_t whole = c / 100, sub = c % 100;
    const bool dirham = currency == "MAD";
    const std::string unit = whole <= 1 ? (dirham ? "dirham" : "euro") : (dirham ? "dirhams" : "euros");
    std::string t = words(whole);
    // A round number of millions or milliards: the noun takes "de" before what it counts.
    if (whole >= 1'000'000 && whole % 1'000'000 == 0)
        t += dirham ? " de " : " d'";
    else
        t += " ";
    t += unit;
    if (sub) t += " et " + words(sub) + (sub == 1 ? " centime" : " centimes");
    return t;
}

}  // namespace quorix::admin
