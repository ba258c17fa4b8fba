/*
 * Turns garden measurements into quantities to buy or mix: an area and a thickness into volume,
 * weight and bags, and a label dose into product for a sprayer or a surface. Each calculator reads
 * its arguments over its own defaults, computes in unrounded doubles, and builds the worked steps
 * beside the result from those same values, so formatted text is never read back. The presets
 * functions return the same defaults the calculators fall back on. The data shared between calls
 * is limited to constant tables and messages.
 */
#include "jardin.h"

#include "money.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Applied to computed figures as they enter the result; the steps and sentences format the
// unrounded values instead.
double net(double v) { return core::arrondi(v, 6); }

}  // namespace

// ==== Soil, mulch and gravel ===================================================================

namespace {

// One row per material, found by cle. densite turns cubic metres into tonnes, while epaisseur is
// only reported as advice and never replaces the thickness entered.
struct Materiau {
    const char* cle;
    double densite;    // bulk density, t/m³
    double epaisseur;  // advised thickness, cm
    const char* libelle;
};
const std::vector<Materiau> kMateriaux = {
    {"terre", 1.3, 20, "Terre végétale"},       {"terreau", 0.4, 25, "Terreau"},
    {"compost", 0.6, 5, "Compost"},             {"ecorce", 0.3, 7, "Écorce de pin"},
    {"copeaux", 0.25, 8, "Copeaux de bois"},    {"lin", 0.1, 5, "Paillette de lin ou de chanvre"},
    {"pouzzolane", 0.8, 5, "Pouzzolane"},       {"ardoise", 1.4, 4, "Paillage d'ardoise"},
    {"gravier", 1.5, 5, "Gravier"},             {"galet", 1.6, 5, "Galets"},
    {"sable", 1.6, 5, "Sable"},                 {"argile", 0.35, 5, "Billes d'argile"},
};
// Bag sizes in litres. The same list bounds the accepted conditionnement, feeds the mixed-bag
// purchase and is published in the presets, so a size added here reaches all three.
const std::vector<double> kSacs = {70, 50, 40, 20};
// Shared by the dimensions of every shape and by the thickness, hence a sentence that names no
// particular field.
constexpr Incomplet kPaillageIncomplet{"incomplet", "Saisissez la surface à couvrir et l’épaisseur souhaitée."};

}  // namespace

// Built once on the first call; the returned reference stays valid afterwards. The default
// thickness of 7 cm is the advised one for ecorce, so a call that changes only materiau still
// computes with 7 cm.
const Json& defautsPaillage() {
    static const Json d = {{"materiau", "ecorce"}, {"forme", "rectangle"}, {"longueur", 6}, {"largeur", 1.5}, {"rayon", 2}, {"base", 4},
                           {"hauteur", 3}, {"surface", 9}, {"zones", 1}, {"epaisseur", 7}, {"conditionnement", "50"}, {"tassement", 10}};
    return d;
}

// The shape keys and the 0.5 t threshold are written again as literals in calculerPaillage; change
// both places together.
Json presetsPaillage() {
    Json m = Json::array();
    for (const auto& x : kMateriaux) m.push_back({{"cle", x.cle}, {"densite", x.densite}, {"epaisseur", x.epaisseur}, {"libelle", x.libelle}});
    return {{"defauts", defautsPaillage()}, {"materiaux", m}, {"sacs", kSacs}, {"formes", {"rectangle", "cercle", "triangle", "libre"}},
            {"seuilTransportLourd", 0.5}};
}

