/*
 * Turns the dimensions of a job into quantities to buy for concrete or mortar, blockwork, tiling
 * and paint, and into the geometry of a straight staircase. Each calculator reads its arguments
 * against its own table of defaults through `Saisie`, refuses unusable input, computes in
 * unrounded doubles, and only then builds the French texts and the JSON. The calculation steps are
 * written out separately from the arithmetic, so a changed formula needs its matching `etape`
 * changed too. The presets functions expose defaults and tables, and some constants appear both
 * there and in a calculator.
 */
#include "ouvrages.h"

#include "money.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Figures handed back are cleared of binary noise (2.4000000000000004 m³ is 2.4 m³).
double net(double v) { return core::arrondi(v, 6); }

// Shorthand for an assumption the user can edit: `s.saisi(cle)` fills the last argument from the
// input. Values taken from a table call `hypothese` directly with false.
Json h(const Saisie& s, const std::string& cle, const std::string& libelle, const std::string& valeur, const std::string& unite) {
    return hypothese(cle, libelle, valeur, unite, s.saisi(cle));
}

// French agreement: below 2 the singular is used, so 0, 1 and 1.5 all take it and the plural
// starts at 2.
std::string pluriel(double n, const char* un, const char* plusieurs) { return std::fabs(n) < 2 ? un : plusieurs; }

}  // namespace

// ==== Concrete and mortar ====================================================================

namespace {

// Cement, sand and gravel are in kg and water in litres, for 1 m³. Each dose that calculerBeton
// accepts needs a row here, because the lookup uses its match directly.
struct DosageBeton {
    double dose, sable, gravier, eau;
    const char* usage;
};
// Per m³ of finished concrete, water/cement ratio 0.50.
const std::vector<DosageBeton> kBeton = {
    {150, 900, 1250, 75, "béton de propreté, remplissage"},
    {250, 850, 1200, 125, "dalle non armée, terrasse piétonne"},
    {300, 825, 1150, 150, "dalle de garage, allée carrossable"},
    {350, 800, 1100, 175, "dalle armée, semelle de fondation, poteau"},
    {400, 780, 1050, 200, "linteau, élément très sollicité"},
};
// Same units as the concrete table, without gravel or a stated use.
struct DosageMortier {
    double dose, sable, eau;
};
// Shared by the concrete and blockwork calculators. Water is half the cement weight in each row;
// blockwork stops at 400 and does not offer the last one.
const std::vector<DosageMortier> kMortier = {{300, 1550, 150}, {350, 1500, 175}, {400, 1450, 200}, {450, 1400, 225}};

// Code and sentence given to `s.positif` for each dimension, so whichever one is missing, the user
// reads the same request.
constexpr Incomplet kBetonIncomplet{"incomplet", "Renseignez les dimensions de l'ouvrage pour obtenir le volume et le dosage."};

const char* kPrudenceBeton =
    "Pour tout ouvrage porteur (fondation, poteau, linteau, dalle armée), faites dimensionner le béton et ses armatures "
    "par un professionnel. Versez d'abord les trois quarts de l'eau, puis ajustez à la consistance voulue. Ne coulez "
    "pas par temps de gel ni de forte chaleur.";

}  // namespace

// Units differ between fields: lengths and heights are in metres, but `epaisseur` and `cote` are
// in centimetres. The object is built on the first call and then shared by reference.
const Json& defautsBeton() {
    static const Json d = {{"materiau", "beton"}, {"forme", "dalle"}, {"longueur", 5}, {"largeur", 4}, {"epaisseur", 12},
                           {"hauteur", 0.4}, {"cote", 20}, {"hauteurPoteau", 2.5}, {"volume", 1}, {"nombre", 1},
                           {"dosage", 350}, {"sac", 35}, {"marge", 10}};
    return d;
}

// Hands the page the same dosage tables that the calculator looks up, so what is shown and what is
// computed cannot drift apart.
Json presetsBeton() {
    Json beton = Json::array(), mortier = Json::array();
    for (const auto& d : kBeton) beton.push_back({{"dosage", d.dose}, {"sable", d.sable}, {"gravier", d.gravier}, {"eau", d.eau}, {"usage", d.usage}});
    for (const auto& d : kMortier) mortier.push_back({{"dosage", d.dose}, {"sable", d.sable}, {"eau", d.eau}});
    // The 17 litres per bag, 40 bags per pallet and 0.75 m³ threshold are written again as
    // literals in calculerBeton, so a change has to be made in both places.
    return {{"defauts", defautsBeton()}, {"beton", beton}, {"mortier", mortier}, {"sacs", {25, 35}},
            {"formes", {"dalle", "semelle", "poteau", "volume"}}, {"litresParSacPret", 17}, {"sacsParPalette", 40},
            {"seuilCamion", 0.75}, {"prudence", kPrudenceBeton}};
}

