/*
 * Turns a tyre marking (width, series, rim) into its dimensions, then compares a second fitment
 * with it. calculerPneus validates the original fitment first, because the later ratios divide by
 * its diameter and circumference. The load index, the speed symbol and the candidate are optional:
 * what cannot be used leaves a null or drops its keys, without refusing the whole answer. Both
 * fitments go through the same geometry helper, and each computed result is also recorded as a
 * step showing its formula and operands.
 */
#include "engine.h"

#include "money.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

namespace {
// Only a positive value gets a sign added here; zero stays bare and a negative one is left to the
// number format.
std::string signe(const Format& f, double v, int d) { return (v > 0 ? "+" : "") + f.nf(v, d); }

constexpr Incomplet kPneusIncomplet{"incomplet", "Renseignez la monte d'origine : largeur, série et diamètre de jante."};
constexpr double kTolerance = 3;  // %, the usual diameter tolerance between two fitments
// ETRTO load index 75 to 120, kg per tyre.
const double kCharges[] = {387, 400, 412, 425, 437, 450, 462, 475, 487, 500, 515, 530, 545, 560, 580, 600,
                           615, 630, 650, 670, 690, 710, 730, 750, 775, 800, 825, 850, 875, 900, 925, 950,
                           975, 1000, 1030, 1060, 1090, 1120, 1150, 1180, 1215, 1250, 1285, 1320, 1360, 1400};
struct Vitesse {
    const char* symbole;
    double kmh;
};
// Ordered by speed, not by letter: H (210) stands between U (200) and V (240).
const std::vector<Vitesse> kVitesses = {{"L", 120}, {"M", 130}, {"N", 140}, {"P", 150}, {"Q", 160}, {"R", 170}, {"S", 180},
                                        {"T", 190}, {"U", 200}, {"H", 210}, {"V", 240}, {"W", 270}, {"Y", 300}};
const char* kPrudencePneus =
    "Ne montez que des dimensions autorisées pour votre véhicule (certificat d'immatriculation, documentation du "
    "constructeur) ; les indices de charge et de vitesse doivent être au moins ceux d'origine.";

// Lengths are in millimetres; `tours` is the number of turns per kilometre.
struct Geometrie {
    double flanc, diametre, rayon, circonference, tours;
};
// The series is the sidewall height as a percentage of the width, and the sidewall counts twice in
// the diameter. For 205/55 R16: 205 × 55 / 100 = 112.75, then 16 × 25.4 + 225.5 = 631.9 mm. The
// dimensions must be positive, since the circumference becomes a divisor.
Geometrie geometrie(double largeur, double serie, double jante) {
    const double flanc = largeur * serie / 100, diametre = jante * 25.4 + 2 * flanc, circ = kPi * diametre;
    return {flanc, diametre, diametre / 2, circ, 1e6 / circ};
}
Json jsonGeometrie(const Geometrie& g) {
    return {{"flanc", net(g.flanc)}, {"diametre", net(g.diametre)}, {"rayon", net(g.rayon)}, {"circonference", net(g.circonference)},
            {"toursParKm", net(g.tours)}};
}
}  // namespace

// The defaults include a second fitment and a speedometer reading, so a call without arguments
// already produces the full comparison.
const Json& defautsPneus() {
    static const Json d = {{"largeur", 205}, {"serie", 55}, {"jante", 16}, {"indiceCharge", 91}, {"indiceVitesse", "V"},
                           {"largeur2", 225}, {"serie2", 45}, {"jante2", 17}, {"compteur", 130}};
    return d;
}

Json presetsPneus() {
    Json charges = Json::array(), vitesses = Json::array();
    // The bound 46 is the length of kCharges, which covers indices 75 to 120 without a gap.
    // Extending the table means changing this bound and the range test in calculerPneus together.
    for (int i = 0; i < 46; ++i) charges.push_back({{"indice", 75 + i}, {"kg", kCharges[i]}});
    for (const auto& v : kVitesses) vitesses.push_back({{"symbole", v.symbole}, {"kmh", v.kmh}});
    return {{"defauts", defautsPneus()}, {"charges", charges}, {"vitesses", vitesses}, {"tolerance", kTolerance}, {"prudence", kPrudencePneus}};
}

