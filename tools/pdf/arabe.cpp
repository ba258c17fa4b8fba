#include "arabe.h"

#include "unicode.h"

#include <algorithm>

namespace quorix::pdf {

namespace {

// Presentation forms B of U+0621–U+064A: isolated, final, initial, medial (0: no such form).
struct Formes {
    char32_t iso, fin, ini, med;
};

const Formes* formes(char32_t c) {
    static const Formes kLettres[] = {
        {0xFE80, 0, 0, 0},                    // 0621 hamza
        {0xFE81, 0xFE82, 0, 0},               // 0622
        {0xFE83, 0xFE84, 0, 0},               // 0623
        {0xFE85, 0xFE86, 0, 0},               // 0624
        {0xFE87, 0xFE88, 0, 0},               // 0625
        {0xFE89, 0xFE8A, 0xFE8B, 0xFE8C},     // 0626
        {0xFE8D, 0xFE8E, 0, 0},               // 0627 alef
        {0xFE8F, 0xFE90, 0xFE91, 0xFE92},     // 0628 beh
        {0xFE93, 0xFE94, 0, 0},               // 0629
        {0xFE95, 0xFE96, 0xFE97, 0xFE98},     // 062A
        {0xFE99, 0xFE9A, 0xFE9B, 0xFE9C},     // 062B
        {0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0},     // 062C
        {0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4},     // 062D
        {0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8},     // 062E
        {0xFEA9, 0xFEAA, 0, 0},               // 062F
        {0xFEAB, 0xFEAC, 0, 0},               // 0630
        {0xFEAD, 0xFEAE, 0, 0},               // 0631
        {0xFEAF, 0xFEB0, 0, 0},               // 0632
        {0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4},     // 0633
        {0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8},     // 0634
        {0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC},     // 0635
        {0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0},     // 0636
        {0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4},     // 0637
        {0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8},     // 0638
        {0xFEC9, 0xFECA, 0xFECB, 0xFECC},     // 0639
        {0xFECD, 0xFECE, 0xFECF, 0xFED0},     // 063A
    };
    static const Formes kLettres2[] = {
        {0xFED1, 0xFED2, 0xFED3, 0xFED4},  // 0641
        {0xFED5, 0xFED6, 0xFED7, 0xFED8},  // 0642
        {0xFED9, 0xFEDA, 0xFEDB, 0xFEDC},  // 0643
        {0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0},  // 0644 lam
        {0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4},  // 0645
        {0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8},  // 0646
        {0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC},  // 0647
        {0xFEED, 0xFEEE, 0, 0},            // 0648
        {0xFEEF, 0xFEF0, 0, 0},            // 0649
        {0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},  // 064A
    };
    if (c >= 0x0621 && c <= 0x063A) return &kLettres[c - 0x0621];
    if (c >= 0x0641 && c <= 0x064A) return &kLettres2[c - 0x0641];
    return nullptr;
}

enum class Jonction { Aucune, D, R, C, T };

bool marque(char32_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED) || c == 0x0610;
}

Jonction jonction(char32_t c) {
    if (marque(c)) return Jonction::T;
    if (c == 0x0640) return Jonction::C;
    if (c == 0x0621) return Jonction::Aucune;
    if ((c >= 0x0622 && c <= 0x0625) || c == 0x0627 || c == 0x0629 || (c >= 0x062F && c <= 0x0632) || c == 0x0648 ||
        c == 0x0649)
        return Jonction::R;
    if ((c >= 0x0621 && c <= 0x063F) || (c >= 0x0641 && c <= 0x064A)) return Jonction::D;
    return Jonction::Aucune;
}

// The lam-alef ligature of an alef (isolated, final), or 0.
std::pair<char32_t, char32_t> lamAlef(char32_t alef) {
    switch (alef) {
        case 0x0622: return {0xFEF5, 0xFEF6};
        case 0x0623: return {0xFEF7, 0xFEF8};
        case 0x0625: return {0xFEF9, 0xFEFA};
        case 0x0627: return {0xFEFB, 0xFEFC};
        default: return {0, 0};
    }
}

bool chiffre(char32_t c) { return (c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9); }
bool latine(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7); }
// Letters that read left to right beyond Latin (Greek, Cyrillic): a unit such as "Ω·m" or a
// symbol "ρ" keeps its order in a right-to-left line.
bool gaucheAutre(char32_t c) { return (c >= 0x0370 && c <= 0x052F && c != 0x037E && c != 0x0387) || c == 0xB5; }
// Superscript digits read as digits ("mm²").
bool exposant(char32_t c) { return c == 0xB2 || c == 0xB3 || c == 0xB9; }
bool separateurInterne(char32_t c) {
    return c == '.' || c == ',' || c == ':' || c == '/' || c == 0xA0 || c == 0x202F || c == 0x066B || c == 0x066C ||
           c == '-' || c == '+';
}