// Works in four stages: net volume from the chosen shape, margin, quantities from the dosage row,
// then texts and purchases. With the defaults, 5 × 4 m at 12 cm is 2.4 m³, or 2.64 m³ with the 10
// % margin.
Json calculerBeton(const Json& args) {
    const Saisie s(args, defautsBeton());
    const Format& f = s.format();
    const std::string materiau = s.choix("materiau", {"beton", "mortier"});
    const std::string forme = s.choix("forme", {"dalle", "semelle", "poteau", "volume"});
    const bool beton = materiau == "beton";
    // The permitted doses depend on the material: 150 and 250 exist for concrete only, 450 for
    // mortar only. The list has to match the rows of the corresponding table.
    const double dose = beton ? s.choixNombre("dosage", {150, 250, 300, 350, 400}) : s.choixNombre("dosage", {300, 350, 400, 450});
    const double sac = s.choixNombre("sac", {25, 35});
    const double marge = s.positifOuNul("marge");

    // Both arrays are filled as the calculation advances, and the order of insertion is the order
    // in the note.
    Json hyps = Json::array(), etapes = Json::array();
    const std::string nomMateriau = beton ? "béton" : "mortier";
    hyps.push_back(h(s, "materiau", "Matériau préparé", beton ? "Béton (avec gravier)" : "Mortier (sable et ciment)", ""));

    double volumeNet = 0;
    std::string expression;
    if (forme == "volume") {
        // A directly entered volume skips the number of identical works, which is neither read nor
        // applied in this branch.
        volumeNet = s.positif("volume", kBetonIncomplet);
        hyps.push_back(h(s, "forme", "Ouvrage", "Volume saisi directement", ""));
        hyps.push_back(h(s, "volume", "Volume", f.nfs(volumeNet, 3), "m³"));
        expression = "volume saisi";
    } else {
        double unitaire;
        if (forme == "dalle") {
            const double L = s.positif("longueur", kBetonIncomplet), l = s.positif("largeur", kBetonIncomplet),
                         e = s.positif("epaisseur", kBetonIncomplet);
            // Thickness is in centimetres, hence the division by 100: 5 × 4 × 12 / 100 = 2.4 m³.
            unitaire = L * l * e / 100;
            hyps.push_back(h(s, "forme", "Ouvrage", "Dalle ou chape", ""));
            hyps.push_back(h(s, "longueur", "Longueur", f.nfs(L, 3), "m"));
            hyps.push_back(h(s, "largeur", "Largeur", f.nfs(l, 3), "m"));
            hyps.push_back(h(s, "epaisseur", "Épaisseur", f.nfs(e, 2), "cm"));
            expression = f.nf(L) + " × " + f.nf(l) + " × " + f.nfs(e) + " / 100";
        } else if (forme == "semelle") {
            const double L = s.positif("longueur", kBetonIncomplet), l = s.positif("largeur", kBetonIncomplet),
                         H = s.positif("hauteur", kBetonIncomplet);
            // A footing has its height in metres, so nothing is converted, unlike the slab.
            unitaire = L * l * H;
            hyps.push_back(h(s, "forme", "Ouvrage", "Semelle", ""));
            hyps.push_back(h(s, "longueur", "Longueur", f.nfs(L, 3), "m"));
            hyps.push_back(h(s, "largeur", "Largeur", f.nfs(l, 3), "m"));
            hyps.push_back(h(s, "hauteur", "Hauteur", f.nfs(H, 3), "m"));
            expression = f.nf(L) + " × " + f.nf(l) + " × " + f.nf(H);
        } else {
            const double c = s.positif("cote", kBetonIncomplet), H = s.positif("hauteurPoteau", kBetonIncomplet);
            // The side is in centimetres and is converted before squaring: 0.2² × 2.5 = 0.1 m³ for
            // one default post.
            unitaire = (c / 100) * (c / 100) * H;
            hyps.push_back(h(s, "forme", "Ouvrage", "Poteau carré", ""));
            hyps.push_back(h(s, "cote", "Côté", f.nfs(c, 2), "cm"));
            hyps.push_back(h(s, "hauteurPoteau", "Hauteur", f.nfs(H, 3), "m"));
            expression = "(" + f.nfs(c) + " / 100)² × " + f.nf(H);
        }
        const double nombre = s.compte("nombre", 1);
        hyps.push_back(h(s, "nombre", "Nombre d'ouvrages identiques", f.nf0(nombre), ""));
        volumeNet = unitaire * nombre;
        // The factor is shown only when it changes the result, which keeps the step short for a
        // single work.
        if (nombre != 1) expression += " × " + f.nf0(nombre);
    }
    const double V = volumeNet * (1 + marge / 100);
    // NaN compares false with the limit, so `isfinite` is the test that catches it. This has to
    // come before the bag counts, which are converted to integers.
    if (!std::isfinite(V) || V > kPlafond) refuserHorsLimites("volume");

    // `tGravier` stays at 0 for mortar, so the gravel product and the total mass need no special
    // case.
    double tSable, tGravier = 0, tEau;
    std::string usage;
    if (beton) {
        // Comparing doubles with == works here because the dose has already been limited to whole
        // values that have a row.
        const auto& d = *std::find_if(kBeton.begin(), kBeton.end(), [&](const DosageBeton& x) { return x.dose == dose; });
        tSable = d.sable, tGravier = d.gravier, tEau = d.eau, usage = d.usage;
    } else {
        const auto& d = *std::find_if(kMortier.begin(), kMortier.end(), [&](const DosageMortier& x) { return x.dose == dose; });
        tSable = d.sable, tEau = d.eau;
    }
    // `usage` is filled for concrete only; for mortar it is empty and the parentheses are left
    // out.
    hyps.push_back(h(s, "dosage", "Dosage en ciment", f.nf0(dose) + (usage.empty() ? "" : " (" + usage + ")"), "kg/m³"));
    hyps.push_back(h(s, "sac", "Sac de ciment", f.nf0(sac), "kg"));
    hyps.push_back(h(s, "marge", "Marge de sécurité", f.nfs(marge), "%"));
    // Table values are passed with false because they are not fields the user can enter.
    hyps.push_back(hypothese("tableSable", "Sable 0/4 par m³ (table de dosage)", f.nf0(tSable), "kg", false));
    if (beton) hyps.push_back(hypothese("tableGravier", "Gravier 4/20 par m³ (table de dosage)", f.nf0(tGravier), "kg", false));
    hyps.push_back(hypothese("tableEau", "Eau par m³ (table de dosage)", f.nf0(tEau), "L", false));

    // For 2.64 m³ at 350 kg/m³: 924 kg of cement, 2112 kg of sand, 2904 kg of gravel and 462 L of
    // water.
    const double ciment = dose * V, sable = tSable * V, gravier = tGravier * V, eau = tEau * V;
    // Bags of the chosen size, rounded up: 924 / 35 = 26.4, so 27 bags.
    const double sacs = plafond(ciment / sac);
    // Both bag sizes are passed whatever `sac` holds, so this purchase does not depend on the bag
    // the user chose and may differ from `sacs`.
    const auto achat = packs(ciment, {35, 25});
    // Water in litres is added to masses in kilograms, at 1 kg per litre.
    const double masse = ciment + sable + gravier + eau;

    etapes.push_back(etape("Volume net", expression, f.nf(volumeNet, 3), "m³"));
    etapes.push_back(etape("Volume à préparer, marge comprise", f.nf(volumeNet, 3) + " × (1 + " + f.nfs(marge) + " / 100)", f.nf(V, 3), "m³"));
    etapes.push_back(etape("Ciment", f.nf0(dose) + " × " + f.nf(V, 3), f.nf(ciment, 1), "kg"));
    etapes.push_back(etape("Sable", f.nf0(tSable) + " × " + f.nf(V, 3), f.nf(sable, 1), "kg"));
    if (beton) etapes.push_back(etape("Gravier", f.nf0(tGravier) + " × " + f.nf(V, 3), f.nf(gravier, 1), "kg"));
    etapes.push_back(etape("Eau", f.nf0(tEau) + " × " + f.nf(V, 3), f.nf(eau, 1), "L"));
    etapes.push_back(etape("Sacs de ciment", f.nf(ciment, 1) + " / " + f.nf0(sac) + ", arrondi à l'unité supérieure", f.nf0(sacs), "sacs"));
    // A check on the working: cement divided by volume has to give back the chosen dose. The
    // guards here and on the next step avoid dividing by zero.
    etapes.push_back(etape("Contrôle du dosage", f.nf(ciment, 1) + " / " + f.nf(V, 3), f.nf0(V > 0 ? ciment / V : 0), "kg/m³"));
    etapes.push_back(etape("Rapport eau / ciment", f.nf(eau, 1) + " / " + f.nf(ciment, 1), f.nf(ciment > 0 ? eau / ciment : 0, 2)));
    etapes.push_back(etape("Achat de ciment au plus juste", texteContenants(achat, f, "kg"), f.nfs(totalContenants(achat)), "kg"));

    // The keys have to match the names in braces in the headline. Values are formatted here,
    // before they reach the text.
    const std::map<std::string, std::string> vTitre = {{"volume", f.nf(V, 2)}, {"material", nomMateriau}, {"bags", f.nf0(sacs)},
                                                       {"bagWord", pluriel(sacs, "sac", "sacs")}, {"pack", f.nf0(sac)}};
    Json titre = texte("headline", "{volume} m³ de {material} à préparer, soit {bags} {bagWord} de ciment de {pack} kg.", vTitre);

    // Measured figures pass through `net` and counts through `entier`. Sand is also given as loose
    // volume at 1600 kg/m³ and in 35 kg bags: 2112 kg is 1.32 m³ or 61 bags.
    Json r = {{"materiau", materiau}, {"forme", forme}, {"volumeNet", net(volumeNet)}, {"volume", net(V)}, {"dosage", dose},
              {"ciment", net(ciment)}, {"sable", net(sable)}, {"gravier", net(gravier)}, {"eau", net(eau)}, {"sacs", entier(sacs)},
              {"sacTaille", sac}, {"achatCiment", jsonContenants(achat)}, {"achatCimentTexte", texteContenants(achat, f, "kg")},
              {"sableM3", net(sable / 1600)}, {"sableSacs", entier(plafond(sable / 35))}, {"masseTotale", net(masse)},
              {"controle", net(V > 0 ? ciment / V : 0)}, {"rapportEC", net(ciment > 0 ? eau / ciment : 0)}, {"titre", titre}};
    // Purchase table: what is bought, how, and the mass handled.
    Json achats = Json::array();
    achats.push_back({{"cle", "ciment"}, {"quantite", f.u(ciment, "kg", 1)}, {"achat", f.nf0(sacs) + " " + pluriel(sacs, "sac", "sacs") + " de " + f.nf0(sac) + " kg"}});
    achats.push_back({{"cle", "sable"}, {"quantite", f.u(sable, "kg", 1)},
                      {"achat", "≈ " + f.u(sable / 1600, "m³") + " ou " + f.nf0(plafond(sable / 35)) + " sacs de 35 kg"}});
    // The gravel fields and the gravel row exist for concrete only, so a reader of the result has
    // to test for them.
    if (beton) {
        // Loose gravel is taken at 1500 kg/m³, not the 1600 used for sand: 2904 kg is about 1.94
        // m³.
        r["gravierM3"] = net(gravier / 1500);
        r["gravierSacs"] = entier(plafond(gravier / 35));
        achats.push_back({{"cle", "gravier"}, {"quantite", f.u(gravier, "kg", 1)},
                          {"achat", "≈ " + f.u(gravier / 1500, "m³") + " ou " + f.nf0(plafond(gravier / 35)) + " sacs de 35 kg"}});
    }
    achats.push_back({{"cle", "eau"}, {"quantite", f.u(eau, "L", 1)}, {"achat", "à ajuster à la consistance voulue"}});
    achats.push_back({{"cle", "masse"}, {"quantite", f.u(masse, "kg", 0)}, {"achat", ""}});
    r["achats"] = achats;

    const std::map<std::string, std::string> vDetail = {{"cement", f.u(ciment, "kg", 1)}, {"sand", f.u(sable, "kg", 1)},
                                                        {"gravel", f.u(gravier, "kg", 1)}, {"water", f.u(eau, "L", 1)}};
    // Mortar has its own key and sentence, since a shared one would mention gravel. The map
    // carries the gravel value in both cases, and the mortar sentence has no place for it.
    r["detail"] = beton ? texte("detail", "Ciment {cement}, sable {sand}, gravier {gravel}, eau {water}.", vDetail)
                        : texte("detailMortar", "Ciment {cement}, sable {sand}, eau {water}.", vDetail);
    if (beton) {
        // Ready-mix: 17 litres of concrete per 35 kg bag.
        const double prets = plafond(V * 1000 / 17);
        // 2.64 m³ takes 156 ready-mix bags, hence 4 pallets. Under 40 bags the count stays 0, and
        // that 0 selects the sentence without pallets.
        const double palettes = prets >= 40 ? plafond(prets / 40) : 0;
        // The threshold is inclusive: 0.75 m³ already leads to the advice about a truck.
        const bool camion = V >= 0.75;
        r["sacsPrets"] = entier(prets);
        r["palettes"] = entier(palettes);
        r["camion"] = camion;
        std::map<std::string, std::string> v = {{"bags", f.nf0(prets)}, {"pallets", f.nf0(palettes)}};
        std::string m = palettes > 0 ? "Béton prêt à gâcher : {bags} sacs de 35 kg, soit {pallets} palettes de 40 sacs."
                                     : "Béton prêt à gâcher : {bags} sacs de 35 kg.";
        // The key is chosen by the same condition as the sentence in `m`; the two have to stay
        // paired.
        r["pret"] = texte(palettes > 0 ? "readyMixPallets" : "readyMix", m, v);
        r["pretConseil"] = camion ? texte("truck", "À partir de 0,75 m³, demandez un devis de livraison par camion toupie.")
                                  : texte("bags", "Pour ce volume, les sacs restent le choix raisonnable.");
    }
    // The same steps appear at the top level and inside the note, so both are filled from the
    // finished array.
    r["etapes"] = etapes;
    r["prudence"] = kPrudenceBeton;
    r["note"] = {{"outil", "Calculateur de béton et de mortier"},
                 {"objet", "Quantités de ciment, de sable" + std::string(beton ? ", de gravier" : "") + " et d'eau pour préparer " + f.u(V, "m³", 2) + " de " + nomMateriau + "."},
                 {"hypotheses", hyps},
                 {"etapes", etapes},
                 {"resultat", resultatNote("Ciment à acheter", f.nf0(sacs) + " " + pluriel(sacs, "sac", "sacs") + " de " + f.nf0(sac) + " kg", "")},
                 {"reference", "Aucune norme ne fixe ces quantités. Valeurs usuelles du métier : table de dosage par m³ de béton fini "
                               "(sable 0/4, gravier 4/20, rapport eau/ciment 0,50), masse volumique apparente du sable 1 600 kg/m³ et "
                               "du gravier 1 500 kg/m³, 17 litres de béton par sac de 35 kg de béton prêt à gâcher."},
                 {"prudence", kPrudenceBeton}};
    return r;
}

