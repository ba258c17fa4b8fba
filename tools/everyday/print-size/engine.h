// Print size and resolution: the size a picture prints at, the pixels a paper size needs,
// or the resolution a picture gives on a paper, against what the eye resolves at the
// viewing distance.
//
// The print formulas (ppiPourDistance…) each follow their definition and trust their
// input; ppiPourDistance is what an eye resolving one arc-minute needs at that distance.
// calculerImpression(e) checks its input first. Safe for untrusted input: pixels outside
// 1…1 000 000 (size and resolution modes) give an EngineError with code
// "pixelsInvalides", a resolution outside 10…2 400 ppi (size and pixels modes)
// "ppiInvalide", a paper not above zero or beyond 10⁶ mm (pixels and resolution modes)
// "formatInvalide", a viewing distance outside 0.05…50 m "distanceInvalide", a bleed
// outside 0…1 000 mm "fondPerduInvalide", and figures too large to compute "horsLimites",
// never a crash.
#pragma once

#include <string>
#include <vector>

namespace quorix::everyday {

// ---- Print ------------------------------------------------------------------------------

double ppiPourDistance(double metres);  // what an eye resolving 1 arc-minute needs at that distance
double pxVersMm(double px, double ppi);
double mmVersPx(double mm, double ppi);
double ppiDe(double px, double mm);

// ---- The calculator ---------------------------------------------------------------------

struct FormatPapier {
    std::string id;   // "a4", "photo-10x15"…
    std::string nom;
    double largeur, hauteur;  // mm, portrait
};
const std::vector<FormatPapier>& formatsPapier();

enum class ModeImpression { Taille, Pixels, Resolution };
struct ImpressionEntree {
    ModeImpression mode = ModeImpression::Taille;
    double pxLargeur = 6000, pxHauteur = 4000;
    double ppi = 300;                           // 10…2400 (size and pixels modes)
    double mmLargeur = 300, mmHauteur = 200;    // the paper (pixels and resolution modes)
    double distance = 0.35;                     // m, 0.05…50
    double fondPerdu = 0;                       // mm on each side, ≥ 0
};
struct ImpressionResultat {
    double pxLargeur, pxHauteur;    // pixels mode: ceil of the exact value, so nothing is cropped
    double mmLargeur, mmHauteur;    // two decimals
    double ppi;                     // obtained, one decimal
    double ppiNecessaire;           // at the viewing distance, whole
    double marge;                   // obtained ÷ needed, two decimals
    std::string verdict;            // "suffisant" (≥ 1), "acceptable" (≥ 0.7), "insuffisant"
    double ppiA2m;                  // what would do at 2 m
    double megapixels;              // two decimals
    double pxFondPerduL, pxFondPerduH;
    double ppi03, ppi1, ppi3, ppi10;
    double px300L, px300H, px150L, px150H;
};
// Refusals: "pixelsInvalides", "ppiInvalide", "formatInvalide", "distanceInvalide", "fondPerduInvalide".
// In resolution mode the paper is turned to the picture's orientation before comparing.
ImpressionResultat calculerImpression(const ImpressionEntree& e);

}  // namespace quorix::everyday
