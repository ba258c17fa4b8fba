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
const std::vector<Materiau> kMateriaux = {
    {"terre", 1.3, 20, "Terre végétale"},       {"terreau", 0.4, 25, "Terreau"},
    {"compost", 0.6, 5, "Compost"},             {"ecorce", 0.3, 7, "Écorce de pin"},
    {"copeaux", 0.25, 8, "Copeaux de bois"},    {"lin", 0.1, 5, "Paillette de lin ou de chanvre"},
    {"pouzzolane", 0.8, 5, "Pouzzolane"},       {"ardoise", 1.4, 4, "Paillage d'ardoise"},
    {"gravier", 1.5, 5, "Gravier"},             {"galet", 1.6, 5, "Galets"},
    {"sable", 1.6, 5, "Sable"},                 {"argile", 0.35, 5, "Billes d'argile"},
};
const std::vector<double> kSacs = {70, 50, 40, 20};
constexpr Incomplet kPaillageIncomplet{"incomplet", "Saisissez la surface à couvrir et l’épaisseur souhaitée."};

}  // namespace

const Json& defautsPaillage() {
    static const Json d = {{"materiau", "ecorce"}, {"forme", "rectangle"}, {"longueur", 6}, {"largeur", 1.5}, {"rayon", 2}, {"base", 4},
                           {"hauteur", 3}, {"surface", 9}, {"zones", 1}, {"epaisseur", 7}, {"conditionnement", "50"}, {"tassement", 10}};
    return d;
}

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
    const Materiau& m = *std::find_if(kMateriaux.begin(), kMateriaux.end(), [&](const Materiau& x) { return cle == x.cle; });
    const std::string forme = s.choix("forme", {"rectangle", "cercle", "triangle", "libre"});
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
    if (zones != 1) expr = "(" + expr + ") × " + f.nf0(zones);
    const double epaisseur = s.positif("epaisseur", kPaillageIncomplet);
    const double tassement = s.positifOuNul("tassement");
    const Json& cond = s.args().contains("conditionnement") ? s.args()["conditionnement"] : defautsPaillage()["conditionnement"];
    const bool vrac = cond.is_string() && cond.get<std::string>() == "vrac";
    const double sac = vrac ? 0 : s.choixNombre("conditionnement", kSacs);

    const double volumeNet = surface * epaisseur / 100;
    const double volume = volumeNet * (1 + tassement / 100);
    if (!std::isfinite(volume) || volume > kPlafond) refuserHorsLimites("surface");
    const double litres = volume * 1000, tonnes = volume * m.densite;
    const std::string poids = tonnes < 1 ? f.nfs(tonnes * 1000, 1) + "\u00a0kg" : f.nfs(tonnes, 2) + "\u00a0t";

    Json etapes = Json::array();
    etapes.push_back(etape("Surface", expr, f.nf(surface), "m²"));
    etapes.push_back(etape("Volume net", f.nf(surface) + " × " + f.nfs(epaisseur) + " / 100", f.nf(volumeNet, 4), "m³"));
    etapes.push_back(etape("Volume avec tassement", f.nf(volumeNet, 4) + " × (1 + " + f.nfs(tassement) + " / 100)", f.nf(volume, 4), "m³"));
    etapes.push_back(etape("Litres", f.nf(volume, 4) + " × 1 000", f.nf(litres, 1), "L"));
    etapes.push_back(etape("Poids", f.nf(volume, 4) + " × " + f.nfs(m.densite), f.nf(tonnes, 4), "t"));
    etapes.push_back(etape("Litres par m²", f.nfs(epaisseur) + " × 10", f.nfs(epaisseur * 10, 1), "L/m²"));

    Json r = {{"materiau", cle}, {"libelleMateriau", m.libelle}, {"densite", m.densite}, {"epaisseurConseillee", m.epaisseur},
              {"surface", net(surface)}, {"volumeNet", net(volumeNet)}, {"volume", net(volume)}, {"litres", net(litres)},
              {"tonnes", net(tonnes)}, {"litresParM2", net(epaisseur * 10)}, {"vrac", vrac},
              {"titre", texte("headline", "{volume} m³ à épandre ({material}), soit {litres} L et {weight}.",
                              {{"volume", f.nf(volume, 2)}, {"material", m.libelle}, {"litres", f.nf0(litres)}, {"weight", poids}})},
              {"conseil", texte("advice", "Épaisseur conseillée pour ce matériau : {thickness}.", {{"thickness", f.u(m.epaisseur, "cm", 0)}})}};
    if (vrac) {
        const double bigBags = plafond(volume);
        const bool lourd = tonnes > 0.5;
        r["bigBags"] = entier(bigBags);
        r["transportLourd"] = lourd;
        etapes.push_back(etape("Big bags d'1 m³", f.nf(volume, 4) + ", arrondi au supérieur", f.nf0(bigBags)));
        r["detail"] = lourd ? texte("bulkHeavy", "En vrac : {bigbags} big bags d'1 m³ ; charge de {weight}, au-delà de 500 kg : prévoyez un transport adapté.",
                                    {{"bigbags", f.nf0(bigBags)}, {"weight", poids}})
                            : texte("bulk", "En vrac : {bigbags} big bags d'1 m³.", {{"bigbags", f.nf0(bigBags)}});
    } else {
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
    r["etapes"] = etapes;
    return r;
}

}  // namespace quorix::building
