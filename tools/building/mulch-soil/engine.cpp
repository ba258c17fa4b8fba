/*
 * Turns the shape of a bed and a material into the volume, litres and weight to spread, then into
 * the bags or big bags to buy. calculerPaillage reads its arguments over the defaults, finds the
 * area of one zone, multiplies it by the zone count, then applies thickness and compaction; litres
 * and weight both come from that compacted volume. The packaging choice decides which purchase
 * fields and steps complete the answer. The material table feeds the accepted names, the densities
 * and the published presets alike.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

namespace {

struct Materiau {
    const char* cle;
    double densite;    // bulk density, t/m³
    double epaisseur;  // advised thickness, cm
    const char* libelle;
};
// A row added here is accepted by calculerPaillage and published by presetsPaillage with no other
// change. Each `cle` must stay unique, since the lookup stops at the first match.
const std::vector<Materiau> kMateriaux = {
    {"terre", 1.3, 20, "Terre végétale"},       {"terreau", 0.4, 25, "Terreau"},
    {"compost", 0.6, 5, "Compost"},             {"ecorce", 0.3, 7, "Écorce de pin"},
    {"copeaux", 0.25, 8, "Copeaux de bois"},    {"lin", 0.1, 5, "Paillette de lin ou de chanvre"},
    {"pouzzolane", 0.8, 5, "Pouzzolane"},       {"ardoise", 1.4, 4, "Paillage d'ardoise"},
    {"gravier", 1.5, 5, "Gravier"},             {"galet", 1.6, 5, "Galets"},
    {"sable", 1.6, 5, "Sable"},                 {"argile", 0.35, 5, "Billes d'argile"},
};
// Litres per bag: the accepted `conditionnement` numbers, the sizes given to packs and the list in
// the presets.
const std::vector<double> kSacs = {70, 50, 40, 20};
constexpr Incomplet kPaillageIncomplet{"incomplet", "Saisissez la surface à couvrir et l’épaisseur souhaitée."};

}  // namespace

// The 7 cm thickness agrees with the advice for bark but does not follow the material: gravel
// requested without `epaisseur` is also computed at 7 cm, beside an advice of 5 cm. The object is
// static, so calculerPaillage may hold a reference into it.
const Json& defautsPaillage() {
    static const Json d = {{"materiau", "ecorce"}, {"forme", "rectangle"}, {"longueur", 6}, {"largeur", 1.5}, {"rayon", 2}, {"base", 4},
                           {"hauteur", 3}, {"surface", 9}, {"zones", 1}, {"epaisseur", 7}, {"conditionnement", "50"}, {"tassement", 10}};
    return d;
}

// The shape names and the 0.5 t threshold are written out again in calculerPaillage, so the two
// must change together.
Json presetsPaillage() {
    Json m = Json::array();
    for (const auto& x : kMateriaux) m.push_back({{"cle", x.cle}, {"densite", x.densite}, {"epaisseur", x.epaisseur}, {"libelle", x.libelle}});
    return {{"defauts", defautsPaillage()}, {"materiaux", m}, {"sacs", kSacs}, {"formes", {"rectangle", "cercle", "triangle", "libre"}},
            {"seuilTransportLourd", 0.5}};
}

Json calculerPaillage(const Json& args) {
    const Saisie s(args, defautsPaillage());
    const Format& f = s.format();
    std::vector<std::string> cles;
    for (const auto& x : kMateriaux) cles.push_back(x.cle);
    const std::string cle = s.choix("materiau", cles);
    // Dereferenced without comparing to end(): this relies on `cle` having been chosen from the
    // keys of this same table.
    const Materiau& m = *std::find_if(kMateriaux.begin(), kMateriaux.end(), [&](const Materiau& x) { return cle == x.cle; });
    const std::string forme = s.choix("forme", {"rectangle", "cercle", "triangle", "libre"});
    double aire;
    Expression expr;
    if (forme == "rectangle") {
        const double L = s.positif("longueur", kPaillageIncomplet), l = s.positif("largeur", kPaillageIncomplet);
        aire = L * l;
        expr = produit({L, l});
    } else if (forme == "cercle") {
        const double r = s.positif("rayon", kPaillageIncomplet);
        aire = kPi * r * r;
        expr = formule("π × {r}²", {{"r", r}});
    } else if (forme == "triangle") {
        const double b = s.positif("base", kPaillageIncomplet), hh = s.positif("hauteur", kPaillageIncomplet);
        aire = b * hh / 2;
        expr = formule("{b} × {h} / 2", {{"b", b}, {"h", hh}});
    } else {
        // A shape added to the list without its own branch would end up here and be read as a
        // typed area.
        aire = s.positif("surface", kPaillageIncomplet);
        expr = saisie();
    }
    const double zones = s.compte("zones", 1);
    const double surface = aire * zones;
    // The step must show the zones that `surface` already includes. A rectangle takes them as one
    // more factor: 6 × 1.5 × 2.
    if (zones != 1) {
        if (expr.cle == "produit") expr.valeurs["facteurs"].push_back(zones);
        else if (expr.cle == "formule") {
            // The brackets keep the shape's own formula whole: the default triangle in two zones
            // reads (4 × 3 / 2) × 2 = 12 m².
            expr.modele = "(" + expr.modele + ") × {n}";
            expr.valeurs["n"] = zones;
        }
    }
    const double epaisseur = s.positif("epaisseur", kPaillageIncomplet);
    const double tassement = s.positifOuNul("tassement");
    // The word "vrac" is looked for first because choixNombre matches against the numeric bag
    // sizes, where it does not appear.
    const Json& cond = s.args().contains("conditionnement") ? s.args()["conditionnement"] : defautsPaillage()["conditionnement"];
    const bool vrac = cond.is_string() && cond.get<std::string>() == "vrac";
    // Zero stands for "no bag" in bulk; only the bag branch divides by it.
    const double sac = vrac ? 0 : s.choixNombre("conditionnement", kSacs);

    // Dividing by 100 brings centimetres to metres: 9 m² under 7 cm is 0.63 m³, and the default 10
    // % compaction raises it to 0.693 m³.
    const double volumeNet = surface * epaisseur / 100;
    const double volume = volumeNet * (1 + tassement / 100);
    // NaN compares false with any ceiling, hence the separate finiteness test. The refusal names
    // "surface" whatever the shape.
    if (!std::isfinite(volume) || volume > kPlafond) refuserHorsLimites("surface");
    const double litres = volume * 1000, tonnes = volume * m.densite;
    // Below one tonne the weight reads in kilograms, so 0.189 t appears as 189 kg. The headline
    // and the heavy-load sentence share this string.
    const std::string poids = tonnes < 1 ? f.nfs(tonnes * 1000, 1) + "\u00a0kg" : f.nfs(tonnes, 2) + "\u00a0t";

    Json etapes = Json::array();
    etapes.push_back(etape({"surface", "Surface", expr, surface, "m²"}));
    etapes.push_back(etape({"volumeNet", "Volume net", formule("{s} × {e} / 100", {{"s", surface}, {"e", epaisseur}}), volumeNet, "m³", 4}));
    etapes.push_back(etape({"volumeTassement", "Volume avec tassement", formule("{v} × (1 + {t} / 100)", {{"v", volumeNet}, {"t", tassement}}), volume, "m³", 4}));
    etapes.push_back(etape({"litres", "Litres", produit({volume, 1000}), litres, "L", 1}));
    etapes.push_back(etape({"poids", "Poids", produit({volume, m.densite}), tonnes, "t", 4}));
    // One centimetre over a square metre is 10 L, so 7 cm gives 70 L/m²; compaction is left out of
    // this figure.
    etapes.push_back(etape({"litresM2", "Litres par m²", produit({epaisseur, 10}), epaisseur * 10, "L/m²", 1}));

    Json r = {{"materiau", cle}, {"libelleMateriau", m.libelle}, {"densite", m.densite}, {"epaisseurConseillee", m.epaisseur},
              {"surface", net(surface)}, {"volumeNet", net(volumeNet)}, {"volume", net(volume)}, {"litres", net(litres)},
              {"tonnes", net(tonnes)}, {"litresParM2", net(epaisseur * 10)}, {"vrac", vrac},
              {"titre", texte("headline", "{volume} m³ à épandre ({material}), soit {litres} L et {weight}.",
                              {{"volume", f.nf(volume, 2)}, {"material", m.libelle}, {"litres", f.nf0(litres)}, {"weight", poids}})},
              {"conseil", texte("advice", "Épaisseur conseillée pour ce matériau : {thickness}.", {{"thickness", f.u(m.epaisseur, "cm", 0)}})}};
    // Bulk answers carry `bigBags`, bag answers carry `sacs`, `sac` and `achat`; `transportLourd`
    // is set in both, and a load of exactly 0.5 t is not heavy.
    if (vrac) {
        const double bigBags = plafond(volume);
        const bool lourd = tonnes > 0.5;
        r["bigBags"] = entier(bigBags);
        r["transportLourd"] = lourd;
        etapes.push_back(etape({"bigBags", "Big bags d'1 m³", arrondiSuperieur(formule("{v}", {{"v", volume}})), bigBags, "", 0}));
        r["detail"] = lourd ? texte("bulkHeavy", "En vrac : {bigbags} big bags d'1 m³ ; charge de {weight}, au-delà de 500 kg : prévoyez un transport adapté.",
                                    {{"bigbags", f.nf0(bigBags)}, {"weight", poids}})
                            : texte("bulk", "En vrac : {bigbags} big bags d'1 m³.", {{"bigbags", f.nf0(bigBags)}});
    } else {
        // `sacs` uses the chosen size alone, while `achat` may draw on every size: 630 L takes 13
        // bags of 50 L (12.6 rounded up), or 9 bags of 70 L.
        const double sacs = plafond(litres / sac);
        const auto achat = packs(litres, kSacs);
        r["sacs"] = entier(sacs);
        r["sac"] = sac;
        r["achat"] = jsonContenants(achat);
        r["transportLourd"] = tonnes > 0.5;
        etapes.push_back(etape({"sacs", "Sacs de {size} L", arrondiSuperieur(quotient(litres, sac)), sacs, "", 0, {{"size", sac}}}));
        etapes.push_back(etape({"sacsJuste", "Sacs au plus juste", contenants(achat, "L"), totalContenants(achat), "L", 0}));
        r["detail"] = texte("bags", "{bags} sacs de {size} L ; au plus juste : {mix}.",
                            {{"bags", f.nf0(sacs)}, {"size", f.nf0(sac)}, {"mix", texteContenants(achat, f, "L")}});
    }
    // Stored last because both packaging branches append their own steps.
    r["etapes"] = etapes;
    return r;
}

}  // namespace quorix::building