// Area, then net volume, then volume with settling, from which litres and tonnes follow. With the
// defaults: 6 × 1.5 = 9 m², 9 × 7 / 100 = 0.63 m³, 0.693 m³ with 10 % added, hence 693 L and
// 0.2079 t. Packaging is worked out last and changes none of these figures.
Json calculerPaillage(const Json& args) {
    const Saisie s(args, defautsPaillage());
    const Format& f = s.format();
    std::vector<std::string> cles;
    for (const auto& x : kMateriaux) cles.push_back(x.cle);
    const std::string cle = s.choix("materiau", cles);
    // Dereferenced without testing for end(): this holds because cles was built from this same
    // table and choix refuses a key outside it.
    const Materiau& m = *std::find_if(kMateriaux.begin(), kMateriaux.end(), [&](const Materiau& x) { return cle == x.cle; });
    const std::string forme = s.choix("forme", {"rectangle", "cercle", "triangle", "libre"});
    // Set in each branch below. Only the fields of the chosen shape are read, so an emptied radius
    // does not block a rectangle.
    double aire;
    std::string expr;
    if (forme == "rectangle") {
        const double L = s.positif("longueur", kPaillageIncomplet), l = s.positif("largeur", kPaillageIncomplet);
        aire = L * l;
        expr = f.nf(L) + " × " + f.nf(l);
    } else if (forme == "cercle") {
        const double r = s.positif("rayon", kPaillageIncomplet);
        aire = kPi * r * r;
        expr = "π × " + f.nf(r) + "²";
    } else if (forme == "triangle") {
        const double b = s.positif("base", kPaillageIncomplet), hh = s.positif("hauteur", kPaillageIncomplet);
        aire = b * hh / 2;
        expr = f.nf(b) + " × " + f.nf(hh) + " / 2";
    } else {
        aire = s.positif("surface", kPaillageIncomplet);
        expr = "surface saisie";
    }
    const double zones = s.compte("zones", 1);
    const double surface = aire * zones;
    // The parentheses keep the displayed formula right when the shape's own expression is a
    // product or a division, as in (4 × 3 / 2) × 2 for two triangles.
    if (zones != 1) expr = "(" + expr + ") × " + f.nf0(zones);
    const double epaisseur = s.positif("epaisseur", kPaillageIncomplet);
    const double tassement = s.positifOuNul("tassement");
    // This field holds either the word vrac or a bag size, so the raw value is examined before
    // being read as a number. The default is the string "50", not a number.
    const Json& cond = s.args().contains("conditionnement") ? s.args()["conditionnement"] : defautsPaillage()["conditionnement"];
    const bool vrac = cond.is_string() && cond.get<std::string>() == "vrac";
    // Zero in bulk is only a placeholder: the division by sac happens solely in the bag branch.
    const double sac = vrac ? 0 : s.choixNombre("conditionnement", kSacs);

    // Dividing by 100 takes the thickness from centimetres to metres, giving cubic metres.
    const double volumeNet = surface * epaisseur / 100;
    const double volume = volumeNet * (1 + tassement / 100);
    // Inputs acceptable one by one can still multiply into an excessive volume, so the product is
    // checked before anything is formatted or counted. isfinite is needed as well because NaN
    // compares false with the ceiling. The refusal names surface whichever shape was used.
    if (!std::isfinite(volume) || volume > kPlafond) refuserHorsLimites("surface");
    const double litres = volume * 1000, tonnes = volume * m.densite;
    // Below one tonne the weight reads in kilograms: 0.2079 t is shown as 207.9 kg.
    const std::string poids = tonnes < 1 ? f.nfs(tonnes * 1000, 1) + "\u00a0kg" : f.nfs(tonnes, 2) + "\u00a0t";

    Json etapes = Json::array();
    etapes.push_back(etape("Surface", expr, f.nf(surface), "m²"));
    etapes.push_back(etape("Volume net", f.nf(surface) + " × " + f.nfs(epaisseur) + " / 100", f.nf(volumeNet, 4), "m³"));
    etapes.push_back(etape("Volume avec tassement", f.nf(volumeNet, 4) + " × (1 + " + f.nfs(tassement) + " / 100)", f.nf(volume, 4), "m³"));
    etapes.push_back(etape("Litres", f.nf(volume, 4) + " × 1 000", f.nf(litres, 1), "L"));
    etapes.push_back(etape("Poids", f.nf(volume, 4) + " × " + f.nfs(m.densite), f.nf(tonnes, 4), "t"));
    // One centimetre over one square metre is 10 L, so 7 cm gives 70 L/m². Settling is not
    // included in this figure, unlike in the total litres.
    etapes.push_back(etape("Litres par m²", f.nfs(epaisseur) + " × 10", f.nfs(epaisseur * 10, 1), "L/m²"));

    Json r = {{"materiau", cle}, {"libelleMateriau", m.libelle}, {"densite", m.densite}, {"epaisseurConseillee", m.epaisseur},
              {"surface", net(surface)}, {"volumeNet", net(volumeNet)}, {"volume", net(volume)}, {"litres", net(litres)},
              {"tonnes", net(tonnes)}, {"litresParM2", net(epaisseur * 10)}, {"vrac", vrac},
              {"titre", texte("headline", "{volume} m³ à épandre ({material}), soit {litres} L et {weight}.",
                              {{"volume", f.nf(volume, 2)}, {"material", m.libelle}, {"litres", f.nf0(litres)}, {"weight", poids}})},
              {"conseil", texte("advice", "Épaisseur conseillée pour ce matériau : {thickness}.", {{"thickness", f.u(m.epaisseur, "cm", 0)}})}};
    if (vrac) {
        const double bigBags = plafond(volume);
        // Strict comparison: a load of exactly 500 kg is not heavy. The bag branch applies the
        // same limit.
        const bool lourd = tonnes > 0.5;
        r["bigBags"] = entier(bigBags);
        r["transportLourd"] = lourd;
        etapes.push_back(etape("Big bags d'1 m³", f.nf(volume, 4) + ", arrondi au supérieur", f.nf0(bigBags)));
        r["detail"] = lourd ? texte("bulkHeavy", "En vrac : {bigbags} big bags d'1 m³ ; charge de {weight}, au-delà de 500 kg : prévoyez un transport adapté.",
                                    {{"bigbags", f.nf0(bigBags)}, {"weight", poids}})
                            : texte("bulk", "En vrac : {bigbags} big bags d'1 m³.", {{"bigbags", f.nf0(bigBags)}});
    } else {
        // Count using only the chosen size: 693 / 50 = 13.86, so 14 bags. The purchase on the next
        // line is worked out from the whole size list and does not depend on that choice.
        const double sacs = plafond(litres / sac);
        const auto achat = packs(litres, kSacs);
        r["sacs"] = entier(sacs);
        r["sac"] = sac;
        r["achat"] = jsonContenants(achat);
        r["transportLourd"] = tonnes > 0.5;
        etapes.push_back(etape("Sacs de " + f.nf0(sac) + " L", f.nf(litres, 1) + " / " + f.nf0(sac) + ", arrondi au supérieur", f.nf0(sacs)));
        etapes.push_back(etape("Sacs au plus juste", texteContenants(achat, f, "L"), f.nfs(totalContenants(achat)), "L"));
        r["detail"] = texte("bags", "{bags} sacs de {size} L ; au plus juste : {mix}.",
                            {{"bags", f.nf0(sacs)}, {"size", f.nf0(sac)}, {"mix", texteContenants(achat, f, "L")}});
    }
    // Attached last because both packaging branches still append steps.
    r["etapes"] = etapes;
    return r;
}

