/*
 * Counts the blocks a rectangular wall takes, then the mortar, cement, sand and water of its
 * joints, and sets out the working. calculerParpaings reads its input through Saisie, with the
 * defaults standing in for absent fields, and takes the block from the table or from the form. It
 * then runs in one direction: whole courses, openings, breakage, joints, cement. The steps and
 * texts are built last from values already computed, so a changed formula has to be changed in its
 * step as well.
 */
#include "engine.h"

#include "mortier.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

namespace {

struct Bloc {
    const char* cle;
    double longueur, hauteur, epaisseur, poids;  // cm, kg
    const char* libelle;
};
// The keys accepted for `bloc` are built from this table, so a new row becomes selectable by
// itself. The "libre" row has to stay: the form replaces its figures, but its label is still the
// one answered.
const std::vector<Bloc> kBlocs = {
    {"parpaing20", 50, 20, 20, 18, "Parpaing creux 50 × 20, épaisseur 20 cm"},
    {"parpaing15", 50, 20, 15, 14, "Parpaing creux 50 × 20, épaisseur 15 cm"},
    {"parpaing10", 50, 20, 10, 10, "Parpaing creux 50 × 20, épaisseur 10 cm"},
    {"beton20", 50, 20, 20, 30, "Bloc béton plein 50 × 20, épaisseur 20 cm"},
    {"brique20", 50, 20, 20, 12, "Brique creuse 50 × 20, épaisseur 20 cm"},
    {"briqueRouge", 22, 10.5, 10.5, 3, "Brique pleine 22 × 10,5 × 10,5 cm"},
    {"beton", 50, 25, 20, 22, "Bloc à bancher 50 × 25, épaisseur 20 cm"},
    {"cellulaire", 62.5, 25, 20, 14, "Béton cellulaire 62,5 × 25, épaisseur 20 cm"},
    {"libre", 50, 20, 20, 18, "Bloc aux dimensions saisies"},
};

constexpr Incomplet kParpaingsIncomplet{"incomplet", "Renseignez les dimensions du mur et du bloc."};

}  // namespace

// Built once, on first use, and returned by reference. The presets and the calculation read the
// same object, so an edit here changes both the published defaults and what an absent field means.
const Json& defautsParpaings() {
    static const Json d = {{"bloc", "parpaing20"}, {"longueurBloc", 50}, {"hauteurBloc", 20}, {"epaisseurBloc", 20}, {"poidsBloc", 18},
                           {"longueurMur", 10}, {"hauteurMur", 2.5}, {"ouvertures", 0}, {"joint", 1}, {"casse", 5},
                           {"dosage", 350}, {"sac", 35}};
    return d;
}

Json presetsParpaings() {
    Json blocs = Json::array();
    for (const auto& b : kBlocs)
        blocs.push_back({{"cle", b.cle}, {"longueur", b.longueur}, {"hauteur", b.hauteur}, {"epaisseur", b.epaisseur}, {"poids", b.poids}, {"libelle", b.libelle}});
    Json mortier = Json::array();
    for (const auto& d : kMortier)
        if (d.dose <= 400) mortier.push_back({{"dosage", d.dose}, {"sable", d.sable}, {"eau", d.eau}});
    return {{"defauts", defautsParpaings()}, {"blocs", blocs}, {"mortier", mortier}, {"sacs", {25, 35}}};
}

