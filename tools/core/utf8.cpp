/*
 * Turns arbitrary bytes into well-formed UTF-8, encodes single code points and escapes text for
 * HTML. The three functions share no state and do not call one another. The validator classifies
 * each lead byte, then checks its continuation bytes against the ranges that lead allows, while
 * the other two append piece by piece to a string.
 */
#include "utf8.h"

namespace quorix::core {

std::string toValidUtf8(std::string_view in) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(in.size());
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) { out.push_back(char(c)); ++i; continue; }
        int need = 0;
        // These bounds apply to the second byte only. E0 and F0 raise lo to refuse overlong forms,
        // ED lowers hi to refuse surrogates, and F4 lowers it to stop at U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) need = 1;
        else if (c == 0xE0) { need = 2; lo = 0xA0; }
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) need = 2;
        else if (c == 0xED) { need = 2; hi = 0x9F; }
        else if (c == 0xF0) { need = 3; lo = 0x90; }
        else if (c >= 0xF1 && c <= 0xF3) need = 3;
        else if (c == 0xF4) { need = 3; hi = 0x8F; }
        else { out += kReplacement; ++i; continue; }
        // Consume the longest valid prefix of the sequence; a break point marks the end
        // of one maximal subpart, which becomes one replacement character.
        std::size_t j = i + 1;
        // Example: E2 82 41 stops with got = 1 of 2, giving one replacement, and 41 is then read
        // afresh as "A".
        int got = 0;
        while (got < need && j < n) {
            const unsigned char t = s[j];
            const unsigned char l = got == 0 ? lo : 0x80, h = got == 0 ? hi : 0xBF;
            if (t < l || t > h) break;
            ++j; ++got;
        }
        if (got == need) out.append(in.substr(i, j - i));
        else out += kReplacement;
        // j is at least i + 1, so the loop always advances.
        i = j;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // Example: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string echapperHtml(std::string_view texte) {
    std::string out;
    out.reserve(texte.size() + 16);
    // Only input characters are examined, so the "&" of an added entity is not escaped again.
    for (char c : texte) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace quorix::core