// ==== Fertiliser and treatment dose ==================================================================

namespace {
constexpr Incomplet kDoseEtiquette{"dose", "Recopiez la dose indiquée sur l’étiquette du produit."};
constexpr Incomplet kDosePulverisateur{"pulverisateur", "Saisissez le volume de votre pulvérisateur."};
// Used for doses given per surface, where the area is required; for doses per litre the area is
// optional and this message is not raised.
constexpr Incomplet kDoseSurface{"surface", "Saisissez la surface à traiter : une dose par hectare ne peut pas être convertie sans elle."};
// One message for the three inputs of the solid calculation: nitrogen content, nitrogen target and
// area.
constexpr Incomplet kDoseAzote{"azote", "Saisissez la teneur en azote (N) de l'engrais, la dose d'azote visée et la surface."};
// Sent with the presets and with both the solid and the liquid results.
const char* kPrudenceDose =
    "L'outil ne prescrit ni produit ni dose : il convertit la dose lue sur l'étiquette. Respectez la dose homologuée, "
    "les conditions d'emploi et les équipements de protection indiqués sur l'étiquette du produit.";
}  // namespace

// The two modes keep separate areas: surface for liquids, surfaceEngrais for solids. bouillieHa at
// 0 leaves out the spray volume calculation.
const Json& defautsDose() {
    static const Json d = {{"partie", "liquide"}, {"unite", "mlL"}, {"dose", 15}, {"pulverisateur", 5}, {"surface", 200}, {"bouillieHa", 0},
                           {"n", 12}, {"p", 12}, {"k", 17}, {"cibleN", 6}, {"surfaceEngrais", 100}};
    return d;
}

// These unit keys must match the list accepted by calculerDose, which is written out separately
// there.
Json presetsDose() {
    return {{"defauts", defautsDose()},
            {"unites", {{{"cle", "mlL"}, {"libelle", "mL/L"}}, {{"cle", "gL"}, {"libelle", "g/L"}}, {{"cle", "pct"}, {"libelle", "% en volume"}},
                        {{"cle", "Lha"}, {"libelle", "L/ha"}}, {{"cle", "kgha"}, {"libelle", "kg/ha"}}, {{"cle", "mlm2"}, {"libelle", "mL/m²"}}}},
            {"prudence", kPrudenceDose}};
}

