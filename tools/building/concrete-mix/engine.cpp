/*
 * Works out the volume of a concrete or mortar job and the materials to buy for it. calculerBeton
 * turns the chosen shape into a net volume, adds the margin, multiplies the result by a row of
 * quantities per m³, and rounds up to whole bags. Along the way it fills two lists, the
 * assumptions and the worked steps, from which the final note is built, so a change to a formula
 * has to be made in its step as well. defautsBeton supplies the fields that are not given, and
 * presetsBeton publishes those defaults with the tables and thresholds.
 */
#include "engine.h"

#include "mortier.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

namespace {

// Quantities for 1 m³: dose, sable and gravier in kg, eau in litres. usage is the text shown
// beside the dose and points at a string literal.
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

constexpr Incomplet kBetonIncomplet{"incomplet", "Renseignez les dimensions de l'ouvrage pour obtenir le volume et le dosage."};

const char* kPrudenceBeton =
    "Pour tout ouvrage porteur (fondation, poteau, linteau, dalle armée), faites dimensionner le béton et ses armatures "
    "par un professionnel. Versez d'abord les trois quarts de l'eau, puis ajustez à la consistance voulue. Ne coulez "
    "pas par temps de gel ni de forte chaleur.";

}  // namespace

// 350 is a dose that both materials accept, so a call that changes only materiau still finds a
// valid row. epaisseur and cote are in cm, the other dimensions in m.
const Json& defautsBeton() {
    static const Json d = {{"materiau", "beton"}, {"forme", "dalle"}, {"longueur", 5}, {"largeur", 4}, {"epaisseur", 12},
                           {"hauteur", 0.4}, {"cote", 20}, {"hauteurPoteau", 2.5}, {"volume", 1}, {"nombre", 1},
                           {"dosage", 350}, {"sac", 35}, {"marge", 10}};
    return d;
}

Json presetsBeton() {
    Json beton = Json::array(), mortier = Json::array();
    for (const auto& d : kBeton) beton.push_back({{"dosage", d.dose}, {"sable", d.sable}, {"gravier", d.gravier}, {"eau", d.eau}, {"usage", d.usage}});
    for (const auto& d : kMortier) mortier.push_back({{"dosage", d.dose}, {"sable", d.sable}, {"eau", d.eau}});
    // The 17 litres, 40 bags and 0.75 m³ are written again as plain numbers in calculerBeton, so a
    // change here must be made there too.
    return {{"defauts", defautsBeton()}, {"beton", beton}, {"mortier", mortier}, {"sacs", {25, 35}},
            {"formes", {"dalle", "semelle", "poteau", "volume"}}, {"litresParSacPret", 17}, {"sacsParPalette", 40},
            {"seuilCamion", 0.75}, {"prudence", kPrudenceBeton}};
}

