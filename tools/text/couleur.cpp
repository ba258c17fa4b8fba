/*
 * Converts between RGB channels and HSL, prints colours as CSS text, and measures and repairs the
 * contrast of a pair. verifierContraste takes the ratio from contraste, which rests on luminance
 * and lineaire, and compares it with the thresholds. Below kSeuilAA it runs corrigerCouleur once
 * for each colour, the other one held fixed. That search varies the lightness between versHsl and
 * depuisHsl and measures each rounded candidate again. No state is kept between calls.
 */
#include "couleur.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorix::text {

namespace {

int borne(int v) { return std::clamp(v, 0, 255); }
Rgb borne(const Rgb& c) { return {borne(c.r), borne(c.g), borne(c.b)}; }

double lineaire(int canal) {
    const double s = canal / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// Whole number of a non-negative value, halves upward (as the page's Math.round).
long entier(double v) { return static_cast<long>(std::floor(v + 0.5)); }

}  // namespace

Hsl versHsl(const Rgb& brut) {
    const Rgb c = borne(brut);
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double l = (max + min) / 2;
    Hsl out{0, 0, l * 100};
    // Greys leave here with hue and saturation 0; going on would divide by d = 0.
    if (max == min) return out;
    const double d = max - min;
    const double s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    double h;
    // With red highest and g < b the quotient is negative, so a full turn of 6 is added: (255, 0,
    // 1) gives 5.996, or 359.8 degrees.
    if (max == r) h = (g - b) / d + (g < b ? 6 : 0);
    else if (max == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    out.h = h * 60;
    out.s = s * 100;
    return out;
}

Rgb depuisHsl(const Hsl& c) {
    // Brings any finite hue into one turn: -30 becomes 330, and 360 becomes 0.
    const double h = std::fmod(std::fmod(c.h, 360.0) + 360.0, 360.0) / 360.0;
    const double s = std::clamp(c.s, 0.0, 100.0) / 100, l = std::clamp(c.l, 0.0, 100.0) / 100;
    auto canal = [](double p, double q, double t) {
        // The caller shifts the hue by a third at most, so one correction either way is enough.
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 1.0 / 2) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    double r = l, g = l, b = l;
    if (s > 0) {
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double p = 2 * l - q;
        r = canal(p, q, h + 1.0 / 3);
        g = canal(p, q, h);
        b = canal(p, q, h - 1.0 / 3);
    }
    return borne(Rgb{static_cast<int>(entier(r * 255)), static_cast<int>(entier(g * 255)),
                     static_cast<int>(entier(b * 255))});
}

std::string hexCouleur(const Rgb& brut) {
    const Rgb c = borne(brut);
    // Seven characters and the terminator fit exactly, because clamped channels need no more than
    // two digits.
    char t[8];
    std::snprintf(t, sizeof t, "#%02x%02x%02x", c.r, c.g, c.b);
    return t;
}

std::string rgbCouleur(const Rgb& brut) {
    const Rgb c = borne(brut);
    return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

std::string hslCouleur(const Rgb& c) {
    const Hsl h = versHsl(c);
    return "hsl(" + std::to_string(entier(h.h) % 360) + ", " + std::to_string(entier(h.s)) + "%, " +
           std::to_string(entier(h.l)) + "%)";
}

double luminance(const Rgb& brut) {
    const Rgb c = borne(brut);
    return 0.2126 * lineaire(c.r) + 0.7152 * lineaire(c.g) + 0.0722 * lineaire(c.b);
}

double contraste(const Rgb& a, const Rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string texteRapport(double rapport) {
    char t[32];
    std::snprintf(t, sizeof t, "%.2f:1", rapport);
    return t;
}

bool corrigerCouleur(const Rgb& couleur, const Rgb& autre, Correction& trouvee) {
    const Hsl depart = versHsl(couleur);
    const double sens = luminance(couleur) > luminance(autre) ? 1.0 : -1.0;
    for (int pas = 1; pas <= 100; ++pas) {
        // Both directions are tried at one distance before the next, so the first hit is the
        // smallest lightness step; at equal distance, sens wins.
        for (const double direction : {sens, -sens}) {
            Hsl essai = depart;
            essai.l = std::clamp(depart.l + direction * pas, 0.0, 100.0);
            const Rgb candidat = depuisHsl(essai);
            // Measured after rounding to whole channels, so the reported ratio belongs to the
            // colour returned.
            const double r = contraste(candidat, autre);
            if (r >= kSeuilAA) {
                trouvee.couleur = candidat;
                trouvee.rapport = r;
                return true;
            }
        }
    }
    return false;
}

Verification verifierContraste(const Rgb& texte, const Rgb& fond) {
    Verification v;
    v.rapport = contraste(texte, fond);
    // The unrounded ratio decides: 4.499 prints as "4.50:1" but is still "ambre".
    v.teinte = v.rapport >= kSeuilAA ? "accent" : v.rapport >= kSeuilGrand ? "ambre" : "rouge";
    const std::pair<const char*, double> seuils[] = {
        {"aaTexte", kSeuilAA}, {"aaGrand", kSeuilGrand}, {"aaaTexte", kSeuilAAA}, {"interface", kSeuilGrand}};
    for (const auto& [cle, seuil] : seuils) v.verdicts.push_back({cle, seuil, v.rapport >= seuil});
    if (v.rapport < kSeuilAA) {
        Correction c;
        if (corrigerCouleur(texte, fond, c)) {
            c.cible = "texte";
            v.corrections.push_back(c);
        }
        // Reusing c is fine: push_back stored a copy, and a successful search overwrites the
        // colour and ratio.
        if (corrigerCouleur(fond, texte, c)) {
            c.cible = "fond";
            v.corrections.push_back(c);
        }
    }
    return v;
}

}  // namespace quorix::text