// The solid mode returns early with its own result. The liquid mode splits by unit: doses per
// litre need the tank volume and use the area only if given, while doses per surface need the area
// and use the tank only when a spray volume per hectare is given.
Json calculerDose(const Json& args) {
    const Saisie s(args, defautsDose());
    const Format& f = s.format();
    const std::string partie = s.choix("partie", {"liquide", "solide"});
    Json etapes = Json::array();

    if (partie == "solide") {
        const double n = s.nombre("n"), p = s.positifOuNul("p"), k = s.positifOuNul("k");
        for (double x : {n, s.nombre("p"), s.nombre("k")})
            if (x < 0 || x > 100) throw engine::EngineError("teneur", "Les teneurs N, P et K se lisent entre 0 et 100 %.");
        // Zero passes the range check above but is the divisor of the fertiliser mass, so it is
        // refused here. P and K may be zero since they only multiply.
        if (!(n > 0)) refuserIncomplet(kDoseAzote, "n");
        const double cible = s.positif("cibleN", kDoseAzote), surface = s.positif("surfaceEngrais", kDoseAzote);
        // The target is in grams of nitrogen per square metre. With the defaults, 6 × 100 / (12 /
        // 100) = 5000 g of fertiliser, which also brings 600 g of P₂O₅ and 850 g of K₂O.
        const double engrais = cible * surface / (n / 100), p2o5 = engrais * p / 100, k2o = engrais * k / 100;
        const std::string grade = f.nfs(n) + "-" + f.nfs(p) + "-" + f.nfs(k);
        etapes.push_back(etape("Engrais", f.nfs(cible) + " × " + f.nfs(surface) + " / (" + f.nfs(n) + " / 100)", f.nf(engrais, 0), "g"));
        etapes.push_back(etape("P₂O₅ apporté", f.nf(engrais, 0) + " × " + f.nfs(p) + " / 100", f.nf(p2o5, 0), "g"));
        etapes.push_back(etape("K₂O apporté", f.nf(engrais, 0) + " × " + f.nfs(k) + " / 100", f.nf(k2o, 0), "g"));
        const std::string quantite = engrais >= 1000 ? f.u(engrais / 1000, "kg") : f.u(engrais, "g", 0);
        return {{"partie", "solide"}, {"engrais", net(engrais)}, {"p2o5", net(p2o5)}, {"k2o", net(k2o)},
                {"titre", texte("npkResult", "{product} d'engrais {grade} pour {area}.",
                                {{"product", quantite}, {"grade", grade}, {"area", f.u(surface, "m²", 0)}})},
                {"detail", texte("npkDetail", "Apport de {n} d'azote, {p} de P₂O₅ et {k} de K₂O.",
                                 {{"n", f.u(cible * surface, "g", 0)}, {"p", f.u(p2o5, "g", 0)}, {"k", f.u(k2o, "g", 0)}})},
                {"etapes", etapes}, {"prudence", kPrudenceDose}};
    }

    const std::string unite = s.choix("unite", {"mlL", "gL", "pct", "Lha", "kgha", "mlm2"});
    const double dose = s.positif("dose", kDoseEtiquette);
    // Doses by weight yield grams and the others millilitres; this choice also decides between
    // kg/ha and L/ha further down.
    const bool grammes = unite == "gL" || unite == "kgha";
    const std::string u = grammes ? "g" : "mL";
    Json r = {{"partie", "liquide"}, {"unite", unite}, {"uniteProduit", u}, {"prudence", kPrudenceDose}};

    if (unite == "mlL" || unite == "gL" || unite == "pct") {
        if (unite == "pct" && dose > 100) throw engine::EngineError("pourcentage", "Un pourcentage en volume ne dépasse pas 100 %.");
        const double volume = s.positif("pulverisateur", kDosePulverisateur);
        const double parLitre = unite == "pct" ? dose * 10 : dose;  // 1 % is 10 mL per litre
        // A dose of 15 mL/L in a 5 L tank gives 75 mL; a dose of 2 % becomes 20 mL/L first, hence
        // 100 mL.
        const double produit = parLitre * volume;
        if (unite == "pct") etapes.push_back(etape("Dose par litre", f.nfs(dose, 3) + " × 10", f.nfs(parLitre, 3), "mL/L"));
        etapes.push_back(etape("Produit", f.nfs(parLitre, 3) + " × " + f.nfs(volume), f.nfs(produit, 2), u));
        r["parLitre"] = net(parLitre);
        r["produit"] = net(produit);
        r["titre"] = texte("volumeResult", "{product} de produit dans {water} d'eau.", {{"product", f.nfs(produit, 2) + "\u00a0" + u}, {"water", f.nfs(volume) + "\u00a0L"}});
        const double surface = s.positifOuNul("surface");
        // Guards the divisions below: without an area, the per-square-metre and per-hectare
        // entries are simply absent from the result.
        if (surface > 0) {
            // For 75 mL in 5 L over 200 m²: 0.025 L of spray and 0.375 mL of product per square
            // metre. Multiplying by 10 000 m² and dividing by 1000 gives 3.75 L/ha.
            const double bouillieM2 = volume / surface, produitM2 = produit / surface, parHa = produit / surface * 10000 / 1000;
            etapes.push_back(etape("Bouillie par m²", f.nfs(volume) + " / " + f.nfs(surface), f.nfs(bouillieM2 * 1000, 1), "mL/m²"));
            etapes.push_back(etape("Produit par m²", f.nfs(produit, 2) + " / " + f.nfs(surface), f.nfs(produitM2, 3), u + "/m²"));
            etapes.push_back(etape("Équivalent par hectare", f.nfs(produit, 2) + " / " + f.nfs(surface) + " × 10 000 / 1 000", f.nfs(parHa, 3),
                                   grammes ? "kg/ha" : "L/ha"));
            // Stored in litres per square metre, whereas the step above displays millilitres.
            r["bouillieParM2"] = net(bouillieM2);
            r["produitParM2"] = net(produitM2);
            r["parHectare"] = net(parHa);
            r["detail"] = texte("volumeDetail", "Sur {area}, soit {perM2} par m², l'équivalent de {perHa}.",
                                {{"area", f.u(surface, "m²", 0)}, {"perM2", f.nfs(produitM2, 3) + "\u00a0" + u},
                                 {"perHa", f.nfs(parHa, 3) + "\u00a0" + (grammes ? "kg/ha" : "L/ha")}});
        }
    } else {
        const double surface = s.positif("surface", kDoseSurface);
        // mL/m² is already per square metre; L/ha and kg/ha go through the hectare, then to mL or g.
        const double produit = unite == "mlm2" ? dose * surface : dose * surface / 10000 * 1000;
        etapes.push_back(etape("Produit", unite == "mlm2" ? f.nfs(dose, 3) + " × " + f.nfs(surface) : f.nfs(dose, 3) + " × " + f.nfs(surface) + " / 10 000 × 1 000",
                               f.nfs(produit, 2), u));
        r["produit"] = net(produit);
        r["titre"] = texte("areaResult", "{product} de produit pour {area}.", {{"product", f.nfs(produit, 2) + "\u00a0" + u}, {"area", f.u(surface, "m²", 0)}});
        const double bouillieHa = s.positifOuNul("bouillieHa");
        // The tank volume is read only inside this block, so an empty tank field does not stop a
        // plain product calculation.
        if (bouillieHa > 0) {
            const double bouillie = bouillieHa * surface / 10000;
            // Product per litre of spray. At 300 L/ha over 200 m² there are 6 L of spray, so 40 mL
            // of product makes about 6.67 mL/L; a 5 L tank needs 6 / 5 = 1.2, rounded up to 2
            // fills.
            const double concentration = produit / bouillie;
            const double volume = s.positif("pulverisateur", kDosePulverisateur);
            const double pleins = plafond(bouillie / volume);
            etapes.push_back(etape("Bouillie", f.nfs(bouillieHa) + " × " + f.nfs(surface) + " / 10 000", f.nfs(bouillie, 2), "L"));
            etapes.push_back(etape("Concentration", f.nfs(produit, 2) + " / " + f.nfs(bouillie, 2), f.nfs(concentration, 2), u + "/L"));
            etapes.push_back(etape("Pleins du pulvérisateur", f.nfs(bouillie, 2) + " / " + f.nfs(volume) + ", arrondi au supérieur", f.nf0(pleins)));
            r["bouillie"] = net(bouillie);
            r["concentration"] = net(concentration);
            r["pleins"] = entier(pleins);
            r["detail"] = texte("sprayDetail", "Dans {spray} de bouillie, soit {conc} ; {fills} {fillWord} du pulvérisateur.",
                                {{"spray", f.nfs(bouillie, 2) + "\u00a0L"}, {"conc", f.nfs(concentration, 2) + "\u00a0" + u + "/L"},
                                 {"fills", f.nf0(pleins)}, {"fillWord", pleins < 2 ? "plein" : "pleins"}});
        }
    }
    r["etapes"] = etapes;
    return r;
}

}  // namespace quorix::building
