/*
 * Checks a cable section against two criteria, the voltage drop over its length and the rating of
 * its protection, and derives the smallest commercial section meeting both. calculerSectionCable
 * first settles current, section and rating, from a listed circuit or from free input, then
 * evaluates the criteria and words the verdicts. calibreMaximal reads the rating tables in one
 * direction, and sectionPourCalibre inverts it by trying sections in ascending order. A derived
 * section of 0 means that no commercial size is enough, and the texts test for it. Assumptions and
 * steps are collected along the way and feed the closing note.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

namespace {

// Rating and design current are kept apart because they may differ: the charging point draws 32 A
// behind a 40 A breaker. The voltage drop uses the current, the protection check uses the rating.
struct Circuit {
    const char* cle;
    double section, disjoncteur, courant;  // mm², A, A
    const char* libelle;
};
// The zeros of "libre" do not enter the calculation, which reads the form for that key and takes
// only the label from here. In the other rows the current does not exceed the breaker, so the
// later rating alert can be limited to free input.
const std::vector<Circuit> kCircuits = {
    {"libre", 0, 0, 0, "Saisie libre"},
    {"eclairage", 1.5, 10, 10, "Éclairage"},
    {"prises8", 1.5, 16, 16, "Prises 16 A (jusqu'à 8)"},
    {"prises12", 2.5, 20, 20, "Prises 16 A (jusqu'à 12)"},
    {"specialise", 2.5, 20, 20, "Circuit spécialisé (lave-linge, four, lave-vaisselle…)"},
    {"plaque", 6, 32, 32, "Plaque de cuisson monophasée"},
    {"volets", 1.5, 16, 16, "Volets roulants"},
    {"borne", 6, 40, 32, "Borne de recharge 7,4 kW"},
};

struct Limite {
    double pourcentage;
    const char* libelle;
};
// Must cover the values accepted for `limite` in calculerSectionCable, where the matching row is
// dereferenced without a check for a miss.
const std::vector<Limite> kLimites = {{3, "Éclairage, réseau public"},
                                      {5, "Autres usages, réseau public"},
                                      {6, "Éclairage, poste privé HTA"},
                                      {8, "Autres usages, poste privé"}};

// Has to stay in ascending order: the lookups keep the last section that fits or stop at the first
// that suffices, and the chart stops past 50. The two rating arrays below are read with the same
// index, so all three need the same length and order.
const std::vector<double> kSections = {1.5, 2.5, 4, 6, 10, 16, 25, 35, 50, 70, 95, 120};

// Protection against the section, copper conductors, usual French domestic table: the
// largest rating allowed on each section, for a circuit breaker and for a gG fuse.
//   section mm²   1.5  2.5   4   6   10  16  25  35   50   70   95  120
//   breaker A      16   20  25  32   40  63  80 100  125  160  200  250
//   fuse A         10   16  20  25   32  50  63  80  100  125  160  200
// The first six columns are the ones every domestic installer applies; the larger
// sections keep a conservative rating below their current-carrying capacity in an
// ordinary installation method. Aluminium carries less current than copper: it takes the
// commercial section one step above the copper one.
const double kDisjoncteur[] = {16, 20, 25, 32, 40, 63, 80, 100, 125, 160, 200, 250};
const double kFusible[] = {10, 16, 20, 25, 32, 50, 63, 80, 100, 125, 160, 200};

constexpr Incomplet kIncomplet{"incomplet", "Saisissez la tension, la longueur, l’intensité et la section pour obtenir la chute de tension."};

// Repeats ratings from the tables above in prose; a changed figure has to be changed here and in
// the note's reference text too.
const char* kPrudence =
    "Calcul indicatif. La section est vérifiée sur deux critères : la chute de tension (réactance négligée) et le calibre "
    "de la protection, d'après le tableau usuel des circuits domestiques en cuivre (disjoncteur : 1,5 mm² jusqu'à 16 A, "
    "2,5 mm² jusqu'à 20 A, 4 mm² jusqu'à 25 A, 6 mm² jusqu'à 32 A, 10 mm² jusqu'à 40 A, 16 mm² jusqu'à 63 A ; fusible : "
    "10, 16, 20 et 25 A de 1,5 à 6 mm²) ; l'aluminium prend la section du dessus. Le mode de pose, la température et le "
    "regroupement des câbles peuvent imposer davantage. Faites valider l'installation par un électricien qualifié.";

std::string fmtSection(const Format& f, double s) { return f.nfs(s, 1) + "\u00a0mm²"; }
// Decimals of a commercial section: 1.5 and 2.5 take one, the others none.
int decimalesSection(double s) { return s == std::floor(s) ? 0 : 1; }

}  // namespace

// Uses the row of the largest commercial section not above the given one, so an in-between size
// counts as the smaller: 3 mm² of copper is read as 2.5 and allows a 20 A breaker. A section over
// 120 mm² keeps the last row, and 0 is returned when no row applies.
double calibreMaximal(double section, bool fusible, bool aluminium) {
    int rang = -1;
    for (int i = 0; i < int(kSections.size()); ++i)
        if (kSections[std::size_t(i)] <= section + 1e-9) rang = i;
    // Aluminium gets the rating of the row before: 2.5 mm² takes copper's figure for 1.5 mm², 16 A
    // with a breaker. At 1.5 mm² the index falls to -1, which the next test keeps out of the
    // arrays.
    if (aluminium) --rang;
    if (rang < 0) return 0;
    return fusible ? kFusible[rang] : kDisjoncteur[rang];
}

// Goes through calibreMaximal so that both directions share one rule, the aluminium shift
// included. A 32 A breaker gives 6 mm² in copper and 10 mm² in aluminium; 0 means that even 120
// mm² is not enough.
double sectionPourCalibre(double calibre, bool fusible, bool aluminium) {
    for (double s : kSections)
        if (calibreMaximal(s, fusible, aluminium) >= calibre - 1e-9) return s;
    return 0;
}

const Json& defautsSectionCable() {
    static const Json d = {{"circuit", "prises12"}, {"reseau", "mono"}, {"tension", 230}, {"entree", "intensite"}, {"intensite", 20},
                           {"puissance", 4600}, {"cosphi", 1}, {"longueur", 20}, {"conducteur", "cuivre"}, {"section", 2.5},
                           {"limite", 5}, {"protection", 0}, {"protectionType", "disjoncteur"}};
    return d;
}

Json presetsSectionCable() {
    Json circuits = Json::array(), limites = Json::array(), protections = Json::array();
    for (const auto& c : kCircuits)
        circuits.push_back({{"cle", c.cle}, {"section", c.section}, {"disjoncteur", c.disjoncteur}, {"courant", c.courant}, {"libelle", c.libelle}});
    for (const auto& l : kLimites) limites.push_back({{"valeur", l.pourcentage}, {"libelle", l.libelle}});
    for (std::size_t i = 0; i < kSections.size(); ++i)
        protections.push_back({{"section", kSections[i]}, {"disjoncteur", kDisjoncteur[i]}, {"fusible", kFusible[i]}});
    // The voltages and resistivities are literals here and again in calculerSectionCable, so they
    // have to be changed in both places to keep the published values equal to the ones used.
    return {{"defauts", defautsSectionCable()},
            {"circuits", circuits},
            {"reseaux", {{{"cle", "mono"}, {"tension", 230}, {"libelle", "Monophasé 230 V"}}, {{"cle", "tri"}, {"tension", 400}, {"libelle", "Triphasé 400 V"}}}},
            {"conducteurs", {{{"cle", "cuivre"}, {"rho", 0.023}, {"libelle", "Cuivre"}}, {{"cle", "aluminium"}, {"rho", 0.037}, {"libelle", "Aluminium"}}}},
            {"limites", limites},
            {"sections", kSections},
            {"protections", protections},
            {"prudence", kPrudence}};
}

Json calculerSectionCable(const Json& args) {
    const Saisie s(args, defautsSectionCable());
    const Format& f = s.format();
    std::vector<std::string> cles;
    for (const auto& c : kCircuits) cles.push_back(c.cle);
    const std::string cle = s.choix("circuit", cles);
    const Circuit& circuit = *std::find_if(kCircuits.begin(), kCircuits.end(), [&](const Circuit& c) { return cle == c.cle; });
    const bool libre = cle == "libre";
    const std::string reseau = s.choix("reseau", {"mono", "tri"});
    const bool tri = reseau == "tri";
    // The voltage follows the network unless the caller gives one.
    const double U = args.contains("tension") ? s.positif("tension", kIncomplet) : (tri ? 400 : 230);
    const double L = s.positif("longueur", kIncomplet);
    const std::string conducteur = s.choix("conducteur", {"cuivre", "aluminium"});
    const bool alu = conducteur == "aluminium";
    const double rho = alu ? 0.037 : 0.023;
    const double limite = s.choixNombre("limite", {3, 5, 6, 8});
    // The length is one way. Single phase counts the outgoing and return conductors, hence 2; in a
    // balanced three-phase circuit the drop between phases takes √3.
    const double k = tri ? std::sqrt(3.0) : 2.0;

    Json hyps = Json::array(), etapes = Json::array();
    using chiffre::nfs;
    // Records an assumption under the name of its input field and derives the phrase key from that
    // name. Figures placed in phrases are formatted by `chiffre`, those in the answer's texts by
    // the request's Format `f`.
    auto hs = [&](const std::string& c, const char* lib, Json v, const std::string& u = "") {
        hyps.push_back(hypothese(s, c, phrase("hyp_" + c, lib), std::move(v), u));
    };
    hs("circuit", "Circuit", phrase(std::string("circuit_") + circuit.cle, circuit.libelle));
    hs("reseau", "Réseau", tri ? phrase("tri", "Triphasé 400 V") : phrase("mono", "Monophasé 230 V"));
    hs("tension", "Tension", nfs(U), "V");

    // Left unset because both branches below assign all three. A listed circuit keeps `fusible`
    // false and `calibreSaisi` true, since its rating is that of a breaker.
    double I, S, calibre;
    bool fusible = false, calibreSaisi = true;
    if (libre) {
        const std::string entree = s.choix("entree", {"intensite", "puissance"});
        if (entree == "intensite") {
            I = s.positif("intensite", kIncomplet);
            hs("intensite", "Intensité", nfs(I), "A");
        } else {
            const double P = s.positif("puissance", kIncomplet);
            const double c = s.nombre("cosphi");
            // `c == c` fails only for NaN, which then counts as 1. The clamp keeps the divisor
            // below away from zero: 4600 W at 230 V gives 20 A with a factor of 1, and at most ten
            // times that.
            const double cosphi = c == c ? std::clamp(c, 0.1, 1.0) : 1.0;
            I = tri ? P / (std::sqrt(3.0) * U * cosphi) : P / (U * cosphi);
            hs("puissance", "Puissance", nfs(P), "W");
            hs("cosphi", "Facteur de puissance (cos φ)", nfs(cosphi));
            etapes.push_back(etape({"intensite", "Intensité",
                                    formule(tri ? "{P} / (√3 × {U} × {c})" : "{P} / ({U} × {c})", {{"P", P}, {"U", U}, {"c", cosphi}}), I, "A", 2}));
        }
        S = s.positif("section", kIncomplet);
        const double p = s.positifOuNul("protection");
        fusible = s.choix("protectionType", {"disjoncteur", "fusible"}) == "fusible";
        calibreSaisi = p > 0;
        // Without a rating the current takes its place, so the table still yields a minimum
        // section; `calibreSaisi` then switches the wording from protection to current.
        calibre = calibreSaisi ? p : I;
        hs("section", "Section", nfs(S, 1), "mm²");
        if (calibreSaisi) {
            hs("protection", "Calibre de la protection", nfs(p), "A");
            hs("protectionType", "Protection", fusible ? phrase("val_fusible", "Fusible") : phrase("val_disjoncteur", "Disjoncteur"));
        }
    } else {
        I = circuit.courant;
        S = circuit.section;
        calibre = circuit.disjoncteur;
        hyps.push_back(proposee("intensite", phrase("hyp_courantCircuit", "Courant d'emploi du circuit"), nfs(I), "A"));
        hyps.push_back(proposee("section", phrase("hyp_sectionCircuit", "Section du circuit"), nfs(S, 1), "mm²"));
        hyps.push_back(proposee("protection", phrase("hyp_disjoncteurCircuit", "Disjoncteur du circuit"), nfs(calibre), "A"));
    }
    hs("longueur", "Longueur (aller simple)", nfs(L), "m");
    hs("conducteur", "Conducteur", alu ? phrase("aluminium", "Aluminium") : phrase("cuivre", "Cuivre"));
    hyps.push_back(proposee("rho", phrase("hyp_rho", "Résistivité du conducteur"), chiffre::nf(rho, 3), "Ω·mm²/m"));
    hs("limite", "Chute de tension admise",
       phrase("val_limite", "{value} % ({label})",
              {{"value", chiffre::nf0(limite)},
               {"label", phrase("limite" + std::to_string(int(limite)),
                                std::find_if(kLimites.begin(), kLimites.end(), [&](const Limite& x) { return x.pourcentage == limite; })->libelle)}}));
    // The negated form also rejects NaN. The chart divides by the current, so it must be positive
    // from here on, whether it was entered, listed or computed from the power.
    if (!(I > 0) || I > kPlafond) refuserHorsLimites("intensite");

    // Criterion 1: voltage drop.
    const double chute = k * rho * L * I / S;
    const double pourcentage = chute / U * 100;
    // The same formula solved for the section at which the drop equals the limit: 18.4 / (0.05 ×
    // 230) = 1.6 mm², which the loop below raises to 2.5. Past 120 mm² the loop finds nothing and
    // sectionChute stays 0.
    const double minimum = k * rho * L * I / (limite / 100 * U);
    double sectionChute = 0;
    for (double x : kSections)
        if (x >= minimum - 1e-9) {
            sectionChute = x;
            break;
        }
    const bool conformeChute = pourcentage <= limite + 1e-12;
    const std::string kTexte = tri ? "√3" : "2";
    const std::map<std::string, double> vChute = {{"rho", rho}, {"L", L}, {"I", I}, {"S", S}, {"lim", limite}, {"U", U}};
    etapes.push_back(etape({"chute", "Chute de tension", formule(kTexte + " × {rho} × {L} × {I} / {S}", vChute), chute, "V", 3}));
    etapes.push_back(etape({"pourcentage", "En pourcentage", formule("{dU} / {U} × 100", {{"dU", chute}, {"U", U}}), pourcentage, "%", 2}));
    etapes.push_back(etape({"sectionMinimale", "Section minimale pour la chute de tension",
                            formule(kTexte + " × {rho} × {L} × {I} / ({lim} / 100 × {U})", vChute), minimum, "mm²", 2}));
    // The smallest commercial section holding the drop, or none up to 120 mm².
    etapes.push_back(etape({"sectionChute", "Section courante pour la chute de tension",
                            decimales(mots("premiereSection", "première section courante d'au moins {m} mm²", {{"m", minimum}}), 2), sectionChute,
                            "mm²", decimalesSection(sectionChute), {}, false, sectionChute > 0 ? "" : "auDela120", "au-delà de 120 mm²"}));
    // With no commercial size to name, the text falls back on the computed minimum.
    const std::string texteChute = sectionChute > 0 ? fmtSection(f, sectionChute) : f.nf(minimum, 1) + "\u00a0mm², au-delà des sections courantes";

    // Criterion 2: the protective device (or, without one, the design current itself).
    const double sectionProtection = sectionPourCalibre(calibre, fusible, alu);
    const double calibreSection = calibreMaximal(S, fusible, alu);
    // Same tolerance as in sectionPourCalibre, so the check and the search agree on an exact match
    // such as 20 A on 2.5 mm².
    const bool conformeProtection = calibreSection >= calibre - 1e-9;
    const std::string nomProtection = !calibreSaisi ? "courant d'emploi" : fusible ? "fusible" : "disjoncteur";
    // The usual table, read for the breaker, the fuse or (without a rating) the design current.
    const std::string lecture = !calibreSaisi ? "tableCourant" : fusible ? "tableFusible" : "tableDisjoncteur";
    // Follows the same conditions as the key above and must change with it; the aluminium clause
    // goes with the "Alu" suffix added to the key below.
    const std::string lectureFr = std::string(!calibreSaisi ? "courant d'emploi {c} A" : fusible ? "calibre {c} A (fusible)" : "calibre {c} A (disjoncteur)") +
                                  ", tableau usuel" + (alu ? ", une section de plus en aluminium" : "");
    etapes.push_back(etape({"sectionProtection", "Section minimale pour la protection", mots(lecture + (alu ? "Alu" : ""), lectureFr, {{"c", calibre}}),
                            sectionProtection, "mm²", decimalesSection(sectionProtection), {}, false, sectionProtection > 0 ? "" : "auDela120", "au-delà de 120 mm²"}));
    const std::string texteProtection = sectionProtection > 0 ? fmtSection(f, sectionProtection) : "au-delà de 120 mm²";

    // A 0 from either criterion has to win: a plain maximum would turn 0 and 2.5 into 2.5 and hide
    // that no listed size satisfies the other one.
    const double sectionRequise = sectionChute > 0 && sectionProtection > 0 ? std::max(sectionChute, sectionProtection) : 0;
    // Rests on the tests made on S itself, not on a comparison with sectionRequise: 2 mm² holds a
    // drop that needs 1.6, although the next commercial size is 2.5.
    const bool conforme = conformeChute && conformeProtection;
    etapes.push_back(etape({"sectionRequise", "Section requise par les deux critères",
                            sectionRequise > 0 ? formule("max({a} ; {b})", {{"a", sectionChute}, {"b", sectionProtection}})
                                               : mots("gammeDepassee", "la plus grande section courante, {max} mm², ne suffit pas", {{"max", 120}}),
                            sectionRequise, "mm²", decimalesSection(sectionRequise), {}, false, sectionRequise > 0 ? "" : "auDela120", "au-delà de 120 mm²"}));

    Json verdictChute = conformeChute
                            ? texte("underLimit", "Sous la limite de {limit} % : la section de {section} mm² tient la chute de tension sur cette longueur.",
                                    {{"limit", f.nf0(limite)}, {"section", f.nfs(S, 1)}})
                            : texte("overLimit", "Au-dessus de la limite de {limit} % : il faut au minimum {section} pour cette longueur et ce courant.",
                                    {{"limit", f.nf0(limite)}, {"section", texteChute}});
    // `required` already carries its unit or is a phrase, while `section` is a bare number
    // followed by mm² in the templates.
    const std::map<std::string, std::string> vProt = {{"rating", f.nfs(calibre)}, {"device", nomProtection}, {"section", f.nfs(S, 1)},
                                                      {"required", texteProtection}};
    Json verdictProtection =
        conformeProtection
            ? texte(calibreSaisi ? "protectionOk" : "currentOk",
                    calibreSaisi ? "Protection de {rating} A ({device}) : la section de {section} mm² convient à ce calibre."
                                 : "Courant de {rating} A : la section de {section} mm² le supporte ; vérifiez le calibre de la protection.",
                    vProt)
            : texte(calibreSaisi ? "protectionLow" : "currentLow",
                    calibreSaisi ? "Protection de {rating} A ({device}) : la section de {section} mm² est trop faible, il faut au moins {required}."
                                 : "Courant de {rating} A : la section de {section} mm² est trop faible, il faut au moins {required}.",
                    vProt);
    const std::string texteRequise = sectionRequise > 0 ? fmtSection(f, sectionRequise) : "une section au-delà de 120 mm²";
    Json synthese = conforme ? texte("bothOk", "La section de {section} mm² respecte la chute de tension et le calibre de la protection.",
                                     {{"section", f.nfs(S, 1)}})
                             : texte("bothRequired", "Section à retenir : {required}, la plus forte des deux exigences (chute de tension : {drop} ; protection : {protection}).",
                                     {{"required", texteRequise}, {"drop", texteChute}, {"protection", texteProtection}});
    Json alertes = Json::array();
    // Limited to an entered rating, because without one `calibre` is the current itself. The
    // tolerance keeps a rating equal to a computed current from raising the alert.
    if (libre && calibreSaisi && calibre < I - 1e-9)
        alertes.push_back(texte("ratingBelowCurrent", "Le calibre de {rating} A est inférieur au courant d'emploi de {current} A : la protection déclenchera.",
                                {{"rating", f.nfs(calibre)}, {"current", f.nf(I)}}));

    Json abaque = Json::array();
    // The chart runs over the sections of ordinary circuits, 1.5 to 50 mm².
    for (std::size_t i = 0; i < kSections.size() && kSections[i] <= 50; ++i) {
        const double x = kSections[i];
        // The drop formula solved for the length at which the limit is reached. With the default
        // circuit, 1.5 mm² reaches 0.05 × 230 × 1.5 / (2 × 0.023 × 20) = 18.75 m and 2.5 mm²
        // reaches 31.25 m. `protection` tells separately whether that section suits the rating, so
        // a row can offer a length and still fail there.
        abaque.push_back({{"section", x}, {"longueurMax", net(limite / 100 * U * x / (k * rho * I))},
                          {"protection", calibreMaximal(x, fusible, alu) >= calibre - 1e-9}});
    }

    const std::map<std::string, std::string> vTitre = {{"drop", f.u(chute, "V")}, {"percent", f.nf(pourcentage, 2)}, {"voltage", f.nfs(U)},
                                                       {"length", f.u(L, "m", 0)}, {"section", f.nfs(S, 1)}};
    // The three derived commercial sections keep 0 as the mark for "beyond 120 mm²", so a reader
    // of these fields has to test for it before showing a size. `detail` and `verdictChute` carry
    // the same text.
    Json r = {{"circuit", cle},
            {"intensite", net(I)},
            {"tension", U},
            {"section", S},
            {"calibre", calibre},
            {"chute", net(chute)},
            {"pourcentage", net(pourcentage)},
            {"sectionMinimale", net(minimum)},
            {"sectionChute", sectionChute},
            {"sectionProtection", sectionProtection},
            {"sectionRequise", sectionRequise},
            {"conformeChute", conformeChute},
            {"conformeProtection", conformeProtection},
            {"conforme", conforme},
            {"abaque", abaque},
            {"titre", texte("headline", "Chute de tension de {drop}, soit {percent} % de {voltage} V, sur {length} en {section} mm².", vTitre)},
            {"detail", verdictChute},
            {"verdictChute", verdictChute},
            {"verdictProtection", verdictProtection},
            {"synthese", synthese},
            {"alertes", alertes},
            {"etapes", etapes},
            {"prudence", kPrudence},
            {"noteCles",
             noteCles(phrase("note_objet", "Chute de tension d'un circuit de {length}\u00a0m en {section}\u00a0mm² et section exigée par la chute de tension et par la protection.",
                             {{"length", chiffre::nf(L, 0)}, {"section", nfs(S, 1)}}),
                      hyps, phrase("note_resultat", "Chute de tension ; section requise"),
                      phrase("note_resultatValeur", "{drop}\u00a0V ({percent} %) ; {required}",
                             {{"drop", chiffre::nf(chute)}, {"percent", chiffre::nf(pourcentage, 2)},
                              {"required", sectionRequise > 0 ? phrase("val_section", "{section}\u00a0mm²", {{"section", nfs(sectionRequise, 1)}})
                                                              : phrase("val_sectionHorsGamme", "une section au-delà de 120 mm²")}}),
                      phrase("note_reference",
                             "NF C 15-100 : chute de tension ΔU = k × ρ × L × I / S (k = 2 en monophasé, √3 en triphasé, réactance négligée), "
                             "limitée à 3 % pour l'éclairage et 5 % pour les autres usages depuis le réseau public, 6 % et 8 % depuis un poste "
                             "privé ; section minimale selon le calibre de la protection d'après le tableau usuel des circuits domestiques en "
                             "cuivre (disjoncteur : 1,5 mm² → 16 A, 2,5 mm² → 20 A, 4 mm² → 25 A, 6 mm² → 32 A, 10 mm² → 40 A, 16 mm² → 63 A)."),
                      phrase("prudence", kPrudence))}};
    // Added once the object exists, because the French note is built from the `noteCles` entry
    // just stored in it.
    r["note"] = noteFrancaise("Section de câble et chute de tension", r["noteCles"], etapes);
    return r;
}

}  // namespace quorix::building
