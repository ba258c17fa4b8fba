// Colour arithmetic of the colour converter and the contrast checker: notations, WCAG 2.1
// relative luminance and contrast, verdicts, and the search for the nearest compliant colour
// of the same hue and saturation. Shared by the two tools, whose entries are in
// color-convert/entry.cpp and contrast-check/entry.cpp.
//
// Colours come in as 8-bit sRGB channels, already read by the page from the platform's own
// CSS colour parser (which defines what a colour is); nothing here parses colour text.
// Channels outside 0 to 255 are clamped. Every function is pure and total.
#pragma once

#include <string>
#include <vector>

namespace quorix::text {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Hsl {
    double h = 0;  // degrees, 0 to 360 (exclusive)
    double s = 0;  // percent, 0 to 100
    double l = 0;  // percent, 0 to 100
};

inline constexpr double kSeuilAA = 4.5;       // AA body text
inline constexpr double kSeuilGrand = 3.0;    // AA large text, interface elements
inline constexpr double kSeuilAAA = 7.0;      // AAA body text

Hsl versHsl(const Rgb& c);
Rgb depuisHsl(const Hsl& c);  // channels rounded to whole numbers

// "#16a07d", "rgb(22, 160, 125)", "hsl(164, 76%, 36%)": lower-case hexadecimal, whole numbers.
std::string hexCouleur(const Rgb& c);
std::string rgbCouleur(const Rgb& c);
std::string hslCouleur(const Rgb& c);

// Relative luminance (0 to 1): channels linearised with the 0.03928 threshold, weighted
// 0.2126, 0.7152, 0.0722.
double luminance(const Rgb& c);
// (lighter + 0.05) / (darker + 0.05): 1 to 21, in either order.
double contraste(const Rgb& a, const Rgb& b);
// The ratio with two decimals and ":1", full stop as decimal mark ("21.00:1").
std::string texteRapport(double rapport);

struct Verdict {
    std::string cle;  // aaTexte, aaGrand, aaaTexte, interface
    double seuil = 0;
    bool conforme = false;
};

struct Correction {
    std::string cible;  // "texte" or "fond": the colour that was changed
    Rgb couleur;
    double rapport = 0;
};

struct Verification {
    double rapport = 1;
    std::string teinte;                   // accent (from 4.5), ambre (from 3), rouge
    std::vector<Verdict> verdicts;        // in display order
    std::vector<Correction> corrections;  // below 4.5 only: text first, then background
};

// Nearest colour to `couleur`, same hue and saturation, whose contrast with `autre` reaches
// 4.5: lightness moved by 1 to 100 points, away from the other colour first (lighter when
// `couleur` is the lighter one), then toward it, clamped to 0 to 100. None when no step works.
bool corrigerCouleur(const Rgb& couleur, const Rgb& autre, Correction& trouvee);

Verification verifierContraste(const Rgb& texte, const Rgb& fond);

}  // namespace quorix::text