Json calculerPneus(const Json& args) {
    const Saisie s(args, defautsPneus());
    const Format& f = s.format();
    // These three are required: the first one that is not positive ends the calculation with the
    // shared message, before anything is divided.
    const double largeur = s.positif("largeur", kPneusIncomplet), serie = s.positif("serie", kPneusIncomplet), jante = s.positif("jante", kPneusIncomplet);
    const Geometrie o = geometrie(largeur, serie, jante);
    const std::string marque = f.nfs(largeur, 1) + "/" + f.nfs(serie, 1) + " R" + f.nfs(jante, 1);

    Json etapes = Json::array();
    // 25.4 mm to the inch and a million millimetres to the kilometre are operands, written in
    // the page's number format.
    etapes.push_back(etape({"flanc", "Flanc", formule("{largeur} × {serie} / 100", {{"largeur", largeur}, {"serie", serie}}), o.flanc, "mm"}));
    etapes.push_back(etape({"diametre", "Diamètre", formule("{jante} × {pouce} + 2 × {flanc}", {{"jante", jante}, {"pouce", 25.4}, {"flanc", o.flanc}}),
                            o.diametre, "mm"}));
    etapes.push_back(etape({"circonference", "Circonférence", formule("π × {diametre}", {{"diametre", o.diametre}}), o.circonference, "mm"}));
    etapes.push_back(etape({"tours", "Tours par kilomètre", quotient(1e6, o.circonference), o.tours, ""}));

    Json r = {{"marque", marque}, {"origine", jsonGeometrie(o)},
              {"titre", texte("headline", "{mark} : diamètre {diameter}, circonférence {circumference}, {turns} tours par kilomètre.",
                              {{"mark", marque}, {"diameter", f.u(o.diametre, "mm")}, {"circumference", f.u(o.circonference, "mm")},
                               {"turns", f.nf(o.tours)}})},
              {"prudence", kPrudencePneus}, {"tolerance", kTolerance}};

    // Load and speed indices: looked up in the ETRTO tables; anything outside adds nothing.
    const double ic = s.nombre("indiceCharge");
    // Set to null first, so the key is present even when the index is not in the table.
    r["charge"] = nullptr;
    // `ic == ic` is false only for NaN. The whole-number and range tests must come before the cast
    // and the table access: 91.5 or 121 leaves `charge` null, while 91 reads entry 16, 615 kg.
    if (ic == ic && ic == std::floor(ic) && ic >= 75 && ic <= 120) {
        const double kg = kCharges[int(ic) - 75];
        r["charge"] = {{"indice", int(ic)}, {"kg", kg}, {"quatre", kg * 4}};
        r["chargeTexte"] = texte("load", "Indice de charge {index} : {kg} par pneu, {total} pour quatre pneus.",
                                 {{"index", f.nf0(ic)}, {"kg", f.u(kg, "kg", 0)}, {"total", f.u(kg * 4, "kg", 0)}});
    }
    const std::string iv = engine::text(s.args(), "indiceVitesse", defautsPneus()["indiceVitesse"].get<std::string>());
    // The symbol must match exactly, case included: "v" finds nothing.
    const auto v = std::find_if(kVitesses.begin(), kVitesses.end(), [&](const Vitesse& x) { return iv == x.symbole; });
    r["vitesse"] = nullptr;
    if (v != kVitesses.end()) {
        r["vitesse"] = {{"symbole", v->symbole}, {"kmh", v->kmh}};
        r["vitesseTexte"] = texte("speed", "Indice de vitesse {symbol} : jusqu'à {kmh} km/h.", {{"symbol", v->symbole}, {"kmh", f.nf0(v->kmh)}});
    }

    const double l2 = s.nombre("largeur2"), s2 = s.nombre("serie2"), j2 = s.nombre("jante2");
    // A comparison with NaN is false too, so any unusable dimension skips the whole candidate
    // block and its keys stay absent from the answer.
    if (l2 > 0 && s2 > 0 && j2 > 0) {
        const Geometrie c = geometrie(l2, s2, j2);
        const std::string marque2 = f.nfs(l2, 1) + "/" + f.nfs(s2, 1) + " R" + f.nfs(j2, 1);
        // Relative to the first argument, so the original must be passed first: 631.9 against
        // 634.3 gives +0.38 %.
        auto ecart = [](double a, double b) { return (b - a) / a * 100; };
        const double gap = ecart(o.diametre, c.diametre);
        // The verdict reads the gap as shown, to the hundredth: 3.00 % is within.
        const bool dans = std::fabs(core::arrondi(gap, 2)) <= kTolerance;
        const double compteur = s.nombre("compteur");
        // The speedometer reading is taken as proportional to wheel turns, so the real speed grows
        // with the circumference: 130 × 676.4 / 631.9 is about 139.15 km/h. The 0 only fills the
        // variable when there is no reading; the uses below test `compteur` before showing it.
        const double reelle = compteur > 0 ? compteur * c.circonference / o.circonference : 0;
        Json comparaison = Json::array();
        // Each row keeps the unrounded values. The gap in turns per kilometre has the opposite
        // sign to the gap in circumference, since a larger wheel turns less often.
        auto ligne = [&](const char* cle, double a, double b) {
            comparaison.push_back({{"cle", cle}, {"origine", net(a)}, {"candidat", net(b)}, {"ecart", net(ecart(a, b))}});
        };
        ligne("flanc", o.flanc, c.flanc);
        ligne("diametre", o.diametre, c.diametre);
        ligne("circonference", o.circonference, c.circonference);
        ligne("toursParKm", o.tours, c.tours);
        // Built as a named variable because the {mark} placeholder of its label has to be filled
        // before the step is converted.
        Etape d2{"diametreCandidat", "Diamètre de {mark}",
                 formule("{jante} × {pouce} + 2 × {flanc}", {{"jante", j2}, {"pouce", 25.4}, {"flanc", c.flanc}}), c.diametre, "mm"};
        d2.textesLibelle["mark"] = marque2;
        etapes.push_back(etape(d2));
        etapes.push_back(etape({"ecartDiametre", "Écart de diamètre",
                                formule("({candidat} − {origine}) / {origine} × 100", {{"candidat", c.diametre}, {"origine", o.diametre}}), gap, "%", 2, {}, true}));
        // The axle sits one radius above the ground, so the clearance changes by half the diameter
        // gap: (634.3 − 631.9) / 2 = 1.2 mm.
        etapes.push_back(etape({"garde", "Garde au sol", formule("({candidat} − {origine}) / 2", {{"candidat", c.diametre}, {"origine", o.diametre}}),
                                (c.diametre - o.diametre) / 2, "mm", 1, {}, true}));
        Json verdict;
        // One set of values serves the three possible verdicts; the texts without a speed simply
        // leave `read` and `actual` unused.
        const std::map<std::string, std::string> vv = {{"gap", signe(f, gap, 2)}, {"tolerance", f.nf0(kTolerance)},
                                                       {"read", f.nfs(compteur, 1)}, {"actual", f.nf(reelle, 1)}};
        if (dans)
            verdict = texte("withinTolerance",
                            "Écart de diamètre de {gap} % : dans la tolérance usuelle de {tolerance} %. Reste à vérifier que cette dimension figure "
                            "bien parmi les montes autorisées par le constructeur.", vv);
        else if (compteur > 0)
            verdict = texte("beyondTolerance",
                            "Écart de diamètre de {gap} % : au-delà de la tolérance usuelle de {tolerance} %. À {read} km/h lus au compteur, vous "
                            "rouleriez en réalité à {actual} km/h. Cette monte n'est pas interchangeable.", vv);
        else
            verdict = texte("beyondToleranceNoReading",
                            "Écart de diamètre de {gap} % : au-delà de la tolérance usuelle de {tolerance} %. Cette monte n'est pas interchangeable.", vv);
        if (compteur > 0)
            etapes.push_back(etape({"vitesseReelle", "Vitesse réelle",
                                    formule("{compteur} × {candidat} / {origine}", {{"compteur", compteur}, {"candidat", c.circonference}, {"origine", o.circonference}}),
                                    reelle, "km/h", 1}));
        r["candidat"] = jsonGeometrie(c);
        r["marqueCandidat"] = marque2;
        r["comparaison"] = comparaison;
        // Published without the rounding used for the verdict: a gap of 3.004 is reported as such,
        // yet `dansTolerance` is true.
        r["ecartDiametre"] = net(gap);
        r["garde"] = net((c.diametre - o.diametre) / 2);
        r["dansTolerance"] = dans;
        // Null rather than 0, so that a missing reading cannot pass for a real speed of zero.
        r["vitesseReelle"] = compteur > 0 ? Json(net(reelle)) : Json(nullptr);
        r["verdict"] = verdict;
        r["detail"] = verdict;
    }
    // Stored last, because the candidate block appends its own steps; an earlier assignment would
    // copy the list without them.
    r["etapes"] = etapes;
    return r;
}

}  // namespace quorix::building
