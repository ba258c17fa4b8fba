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
        etapes.push_back(etape("Surface des murs", "2 × (" + f.nf(L) + " + " + f.nf(l) + ") × " + f.nf(H), f.nf(surfaceMurs), "m²"));
        etapes.push_back(etape("Ouvertures", f.nf0(portes) + " × " + f.nf(surfacePorte) + " + " + f.nf0(fenetres) + " × " + f.nf(surfaceFenetre),
                               f.nf(ouvertures), "m²"));
    }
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
                 {"etapes", etapes},
                 {"resultat", resultatNote("Peinture nécessaire", f.nf(litres), "L")},
                 {"reference", "Aucune norme ne fixe cette quantité. Valeurs usuelles : rendement par couche indiqué par le fabricant "
                               "(10 m²/L proposé), 8 m²/L pour une sous-couche, pots de 10, 5, 2,5, 1 et 0,5 L."},
                 {"prudence", kPrudencePeinture}};
    return r;
}

}  // namespace quorix::building
