#include "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

namespace {

constexpr Incomplet kPeintureIncomplet{"incomplet", "Saisissez les dimensions de la pièce et sélectionnez au moins les murs ou le plafond."};
const char* kPrudencePeinture =
    "Le rendement réel dépend du support : un plâtre neuf ou un mur poreux boit davantage. Vérifiez le rendement "
    "indiqué sur le pot et achetez toute la peinture d'une même teinte en une fois.";
const std::vector<double> kPots = {10, 5, 2.5, 1, 0.5};
}  // namespace

const Json& defautsPeinture() {
    static const Json d = {{"longueur", 4}, {"largeur", 3}, {"hauteur", 2.5}, {"murs", true}, {"plafond", false}, {"portes", 1},
                           {"surfacePorte", 2}, {"fenetres", 1}, {"surfaceFenetre", 1.5}, {"couches", 2}, {"rendement", 10},
                           {"sousCouche", false}, {"perte", 5}};
    return d;
}

Json presetsPeinture() {
    return {{"defauts", defautsPeinture()}, {"pots", kPots}, {"rendementSousCouche", 8}, {"prudence", kPrudencePeinture}};
}

Json calculerPeinture(const Json& args) {
    const Saisie s(args, defautsPeinture());
    const Format& f = s.format();
    const bool murs = s.coche("murs"), plafondCoche = s.coche("plafond");
    if (!murs && !plafondCoche) refuserIncomplet(kPeintureIncomplet, "murs");
    const double L = s.positif("longueur", kPeintureIncomplet), l = s.positif("largeur", kPeintureIncomplet);
    const double H = murs ? s.positif("hauteur", kPeintureIncomplet) : 0;
    const double rendement = s.positif("rendement", kPeintureIncomplet);
    const double portes = s.compte("portes", 0), fenetres = s.compte("fenetres", 0);
    const double surfacePorte = s.positifOuNul("surfacePorte"), surfaceFenetre = s.positifOuNul("surfaceFenetre");
    const double couches = s.compte("couches", 1), perte = s.positifOuNul("perte");
    const bool sousCouche = s.coche("sousCouche");

    const double surfaceMurs = 2 * (L + l) * H;
    const double ouvertures = portes * surfacePorte + fenetres * surfaceFenetre;
    const double surface = (murs ? std::max(0.0, surfaceMurs - ouvertures) : 0) + (plafondCoche ? L * l : 0);
    const double aCouvrir = surface * couches;
    const double litres = aCouvrir / rendement * (1 + perte / 100);
    if (!std::isfinite(litres) || litres > kPlafond) refuserHorsLimites("longueur");
    const auto achat = packs(litres, kPots);
    const double achetes = totalContenants(achat);
    const double litresSC = sousCouche ? surface / 8 * (1 + perte / 100) : 0;
    const auto achatSC = packs(litresSC, kPots);

    Json hyps = Json::array();
    hyps.push_back(h(s, "longueur", "Longueur de la pièce", f.nfs(L, 3), "m"));
    hyps.push_back(h(s, "largeur", "Largeur de la pièce", f.nfs(l, 3), "m"));
    if (murs) hyps.push_back(h(s, "hauteur", "Hauteur sous plafond", f.nfs(H, 3), "m"));
    hyps.push_back(h(s, "murs", "Murs peints", murs ? "oui" : "non", ""));
    hyps.push_back(h(s, "plafond", "Plafond peint", plafondCoche ? "oui" : "non", ""));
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
        etapes.push_back(etape({"surfaceMurs", "Surface des murs", formule("2 × ({L} + {l}) × {H}", {{"L", L}, {"l", l}, {"H", H}}), surfaceMurs, "m²"}));
        etapes.push_back(etape({"ouvertures", "Ouvertures", formule("{p} × {sp} + {f} × {sf}", {{"p", portes}, {"sp", surfacePorte}, {"f", fenetres}, {"sf", surfaceFenetre}}),
                                ouvertures, "m²"}));
    }
    std::string modele = murs ? "max(0; {m} − {o})" : "";
    if (plafondCoche) modele += std::string(murs ? " + " : "") + "{L} × {l}";
    etapes.push_back(etape({"surfacePeindre", "Surface à peindre", formule(modele, {{"m", surfaceMurs}, {"o", ouvertures}, {"L", L}, {"l", l}}), surface, "m²"}));
    etapes.push_back(etape({"surfaceCouvrir", "Surface à couvrir", produit({surface, couches}), aCouvrir, "m²"}));
    etapes.push_back(etape({"peinture", "Peinture", formule("{s} / {r} × (1 + {p} / 100)", {{"s", aCouvrir}, {"r", rendement}, {"p", perte}}), litres, "L"}));
    etapes.push_back(etape({"pots", "Pots au plus juste", contenants(achat, "L"), achetes, "L"}));
    if (sousCouche) {
        etapes.push_back(etape({"sousCouche", "Sous-couche", formule("{s} / 8 × (1 + {p} / 100)", {{"s", surface}, {"p", perte}}), litresSC, "L"}));
        etapes.push_back(etape({"potsSousCouche", "Pots de sous-couche", contenants(achatSC, "L"), totalContenants(achatSC), "L"}));
    }

    Json titre = texte("headline", "Il vous faut {litres} de peinture pour couvrir {area} en {coats} {coatWord}.",
                       {{"litres", f.u(litres, "L")}, {"area", f.u(surface, "m²")}, {"coats", f.nf0(couches)},
                        {"coatWord", pluriel(couches, "couche", "couches")}});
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
                 {"etapes", etapesNote(etapes)},
                 {"resultat", resultatNote("Peinture nécessaire", f.nf(litres), "L")},
                 {"reference", "Aucune norme ne fixe cette quantité. Valeurs usuelles : rendement par couche indiqué par le fabricant "
                               "(10 m²/L proposé), 8 m²/L pour une sous-couche, pots de 10, 5, 2,5, 1 et 0,5 L."},
                 {"prudence", kPrudencePeinture}};
    return r;
}

}  // namespace quorix::building
