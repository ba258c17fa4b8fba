// Depth of field: the near and far limits of sharpness, the hyperfocal distance,
// diffraction, the field of view and the star-trail rules of a camera, lens and focus
// distance.
//
// The formulas (sensor geometry, depth of field, diffraction, field of view, star trails)
// are plain functions of their inputs, each checkable against published values on its
// own; they trust their input. Lengths are in millimetres unless the name says otherwise;
// distances given to and returned by the depth of field are in metres.
//
// calculerProfondeur(e) is the calculator: it checks its input, takes the sensor from
// capteurs() (an unknown id falls back to full frame) or as typed ("perso"), and rounds
// the figures it returns. Safe for untrusted input: a sensor side outside 1…200 mm gives
// an EngineError with code "capteurInvalide", a focal length outside 1…2 000 mm
// "focaleInvalide", an aperture outside f/1…f/32 "ouvertureInvalide", a focus distance
// outside 0.05…10 000 m "distanceInvalide", a typed circle of confusion not above zero or
// beyond 1 mm "cocInvalide", a sensor definition outside 0.1…1 000 megapixels
// "definitionInvalide", never a crash and never NaN or infinity.
#pragma once

#include <string>
#include <vector>

namespace quorix::everyday {

// ---- Sensors ----------------------------------------------------------------------------

struct Capteur {
    std::string id;   // "ff", "apsc", "mft"…
    std::string nom;  // French name
    double largeur, hauteur;  // mm; the diagonal is always computed
};
const std::vector<Capteur>& capteurs();  // full frame first, the fallback

// The apertures offered, f/1 … f/32.
const std::vector<double>& ouvertures();

double diagonale(double largeur, double hauteur);
double facteurRecadrage(double largeur, double hauteur);  // full-frame diagonal ÷ this one
double cocZeiss(double largeur, double hauteur);          // diagonal ÷ 1500 (0.0288 mm on full frame)
double pasPixelUm(double largeurMm, double pixels);       // pixel pitch in µm

// ---- Depth of field ------------------------------------------------------------------------

constexpr double kLongueurOndeMm = 550e-6;  // green light, where the eye is most sensitive

struct Nettete {
    bool valide;            // false when the focus distance is not beyond the focal length
    double hyperfocale;     // m: H = f²/(N·c) + f
    double proche;          // m: s(H − f)/(s + H − 2f)
    double lointain;        // m; meaningless when infini
    bool infini;            // s ≥ H: sharp to infinity
    double total, avant, arriere;  // m: far − near, s − near, far − s (total and back meaningless when infini)
    double grandissement;   // f/(s − f)
};
// Focal and circle of confusion in mm, distance in m. Trusts its input: the calculator
// below checks the ranges.
Nettete profondeurDeChamp(double focale, double ouverture, double distanceM, double coc);

double diametreAiry(double ouverture, double lambdaMm = kLongueurOndeMm);           // 2.44 λ N, mm
double ouvertureLimiteDiffraction(double coc, double lambdaMm = kLongueurOndeMm);  // coc / (2.44 λ)
double angleDeChamp(double dimension, double focale);                 // degrees: 2·atan(d / 2f)
double couvertureA(double dimension, double focale, double distanceM);  // m: d × distance / f

// Star trails: the longest exposure before stars streak, in seconds.
double regle500(double focale, double recadrage);                  // 500 / (f × crop)
double regleNpf(double focale, double ouverture, double pasUm);    // (35 N + 30 p) / f

// ---- The depth-of-field calculator ----------------------------------------------------------

struct ProfondeurEntree {
    std::string capteur = "ff";        // an id of capteurs(), or "perso" for largeur × hauteur
    double largeur = 36, hauteur = 24; // mm, 1…200 (custom sensor)
    double focale = 50;                // mm, 1…2000
    double ouverture = 8;              // f-number, 1…32
    double distance = 3;               // m, 0.05…10 000
    bool cocAuto = true;               // Zeiss convention, rounded to 4 decimals
    double coc = 0.029;                // mm, > 0 and ≤ 1 when typed; never below 0.0005 used
    double megapixels = 24;            // 0.1…1000, for the pixel pitch of the NPF rule
};
struct ProfondeurResultat {
    Nettete nettete;
    double largeur, hauteur;       // the sensor used
    double coc;                    // the circle of confusion used
    bool cocAuto;
    bool cocRelevee;               // a typed value below 0.0005 mm was raised to it
    double airy;                   // mm, four decimals
    double ouvertureLimite;        // f-number, one decimal
    bool diffraction;              // the Airy disk exceeds the circle of confusion
    double angleH, angleV, angleD; // degrees, one decimal
    double couvertureL, couvertureH;  // m at the focus distance, two decimals
    double recadrage;              // two decimals
    double pasUm;                  // two decimals
    double regle500, regleNpf;     // seconds, one decimal
};
// Refusals: "capteurInvalide", "focaleInvalide", "ouvertureInvalide", "distanceInvalide",
// "cocInvalide", "definitionInvalide". A focus distance not beyond the focal length is no
// refusal: the result is invalid and only the hyperfocal distance is meaningful.
ProfondeurResultat calculerProfondeur(const ProfondeurEntree& e);

}  // namespace quorix::everyday