char32_t miroir(char32_t c) {
    switch (c) {
        case '(': return ')';
        case ')': return '(';
        case '[': return ']';
        case ']': return '[';
        case '{': return '}';
        case '}': return '{';
        case '<': return '>';
        case '>': return '<';
        case 0xAB: return 0xBB;
        case 0xBB: return 0xAB;
        default: return c;
    }
}

TexteArabe assembler(std::vector<Signe> signes) {
    TexteArabe t;
    t.signes = ordonner(std::move(signes));
    for (const Signe& s : t.signes) {
        detail::appendUtf8(t.texte, s.cp);
        if (s.source.size() == 1 && s.source[0] == s.cp) continue;
        // A ligature stands in a right-to-left run, which readers turn back into reading order
        // character by character: its letters are given in drawing order, so that the reversal
        // yields lam then alef.
        std::vector<char32_t> source = s.source;
        if (source.size() > 1 && estRtl(s.cp)) std::reverse(source.begin(), source.end());
        t.origines.emplace(s.cp, std::move(source));
    }
    return t;
}

}  // namespace

bool estRtl(char32_t c) { return (c >= 0x0591 && c <= 0x07FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC); }

bool contientRtl(std::string_view utf8) {
    const auto cps = detail::decodeUtf8(utf8);
    return std::any_of(cps.begin(), cps.end(), estRtl);
}

std::vector<Signe> former(std::string_view utf8) {
    const std::vector<char32_t> t = detail::decodeUtf8(utf8);
    const std::size_t n = t.size();
    // The nearest character before or after i that is not a transparent mark.
    auto avant = [&](std::size_t i) -> long {
        for (long k = long(i) - 1; k >= 0; --k)
            if (!marque(t[std::size_t(k)])) return k;
        return -1;
    };
    auto apres = [&](std::size_t i) -> long {
        for (std::size_t k = i + 1; k < n; ++k)
            if (!marque(t[k])) return long(k);
        return -1;
    };
    auto joint = [](Jonction j) { return j == Jonction::D || j == Jonction::C; };

    std::vector<Signe> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = t[i];
        const long p = avant(i);
        const bool joinsPrev = p >= 0 && joint(jonction(t[std::size_t(p)]));
        if (c == 0x0644) {
            const long a = apres(i);
            const auto lig = a >= 0 ? lamAlef(t[std::size_t(a)]) : std::pair<char32_t, char32_t>{0, 0};
            if (lig.first) {
                out.push_back({joinsPrev ? lig.second : lig.first, {c, t[std::size_t(a)]}});
                for (std::size_t k = i + 1; k < std::size_t(a); ++k) out.push_back({t[k], {t[k]}});
                i = std::size_t(a);
                continue;
            }
        }
        const Formes* f = formes(c);
        if (!f) {
            out.push_back({c, {c}});
            continue;
        }
        const Jonction j = jonction(c);
        const long s = apres(i);
        const Jonction suivante = s >= 0 ? jonction(t[std::size_t(s)]) : Jonction::Aucune;
        const bool joinsNext = joint(j) && (suivante == Jonction::D || suivante == Jonction::R || suivante == Jonction::C);
        char32_t forme = joinsPrev && joinsNext ? f->med : joinsPrev ? f->fin : joinsNext ? f->ini : f->iso;
        if (!forme) forme = f->iso;
        out.push_back({forme, {c}});
    }
    return out;
}

