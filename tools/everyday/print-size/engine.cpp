/*
 * Works out the missing one of three figures, printed size, pixel count or resolution, from the
 * other two, then judges the resolution against what the eye needs at the viewing distance. The
 * small formulas do the conversions without checking anything, so calculerImpression validates its
 * input before calling them. It keeps its working values unrounded and rounds only as it fills the
 * result. The paper list is separate data that the calculation never reads: callers copy a
 * format's millimetres into the input.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorix::everyday {

using core::arrondi;
using engine::EngineError;

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// ---- Print ------------------------------------------------------------------------------

double ppiPourDistance(double metres) {
    // The distance goes from metres to inches, since the answer is in pixels per inch.
    const double pouces = metres * 1000 / 25.4;
    const double demiMinute = 0.5 / 60 * kPi / 180;
    // One pixel spans twice the tangent of half an arc-minute at that distance. At 0.35 m, or
    // 13.78 inches, this is about 0.00401 inch, hence 249.5 pixels per inch.
    return 1 / (2 * pouces * std::tan(demiMinute));
}
double pxVersMm(double px, double ppi) { return px / ppi * 25.4; }
double mmVersPx(double mm, double ppi) { return mm / 25.4 * ppi; }
double ppiDe(double px, double mm) { return px / (mm / 25.4); }

// ---- The calculator ---------------------------------------------------------------------

const std::vector<FormatPapier>& formatsPapier() {
    static const std::vector<FormatPapier> v = {
        {"a0", "A0", 841, 1189},          {"a1", "A1", 594, 841},           {"a2", "A2", 420, 594},
        {"a3", "A3", 297, 420},           {"a4", "A4", 210, 297},           {"a5", "A5", 148, 210},
        {"a6", "A6", 105, 148},           {"photo-10x15", "10 × 15 cm", 100, 150}, {"photo-13x18", "13 × 18 cm", 130, 180},
        {"photo-20x30", "20 × 30 cm", 200, 300}, {"tirage-30x40", "30 × 40 cm", 300, 400}, {"poster-50x70", "50 × 70 cm", 500, 700},
        {"poster-60x90", "60 × 90 cm", 600, 900}, {"grand-100x150", "100 × 150 cm", 1000, 1500}, {"panneau-4x3", "4 × 3 m", 4000, 3000},
    };
    // The list is built once and lives until the program ends, so callers may keep references and
    // iterators into it.
    return v;
}

namespace {
// ceil that forgives the last bit of binary noise: 2480.0000000001 px is 2480 px.
double plafond(double v) { return std::ceil(v - 1e-9); }
}  // namespace

ImpressionResultat calculerImpression(const ImpressionEntree& e) {
    // Each mode computes one figure and takes the other two as input, so only the two it reads are
    // validated; the third may hold anything.
    const bool avecPixels = e.mode != ModeImpression::Pixels;
    const bool avecPapier = e.mode != ModeImpression::Taille;
    const bool avecPpi = e.mode != ModeImpression::Resolution;
    // The ranges are written as a negated "is inside", because every comparison with NaN is false:
    // NaN is then refused, where a test for "is outside" would let it through.
    if (avecPixels && !(e.pxLargeur >= 1 && e.pxHauteur >= 1 && e.pxLargeur <= 1e6 && e.pxHauteur <= 1e6))
        throw EngineError("pixelsInvalides", "Indiquez une largeur et une hauteur en pixels comprises entre 1 et 1 000 000.");
    if (avecPpi && !(e.ppi >= 10 && e.ppi <= 2400)) throw EngineError("ppiInvalide", "La résolution doit être comprise entre 10 et 2 400 ppp.");
    if (avecPapier && !(e.mmLargeur > 0 && e.mmHauteur > 0 && e.mmLargeur <= 1e6 && e.mmHauteur <= 1e6))
        throw EngineError("formatInvalide", "Indiquez une largeur et une hauteur de papier supérieures à zéro.");
    if (!(e.distance >= 0.05 && e.distance <= 50)) throw EngineError("distanceInvalide", "La distance de vue doit être comprise entre 0,05 et 50 m.");
    if (!(e.fondPerdu >= 0 && e.fondPerdu <= 1000)) throw EngineError("fondPerduInvalide", "Le fond perdu doit être compris entre 0 et 1 000 mm.");

    ImpressionResultat r{};
    double pxL = e.pxLargeur, pxH = e.pxHauteur, mmL = e.mmLargeur, mmH = e.mmHauteur, ppi = e.ppi;
    switch (e.mode) {
        case ModeImpression::Taille:
            mmL = pxVersMm(pxL, ppi);
            mmH = pxVersMm(pxH, ppi);
            break;
        case ModeImpression::Pixels:
            // Rounded up so that the picture covers the whole paper: 210 mm at 300 ppi is 2480.3
            // pixels, so 2481.
            pxL = plafond(mmVersPx(mmL, ppi));
            pxH = plafond(mmVersPx(mmH, ppi));
            break;
        case ModeImpression::Resolution:
            // Turns the paper when its orientation differs from the picture's: 6000 × 4000 on 210
            // × 297 becomes 297 × 210. A square counts as landscape on either side of the test.
            if ((pxL >= pxH) != (mmL >= mmH)) std::swap(mmL, mmH);
            // The weaker axis sets the resolution: 6000 pixels over 297 mm give 513 ppi, 4000 over
            // 210 mm give 483.8, and 483.8 is kept.
            ppi = std::min(ppiDe(pxL, mmL), ppiDe(pxH, mmH));
            break;
    }
    r.pxLargeur = pxL;
    r.pxHauteur = pxH;
    r.mmLargeur = arrondi(mmL, 2);
    r.mmHauteur = arrondi(mmH, 2);
    r.ppi = arrondi(ppi, 1);
    const double besoin = ppiPourDistance(e.distance);
    r.ppiNecessaire = arrondi(besoin, 0);
    const double marge = ppi / besoin;
    r.marge = arrondi(marge, 2);
    // Judged on the unrounded ratio, not on the figure displayed: 174 ppi at 0.35 m gives 0.697,
    // shown as 0.7 yet "insuffisant".
    r.verdict = marge >= 1 ? "suffisant" : marge >= 0.7 ? "acceptable" : "insuffisant";
    r.ppiA2m = arrondi(ppiPourDistance(2), 0);
    r.megapixels = arrondi(pxL * pxH / 1e6, 2);
    // The bleed is added on both sides: 210 mm with 3 mm of bleed is 216 mm, which at 300 ppi
    // takes 2552 pixels.
    r.pxFondPerduL = plafond(mmVersPx(mmL + 2 * e.fondPerdu, ppi));
    r.pxFondPerduH = plafond(mmVersPx(mmH + 2 * e.fondPerdu, ppi));
    r.ppi03 = arrondi(ppiPourDistance(0.3), 0);
    r.ppi1 = arrondi(ppiPourDistance(1), 0);
    r.ppi3 = arrondi(ppiPourDistance(3), 0);
    r.ppi10 = arrondi(ppiPourDistance(10), 0);
    r.px300L = plafond(mmVersPx(mmL, 300));
    r.px300H = plafond(mmVersPx(mmH, 300));
    r.px150L = plafond(mmVersPx(mmL, 150));
    r.px150H = plafond(mmVersPx(mmH, 150));
    // In resolution mode a paper may be as close to zero as a double allows, and dividing by it
    // can overflow, hence this check on the way out.
    for (double v : {r.mmLargeur, r.mmHauteur, r.ppi, r.megapixels, r.pxFondPerduL, r.pxFondPerduH, r.px300L, r.px300H}) exigerFini(v);
    return r;
}

}  // namespace quorix::everyday