// ==== Blockwork ====================================================================================

namespace {

struct Bloc {
    const char* cle;
    double longueur, hauteur, epaisseur, poids;  // cm, kg
    const char* libelle;
};
// The keys are the accepted values of `bloc`. The "libre" row has to exist for its key to be valid
// and to supply a label, but its dimensions and weight are replaced by the user's.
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

// The four fields ending in Bloc matter only when `bloc` is "libre". Block and joint sizes are in
// centimetres, the wall in metres and openings in m².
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
    // Drops the 450 row so that the page offers the same doses as calculerParpaings accepts.
    for (const auto& d : kMortier)
        if (d.dose <= 400) mortier.push_back({{"dosage", d.dose}, {"sable", d.sable}, {"eau", d.eau}});
    return {{"defauts", defautsParpaings()}, {"blocs", blocs}, {"mortier", mortier}, {"sacs", {25, 35}}};
}

// Counts blocks from whole courses, then scales for openings and breakage. Mortar is derived
// separately, from the share of the wall face that joints occupy. The result has `etapes` but no
// `note`, so no assumptions are collected.
Json calculerParpaings(const Json& args) {
    const Saisie s(args, defautsParpaings());
    const Format& f = s.format();
    // The accepted keys are read from the catalogue, so a new row becomes selectable at once and
    // the lookup below finds a match for each accepted key.
    std::vector<std::string> cles;
    for (const auto& b : kBlocs) cles.push_back(b.cle);
    const std::string cle = s.choix("bloc", cles);
    const Bloc& catalogue = *std::find_if(kBlocs.begin(), kBlocs.end(), [&](const Bloc& b) { return cle == b.cle; });
    double L = catalogue.longueur, H = catalogue.hauteur, e = catalogue.epaisseur, poids = catalogue.poids;
    // For a custom block the three dimensions must be positive, but the weight may be 0 because it
    // affects nothing except the weight of the wall.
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
    // Both counts are rounded up before they are multiplied, since cut blocks still come from
    // whole ones: 10 / 0.51 gives 20, 2.5 / 0.21 gives 12, so 240 blocks.
    const double parRang = plafond(longueurMur / pasH), rangs = plafond(hauteurMur / pasV);
    if (parRang * rangs > kPlafond) refuserHorsLimites("longueurMur");
    const double brut = parRang * rangs;
    const double surfaceMur = longueurMur * hauteurMur;
    if (surfaceMur > kPlafond) refuserHorsLimites("longueurMur");
    // Openings larger than the wall leave 0, not a negative area; the quantities below then fall
    // to 0 as well.
    const double surfaceNette = std::max(0.0, surfaceMur - ouvertures);
    // Openings reduce the count in proportion to area: 5 m² out of 25 leaves 240 × 20 / 25 = 192.
    // The value may be fractional and is not rounded until breakage is added.
    const double nets = ouvertures > 0 ? brut * surfaceNette / surfaceMur : brut;
    // Breakage is applied first and rounding comes last, so the excess from rounding is not itself
    // increased: 240 × 1.05 = 252.
    const double aCommander = plafond(nets * (1 + casse / 100));
    // Ordered blocks over net area, breakage included: 252 / 25 = 10.08. A wall that is all
    // openings gives 0 instead of a division by zero.
    const double parM2 = surfaceNette > 0 ? aCommander / surfaceNette : 0;

    // Share of the wall face covered by block, the joint being counted once in each direction:
    // 1000 / (51 × 21) = 0.9337.
    const double fraction = (L * H) / ((L + j) * (H + j));
    const double jointParM2 = (1 - fraction) * e / 100;  // m³ of mortar per m² of wall
    // About 0.0133 m³ per m² over 25 m² gives 0.331 m³, or 331 L. The net area is used, without
    // the breakage allowance.
    const double mortier = jointParM2 * surfaceNette;
    const auto& t = *std::find_if(kMortier.begin(), kMortier.end(), [&](const DosageMortier& x) { return x.dose == dose; });
    // The dosage table is per m³, so the mortar volume must still be in m³ here; litres are used
    // for display only.
    const double ciment = dose * mortier, sable = t.sable * mortier, eau = t.eau * mortier;
    const double sacs = plafond(ciment / sac);
    const auto achat = packs(ciment, {35, 25});
    // Uses the ordered blocks, breakage included, and leaves the mortar out: 252 × 18 = 4536 kg.
    const double poidsMur = aCommander * poids;

    Json etapes = Json::array();
    etapes.push_back(etape("Blocs par rang", f.nf(longueurMur) + " / ((" + f.nfs(L) + " + " + f.nfs(j) + ") / 100), arrondi au supérieur", f.nf0(parRang)));
    etapes.push_back(etape("Rangs", f.nf(hauteurMur) + " / ((" + f.nfs(H) + " + " + f.nfs(j) + ") / 100), arrondi au supérieur", f.nf0(rangs)));
    etapes.push_back(etape("Blocs bruts", f.nf0(parRang) + " × " + f.nf0(rangs), f.nf0(brut)));
    etapes.push_back(etape("Surface nette du mur", f.nf(longueurMur) + " × " + f.nf(hauteurMur) + " − " + f.nf(ouvertures), f.nf(surfaceNette), "m²"));
    // This step appears only when there are openings, so the positions of the later steps are not
    // fixed.
    if (ouvertures > 0) etapes.push_back(etape("Blocs nets", f.nf0(brut) + " × " + f.nf(surfaceNette) + " / " + f.nf(surfaceMur), f.nf(nets, 1)));
    etapes.push_back(etape("Blocs à commander, casse comprise", f.nf(nets, 1) + " × (1 + " + f.nfs(casse) + " / 100), arrondi au supérieur", f.nf0(aCommander)));
    etapes.push_back(etape("Blocs par m²", f.nf0(aCommander) + " / " + f.nf(surfaceNette), f.nf(parM2, 1)));
    etapes.push_back(etape("Part utile du bloc", "(" + f.nfs(L) + " × " + f.nfs(H) + ") / ((" + f.nfs(L) + " + " + f.nfs(j) + ") × (" + f.nfs(H) + " + " +
                                                     f.nfs(j) + "))", f.nf(fraction, 4)));
    etapes.push_back(etape("Mortier", "(1 − " + f.nf(fraction, 4) + ") × " + f.nfs(e) + " / 100 × " + f.nf(surfaceNette), f.nf(mortier * 1000, 2), "L"));
    etapes.push_back(etape("Ciment", f.nf0(dose) + " × " + f.nf(mortier, 6), f.nf(ciment, 2), "kg"));
    etapes.push_back(etape("Sable", f.nf0(t.sable) + " × " + f.nf(mortier, 6), f.nf(sable, 2), "kg"));
    etapes.push_back(etape("Eau", f.nf0(t.eau) + " × " + f.nf(mortier, 4), f.nf(eau, 1), "L"));
    etapes.push_back(etape("Sacs de ciment", f.nf(ciment, 1) + " / " + f.nf0(sac) + ", arrondi au supérieur", f.nf0(sacs), "sacs"));
    etapes.push_back(etape("Achat de ciment au plus juste", texteContenants(achat, f, "kg"), f.nfs(totalContenants(achat)), "kg"));
    etapes.push_back(etape("Poids du mur", f.nf0(aCommander) + " × " + f.nfs(poids), f.nf0(poidsMur), "kg"));

    // `mortier` is returned in m³ although the steps and the sentence show litres. `sacs` counts
    // bags of the chosen size, while `achatCiment` comes from the two-size purchase.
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

// ==== Tiling =================================================================================================

namespace {
// Used for the room and for the tile alike, because the areas and counts below need all four sides
// to be positive.
constexpr Incomplet kCarrelageIncomplet{"incomplet", "Renseignez la surface et les dimensions du carreau."};
const char* kPrudenceCarrelage =
    "Achetez tous les paquets dans un même lot de fabrication (même bain de teinte). Gardez au moins un demi-paquet de "
    "côté pour les réparations futures. Sur un sol irrégulier, la colle est consommée en plus grande quantité que le "
    "chiffre indiqué.";
}  // namespace

// The room is in metres, tile sides in centimetres, tile thickness and joint width in millimetres,
// and glue in kg/m².
const Json& defautsCarrelage() {
    static const Json d = {{"longueur", 4}, {"largeur", 3}, {"deduction", 0}, {"carreauLongueur", 30}, {"carreauLargeur", 30},
                           {"epaisseur", 8}, {"chute", 10}, {"surfacePaquet", 1.44}, {"colle", 4}, {"joint", 3}};
    return d;
}

// The waste and glue values listed here are the ones calculerCarrelage accepts. Bag sizes and the
// grout density are also repeated there as literals and have to be kept in step.
Json presetsCarrelage() {
    return {{"defauts", defautsCarrelage()},
            {"chutes", {{{"valeur", 5}, {"libelle", "Pose droite simple"}}, {{"valeur", 10}, {"libelle", "Pose droite ordinaire"}},
                        {{"valeur", 15}, {"libelle", "Pose en diagonale ou à chevrons"}}, {{"valeur", 20}, {"libelle", "Pièce très découpée"}}}},
            {"colles", {{{"valeur", 3}, {"libelle", "Peigne de 6 mm"}}, {{"valeur", 4}, {"libelle", "Peigne de 8 mm"}},
                        {{"valeur", 5}, {"libelle", "Peigne de 10 mm"}}, {{"valeur", 7}, {"libelle", "Double encollage"}}}},
            {"sacsColle", {25, 5}}, {"sacsJoint", {25, 5, 2, 1}}, {"densiteJoint", 1.6}, {"prudence", kPrudenceCarrelage}};
}

// The area with waste, not the net area, drives tiles, packs, glue and grout alike. The defaults
// give 12 m² net and 13.2 m² to buy.
Json calculerCarrelage(const Json& args) {
    const Saisie s(args, defautsCarrelage());
    const Format& f = s.format();
    const double L = s.positif("longueur", kCarrelageIncomplet), l = s.positif("largeur", kCarrelageIncomplet);
    const double A = s.positif("carreauLongueur", kCarrelageIncomplet), B = s.positif("carreauLargeur", kCarrelageIncomplet);
    // A thickness or joint of 0 is accepted and simply gives no grout.
    const double deduction = s.positifOuNul("deduction"), e = s.positifOuNul("epaisseur"), p = s.positifOuNul("joint");
    const double chute = s.choixNombre("chute", {5, 10, 15, 20}), colleM2 = s.choixNombre("colle", {3, 4, 5, 7});
    // 0 means that the pack size is not known: packs are then not computed, and they disappear
    // from the steps, the headline and the note.
    const double paquet = s.positifOuNul("surfacePaquet");

    // A deduction larger than the room gives 0, so the quantities become 0 instead of negative.
    const double surfaceNette = std::max(0.0, L * l - deduction);
    const double aAcheter = surfaceNette * (1 + chute / 100);
    const double surfaceCarreau = A / 100 * B / 100;
    // 30 × 30 cm is 0.09 m², and 13.2 / 0.09 = 146.7, so 147 tiles.
    const double carreaux = plafond(aAcheter / surfaceCarreau);
    // A very small tile can push the count out of range even in an ordinary room, which is why the
    // refusal points at the tile length.
    if (carreaux > kPlafond) refuserHorsLimites("carreauLongueur");
    // Counted from the area, not from the number of tiles: 13.2 / 1.44 = 9.17, so 10 packs, which
    // deliver 14.4 m².
    const double paquets = paquet > 0 ? plafond(aAcheter / paquet) : 0;
    const double livree = paquets * paquet;
    const double colle = aAcheter * colleM2;
    const auto achatColle = packs(colle, {25, 5});
    // Grout: 1.6 kg/dm³ × joint volume per m², tile sides in mm.
    const double AM = A * 10, BM = B * 10;
    // Each tile accounts for one length and one width of joint, hence (A + B) / (A × B). With
    // millimetres throughout, the volume comes out in litres per m²: 1.6 × 8 × 3 × 600 / 90000 =
    // 0.256 kg/m².
    const double jointM2 = 1.6 * e * p * (AM + BM) / (AM * BM);
    const double joint = aAcheter * jointM2;
    // Grout needs small bags: the default room takes about 3.4 kg, well under the 25 kg size.
    const auto achatJoint = packs(joint, {25, 5, 2, 1});

    Json hyps = Json::array();
    hyps.push_back(h(s, "longueur", "Longueur de la pièce", f.nfs(L, 3), "m"));
    hyps.push_back(h(s, "largeur", "Largeur de la pièce", f.nfs(l, 3), "m"));
    hyps.push_back(h(s, "deduction", "Surface à déduire", f.nfs(deduction, 3), "m²"));
    hyps.push_back(h(s, "carreauLongueur", "Longueur du carreau", f.nfs(A), "cm"));
    hyps.push_back(h(s, "carreauLargeur", "Largeur du carreau", f.nfs(B), "cm"));
    hyps.push_back(h(s, "epaisseur", "Épaisseur du carreau", f.nfs(e), "mm"));
    hyps.push_back(h(s, "chute", "Chute selon la pose", f.nf0(chute), "%"));
    hyps.push_back(h(s, "surfacePaquet", "Surface par paquet", f.nfs(paquet), "m²"));
    hyps.push_back(h(s, "colle", "Consommation de colle", f.nf0(colleM2), "kg/m²"));
    hyps.push_back(h(s, "joint", "Largeur du joint", f.nfs(p), "mm"));
    hyps.push_back(hypothese("densiteJoint", "Masse volumique du mortier de joint", "1,6", "kg/dm³", false));

    Json etapes = Json::array();
    etapes.push_back(etape("Surface nette", f.nf(L) + " × " + f.nf(l) + " − " + f.nf(deduction), f.nf(surfaceNette), "m²"));
    etapes.push_back(etape("Surface à acheter", f.nf(surfaceNette) + " × (1 + " + f.nf0(chute) + " / 100)", f.nf(aAcheter), "m²"));
    // Dividing by 10 000 turns cm² into m²; it is the same as the two divisions by 100 in the
    // calculation.
    etapes.push_back(etape("Carreaux", f.nf(aAcheter) + " / (" + f.nfs(A) + " × " + f.nfs(B) + " / 10 000), arrondi au supérieur", f.nf0(carreaux)));
    if (paquet > 0)
        etapes.push_back(etape("Paquets", f.nf(aAcheter) + " / " + f.nfs(paquet) + ", arrondi au supérieur", f.nf0(paquets) + " (" + f.u(livree, "m²") + ")"));
    etapes.push_back(etape("Colle", f.nf(aAcheter) + " × " + f.nf0(colleM2), f.nf(colle, 1), "kg"));
    etapes.push_back(etape("Sacs de colle", texteContenants(achatColle, f, "kg"), f.nfs(totalContenants(achatColle)), "kg"));
    etapes.push_back(etape("Joint par m²", "1,6 × " + f.nfs(e) + " × " + f.nfs(p) + " × (" + f.nfs(AM) + " + " + f.nfs(BM) + ") / (" + f.nfs(AM) + " × " +
                                               f.nfs(BM) + ")", f.nf(jointM2, 3), "kg/m²"));
    etapes.push_back(etape("Joint", f.nf(aAcheter) + " × " + f.nf(jointM2, 3), f.nf(joint, 2), "kg"));
    etapes.push_back(etape("Sacs de joint", texteContenants(achatJoint, f, "kg"), f.nfs(totalContenants(achatJoint)), "kg"));

    // A separate key and sentence are needed without a pack size, otherwise the headline would
    // announce 0 packs.
    Json titre = paquet > 0
                     ? texte("headline", "{tiles} carreaux à poser, soit {packs} {packWord} ({delivered}).",
                             {{"tiles", f.nf0(carreaux)}, {"packs", f.nf0(paquets)}, {"packWord", pluriel(paquets, "paquet", "paquets")},
                              {"delivered", f.u(livree, "m²")}})
                     : texte("headlineNoPacks", "{tiles} carreaux à poser.", {{"tiles", f.nf0(carreaux)}});
    // Result line of the note, using the same condition as the headline so that both mention packs
    // or neither does.
    const std::string resultat = f.nf0(carreaux) + " carreaux" + (paquet > 0 ? ", " + f.nf0(paquets) + " " + pluriel(paquets, "paquet", "paquets") : "");
    // `paquets` and `surfaceLivree` are present even without a pack size, with the value 0.
    return {{"surfaceNette", net(surfaceNette)}, {"aAcheter", net(aAcheter)}, {"carreaux", entier(carreaux)}, {"paquets", entier(paquets)},
            {"surfaceLivree", net(livree)}, {"colle", net(colle)}, {"achatColle", jsonContenants(achatColle)},
            {"achatColleTexte", texteContenants(achatColle, f, "kg")}, {"jointKgM2", net(jointM2)}, {"jointKg", net(joint)},
            {"achatJoint", jsonContenants(achatJoint)}, {"achatJointTexte", texteContenants(achatJoint, f, "kg")}, {"titre", titre},
            {"detail", texte("detail", "Surface nette {net}, majorée de {waste} % de chute : {order} à couvrir.",
                             {{"net", f.u(surfaceNette, "m²")}, {"waste", f.nf0(chute)}, {"order", f.u(aAcheter, "m²")}})},
            {"etapes", etapes},
            {"prudence", kPrudenceCarrelage},
            {"note",
             {{"outil", "Calculateur de carrelage"},
              {"objet", "Quantités de carreaux, de colle et de joint pour carreler " + f.u(surfaceNette, "m²") + "."},
              {"hypotheses", hyps},
              {"etapes", etapes},
              {"resultat", resultatNote("Carreaux à acheter", resultat, "")},
              {"reference", "Aucune norme ne fixe ces quantités. Valeurs usuelles du métier : chute de 5 à 20 % selon la pose, "
                            "consommation de colle selon le peigne (3 à 7 kg/m²), joint calculé sur une masse volumique de 1,6 kg/dm³."},
              {"prudence", kPrudenceCarrelage}}}};
}

// ==== Paint ========================================================================================================

namespace {
// Used both for missing dimensions and when neither walls nor ceiling are selected.
constexpr Incomplet kPeintureIncomplet{"incomplet", "Saisissez les dimensions de la pièce et sélectionnez au moins les murs ou le plafond."};
const char* kPrudencePeinture =
    "Le rendement réel dépend du support : un plâtre neuf ou un mur poreux boit davantage. Vérifiez le rendement "
    "indiqué sur le pot et achetez toute la peinture d'une même teinte en une fois.";
// Pot sizes in litres, used for paint, for undercoat and for the list in the presets.
const std::vector<double> kPots = {10, 5, 2.5, 1, 0.5};
}  // namespace

const Json& defautsPeinture() {
    static const Json d = {{"longueur", 4}, {"largeur", 3}, {"hauteur", 2.5}, {"murs", true}, {"plafond", false}, {"portes", 1},
                           {"surfacePorte", 2}, {"fenetres", 1}, {"surfaceFenetre", 1.5}, {"couches", 2}, {"rendement", 10},
                           {"sousCouche", false}, {"perte", 5}};
    return d;
}

// The undercoat coverage of 8 m²/L is written again as a literal in calculerPeinture; change both
// together.
Json presetsPeinture() {
    return {{"defauts", defautsPeinture()}, {"pots", kPots}, {"rendementSousCouche", 8}, {"prudence", kPrudencePeinture}};
}

// Goes from paintable area, to area times coats, to litres with losses, to pots. The undercoat
// branches off from the paintable area and follows the same path to its own pots.
Json calculerPeinture(const Json& args) {
    const Saisie s(args, defautsPeinture());
    const Format& f = s.format();
    // The "plafond" field is the ceiling of the room; the function `plafond` used elsewhere in
    // this file rounds up.
    const bool murs = s.coche("murs"), plafondCoche = s.coche("plafond");
    // Checked before the dimensions, since without a surface there is nothing to compute. The
    // refusal points at the "murs" box.
    if (!murs && !plafondCoche) refuserIncomplet(kPeintureIncomplet, "murs");
    const double L = s.positif("longueur", kPeintureIncomplet), l = s.positif("largeur", kPeintureIncomplet);
    // Height is required only when walls are painted, so a ceiling alone can be computed with the
    // height left empty. The 0 then makes the wall area 0.
    const double H = murs ? s.positif("hauteur", kPeintureIncomplet) : 0;
    // Coverage divides the area below, so unlike the loss it may not be 0.
    const double rendement = s.positif("rendement", kPeintureIncomplet);
    const double portes = s.compte("portes", 0), fenetres = s.compte("fenetres", 0);
    const double surfacePorte = s.positifOuNul("surfacePorte"), surfaceFenetre = s.positifOuNul("surfaceFenetre");
    const double couches = s.compte("couches", 1), perte = s.positifOuNul("perte");
    const bool sousCouche = s.coche("sousCouche");

    // Perimeter times height: 2 × (4 + 3) × 2.5 = 35 m².
    const double surfaceMurs = 2 * (L + l) * H;
    const double ouvertures = portes * surfacePorte + fenetres * surfaceFenetre;
    // Openings are taken from the walls alone, and the clamp comes before the ceiling is added, so
    // oversized openings cannot eat into the ceiling area. The defaults give 35 − 3.5 = 31.5 m².
    const double surface = (murs ? std::max(0.0, surfaceMurs - ouvertures) : 0) + (plafondCoche ? L * l : 0);
    const double aCouvrir = surface * couches;
    // Two coats over 31.5 m² make 63 m²; 63 / 10 × 1.05 = 6.615 L.
    const double litres = aCouvrir / rendement * (1 + perte / 100);
    // The litres combine every factor above, so one test here covers an excess from any of them
    // before the pots are worked out.
    if (!std::isfinite(litres) || litres > kPlafond) refuserHorsLimites("longueur");
    const auto achat = packs(litres, kPots);
    const double achetes = totalContenants(achat);
    // One coat of undercoat whatever the number of paint coats: 31.5 / 8 × 1.05 = 4.13 L. Without
    // undercoat it is 0, and the result fields are still present.
    const double litresSC = sousCouche ? surface / 8 * (1 + perte / 100) : 0;
    const auto achatSC = packs(litresSC, kPots);

    Json hyps = Json::array();
    hyps.push_back(h(s, "longueur", "Longueur de la pièce", f.nfs(L, 3), "m"));
    hyps.push_back(h(s, "largeur", "Largeur de la pièce", f.nfs(l, 3), "m"));
    if (murs) hyps.push_back(h(s, "hauteur", "Hauteur sous plafond", f.nfs(H, 3), "m"));
    hyps.push_back(h(s, "murs", "Murs peints", murs ? "oui" : "non", ""));
    hyps.push_back(h(s, "plafond", "Plafond peint", plafondCoche ? "oui" : "non", ""));
    // Doors and windows have no effect on a ceiling, so they are listed only when walls are
    // painted.
    if (murs) {
        hyps.push_back(h(s, "portes", "Portes", f.nf0(portes), ""));
        hyps.push_back(h(s, "surfacePorte", "Surface d'une porte", f.nfs(surfacePorte), "m²"));
        hyps.push_back(h(s, "fenetres", "Fenêtres", f.nf0(fenetres), ""));
        hyps.push_back(h(s, "surfaceFenetre", "Surface d'une fenêtre", f.nfs(surfaceFenetre), "m²"));
    }
    hyps.push_back(h(s, "couches", "Nombre de couches", f.nf0(couches), ""));
    hyps.push_back(h(s, "rendement", "Rendement par couche", f.nfs(rendement), "m²/L"));
    hyps.push_back(h(s, "perte", "Perte", f.nfs(perte), "%"));
    hyps.push_back(h(s, "sousCouche", "Sous-couche", sousCouche ? "une couche" : "non", ""));
    if (sousCouche) hyps.push_back(hypothese("rendementSousCouche", "Rendement de la sous-couche", "8", "m²/L", false));

    Json etapes = Json::array();
    if (murs) {
        etapes.push_back(etape("Surface des murs", "2 × (" + f.nf(L) + " + " + f.nf(l) + ") × " + f.nf(H), f.nf(surfaceMurs), "m²"));
        etapes.push_back(etape("Ouvertures", f.nf0(portes) + " × " + f.nf(surfacePorte) + " + " + f.nf0(fenetres) + " × " + f.nf(surfaceFenetre),
                               f.nf(ouvertures), "m²"));
    }
    // Rebuilds the area formula from the parts actually selected; the plus sign is added only when
    // the walls come before the ceiling.
    std::string expr = murs ? "max(0 ; " + f.nf(surfaceMurs) + " − " + f.nf(ouvertures) + ")" : "";
    if (plafondCoche) expr += std::string(murs ? " + " : "") + f.nf(L) + " × " + f.nf(l);
    etapes.push_back(etape("Surface à peindre", expr, f.nf(surface), "m²"));
    etapes.push_back(etape("Surface à couvrir", f.nf(surface) + " × " + f.nf0(couches), f.nf(aCouvrir), "m²"));
    etapes.push_back(etape("Peinture", f.nf(aCouvrir) + " / " + f.nfs(rendement) + " × (1 + " + f.nfs(perte) + " / 100)", f.nf(litres), "L"));
    etapes.push_back(etape("Pots au plus juste", texteContenants(achat, f, "L"), f.nfs(achetes), "L"));
    if (sousCouche) {
        etapes.push_back(etape("Sous-couche", f.nf(surface) + " / 8 × (1 + " + f.nfs(perte) + " / 100)", f.nf(litresSC), "L"));
        etapes.push_back(etape("Pots de sous-couche", texteContenants(achatSC, f, "L"), f.nfs(totalContenants(achatSC)), "L"));
    }

    // The area quoted is the painted surface, counted once, with the coats stated beside it; the
    // area multiplied by coats is returned as `aCouvrir`.
    Json titre = texte("headline", "Il vous faut {litres} de peinture pour couvrir {area} en {coats} {coatWord}.",
                       {{"litres", f.u(litres, "L")}, {"area", f.u(surface, "m²")}, {"coats", f.nf0(couches)},
                        {"coatWord", pluriel(couches, "couche", "couches")}});
    // In the result `murs` is the wall area before openings, while in the arguments it is a
    // checkbox. When no pots are needed, the purchase sentence gives way to one saying there is
    // nothing to paint.
    Json r = {{"murs", net(surfaceMurs)}, {"ouvertures", net(ouvertures)}, {"surface", net(surface)}, {"aCouvrir", net(aCouvrir)},
              {"litres", net(litres)}, {"achat", jsonContenants(achat)}, {"litresAchetes", achetes}, {"titre", titre},
              {"detail", achat.empty() ? texte("detailNothing", "Aucune surface à peindre.")
                                       : texte("purchase", "En pots du commerce : {packs}, soit {bought} L achetés.",
                                               {{"packs", texteContenants(achat, f, "L")}, {"bought", f.nfs(achetes)}})},
              {"sousCoucheLitres", net(litresSC)}, {"achatSousCouche", jsonContenants(achatSC)}, {"etapes", etapes},
              {"prudence", kPrudencePeinture}};
    r["note"] = {{"outil", "Calculateur de peinture"},
                 {"objet", "Quantité de peinture pour " + f.u(surface, "m²") + " en " + f.nf0(couches) + " " + pluriel(couches, "couche", "couches") + "."},
                 {"hypotheses", hyps},
                 {"etapes", etapes},
                 {"resultat", resultatNote("Peinture nécessaire", f.nf(litres), "L")},
                 {"reference", "Aucune norme ne fixe cette quantité. Valeurs usuelles : rendement par couche indiqué par le fabricant "
                               "(10 m²/L proposé), 8 m²/L pour une sous-couche, pots de 10, 5, 2,5, 1 et 0,5 L."},
                 {"prudence", kPrudencePeinture}};
    return r;
}

// ==== Straight staircase =================================================================================

namespace {
constexpr Incomplet kEscalierHauteur{"incomplet", "Renseignez la hauteur totale à monter, sol fini à sol fini."};
// Unlike the height above, this refusal and the next have codes named after the field that their
// mode requires.
constexpr Incomplet kEscalierVisee{"hauteurVisee", "Renseignez la hauteur de marche visée."};
constexpr Incomplet kEscalierReculement{"reculement", "Renseignez le reculement disponible."};
// A riser target so high that 63 − 2h leaves no going: no staircase can be drawn from it.
constexpr Incomplet kEscalierSansGiron{"gironNul", "Ces marches sont trop hautes pour laisser un giron : augmentez le nombre de marches ou visez une marche moins haute."};
// Limits and target for twice the riser plus the going, in centimetres. The target sets the going
// in two of the three modes, and the limits only trigger alerts.
constexpr double kBlondelMin = 60, kBlondelMax = 64, kBlondelCible = 63;
const char* kPrudenceEscalier =
    "Ce calcul donne le tracé d'un escalier droit ; il ne dimensionne ni les limons ni les marches. Vérifiez l'échappée "
    "(au moins 190 cm de hauteur libre) et posez un garde-corps d'au moins 100 cm. Faites valider la structure par un professionnel.";
}  // namespace

// All lengths are in centimetres. Of `hauteurVisee`, `contremarches` and `reculement`, only the
// one belonging to the chosen mode is read.
const Json& defautsEscalier() {
    static const Json d = {{"hauteurTotale", 280}, {"mode", "hauteur"}, {"hauteurVisee", 17.5}, {"contremarches", 16},
                           {"reculement", 420}, {"largeur", 90}, {"nez", 3}};
    return d;
}

// The headroom and guard-rail texts are also written out in the summary of calculerEscalier; a
// change has to reach both.
Json presetsEscalier() {
    return {{"defauts", defautsEscalier()}, {"modes", {"hauteur", "nombre", "reculement"}},
            {"blondel", {{"min", kBlondelMin}, {"max", kBlondelMax}, {"cible", kBlondelCible}}},
            {"references", {{"echappee", "≥ 190 cm"}, {"gardeCorps", "≥ 100 cm"}}}, {"prudence", kPrudenceEscalier}};
}

// The mode decides how the riser count, riser height and going are found. From there on, a single
// path computes the run, slope and stringer, raises the alerts and builds the texts.
Json calculerEscalier(const Json& args) {
    const Saisie s(args, defautsEscalier());
    const Format& f = s.format();
    const std::string mode = s.choix("mode", {"hauteur", "nombre", "reculement"});
    const double H = s.positif("hauteurTotale", kEscalierHauteur);
    const double largeur = s.positifOuNul("largeur"), nez = s.positifOuNul("nez");

    Json hyps = Json::array(), etapes = Json::array();
    hyps.push_back(h(s, "hauteurTotale", "Hauteur à monter, sol fini à sol fini", f.nfs(H), "cm"));
    // Left unset because each of the three branches assigns all of them; a further mode would have
    // to do the same.
    double n, hauteur, giron;
    if (mode == "hauteur") {
        const double cible = s.positif("hauteurVisee", kEscalierVisee);
        // Rounded to the nearest whole riser, with at least 2, since a single riser would leave no
        // going: 280 / 17.5 = 16.
        n = std::max(2.0, std::round(H / cible));
        // The target is only a guide. The riser is recomputed so that whole risers fill the height
        // exactly: 270 cm aimed at 17.5 gives 15 risers of 18 cm.
        hauteur = H / n;
        // Solves 2h + g = 63 for the going: 63 − 2 × 17.5 = 28 cm.
        giron = kBlondelCible - 2 * hauteur;
        hyps.push_back(h(s, "mode", "Méthode", "À partir d'une hauteur de marche visée", ""));
        hyps.push_back(h(s, "hauteurVisee", "Hauteur de marche visée", f.nfs(cible), "cm"));
        etapes.push_back(etape("Nombre de contremarches", f.nfs(H) + " / " + f.nfs(cible) + ", arrondi (au moins 2)", f.nf0(n)));
        etapes.push_back(etape("Hauteur de marche", f.nfs(H) + " / " + f.nf0(n), f.nf(hauteur), "cm"));
        etapes.push_back(etape("Giron (Blondel visé à 63 cm)", "63 − 2 × " + f.nf(hauteur), f.nf(giron), "cm"));
    } else if (mode == "nombre") {
        n = s.compte("contremarches", 2);
        // Here the count is given and the riser follows, so few risers over a large height can
        // leave no room for a going.
        hauteur = H / n;
        giron = kBlondelCible - 2 * hauteur;
        hyps.push_back(h(s, "mode", "Méthode", "À partir d'un nombre de contremarches", ""));
        hyps.push_back(h(s, "contremarches", "Nombre de contremarches", f.nf0(n), ""));
        etapes.push_back(etape("Hauteur de marche", f.nfs(H) + " / " + f.nf0(n), f.nf(hauteur), "cm"));
        etapes.push_back(etape("Giron (Blondel visé à 63 cm)", "63 − 2 × " + f.nf(hauteur), f.nf(giron), "cm"));
    } else {
        const double reculement = s.positif("reculement", kEscalierReculement);
        // This mode has no target field: 17.5 cm serves as the reference, and is listed below as
        // an assumption that was not entered.
        n = std::max(2.0, std::round(H / 17.5));
        hauteur = H / n;
        // There is one going fewer than risers, the upper floor taking the place of the last
        // tread: 420 / 15 = 28 cm. A count of at least 2 keeps the divisor above 0.
        giron = reculement / (n - 1);
        hyps.push_back(h(s, "mode", "Méthode", "À partir du reculement disponible", ""));
        hyps.push_back(h(s, "reculement", "Reculement disponible", f.nfs(reculement), "cm"));
        hyps.push_back(hypothese("hauteurReference", "Hauteur de marche de référence", "17,5", "cm", false));
        etapes.push_back(etape("Nombre de contremarches", f.nfs(H) + " / 17,5, arrondi (au moins 2)", f.nf0(n)));
        etapes.push_back(etape("Hauteur de marche", f.nfs(H) + " / " + f.nf0(n), f.nf(hauteur), "cm"));
        etapes.push_back(etape("Giron", f.nfs(reculement) + " / (" + f.nf0(n) + " − 1)", f.nf(giron), "cm"));
    }
    // Written as a negation so that NaN is refused too. Risers of 31.5 cm or more end here: 280 cm
    // in 8 risers is 35 cm each, and 63 − 70 is negative. It has to come before the slope, which
    // divides by the going.
    if (!(giron > 0)) refuserIncomplet(kEscalierSansGiron, mode == "nombre" ? "contremarches" : "hauteurVisee");
    hyps.push_back(h(s, "largeur", "Largeur d'emmarchement", f.nfs(largeur), "cm"));
    hyps.push_back(h(s, "nez", "Débord de nez de marche", f.nfs(nez), "cm"));

    // In the run mode this gives back the entered run. In the other two modes `blondel` is 63 by
    // construction, so the alerts on that sum concern the run mode.
    const double girons = n - 1, reculement = girons * giron, blondel = 2 * hauteur + giron;
    // Slope from one step, converted from radians: atan(17.5 / 28) is about 32 degrees.
    const double angle = std::atan(hauteur / giron) * 180 / kPi;
    // The stringer is the hypotenuse of run and total height, about 504.8 cm for 420 and 280. The
    // nosing adds to the depth of the board only and changes neither the going nor the run.
    const double limon = std::sqrt(reculement * reculement + H * H), profondeur = giron + nez;
    etapes.push_back(etape("Reculement", f.nf0(girons) + " × " + f.nf(giron), f.nf(reculement), "cm"));
    etapes.push_back(etape("Loi de Blondel", "2 × " + f.nf(hauteur) + " + " + f.nf(giron), f.nf(blondel), "cm"));
    etapes.push_back(etape("Pente", "atan(" + f.nf(hauteur) + " / " + f.nf(giron) + ")", f.nf(angle, 1), "degrés"));
    etapes.push_back(etape("Longueur du limon", "√(" + f.nf(reculement) + "² + " + f.nfs(H) + "²)", f.nf(limon), "cm"));
    etapes.push_back(etape("Profondeur de la planche", f.nf(giron) + " + " + f.nfs(nez), f.nf(profondeur), "cm"));

    // Alerts do not refuse the input: the geometry is still returned. The comparisons are strict,
    // so a value equal to its limit raises nothing.
    Json alertes = Json::array();
    if (blondel < kBlondelMin) alertes.push_back(texte("alertBlondelLow", "2h + g = {value} cm, sous le minimum de 60 cm", {{"value", f.nf(blondel)}}));
    if (blondel > kBlondelMax) alertes.push_back(texte("alertBlondelHigh", "2h + g = {value} cm, au-dessus du maximum de 64 cm", {{"value", f.nf(blondel)}}));
    if (hauteur > 21) alertes.push_back(texte("alertRiser", "marche de {value} de haut, au-delà de 21 cm", {{"value", f.u(hauteur, "cm")}}));
    if (giron < 24) alertes.push_back(texte("alertGoing", "giron de {value}, sous 24 cm", {{"value", f.u(giron, "cm")}}));
    // A width of 0 is treated as not given and raises no alert.
    if (largeur > 0 && largeur < 80) alertes.push_back(texte("alertWidth", "largeur de {value}, sous 80 cm", {{"value", f.u(largeur, "cm", 0)}}));
    if (angle > 40) alertes.push_back(texte("alertSlope", "pente de {value} degrés, au-delà de 40 degrés", {{"value", f.nf(angle, 1)}}));
    Json verdict;
    if (alertes.empty()) {
        verdict = texte("comfortable", "Escalier confortable : Blondel à {value} cm (fourchette {min}–{max} cm), pente de {angle} degrés.",
                        {{"value", f.nfs(blondel)}, {"min", f.nf0(kBlondelMin)}, {"max", f.nf0(kBlondelMax)}, {"angle", f.nf(angle, 1)}});
    } else {
        std::string liste;
        // Joins the finished sentence of each alert, so the verdict needs no translation key for
        // each combination.
        for (const auto& a : alertes) liste += (liste.empty() ? "" : " ; ") + a["texte"].get<std::string>();
        verdict = texte("review", "À revoir : {alerts}.", {{"alerts", liste}});
    }

    // Used twice, for the headline and for the result line of the note, so both show the same
    // formatted values.
    const std::map<std::string, std::string> vTitre = {{"count", f.nf0(n)}, {"height", f.u(hauteur, "cm")}, {"going", f.u(giron, "cm")},
                                                       {"run", f.u(reculement, "cm")}};
    Json titre = texte("headline", "{count} marches de {height} de hauteur et {going} de giron, sur un reculement de {run}.", vTitre);
    // Rows in display order, already formatted with their units, unlike the raw numbers of the
    // result. The last two are fixed reminders and do not come from the calculation.
    Json resume = Json::array({
        {{"cle", "contremarches"}, {"valeur", f.nf0(n)}},
        {{"cle", "hauteur"}, {"valeur", f.u(hauteur, "cm")}},
        {{"cle", "giron"}, {"valeur", f.u(giron, "cm")}},
        {{"cle", "reculement"}, {"valeur", f.u(reculement, "cm")}},
        {{"cle", "blondel"}, {"valeur", f.u(blondel, "cm")}},
        {{"cle", "pente"}, {"valeur", f.nf(angle, 1) + " degrés"}},
        {{"cle", "limon"}, {"valeur", f.u(limon, "cm")}},
        {{"cle", "profondeur"}, {"valeur", f.u(profondeur, "cm")}},
        {{"cle", "echappee"}, {"valeur", "≥ 190 cm"}},
        {{"cle", "gardeCorps"}, {"valeur", "≥ 100 cm"}},
    });
    // `detail` repeats the verdict, and `confortable` is true exactly when there are no alerts.
    // `contremarches` counts risers and `girons` counts one fewer.
    return {{"contremarches", entier(n)}, {"hauteur", net(hauteur)}, {"giron", net(giron)}, {"girons", entier(girons)},
            {"reculement", net(reculement)}, {"blondel", net(blondel)}, {"angle", net(angle)}, {"limon", net(limon)},
            {"profondeur", net(profondeur)}, {"alertes", alertes}, {"confortable", alertes.empty()}, {"verdict", verdict},
            {"titre", titre}, {"detail", verdict}, {"resume", resume}, {"etapes", etapes}, {"prudence", kPrudenceEscalier},
            {"note",
             {{"outil", "Calculateur d'escalier droit"},
              {"objet", "Tracé d'un escalier droit montant " + f.u(H, "cm") + ", sol fini à sol fini."},
              {"hypotheses", hyps},
              {"etapes", etapes},
              {"resultat", resultatNote("Escalier", remplir("{count} marches de {height} × {going}", vTitre), "")},
              {"reference", "Aucune norme ne fixe le tracé d'un escalier privatif. Règle de l'art appliquée : loi de Blondel, "
                            "60 cm ≤ 2h + g ≤ 64 cm (63 cm visés), hauteur de marche au plus 21 cm, giron au moins 24 cm, "
                            "largeur au moins 80 cm, pente au plus 40 degrés."},
              {"prudence", kPrudenceEscalier}}}};
}

}  // namespace quorix::building
