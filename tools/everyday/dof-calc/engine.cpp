/*
 * Computes sharpness limits, diffraction, field of view and star-trail times for a camera setting.
 * The small formula functions check nothing; calculerProfondeur picks the sensor, refuses values
 * out of range, settles the circle of confusion, then calls them. Figures are rounded only as they
 * are stored, and later steps use the unrounded values, except for the circle of confusion, which
 * is rounded first and used that way throughout.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "money.h"

#include <algorithm>
#include <cmath>

namespace quorix::everyday {

using core::arrondi;
using engine::EngineError;

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// ---- Sensors ----------------------------------------------------------------------------

const std::vector<Capteur>& capteurs() {
    // The first entry must stay full frame, because calculerProfondeur takes front() for an
    // unknown id.
    static const std::vector<Capteur> v = {
        {"ff", "Plein format (24 × 36)", 36, 24},
        {"apsc-canon", "APS-C Canon", 22.3, 14.9},
        {"apsc", "APS-C (Sony / Nikon / Fuji)", 23.5, 15.6},
        {"mft", "Micro 4/3", 17.3, 13},
        {"un-pouce", "1 pouce", 13.2, 8.8},
        {"mf", "Moyen format 44 × 33", 44, 33},
        {"super35", "Super 35", 24.89, 18.66},
        {"s16", "Super 16", 12.52, 7.41},
        {"tel", "Téléphone (1/1,7 pouce)", 7.6, 5.7},
    };
    return v;
}

const std::vector<double>& ouvertures() {
    static const std::vector<double> v = {1, 1.2, 1.4, 1.8, 2, 2.8, 3.5, 4, 4.5, 5.6, 6.3, 8, 9, 11, 13, 16, 18, 22, 32};
    return v;
}

double diagonale(double largeur, double hauteur) { return std::sqrt(largeur * largeur + hauteur * hauteur); }
double facteurRecadrage(double largeur, double hauteur) { return diagonale(36, 24) / diagonale(largeur, hauteur); }
double cocZeiss(double largeur, double hauteur) { return diagonale(largeur, hauteur) / 1500; }
double pasPixelUm(double largeurMm, double pixels) { return largeurMm * 1000 / pixels; }

// ---- Depth of field ------------------------------------------------------------------------

Nettete profondeurDeChamp(double focale, double ouverture, double distanceM, double coc) {
    // The distance arrives in metres and is worked in millimetres like the focal length; results
    // are divided by 1000 on the way out.
    const double f = focale, s = distanceM * 1000;
    // For 50 mm, f/8 and c = 0.03: 2500 / 0.24 + 50 = 10466.7 mm, or 10.47 m.
    const double h = f * f / (ouverture * coc) + f;
    // Zeroes every field, so those skipped by the early return or by infinite sharpness read 0 and
    // must be judged by valide and infini.
    Nettete r{};
    r.hyperfocale = h / 1000;
    if (s <= f) return r;  // focused inside the lens: no image, only the hyperfocal means something
    r.valide = true;
    // At 3 m with the values above: 3000 × 10416.7 / 13366.7 = 2337.9 mm.
    const double proche = s * (h - f) / (s + h - 2 * f);
    r.proche = proche / 1000;
    r.avant = (s - proche) / 1000;
    r.grandissement = f / (s - f);
    // Decided before the far limit is computed: at s = h its divisor h − s is zero, and beyond
    // that the result would be negative.
    r.infini = s >= h;
    if (!r.infini) {
        const double loin = s * (h - f) / (h - s);
        r.lointain = loin / 1000;
        r.total = (loin - proche) / 1000;
        r.arriere = (loin - s) / 1000;
    }
    return r;
}

double diametreAiry(double ouverture, double lambdaMm) { return 2.44 * lambdaMm * ouverture; }
double ouvertureLimiteDiffraction(double coc, double lambdaMm) { return coc / (2.44 * lambdaMm); }
// Half the dimension over the focal length gives the half angle; it is doubled and turned from
// radians to degrees.
double angleDeChamp(double dimension, double focale) { return 2 * std::atan(dimension / (2 * focale)) * 180 / kPi; }
double couvertureA(double dimension, double focale, double distanceM) { return dimension * distanceM / focale; }

double regle500(double focale, double recadrage) { return 500 / (focale * recadrage); }
double regleNpf(double focale, double ouverture, double pasUm) { return (35 * ouverture + 30 * pasUm) / focale; }

// ---- The depth-of-field calculator ----------------------------------------------------------

namespace {
// The bounds are inclusive, and NaN or infinity is refused.
bool dans(double v, double min, double max) { return std::isfinite(v) && v >= min && v <= max; }
}  // namespace

ProfondeurResultat calculerProfondeur(const ProfondeurEntree& e) {
    double l = e.largeur, h = e.hauteur;
    if (e.capteur != "perso") {
        const auto& c = capteurs();
        const auto it = std::find_if(c.begin(), c.end(), [&](const Capteur& x) { return x.id == e.capteur; });
        // An unknown id is no error: it silently takes the first sensor, and the typed width and
        // height are ignored.
        const Capteur& choisi = it != c.end() ? *it : c.front();
        l = choisi.largeur;
        h = choisi.hauteur;
    }
    if (!dans(l, 1, 200) || !dans(h, 1, 200))
        throw EngineError("capteurInvalide", "La largeur et la hauteur du capteur doivent être comprises entre 1 et 200 mm.");
    if (!dans(e.focale, 1, 2000)) throw EngineError("focaleInvalide", "La focale doit être comprise entre 1 et 2 000 mm.");
    if (!dans(e.ouverture, 1, 32)) throw EngineError("ouvertureInvalide", "L'ouverture doit être comprise entre f/1 et f/32.");
    if (!dans(e.distance, 0.05, 10000))
        throw EngineError("distanceInvalide", "La distance de mise au point doit être comprise entre 0,05 et 10 000 m.");
    // The typed circle is checked only when it will be used; with cocAuto any value passes.
    if (!e.cocAuto && !(std::isfinite(e.coc) && e.coc > 0 && e.coc <= 1))
        throw EngineError("cocInvalide", "Le cercle de confusion doit être supérieur à 0 et au plus égal à 1 mm.");
    if (!dans(e.megapixels, 0.1, 1000))
        throw EngineError("definitionInvalide", "La définition du capteur doit être comprise entre 0,1 et 1 000 mégapixels.");

    ProfondeurResultat r{};
    r.largeur = l;
    r.hauteur = h;
    r.cocAuto = e.cocAuto;
    // Rounded before use so that the figures agree with the circle shown: on full frame 0.02884
    // becomes 0.0288, hence a hyperfocal distance of 10.9007 m at 50 mm f/8.
    const double demande = e.cocAuto ? arrondi(cocZeiss(l, h), 4) : e.coc;
    // A circle smaller than any real pixel would make every figure meaningless.
    r.coc = std::max(demande, 0.0005);
    // Only a typed circle can trigger this: even a 1 × 1 mm sensor gives 0.0009 automatically.
    r.cocRelevee = demande < 0.0005;

    r.nettete = profondeurDeChamp(e.focale, e.ouverture, e.distance, r.coc);
    // A reference, so the rounding below changes the result in place; valide and infini were
    // already decided on exact values.
    auto& n = r.nettete;
    n.hyperfocale = arrondi(n.hyperfocale, 4);
    // The sensor, the circle and the hyperfocal distance are set by now; all later figures stay at
    // zero.
    if (!n.valide) return r;
    n.proche = arrondi(n.proche, 4);
    n.avant = arrondi(n.avant, 4);
    n.grandissement = arrondi(n.grandissement, 6);
    if (!n.infini) {
        n.lointain = arrondi(n.lointain, 4);
        n.total = arrondi(n.total, 4);
        n.arriere = arrondi(n.arriere, 4);
    }

    const double airy = diametreAiry(e.ouverture);
    r.airy = arrondi(airy, 4);
    r.ouvertureLimite = arrondi(ouvertureLimiteDiffraction(r.coc), 1);
    // Compares the unrounded disk: at f/8 it is 0.0107 mm, under the full-frame 0.0288.
    r.diffraction = airy > r.coc;
    r.angleH = arrondi(angleDeChamp(l, e.focale), 1);
    r.angleV = arrondi(angleDeChamp(h, e.focale), 1);
    r.angleD = arrondi(angleDeChamp(diagonale(l, h), e.focale), 1);
    r.couvertureL = arrondi(couvertureA(l, e.focale, e.distance), 2);
    r.couvertureH = arrondi(couvertureA(h, e.focale, e.distance), 2);
    const double recadrage = facteurRecadrage(l, h);
    r.recadrage = arrondi(recadrage, 2);
    // Pixels across the width from the pixel count and the sensor's proportions.
    const double pixelsLargeur = std::sqrt(e.megapixels * 1e6 * l / h);
    // 24 megapixels on 36 × 24 give √(24e6 × 1.5) = 6000 pixels across, so a pitch of 6 µm.
    const double pas = pasPixelUm(l, pixelsLargeur);
    r.pasUm = arrondi(pas, 2);
    r.regle500 = arrondi(regle500(e.focale, recadrage), 1);
    // Takes the unrounded pitch: (35 × 8 + 30 × 6) / 50 = 9.2 s at 50 mm f/8.
    r.regleNpf = arrondi(regleNpf(e.focale, e.ouverture, pas), 1);
    return r;
}

}  // namespace quorix::everyday
