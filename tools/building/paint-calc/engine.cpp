/*
 * Works out the paint and optional undercoat for a room, and the pots to buy. calculerPeinture
 * reads the room over the defaults, takes the openings off the walls, adds the ceiling if ticked,
 * then multiplies by the coats and divides by the coverage. The same figures then feed the
 * headline, the calculation steps and the calculation note, so a change to a formula must also be
 * made in the text of its step.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

namespace {

constexpr Incomplet kPeintureIncomplet{"incomplet", "Saisissez les dimensions de la pièce et sélectionnez au moins les murs ou le plafond."};
const char* kPrudencePeinture =
    "Le rendement réel dépend du support : un plâtre neuf ou un mur poreux boit davantage. Vérifiez le rendement "
    "indiqué sur le pot et achetez toute la peinture d'une même teinte en une fois.";
// Pot sizes in litres, shared by paint and undercoat. The note's reference sentence lists them
// again in words, so both must change together.
const std::vector<double> kPots = {10, 5, 2.5, 1, 0.5};
}  // namespace

// These apply argument by argument: ticking `plafond` alone still leaves the walls selected, and a
// ceiling-only job must send `murs` as false.
const Json& defautsPeinture() {
    static const Json d = {{"longueur", 4}, {"largeur", 3}, {"hauteur", 2.5}, {"murs", true}, {"plafond", false}, {"portes", 1},
                           {"surfacePorte", 2}, {"fenetres", 1}, {"surfaceFenetre", 1.5}, {"couches", 2}, {"rendement", 10},
                           {"sousCouche", false}, {"perte", 5}};
    return d;
}

// The undercoat coverage of 8 m²/L is a literal here, in the calculation, its hypothesis, its step
// formula and the note's reference; all five must agree.
Json presetsPeinture() {
    return {{"defauts", defautsPeinture()}, {"pots", kPots}, {"rendementSousCouche", 8}, {"prudence", kPrudencePeinture}};
}

Json calculerPeinture(const Json& args) {
    const Saisie s(args, defautsPeinture());
    const Format& f = s.format();
    const bool murs = s.coche("murs"), plafondCoche = s.coche("plafond");
    // Refused before any dimension is read, so an empty selection is reported on "murs" even if
    // the length is missing too. Later code relies on at least one surface being ticked.
    if (!murs && !plafondCoche) refuserIncomplet(kPeintureIncomplet, "murs");
    const double L = s.positif("longueur", kPeintureIncomplet), l = s.positif("largeur", kPeintureIncomplet);
    // Height is required only when walls are painted. A ceiling-only job takes 0, which also
    // brings the wall area to 0.
    const double H = murs ? s.positif("hauteur", kPeintureIncomplet) : 0;
    const double rendement = s.positif("rendement", kPeintureIncomplet);
    const double portes = s.compte("portes", 0), fenetres = s.compte("fenetres", 0);
    const double surfacePorte = s.positifOuNul("surfacePorte"), surfaceFenetre = s.positifOuNul("surfaceFenetre");
    const double couches = s.compte("couches", 1), perte = s.positifOuNul("perte");
    const bool sousCouche = s.coche("sousCouche");

    const double surfaceMurs = 2 * (L + l) * H;
    // Computed even for a ceiling-only job, where the result still reports it although nothing is
    // subtracted.
    const double ouvertures = portes * surfacePorte + fenetres * surfaceFenetre;
    // The clamp covers the walls alone, so oversized openings cannot eat into the ceiling: 35 m²
    // of wall, 40 m² of openings and a 12 m² ceiling leave 12 m², not 7.
    const double surface = (murs ? std::max(0.0, surfaceMurs - ouvertures) : 0) + (plafondCoche ? L * l : 0);
    const double aCouvrir = surface * couches;
    // Default room: 2 × (4 + 3) × 2.5 = 35 m² of wall, less 3.5 m² of openings, is 31.5 m²; two
    // coats make 63 m², and at 10 m²/L plus 5 % that is 6.615 L.
    const double litres = aCouvrir / rendement * (1 + perte / 100);
    // Checked before the pots are chosen, so packs receives a finite quantity of paint within the
    // ceiling.
    if (!std::isfinite(litres) || litres > kPlafond) refuserHorsLimites("longueur");
    const auto achat = packs(litres, kPots);
    const double achetes = totalContenants(achat);
    // Uses `surface`, not `aCouvrir`: the undercoat is one coat however many coats of paint
    // follow. The default room would need 31.5 / 8 × 1.05, about 4.13 L.
    const double litresSC = sousCouche ? surface / 8 * (1 + perte / 100) : 0;
    const auto achatSC = packs(litresSC, kPots);

    using chiffre::nf0;
    using chiffre::nfs;
    // From here the hypotheses are formatted with the chiffre functions, which do not take the
    // request's format `f`; `f` serves the headline and the purchase line.
    const Json oui = phrase("val_oui", "oui"), non = phrase("val_non", "non");
    Json hyps = Json::array();
    hyps.push_back(hypothese(s, "longueur", phrase("hyp_longueur", "Longueur de la pièce"), nfs(L, 3), "m"));
    hyps.push_back(hypothese(s, "largeur", phrase("hyp_largeur", "Largeur de la pièce"), nfs(l, 3), "m"));
    if (murs) hyps.push_back(hypothese(s, "hauteur", phrase("hyp_hauteur", "Hauteur sous plafond"), nfs(H, 3), "m"));
    hyps.push_back(hypothese(s, "murs", phrase("hyp_murs", "Murs peints"), murs ? oui : non));
    hyps.push_back(hypothese(s, "plafond", phrase("hyp_plafond", "Plafond peint"), plafondCoche ? oui : non));
    // Openings are listed only with the walls, since they change nothing in a ceiling-only job.
    if (murs) {
        hyps.push_back(hypothese(s, "portes", phrase("hyp_portes", "Portes"), nf0(portes)));
        hyps.push_back(hypothese(s, "surfacePorte", phrase("hyp_surfacePorte", "Surface d'une porte"), nfs(surfacePorte), "m²"));
        hyps.push_back(hypothese(s, "fenetres", phrase("hyp_fenetres", "Fenêtres"), nf0(fenetres)));
        hyps.push_back(hypothese(s, "surfaceFenetre", phrase("hyp_surfaceFenetre", "Surface d'une fenêtre"), nfs(surfaceFenetre), "m²"));
    }
    hyps.push_back(hypothese(s, "couches", phrase("hyp_couches", "Nombre de couches"), nf0(couches)));
    hyps.push_back(hypothese(s, "rendement", phrase("hyp_rendement", "Rendement par couche"), nfs(rendement), "m²/L"));
    hyps.push_back(hypothese(s, "perte", phrase("hyp_perte", "Perte"), nfs(perte), "%"));
    hyps.push_back(hypothese(s, "sousCouche", phrase("hyp_sousCouche", "Sous-couche"), sousCouche ? phrase("val_uneCouche", "une couche") : non));
    // This coverage is a fixed value and not an argument of the tool, so it goes through proposee
    // instead of being tied to an entry in `s`.
    if (sousCouche) hyps.push_back(proposee("rendementSousCouche", phrase("hyp_rendementSousCouche", "Rendement de la sous-couche"), nf0(8), "m²/L"));

    Json etapes = Json::array();
    if (murs) {
        etapes.push_back(etape({"surfaceMurs", "Surface des murs", formule("2 × ({L} + {l}) × {H}", {{"L", L}, {"l", l}, {"H", H}}), surfaceMurs, "m²"}));
        etapes.push_back(etape({"ouvertures", "Ouvertures", formule("{p} × {sp} + {f} × {sf}", {{"p", portes}, {"sp", surfacePorte}, {"f", fenetres}, {"sf", surfaceFenetre}}),
                                ouvertures, "m²"}));
    }
    // The formula is assembled from the ticked surfaces. Walls and ceiling together give max(0; 35
    // − 3.5) + 4 × 3 = 43.5 m² for the default room; a ceiling alone gives 4 × 3 with no leading
    // plus sign.
    std::string modele = murs ? "max(0; {m} − {o})" : "";
    if (plafondCoche) modele += std::string(murs ? " + " : "") + "{L} × {l}";
    // All four values are supplied whichever parts the formula contains.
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
    // The undercoat fields are present even when it is not ticked, with 0 L. An empty pot list
    // replaces the purchase sentence with the one saying there is nothing to paint.
    Json r = {{"murs", net(surfaceMurs)}, {"ouvertures", net(ouvertures)}, {"surface", net(surface)}, {"aCouvrir", net(aCouvrir)},
              {"litres", net(litres)}, {"achat", jsonContenants(achat)}, {"litresAchetes", achetes}, {"titre", titre},
              {"detail", achat.empty() ? texte("detailNothing", "Aucune surface à peindre.")
                                       : texte("purchase", "En pots du commerce : {packs}, soit {bought} L achetés.",
                                               {{"packs", texteContenants(achat, f, "L")}, {"bought", f.nfs(achetes)}})},
              {"sousCoucheLitres", net(litresSC)}, {"achatSousCouche", jsonContenants(achatSC)}, {"etapes", etapes},
              {"prudence", kPrudencePeinture}};
    // Must be stored before the next statement, which builds the French note from these keyed
    // texts and the same steps.
    r["noteCles"] = noteCles(
        phrase("note_objet", "Quantité de peinture pour {area}\u00a0m² en {coats} {coatWord}.",
               {{"area", chiffre::nf(surface)}, {"coats", nf0(couches)},
                {"coatWord", couches < 2 ? phrase("coatOne", "couche") : phrase("coatMany", "couches")}}),
        hyps, phrase("note_resultat", "Peinture nécessaire"), chiffre::nf(litres),
        phrase("note_reference", "Aucune norme ne fixe cette quantité. Valeurs usuelles : rendement par couche indiqué par le fabricant "
                                 "(10 m²/L proposé), 8 m²/L pour une sous-couche, pots de 10, 5, 2,5, 1 et 0,5 L."),
        phrase("prudence", kPrudencePeinture), "L");
    r["note"] = noteFrancaise("Calculateur de peinture", r["noteCles"], etapes);
    return r;
}

}  // namespace quorix::building
