/*
 * Estimates the tiles, packs, adhesive and grout needed for a rectangular floor. The net area is
 * increased by the cutting waste, and that larger area drives every quantity that follows.
 * Adhesive and grout are then turned into bags, and packs are counted only when a pack area is
 * given. The same figures feed the assumptions, the steps, the headline and the calculation note,
 * whose option labels are looked up in the published presets.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

namespace {

// Shared by the four dimensions that must be positive: both sides of the room and both sides of
// the tile.
constexpr Incomplet kCarrelageIncomplet{"incomplet", "Renseignez la surface et les dimensions du carreau."};
const char* kPrudenceCarrelage =
    "Achetez tous les paquets dans un même lot de fabrication (même bain de teinte). Gardez au moins un demi-paquet de "
    "côté pour les réparations futures. Sur un sol irrégulier, la colle est consommée en plus grande quantité que le "
    "chiffre indiqué.";
}  // namespace

const Json& defautsCarrelage() {
    static const Json d = {{"longueur", 4}, {"largeur", 3}, {"deduction", 0}, {"carreauLongueur", 30}, {"carreauLargeur", 30},
                           {"epaisseur", 8}, {"chute", 10}, {"surfacePaquet", 1.44}, {"colle", 4}, {"joint", 3}};
    return d;
}

// The values in `chutes` and `colles` must stay equal to those calculerCarrelage accepts, because
// it finds their labels here.
Json presetsCarrelage() {
    return {{"defauts", defautsCarrelage()},
            {"chutes", {{{"valeur", 5}, {"libelle", "Pose droite simple"}}, {{"valeur", 10}, {"libelle", "Pose droite ordinaire"}},
                        {{"valeur", 15}, {"libelle", "Pose en diagonale ou à chevrons"}}, {{"valeur", 20}, {"libelle", "Pièce très découpée"}}}},
            {"colles", {{{"valeur", 3}, {"libelle", "Peigne de 6 mm"}}, {{"valeur", 4}, {"libelle", "Peigne de 8 mm"}},
                        {{"valeur", 5}, {"libelle", "Peigne de 10 mm"}}, {{"valeur", 7}, {"libelle", "Double encollage"}}}},
            {"sacsColle", {25, 5}}, {"sacsJoint", {25, 5, 2, 1}}, {"densiteJoint", 1.6}, {"prudence", kPrudenceCarrelage}};
}

Json calculerCarrelage(const Json& args) {
    const Saisie s(args, defautsCarrelage());
    const Format& f = s.format();
    // Room sides are in metres, tile sides in centimetres and, further down, thickness and joint
    // in millimetres; the conversions below depend on it.
    const double L = s.positif("longueur", kCarrelageIncomplet), l = s.positif("largeur", kCarrelageIncomplet);
    const double A = s.positif("carreauLongueur", kCarrelageIncomplet), B = s.positif("carreauLargeur", kCarrelageIncomplet);
    const double deduction = s.positifOuNul("deduction"), e = s.positifOuNul("epaisseur"), p = s.positifOuNul("joint");
    // Only the listed values are accepted, so a new option has to be added both here and in the
    // presets.
    const double chute = s.choixNombre("chute", {5, 10, 15, 20}), colleM2 = s.choixNombre("colle", {3, 4, 5, 7});
    const double paquet = s.positifOuNul("surfacePaquet");

    // A deduction larger than the room counts as no area instead of a negative one: 12 m² less 15
    // gives 0.
    const double surfaceNette = std::max(0.0, L * l - deduction);
    // Defaults: 12 × 1.10 = 13.2 m².
    const double aAcheter = surfaceNette * (1 + chute / 100);
    // Each side is divided by 100 to get metres: 30 × 30 cm is 0.09 m².
    const double surfaceCarreau = A / 100 * B / 100;
    // Tiles are bought whole: 13.2 / 0.09 = 146.67 becomes 147. plafond is the rounding function,
    // unlike kPlafond, the largest magnitude allowed.
    const double carreaux = plafond(aAcheter / surfaceCarreau);
    // Each tile side can be acceptable while the count is not: tiles of 0.01 × 0.01 cm would take
    // 1.32 billion for 13.2 m². The check comes before the count is put in the answer.
    if (carreaux > kPlafond) refuserHorsLimites("carreauLongueur");
    // A pack area of 0 means that packs are not counted, which also avoids dividing by it.
    // Defaults: 13.2 / 1.44 = 9.17 becomes 10 packs, delivering 14.4 m².
    const double paquets = paquet > 0 ? plafond(aAcheter / paquet) : 0;
    const double livree = paquets * paquet;
    // Counted on the area with waste, like the grout: 13.2 × 4 = 52.8 kg.
    const double colle = aAcheter * colleM2;
    const auto achatColle = packs(colle, {25, 5});
    // Grout: 1.6 kg/dm³ × joint volume per m², tile sides in mm.
    const double AM = A * 10, BM = B * 10;
    // (AM + BM) / (AM × BM) is the joint length per unit of area, half a tile's perimeter since
    // neighbours share each joint. Times depth and width in mm it gives dm³ per m². Defaults: 8 ×
    // 3 × 600 / 90000 = 0.16 dm³, hence 0.256 kg/m² and about 3.38 kg in all.
    const double jointM2 = 1.6 * e * p * (AM + BM) / (AM * BM);
    const double joint = aAcheter * jointM2;
    const auto achatJoint = packs(joint, {25, 5, 2, 1});

    using chiffre::nf0;
    using chiffre::nfs;
    // A list is reported by the text of its option: the way of laying, the trowel.
    const Json listes = presetsCarrelage();
    // The exact comparison of doubles works because the options are small whole numbers. A value
    // absent from the list would leave the label empty.
    auto option = [&listes](const char* liste, const char* modele, double v) {
        std::string fr;
        for (const auto& o : listes[liste])
            if (o["valeur"].get<double>() == v) fr = o["libelle"].get<std::string>();
        // Dropping the final letter turns the list name into the key stem: "chutes" with 10 gives
        // "val_chute" and "chute10".
        const std::string cle = std::string(liste).substr(0, std::string(liste).size() - 1);
        return phrase(std::string("val_") + cle, modele, {{"label", phrase(cle + std::to_string(int(v)), fr)}, {"value", chiffre::nf0(v)}});
    };
    Json hyps = Json::array();
    hyps.push_back(hypothese(s, "longueur", phrase("hyp_longueur", "Longueur de la pièce"), nfs(L, 3), "m"));
    hyps.push_back(hypothese(s, "largeur", phrase("hyp_largeur", "Largeur de la pièce"), nfs(l, 3), "m"));
    hyps.push_back(hypothese(s, "deduction", phrase("hyp_deduction", "Surface à déduire"), nfs(deduction, 3), "m²"));
    hyps.push_back(hypothese(s, "carreauLongueur", phrase("hyp_carreauLongueur", "Longueur du carreau"), nfs(A), "cm"));
    hyps.push_back(hypothese(s, "carreauLargeur", phrase("hyp_carreauLargeur", "Largeur du carreau"), nfs(B), "cm"));
    hyps.push_back(hypothese(s, "epaisseur", phrase("hyp_epaisseur", "Épaisseur du carreau"), nfs(e), "mm"));
    hyps.push_back(hypothese(s, "chute", phrase("hyp_chute", "Chute selon la pose"), option("chutes", "{label} ({value} %)", chute)));
    hyps.push_back(hypothese(s, "surfacePaquet", phrase("hyp_surfacePaquet", "Surface par paquet"), nfs(paquet), "m²"));
    hyps.push_back(hypothese(s, "colle", phrase("hyp_colle", "Consommation de colle"), option("colles", "{label} ({value} kg/m²)", colleM2)));
    hyps.push_back(hypothese(s, "joint", phrase("hyp_joint", "Largeur du joint"), nfs(p), "mm"));
    // The density is a constant of the calculation, so it is recorded without reading the
    // arguments. The same 1.6 appears in the grout formula, its step and the presets.
    hyps.push_back(proposee("densiteJoint", phrase("hyp_densiteJoint", "Masse volumique du mortier de joint"), chiffre::nfs(1.6, 1), "kg/dm³"));

    Json etapes = Json::array();
    etapes.push_back(etape({"surfaceNette", "Surface nette", formule("{L} × {l} − {d}", {{"L", L}, {"l", l}, {"d", deduction}}), surfaceNette, "m²"}));
    etapes.push_back(etape({"surfaceAcheter", "Surface à acheter", formule("{s} × (1 + {c} / 100)", {{"s", surfaceNette}, {"c", chute}}), aAcheter, "m²"}));
    // Dividing by 10000 converts cm² to m² in one go, equal to the two divisions by 100 in the
    // calculation.
    etapes.push_back(etape({"carreaux", "Carreaux", arrondiSuperieur(formule("{s} / ({A} × {B} / {c})", {{"s", aAcheter}, {"A", A}, {"B", B}, {"c", 10000}})), carreaux, "carreau", 0}));
    // Without a pack area these two steps would only show zeros, so they are left out; the answer
    // still carries both fields as 0.
    if (paquet > 0) {
        etapes.push_back(etape({"paquets", "Paquets", arrondiSuperieur(quotient(aAcheter, paquet)), paquets, "paquet", 0}));
        etapes.push_back(etape({"surfaceLivree", "Surface livrée", produit({paquets, paquet}), livree, "m²"}));
    }
    etapes.push_back(etape({"colle", "Colle", produit({aAcheter, colleM2}), colle, "kg", 1}));
    etapes.push_back(etape({"sacsColle", "Sacs de colle", contenants(achatColle, "kg"), totalContenants(achatColle), "kg", 0}));
    // The step shows the tile sides in mm, as the formula uses them.
    etapes.push_back(etape({"jointM2", "Joint par m²", formule("{k} × {e} × {p} × ({A} + {B}) / ({A} × {B})", {{"k", 1.6}, {"e", e}, {"p", p}, {"A", AM}, {"B", BM}}), jointM2, "kg/m²", 3}));
    etapes.push_back(etape({"joint", "Joint", produit({aAcheter, jointM2}), joint, "kg"}));
    etapes.push_back(etape({"sacsJoint", "Sacs de joint", contenants(achatJoint, "kg"), totalContenants(achatJoint), "kg", 0}));

    Json titre = paquet > 0
                     ? texte("headline", "{tiles} carreaux à poser, soit {packs} {packWord} ({delivered}).",
                             {{"tiles", f.nf0(carreaux)}, {"packs", f.nf0(paquets)}, {"packWord", pluriel(paquets, "paquet", "paquets")},
                              {"delivered", f.u(livree, "m²")}})
                     : texte("headlineNoPacks", "{tiles} carreaux à poser.", {{"tiles", f.nf0(carreaux)}});
    // The note needs its own wording, built from phrase objects where the headline uses f and
    // pluriel. French takes the singular below 2, so 0 and 1 both give "paquet".
    const Json resultat = paquet > 0 ? phrase("note_resultatPaquets", "{tiles} carreaux, {packs} {packWord}",
                                              {{"tiles", chiffre::nf0(carreaux)}, {"packs", chiffre::nf0(paquets)},
                                               {"packWord", paquets < 2 ? phrase("packOne", "paquet") : phrase("packMany", "paquets")}})
                                     : phrase("note_resultatCarreaux", "{tiles} carreaux", {{"tiles", chiffre::nf0(carreaux)}});
    // Areas and weights go through net and counts through entier, only at this point; the bags are
    // given both as data and as text.
    Json r = {{"surfaceNette", net(surfaceNette)}, {"aAcheter", net(aAcheter)}, {"carreaux", entier(carreaux)}, {"paquets", entier(paquets)},
            {"surfaceLivree", net(livree)}, {"colle", net(colle)}, {"achatColle", jsonContenants(achatColle)},
            {"achatColleTexte", texteContenants(achatColle, f, "kg")}, {"jointKgM2", net(jointM2)}, {"jointKg", net(joint)},
            {"achatJoint", jsonContenants(achatJoint)}, {"achatJointTexte", texteContenants(achatJoint, f, "kg")}, {"titre", titre},
            {"detail", texte("detail", "Surface nette {net}, majorée de {waste} % de chute : {order} à couvrir.",
                             {{"net", f.u(surfaceNette, "m²")}, {"waste", f.nf0(chute)}, {"order", f.u(aAcheter, "m²")}})},
            {"etapes", etapes},
            {"prudence", kPrudenceCarrelage},
            {"noteCles",
             noteCles(phrase("note_objet", "Quantités de carreaux, de colle et de joint pour carreler {area}\u00a0m².", {{"area", chiffre::nf(surfaceNette)}}),
                      hyps, phrase("note_resultat", "Carreaux à acheter"), resultat,
                      phrase("note_reference", "Aucune norme ne fixe ces quantités. Valeurs usuelles du métier : chute de 5 à 20 % selon la pose, "
                                               "consommation de colle selon le peigne (3 à 7 kg/m²), joint calculé sur une masse volumique de 1,6 kg/dm³."),
                      phrase("prudence", kPrudenceCarrelage))}};
    // Must follow the construction of r, since it reads `noteCles` from it.
    r["note"] = noteFrancaise("Calculateur de carrelage", r["noteCles"], etapes);
    return r;
}

}  // namespace quorix::building