Json calculerParpaings(const Json& args) {
    const Saisie s(args, defautsParpaings());
    const Format& f = s.format();
    std::vector<std::string> cles;
    for (const auto& b : kBlocs) cles.push_back(b.cle);
    const std::string cle = s.choix("bloc", cles);
    // Dereferenced without a check against end(): `cle` was chosen from a list made of these same
    // keys.
    const Bloc& catalogue = *std::find_if(kBlocs.begin(), kBlocs.end(), [&](const Bloc& b) { return cle == b.cle; });
    double L = catalogue.longueur, H = catalogue.hauteur, e = catalogue.epaisseur, poids = catalogue.poids;
    if (cle == "libre") {
        L = s.positif("longueurBloc", kParpaingsIncomplet);
        H = s.positif("hauteurBloc", kParpaingsIncomplet);
        e = s.positif("epaisseurBloc", kParpaingsIncomplet);
        poids = s.positifOuNul("poidsBloc");
    }
    const double longueurMur = s.positif("longueurMur", kParpaingsIncomplet), hauteurMur = s.positif("hauteurMur", kParpaingsIncomplet);
    const double ouvertures = s.positifOuNul("ouvertures"), j = s.positifOuNul("joint"), casse = s.positifOuNul("casse");
    const double dose = s.choixNombre("dosage", {300, 350, 400}), sac = s.choixNombre("sac", {25, 35});

    // Courses and blocks per course, joints included.
    const double pasH = (L + j) / 100, pasV = (H + j) / 100;
    // With 50 × 20 blocks and a 1 cm joint, 10 / 0.51 = 19.6 gives 20 blocks per course and 2.5 /
    // 0.21 = 11.9 gives 12 courses.
    const double parRang = plafond(longueurMur / pasH), rangs = plafond(hauteurMur / pasV);
    // Two acceptable factors can still have too large a product. The area is checked separately
    // below, since large blocks keep the count low on a vast wall.
    if (parRang * rangs > kPlafond) refuserHorsLimites("longueurMur");
    const double brut = parRang * rangs;
    const double surfaceMur = longueurMur * hauteurMur;
    if (surfaceMur > kPlafond) refuserHorsLimites("longueurMur");
    const double surfaceNette = std::max(0.0, surfaceMur - ouvertures);
    // Openings remove blocks in proportion to their area, without following the courses they cut:
    // 5 m² out of 25 turns 240 blocks into 192.
    const double nets = ouvertures > 0 ? brut * surfaceNette / surfaceMur : brut;
    // Breakage applies to the unrounded net count, which is then rounded up once: 240 × 1.05 =
    // 252.
    const double aCommander = plafond(nets * (1 + casse / 100));
    const double parM2 = surfaceNette > 0 ? aCommander / surfaceNette : 0;

    // Share of one block-plus-joint cell taken by the block face: 1000 / 1071 = 0.9337 with 1 cm
    // joints. The remaining 0.0663, over a depth of 0.20 m, makes 0.01326 m³ of mortar per m². A
    // joint of 0 gives a share of 1 and no mortar.
    const double fraction = (L * H) / ((L + j) * (H + j));
    const double jointParM2 = (1 - fraction) * e / 100;  // m³ of mortar per m² of wall
    const double mortier = jointParM2 * surfaceNette;
    // kMortier must hold a row for each of the three doses accepted above, as the result is
    // dereferenced at once.
    const auto& t = *std::find_if(kMortier.begin(), kMortier.end(), [&](const DosageMortier& x) { return x.dose == dose; });
    const double ciment = dose * mortier, sable = t.sable * mortier, eau = t.eau * mortier;
    // Counts bags of the chosen size only: 116.01 / 35 = 3.31, so 4. The purchase below is given
    // both sizes whatever `sac` says.
    const double sacs = plafond(ciment / sac);
    const auto achat = packs(ciment, {35, 25});
    const double poidsMur = aCommander * poids;

    Json etapes = Json::array();
    etapes.push_back(etape({"parRang", "Blocs par rang", arrondiSuperieur(formule("{m} / (({L} + {j}) / 100)", {{"m", longueurMur}, {"L", L}, {"j", j}})), parRang, "", 0}));
    etapes.push_back(etape({"rangs", "Rangs", arrondiSuperieur(formule("{m} / (({H} + {j}) / 100)", {{"m", hauteurMur}, {"H", H}, {"j", j}})), rangs, "", 0}));
    etapes.push_back(etape({"brut", "Blocs bruts", produit({parRang, rangs}), brut, "", 0}));
    etapes.push_back(etape({"surfaceNette", "Surface nette du mur", formule("{L} × {H} − {o}", {{"L", longueurMur}, {"H", hauteurMur}, {"o", ouvertures}}), surfaceNette, "m²"}));
    if (ouvertures > 0)
        etapes.push_back(etape({"nets", "Blocs nets", formule("{b} × {s} / {t}", {{"b", brut}, {"s", surfaceNette}, {"t", surfaceMur}}), nets, "", 1}));
    etapes.push_back(etape({"aCommander", "Blocs à commander, casse comprise", arrondiSuperieur(formule("{n} × (1 + {c} / 100)", {{"n", nets}, {"c", casse}})), aCommander, "", 0}));
    etapes.push_back(etape({"parM2", "Blocs par m²", quotient(aCommander, surfaceNette), parM2, "", 1}));
    etapes.push_back(etape({"fraction", "Part utile du bloc", formule("({L} × {H}) / (({L} + {j}) × ({H} + {j}))", {{"L", L}, {"H", H}, {"j", j}}), fraction, "", 4}));
    // Computed in m³ but shown in litres, hence the 1000 in both the formula and the result; the
    // `mortier` field answered below stays in m³.
    etapes.push_back(etape({"mortier", "Mortier", formule("(1 − {f}) × {e} / 100 × {s} × {l}", {{"f", fraction}, {"e", e}, {"s", surfaceNette}, {"l", 1000}}), mortier * 1000, "L"}));
    etapes.push_back(etape({"ciment", "Ciment", produit({dose, mortier}), ciment, "kg"}));
    etapes.push_back(etape({"sable", "Sable", produit({t.sable, mortier}), sable, "kg"}));
    etapes.push_back(etape({"eau", "Eau", produit({t.eau, mortier}), eau, "L", 1}));
    etapes.push_back(etape({"sacsCiment", "Sacs de ciment", arrondiSuperieur(quotient(ciment, sac)), sacs, "sac", 0}));
    etapes.push_back(etape({"achatCiment", "Achat de ciment au plus juste", contenants(achat, "kg"), totalContenants(achat), "kg", 0}));
    etapes.push_back(etape({"poidsMur", "Poids du mur", produit({aCommander, poids}), poidsMur, "kg", 0}));

    return {{"bloc", cle}, {"libelleBloc", catalogue.libelle}, {"parRang", entier(parRang)}, {"rangs", entier(rangs)}, {"brut", entier(brut)},
            {"net", net(nets)}, {"aCommander", entier(aCommander)}, {"parM2", net(parM2)}, {"surfaceMur", net(surfaceMur)},
            {"surfaceNette", net(surfaceNette)}, {"partUtile", net(fraction)}, {"mortier", net(mortier)}, {"ciment", net(ciment)},
            {"sable", net(sable)}, {"eau", net(eau)}, {"sacs", entier(sacs)}, {"sacTaille", sac}, {"achatCiment", jsonContenants(achat)},
            {"achatCimentTexte", texteContenants(achat, f, "kg")}, {"poidsMur", net(poidsMur)},
            {"titre", texte("headline", "{blocks} blocs à commander : {perCourse} par rang sur {courses} rangs, casse comprise.",
                            {{"blocks", f.nf0(aCommander)}, {"perCourse", f.nf0(parRang)}, {"courses", f.nf0(rangs)}})},
            {"detail", texte("detail", "Mortier {mortar}, soit {cement} de ciment et {sand} de sable ; mur de {weight}.",
                             {{"mortar", f.u(mortier * 1000, "L", 2)}, {"cement", f.u(ciment, "kg", 2)}, {"sand", f.u(sable, "kg", 2)},
                              {"weight", f.u(poidsMur, "kg", 0)}})},
            {"etapes", etapes}};
}

}  // namespace quorix::building