Json calculerBeton(const Json& args) {
    const Saisie s(args, defautsBeton());
    const Format& f = s.format();
    const std::string materiau = s.choix("materiau", {"beton", "mortier"});
    const std::string forme = s.choix("forme", {"dalle", "semelle", "poteau", "volume"});
    const bool beton = materiau == "beton";
    // These lists must hold only doses present in kBeton and kMortier, because the table lookup
    // further down dereferences its result without testing for the end. The two materials accept
    // different doses: 150 is refused for mortar and 450 for concrete.
    const double dose = beton ? s.choixNombre("dosage", {150, 250, 300, 350, 400}) : s.choixNombre("dosage", {300, 350, 400, 450});
    const double sac = s.choixNombre("sac", {25, 35});
    const double marge = s.positifOuNul("marge");

    using chiffre::nfs;
    Json hyps = Json::array(), etapes = Json::array();
    const std::string nomMateriau = beton ? "béton" : "mortier";
    hyps.push_back(hypothese(s, "materiau", phrase("hyp_materiau", "Matériau préparé"),
                             beton ? phrase("val_beton", "Béton (avec gravier)") : phrase("val_mortier", "Mortier (sable et ciment)")));
    const Json ouvrage = phrase("hyp_forme", "Ouvrage");

    double volumeNet = 0;
    Expression expression;
    if (forme == "volume") {
        // A typed volume is taken as the whole job: nombre is neither read nor applied in this
        // branch.
        volumeNet = s.positif("volume", kBetonIncomplet);
        hyps.push_back(hypothese(s, "forme", ouvrage, phrase("val_volume", "Volume saisi directement")));
        hyps.push_back(hypothese(s, "volume", phrase("hyp_volume", "Volume"), nfs(volumeNet, 3), "m³"));
        expression = saisie();
    } else {
        double unitaire;
        if (forme == "dalle") {
            const double L = s.positif("longueur", kBetonIncomplet), l = s.positif("largeur", kBetonIncomplet),
                         e = s.positif("epaisseur", kBetonIncomplet);
            // The thickness is in cm, hence the division by 100: 5 × 4 × 12 / 100 = 2.4 m³ with
            // the defaults.
            unitaire = L * l * e / 100;
            hyps.push_back(hypothese(s, "forme", ouvrage, phrase("val_dalle", "Dalle ou chape")));
            hyps.push_back(hypothese(s, "longueur", phrase("hyp_longueur", "Longueur"), nfs(L, 3), "m"));
            hyps.push_back(hypothese(s, "largeur", phrase("hyp_largeur", "Largeur"), nfs(l, 3), "m"));
            hyps.push_back(hypothese(s, "epaisseur", phrase("hyp_epaisseur", "Épaisseur"), nfs(e, 2), "cm"));
            expression = formule("{L} × {l} × {e} / 100", {{"L", L}, {"l", l}, {"e", e}});
        } else if (forme == "semelle") {
            const double L = s.positif("longueur", kBetonIncomplet), l = s.positif("largeur", kBetonIncomplet),
                         H = s.positif("hauteur", kBetonIncomplet);
            // Height is in metres here, unlike the slab's thickness, so nothing is converted: 5 ×
            // 4 × 0.4 = 8 m³.
            unitaire = L * l * H;
            hyps.push_back(hypothese(s, "forme", ouvrage, phrase("val_semelle", "Semelle")));
            hyps.push_back(hypothese(s, "longueur", phrase("hyp_longueur", "Longueur"), nfs(L, 3), "m"));
            hyps.push_back(hypothese(s, "largeur", phrase("hyp_largeur", "Largeur"), nfs(l, 3), "m"));
            hyps.push_back(hypothese(s, "hauteur", phrase("hyp_hauteur", "Hauteur"), nfs(H, 3), "m"));
            expression = produit({L, l, H});
        } else {
            const double c = s.positif("cote", kBetonIncomplet), H = s.positif("hauteurPoteau", kBetonIncomplet);
            // Only the side is in cm: 20 cm by 2.5 m gives 0.2 × 0.2 × 2.5 = 0.1 m³. hauteurPoteau
            // is separate from hauteur, so the footing's 0.4 m default does not apply to a column.
            unitaire = (c / 100) * (c / 100) * H;
            hyps.push_back(hypothese(s, "forme", ouvrage, phrase("val_poteau", "Poteau carré")));
            hyps.push_back(hypothese(s, "cote", phrase("hyp_cote", "Côté"), nfs(c, 2), "cm"));
            hyps.push_back(hypothese(s, "hauteurPoteau", phrase("hyp_hauteur", "Hauteur"), nfs(H, 3), "m"));
            expression = formule("({c} / 100)² × {H}", {{"c", c}, {"H", H}});
        }
        const double nombre = s.compte("nombre", 1);
        hyps.push_back(hypothese(s, "nombre", phrase("hyp_nombre", "Nombre d'ouvrages identiques"), chiffre::nf0(nombre)));
        volumeNet = unitaire * nombre;
        // The displayed formula must follow the volume. A plain product, as for the footing, takes
        // one more factor; a template formula gets a new placeholder, so three slabs read {L} ×
        // {l} × {e} / 100 × {n} with n = 3. A single piece leaves the formula as it is.
        if (nombre != 1) {
            if (expression.cle == "produit") expression.valeurs["facteurs"].push_back(nombre);
            else {
                expression.modele += " × {n}";
                expression.valeurs["n"] = nombre;
            }
        }
    }
    // A 10 % margin on 2.4 m³ gives 2.64 m³. The material quantities below use V, not volumeNet.
    const double V = volumeNet * (1 + marge / 100);
    // Dimensions accepted one by one can still multiply past the ceiling or into infinity, so the
    // product is tested too. The field reported is volume whatever the shape.
    if (!std::isfinite(V) || V > kPlafond) refuserHorsLimites("volume");

    // tGravier stays 0 for mortar, so the gravel and mass computations below need no separate
    // case.
    double tSable, tGravier = 0, tEau;
    // Left empty for mortar, which then shows the bare dose; for concrete the text is paired with
    // a key made from the dose, such as usage350.
    std::string usage;
    if (beton) {
        const auto& d = *std::find_if(kBeton.begin(), kBeton.end(), [&](const DosageBeton& x) { return x.dose == dose; });
        tSable = d.sable, tGravier = d.gravier, tEau = d.eau, usage = d.usage;
    } else {
        const auto& d = *std::find_if(kMortier.begin(), kMortier.end(), [&](const DosageMortier& x) { return x.dose == dose; });
        tSable = d.sable, tEau = d.eau;
    }
    // A concrete dose is reported with the use the table gives it.
    const Json valeurDose = usage.empty() ? chiffre::nf0(dose)
                                          : phrase("val_dosageUsage", "{dose} ({usage})",
                                                   {{"dose", chiffre::nf0(dose)}, {"usage", phrase("usage" + std::to_string(int(dose)), usage)}});
    hyps.push_back(hypothese(s, "dosage", phrase("hyp_dosage", "Dosage en ciment"), valeurDose, "kg/m³"));
    hyps.push_back(hypothese(s, "sac", phrase("hyp_sac", "Sac de ciment"), chiffre::nf0(sac), "kg"));
    hyps.push_back(hypothese(s, "marge", phrase("hyp_marge", "Marge de sécurité"), nfs(marge), "%"));
    // Table figures have no argument behind them, so they go through proposee, which is not given
    // the input s.
    hyps.push_back(proposee("tableSable", phrase("hyp_tableSable", "Sable 0/4 par m³ (table de dosage)"), chiffre::nf0(tSable), "kg"));
    if (beton) hyps.push_back(proposee("tableGravier", phrase("hyp_tableGravier", "Gravier 4/20 par m³ (table de dosage)"), chiffre::nf0(tGravier), "kg"));
    hyps.push_back(proposee("tableEau", phrase("hyp_tableEau", "Eau par m³ (table de dosage)"), chiffre::nf0(tEau), "L"));

    const double ciment = dose * V, sable = tSable * V, gravier = tGravier * V, eau = tEau * V;
    // Only whole bags can be bought: 924 kg in 35 kg bags is 26.4, so 27.
    const double sacs = plafond(ciment / sac);
    // Works from the weight and both bag sizes, whatever sac was chosen, so its total can differ
    // from sacs × sac.
    const auto achat = packs(ciment, {35, 25});
    const double masse = ciment + sable + gravier + eau;

    etapes.push_back(etape({"volumeNet", "Volume net", expression, volumeNet, "m³", 3}));
    etapes.push_back(etape({"volumeMarge", "Volume à préparer, marge comprise", formule("{v} × (1 + {m} / 100)", {{"v", volumeNet}, {"m", marge}}), V, "m³", 3}));
    etapes.push_back(etape({"ciment", "Ciment", produit({dose, V}), ciment, "kg", 1}));
    etapes.push_back(etape({"sable", "Sable", produit({tSable, V}), sable, "kg", 1}));
    if (beton) etapes.push_back(etape({"gravier", "Gravier", produit({tGravier, V}), gravier, "kg", 1}));
    etapes.push_back(etape({"eau", "Eau", produit({tEau, V}), eau, "L", 1}));
    etapes.push_back(etape({"sacsCiment", "Sacs de ciment", arrondiSuperieur(quotient(ciment, sac)), sacs, "sac", 0}));
    // Dividing back gives the chosen dose, 924 / 2.64 = 350, which lets a reader check the steps.
    // The guards on V and ciment avoid 0 / 0 when tiny dimensions multiply down to zero.
    etapes.push_back(etape({"controle", "Contrôle du dosage", quotient(ciment, V), V > 0 ? ciment / V : 0, "kg/m³", 0}));
    etapes.push_back(etape({"rapportEC", "Rapport eau / ciment", quotient(eau, ciment), ciment > 0 ? eau / ciment : 0, "", 2}));
    etapes.push_back(etape({"achatCiment", "Achat de ciment au plus juste", contenants(achat, "kg"), totalContenants(achat), "kg", 0}));

    const std::map<std::string, std::string> vTitre = {{"volume", f.nf(V, 2)}, {"material", nomMateriau}, {"bags", f.nf0(sacs)},
                                                       {"bagWord", pluriel(sacs, "sac", "sacs")}, {"pack", f.nf0(sac)}};
    Json titre = texte("headline", "{volume} m³ de {material} à préparer, soit {bags} {bagWord} de ciment de {pack} kg.", vTitre);

    // gravier is in the answer as 0 for mortar, while gravierM3, gravierSacs and the ready-mix
    // fields are added further down for concrete only, so callers must not count on them. With the
    // defaults, 2112 kg of sand is 2112 / 1600 = 1.32 m³, or 61 bags of 35 kg.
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
    if (beton) {
        r["gravierM3"] = net(gravier / 1500);
        r["gravierSacs"] = entier(plafond(gravier / 35));
        achats.push_back({{"cle", "gravier"}, {"quantite", f.u(gravier, "kg", 1)},
                          {"achat", "≈ " + f.u(gravier / 1500, "m³") + " ou " + f.nf0(plafond(gravier / 35)) + " sacs de 35 kg"}});
    }
    achats.push_back({{"cle", "eau"}, {"quantite", f.u(eau, "L", 1)}, {"achat", "à ajuster à la consistance voulue"}});
    // The mass is what has to be handled, not an item to buy, so its purchase text is empty.
    achats.push_back({{"cle", "masse"}, {"quantite", f.u(masse, "kg", 0)}, {"achat", ""}});
    r["achats"] = achats;

    const std::map<std::string, std::string> vDetail = {{"cement", f.u(ciment, "kg", 1)}, {"sand", f.u(sable, "kg", 1)},
                                                        {"gravel", f.u(gravier, "kg", 1)}, {"water", f.u(eau, "L", 1)}};
    r["detail"] = beton ? texte("detail", "Ciment {cement}, sable {sand}, gravier {gravel}, eau {water}.", vDetail)
                        : texte("detailMortar", "Ciment {cement}, sable {sand}, eau {water}.", vDetail);
    if (beton) {
        // Ready-mix: 17 litres of concrete per 35 kg bag.
        const double prets = plafond(V * 1000 / 17);
        // Pallets are counted once there are enough bags to fill one: 39 bags give 0 and the
        // shorter sentence, 41 give 2, and 156 give 4.
        const double palettes = prets >= 40 ? plafond(prets / 40) : 0;
        // The threshold is compared with the volume including the margin, and the French sentence
        // below repeats the same 0.75.
        const bool camion = V >= 0.75;
        r["sacsPrets"] = entier(prets);
        r["palettes"] = entier(palettes);
        r["camion"] = camion;
        std::map<std::string, std::string> v = {{"bags", f.nf0(prets)}, {"pallets", f.nf0(palettes)}};
        std::string m = palettes > 0 ? "Béton prêt à gâcher : {bags} sacs de 35 kg, soit {pallets} palettes de 40 sacs."
                                     : "Béton prêt à gâcher : {bags} sacs de 35 kg.";
        r["pret"] = texte(palettes > 0 ? "readyMixPallets" : "readyMix", m, v);
        r["pretConseil"] = camion ? texte("truck", "À partir de 0,75 m³, demandez un devis de livraison par camion toupie.")
                                  : texte("bags", "Pour ce volume, les sacs restent le choix raisonnable.");
    }
    r["etapes"] = etapes;
    r["prudence"] = kPrudenceBeton;
    r["noteCles"] = noteCles(
        beton ? phrase("note_objetBeton", "Quantités de ciment, de sable, de gravier et d'eau pour préparer {volume}\u00a0m³ de béton.", {{"volume", chiffre::nf(V)}})
              : phrase("note_objetMortier", "Quantités de ciment, de sable et d'eau pour préparer {volume}\u00a0m³ de mortier.", {{"volume", chiffre::nf(V)}}),
        hyps, phrase("note_resultat", "Ciment à acheter"),
        phrase("note_resultatValeur", "{bags} {bagWord} de {pack} kg",
               {{"bags", chiffre::nf0(sacs)}, {"bagWord", sacs < 2 ? phrase("bagOne", "sac") : phrase("bagMany", "sacs")}, {"pack", chiffre::nf0(sac)}}),
        phrase("note_reference", "Aucune norme ne fixe ces quantités. Valeurs usuelles du métier : table de dosage par m³ de béton fini "
                                 "(sable 0/4, gravier 4/20, rapport eau/ciment 0,50), masse volumique apparente du sable 1 600 kg/m³ et "
                                 "du gravier 1 500 kg/m³, 17 litres de béton par sac de 35 kg de béton prêt à gâcher."),
        phrase("prudence", kPrudenceBeton));
    // Needs r["noteCles"] to be set just above: on a key not yet there, operator[] would insert a
    // null and pass that on.
    r["note"] = noteFrancaise("Calculateur de béton et de mortier", r["noteCles"], etapes);
    return r;
}

}  // namespace quorix::building