std::vector<Signe> ordonner(std::vector<Signe> s) {
    const std::size_t n = s.size();
    // The class of each sign: right-to-left (by its source character), Latin letter, digit, or
    // neutral (spaces, punctuation, signs).
    enum Classe { R, L, EN, N };
    std::vector<Classe> k(n, N);
    bool rtl = false, decide = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = s[i].source.empty() ? s[i].cp : s[i].source[0];
        // Digits first: the Arabic-Indic ones lie inside the right-to-left block yet read left
        // to right, and so do the Arabic decimal and thousands separators between them.
        k[i] = (chiffre(c) || exposant(c))      ? EN
               : (c == 0x066B || c == 0x066C)   ? N
               : estRtl(c)                      ? R
               : (latine(c) || gaucheAutre(c))  ? L
                                                : N;
        // The line's direction comes from its first Arabic or Latin character.
        if (!decide && (estRtl(c) || latine(c))) rtl = estRtl(c), decide = true;
    }
    // Neutrals between two signs of the same direction take it (a space between two Arabic
    // words, or between two Latin ones); in a right-to-left line digits count as
    // right-to-left there, so that "2 × 3" reads from the right as the line does.
    auto resoudre = [&](auto sens) {
        for (std::size_t i = 0; i < n;) {
            if (k[i] != N) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < n && k[j] == N) ++j;
            if (i > 0 && j < n && sens(k[i - 1]) != -1 && sens(k[i - 1]) == sens(k[j]))
                for (std::size_t m = i; m < j; ++m) k[m] = sens(k[i - 1]) == 0 ? R : L;
            i = j;
        }
    };
    if (!rtl) {
        resoudre([](Classe c) { return c == R ? 0 : -1; });
        for (std::size_t i = 0; i < n;) {
            if (k[i] != R) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < n && k[j] == R) ++j;
            std::reverse(s.begin() + long(i), s.begin() + long(j));
            i = j;
        }
        return s;
    }
    // A single separator between two digits belongs to the number ("0.023", "10 000", "1/2"),
    // and a percent sign after a digit reads with it.
    for (std::size_t i = 1; i + 1 < n; ++i)
        if (k[i] == N && separateurInterne(s[i].cp) && k[i - 1] == EN && k[i + 1] == EN) k[i] = EN;
    for (std::size_t i = 1; i < n; ++i)
        if (k[i] == N && s[i].cp == '%' && k[i - 1] == EN) k[i] = EN;
    resoudre([](Classe c) { return c == L ? 1 : (c == R || c == EN) ? 0 : -1; });
    // The whole line reversed, then each run of left-reading signs (Latin words, numbers)
    // turned back into reading order.
    std::reverse(s.begin(), s.end());
    std::reverse(k.begin(), k.end());
    for (std::size_t i = 0; i < n;) {
        if (k[i] != L && k[i] != EN) {
            // A mirrored bracket draws the other bracket and stands for it, so that copying
            // the text never turns a closing bracket elsewhere into an opening one.
            if (const char32_t m = miroir(s[i].cp); m != s[i].cp && s[i].source.size() == 1) s[i] = {m, {m}};
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && (k[j] == L || k[j] == EN)) ++j;
        std::reverse(s.begin() + long(i), s.begin() + long(j));
        i = j;
    }
    return s;
}

TexteArabe preparerArabe(std::string_view utf8) { return assembler(former(utf8)); }

TexteArabe preparerSansFormes(std::string_view utf8) {
    std::vector<Signe> signes;
    for (char32_t c : detail::decodeUtf8(utf8)) signes.push_back({c, {c}});
    return assembler(std::move(signes));
}

}  // namespace quorix::pdf
