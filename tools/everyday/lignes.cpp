/*
 * Trims text, splits it into lines and tests digits, working on bytes, with UTF-8 no-break spaces
 * matched as byte sequences.
 */
#include "lignes.h"

namespace quorix::everyday {

namespace {
bool espace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}  // namespace

std::string rogner(const std::string& s) {
    std::size_t a = 0, b = s.size();
    // Also drops no-break spaces (U+00A0, U+202F) that a copy from a web page brings.
    auto nbsp = [&](std::size_t i, bool debut) {
        if (debut) {
            if (s.compare(i, 2, "\xC2\xA0") == 0) return 2;
            if (s.compare(i, 3, "\xE2\x80\xAF") == 0) return 3;
        } else {
            if (i >= 2 && s.compare(i - 2, 2, "\xC2\xA0") == 0) return 2;
            if (i >= 3 && s.compare(i - 3, 3, "\xE2\x80\xAF") == 0) return 3;
        }
        return 0;
    };
    // Looping over both kinds removes mixed runs. Text made only of spaces ends with a == b and
    // gives an empty string.
    for (;;) {
        if (a < b && espace(s[a])) ++a;
        else if (int n = a < b ? nbsp(a, true) : 0) a += n;
        else break;
    }
    for (;;) {
        if (b > a && espace(s[b - 1])) --b;
        else if (int n = b > a ? nbsp(b, false) : 0) b -= n;
        else break;
    }
    return s.substr(a, b - a);
}

std::vector<std::string> lignes(const std::string& texte) {
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c == '\r' || c == '\n') {
            out.push_back(cur);
            cur.clear();
            // Skips the second half of "\r\n", which would otherwise add an empty line.
            if (c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    // The last line is kept even when empty: "a\n" gives "a" and "".
    out.push_back(cur);
    return out;
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace quorix::everyday
