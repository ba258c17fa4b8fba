#include "utm.h"

#include "caracteres.h"

#include <utility>

namespace quorix::text {

namespace {

// Letters of U+00C0–U+017F without their accents; "-" where no plain letter underlies
// (Æ, Ð, Ø, Þ, ß, Œ… keep their own shape, as a canonical decomposition would).
constexpr const char* kSansAccent =
    "AAAAAA-CEEEEIIII-NOOOOO--UUUUY--aaaaaa-ceeeeiiii-nooooo--uuuuy-yAaAaAaCcCcCcCcDd--EeEeEeEeEeGgGgGgGgHh--IiIiIiIiI---"
    "JjKk-LlLlLl----NnNnNn---OoOoOo--RrRrRrSsSsSsSsTtTt--UuUuUuUuUuUuWwYyYZzZzZz-";

char32_t sansAccent(char32_t c) {
    if (c >= 0xC0 && c <= 0x17F && kSansAccent[c - 0xC0] != '-') return char32_t(kSansAccent[c - 0xC0]);
    return c;
}

bool estMarqueCombinante(char32_t c) {
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Always removed: they are invisible in a report and split what looks like one value in two.
bool estParasite(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) ||                                    // controls
           c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF ||  // zero-width, BOM
           c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) ||                                             // bidirectional marks
           (c >= 0x2018 && c <= 0x201F) || c == 0xAB || c == 0xBB || c == 0x2039 || c == 0x203A;  // quotes
}

bool estInsecable(char32_t c) { return c == 0xA0 || c == 0x2007 || c == 0x202F; }

std::u32string rognee(std::u32string s) {
    std::size_t a = 0, b = s.size();
    while (a < b && estEspace(s[a])) ++a;
    while (b > a && estEspace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

}  // namespace

// Simple lower-case mapping of the scripts campaign values are written in.
char32_t minusculeUtm(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
    if (c >= 0x100 && c <= 0x137) return c | 1;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

std::string normaliserValeurUtm(std::string_view valeur, const OptionsUtm& options) {
    std::u32string s;
    for (char32_t c : decoderUtf8(valeur))
        if (!estParasite(c)) s += c;
    s = rognee(std::move(s));
    std::u32string t;
    for (char32_t c : s) {
        if (options.accents) {
            if (estMarqueCombinante(c)) continue;
            c = sansAccent(c);
        }
        if (options.minuscules) c = minusculeUtm(c);
        t += c;
    }
    if (options.tirets) {
        std::u32string u;
        for (char32_t c : t) {
            const bool tiret = estEspace(c) || c == '-';
            if (tiret && !u.empty() && u.back() == '-') continue;
            u += tiret ? U'-' : c;
        }
        t = std::move(u);
    }
    std::u32string u;
    for (char32_t c : t)
        if (!estInsecable(c)) u += c;
    return encoderUtf8(rognee(std::move(u)));
}

}  // namespace quorix::text
