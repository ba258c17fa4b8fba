/*
 * Adds up the rooms of a dwelling into two floor areas, living area and Carrez area, and explains
 * the gap between them. calculerSurfaces walks the list once: a row loses its part under 1.80 m,
 * and its nature, looked up in kNatures, decides which totals take the rest. The same pass gathers
 * the exclusion sentences, the hypotheses for the note and the steps; the threshold and the
 * comparison need the finished totals and come after the loop. presetsSurfaces publishes the
 * table, defaults and texts the calculation itself uses.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

using engine::EngineError;

namespace {

// The two flags say which total a row of this nature feeds; the calculation has no other rule by
// nature.
struct Nature {
    // Also the tail of the phrase keys "nature_…" and "short_…" built in calculerSurfaces, so
    // renaming a key here changes those as well.
    const char* cle;
    const char* libelle;
    const char* court;  // in an exclusion sentence
    bool habitable, carrez;
};
// The order is the one presetsSurfaces publishes. Each nature that counts as living area also
// counts for Carrez, and the limit check after the loop in calculerSurfaces relies on it.
const std::vector<Nature> kNatures = {
    {"piece", "Pièce close et couverte (séjour, chambre, cuisine, salle d'eau, couloir)", "pièce close et couverte", true, true},
    {"veranda", "Véranda ou volume vitré clos et couvert", "véranda ou volume vitré", false, true},
    {"combleNonAmenage", "Comble non aménagé", "comble non aménagé", false, false},
    {"annexe", "Cave, sous-sol, remise, garage, stationnement", "cave, sous-sol, remise, garage ou stationnement", false, false},
    {"exterieur", "Balcon, terrasse, loggia, séchoir extérieur", "balcon, terrasse, loggia ou séchoir extérieur", false, false},
};
constexpr double kSeuilCarrez = 8;  // m², for the lot as a whole
// The refusal message in calculerSurfaces spells out 500, so the two have to change together.
constexpr std::size_t kMaxLignes = 500;
constexpr Incomplet kSurfacesIncomplet{"incomplet", "Ajoutez les locaux du logement pour obtenir les deux surfaces."};
const char* kRegleLot =
    "Le seuil de 8 m² de la loi Carrez s'apprécie sur le lot entier, pas pièce par pièce : une petite pièce close et "
    "couverte (salle d'eau, cellier, dressing) compte dans la surface Carrez ; seul un lot de moins de 8 m² sort du "
    "champ de la mention de superficie.";
const char* kPrudenceSurfaces =
    "Le mesurage légal se fait sur place, déduction faite des murs, cloisons, marches, cages d'escalier, gaines et "
    "embrasures de portes et de fenêtres. Cet outil additionne les surfaces que vous saisissez ; il ne remplace pas le "
    "certificat d'un professionnel du mesurage.";
const char* kReferenceSurfaces =
    "Surface habitable : article R. 156-1 du code de la construction et de l'habitation (planchers construits après "
    "déduction des parties de moins de 1,80 m de hauteur ; combles non aménagés, caves, sous-sols, remises, garages, "
    "terrasses, loggias, balcons, séchoirs extérieurs, vérandas et volumes vitrés exclus). Surface Carrez : article 46 "
    "de la loi n° 65-557 du 10 juillet 1965 issu de la loi n° 96-1107 du 18 décembre 1996, et articles 4-1 et 4-2 du "
    "décret n° 67-223 du 17 mars 1967 (planchers des locaux clos et couverts, parties de moins de 1,80 m de hauteur "
    "exclues, lots ou fractions de lots de moins de 8 m² non pris en compte).";

// Builds the sample rows and also the blank row published as `nouvelleLigne`, so both carry the
// same four fields.
Json ligneExemple(const char* nom, double surface, double sous, const char* nature) {
    return {{"nom", nom}, {"surface", surface}, {"sousHauteur", sous}, {"nature", nature}};
}

}  // namespace

// Built once and returned by reference. It serves both as the published example and as the list
// used when the call has no `pieces`.
const Json& defautsSurfaces() {
    static const Json d = {{"pieces",
                            {ligneExemple("Séjour", 24, 0, "piece"), ligneExemple("Chambre", 12, 0, "piece"),
                             ligneExemple("Chambre mansardée", 15, 6, "piece"), ligneExemple("Salle d'eau", 6, 0, "piece"),
                             ligneExemple("Véranda", 9, 0, "veranda"), ligneExemple("Cave", 8, 0, "annexe"),
                             ligneExemple("Balcon", 5, 0, "exterieur")}}};
    return d;
}

Json presetsSurfaces() {
    Json n = Json::array();
    for (const auto& x : kNatures) n.push_back({{"cle", x.cle}, {"libelle", x.libelle}, {"habitable", x.habitable}, {"carrez", x.carrez}});
    // The 1.8 m is published for information: the calculation takes the area under that height as
    // entered and does not see any height. `nomParDefaut` repeats the name calculerSurfaces gives
    // to an unnamed row.
    return {{"defauts", defautsSurfaces()}, {"natures", n}, {"hauteurMinimale", 1.8}, {"seuilCarrez", kSeuilCarrez},
            {"nouvelleLigne", ligneExemple("", 0, 0, "piece")}, {"nomParDefaut", "Local sans nom"}, {"regleLot", kRegleLot},
            {"prudence", kPrudenceSurfaces}, {"reference", kReferenceSurfaces}};
}

Json calculerSurfaces(const Json& args) {
    const Saisie s(args, defautsSurfaces());
    const Format& f = s.format();
    // An absent list means the sample dwelling, whereas null or an empty array means that nothing
    // was entered and is refused as incomplete. Null is tested first because it is not an array
    // and would otherwise get the "argument" refusal.
    const Json& pieces = s.args().contains("pieces") ? s.args()["pieces"] : defautsSurfaces()["pieces"];
    if (pieces.is_null()) refuserIncomplet(kSurfacesIncomplet, "pieces");
    if (!pieces.is_array()) throw EngineError("argument", "Liste des locaux attendue : pieces.", {{"champ", "pieces"}});
    if (pieces.empty()) refuserIncomplet(kSurfacesIncomplet, "pieces");
    if (pieces.size() > kMaxLignes) throw EngineError("tropDeLignes", "Au plus 500 locaux.");

    Json lignes = Json::array(), exclusions = Json::array(), hyps = Json::array(), etapes = Json::array();
    double habitable = 0, carrez = 0;
    // The single terms are kept next to the sums so that the totals step can write out the whole
    // addition.
    std::vector<double> termesH, termesC;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Json& p = pieces[i];
        if (!p.is_object()) throw EngineError("argument", "Local attendu : pieces.", {{"champ", "pieces"}});
        const Json vide = Json::object();
        // The row is read with an empty set of defaults, so a missing area is not filled in from
        // the sample dwelling.
        const Saisie ligne(p, vide);
        // Path of the row inside the arguments, counted from 0: the area of the third room is
        // "pieces.2.surface".
        const std::string prefixe = "pieces." + std::to_string(i) + ".";
        std::string nom = engine::text(p, "nom");
        if (nom.size() > 200) nom.resize(200);
        // An empty name or one made of spaces and tabs counts as unnamed. The flag is kept because
        // `nom` is replaced just below, while the note and the step still need to know.
        const bool sansNom = nom.find_first_not_of(" \t") == std::string::npos;
        if (sansNom) nom = "Local sans nom";
        const double surface = ligne.nombre("surface");
        // The row number in the refusal counts from 1, as a person would. This check also
        // guarantees the upper bound of the clamp below is not under 0, which std::clamp requires.
        if (surface < 0) throw EngineError("surfaceNegative", "La surface d'un local ne peut pas être négative.", {{"ligne", i + 1}});
        // A NaN is the one value that differs from itself, so this turns an area without a number
        // into 0 instead of letting it spoil both sums.
        const double plancher = surface == surface ? surface : 0;
        const double sousBrut = ligne.nombre("sousHauteur");
        // The low part is held between 0 and the floor area, so what is kept cannot be negative:
        // 20 m² entered under 1.80 m in a 15 m² room counts as 15 and leaves 0.
        const double sous = sousBrut == sousBrut ? std::clamp(sousBrut, 0.0, plancher) : 0;
        std::vector<std::string> cles;
        for (const auto& x : kNatures) cles.push_back(x.cle);
        const Json defNature = {{"nature", "piece"}};
        // A row without a nature is taken as an ordinary room, "piece".
        const std::string cle = Saisie(p, defNature).choix("nature", cles);
        // The search result is dereferenced without a test for the end: `cles` comes from the same
        // table and choix refuses a key outside it, so a match exists.
        const Nature& nature = *std::find_if(kNatures.begin(), kNatures.end(), [&](const Nature& x) { return cle == x.cle; });

        const double retenue = plancher - sous;
        const double h = nature.habitable ? retenue : 0, c = nature.carrez ? retenue : 0;
        habitable += h;
        carrez += c;
        // A room whose kept area is 0 is listed as well, so the written sum has a term for each
        // counted row.
        if (nature.habitable) termesH.push_back(retenue);
        if (nature.carrez) termesC.push_back(retenue);

        // The step's label is the line's name followed by the reasons of its exclusions.
        std::string cleLibelle = "local", libelle = "{name}";
        // The step's key and its French label grow together, a suffix for each reason, so that a
        // key stands for one wording. A veranda with a low part ends as "localSousHorsHabitable".
        // A new reason needs both.
        if (sous > 0) {
            exclusions.push_back(texte("excludedHeight", "{name} : {part} sous 1,80 m de hauteur, exclus des deux surfaces.",
                                       {{"name", nom}, {"part", f.u(sous, "m²")}}));
            cleLibelle += "Sous";
            libelle += " ({part}\u00a0m² sous 1,80 m)";
        }
        if (!nature.habitable && nature.carrez) {
            exclusions.push_back(texte("excludedLiving", "{name} : {nature}, hors surface habitable mais compté dans la surface Carrez.",
                                       {{"name", nom}, {"nature", nature.court}}));
            cleLibelle += "HorsHabitable";
            libelle += " ({nature} : hors surface habitable)";
        } else if (!nature.habitable && !nature.carrez) {
            exclusions.push_back(texte("excludedBoth", "{name} : {nature}, exclu des deux surfaces.", {{"name", nom}, {"nature", nature.court}}));
            cleLibelle += "Exclu";
            libelle += " ({nature} : exclu des deux surfaces)";
        }
        lignes.push_back({{"nom", nom}, {"surface", net(plancher)}, {"sousHauteur", net(sous)}, {"nature", cle}, {"retenue", net(retenue)},
                          {"habitable", net(h)}, {"carrez", net(c)}});

        // An unnamed line is named by the page, in its language.
        const Json nomNote = sansNom ? phrase("unnamed", nom) : tel(nom);
        hyps.push_back(hypothese(s, prefixe + "surface", phrase("hyp_surface", "{name} — surface au sol", {{"name", nomNote}}), chiffre::nf(plancher), "m²"));
        // The low part becomes a hypothesis only when there is one, while area and nature are
        // listed for each row.
        if (sous > 0)
            hyps.push_back(hypothese(s, prefixe + "sousHauteur", phrase("hyp_sousHauteur", "{name} — partie sous 1,80 m", {{"name", nomNote}}), chiffre::nf(sous), "m²"));
        hyps.push_back(hypothese(s, prefixe + "nature", phrase("hyp_nature", "{name} — nature", {{"name", nomNote}}),
                                 phrase(std::string("nature_") + nature.cle, nature.libelle)));
        // The step's result is the row's Carrez area, which is why the expression ends on the word
        // Carrez without a figure of its own.
        Etape e{cleLibelle, libelle,
                decimales(mots("retenue", "{floor} − {under} = {kept} m² retenus ; habitable {living} m² ; Carrez",
                               {{"floor", plancher}, {"under", sous}, {"kept", retenue}, {"living", h}}), 2),
                c, "m²"};
        // Filled in under the same condition that put {part} into the label.
        if (sous > 0) e.valeursLibelle["part"] = sous;
        if (sansNom) e.motsLibelle["name"] = {"unnamed", nom};
        else e.textesLibelle["name"] = nom;
        // Passed as a key with its French wording, unlike a name typed by the user, which goes
        // through as plain text.
        e.motsLibelle["nature"] = {std::string("short_") + nature.cle, nature.court};
        etapes.push_back(etape(e));
    }
    // Testing the Carrez total is enough for both: kept areas are not negative and a living row is
    // also a Carrez row, so the living area cannot exceed it. A nature counted as living area
    // alone would need its own test.
    if (!std::isfinite(carrez) || carrez > kPlafond) refuserHorsLimites("pieces");
    // A total of 0 is not flagged, so a list with just a cellar is not reported as a small lot.
    // Exactly 8 m² is outside the flag too, while 7.99 m² is inside.
    const bool lotSousSeuil = carrez > 0 && carrez < kSeuilCarrez;
    etapes.push_back(etape({"totaux", "Totaux",
                            decimales(mots("totaux", "habitable {living} = {livingTotal} m² ; Carrez {carrez}", {{"livingTotal", habitable}},
                                           {{"living", termesH}, {"carrez", termesC}}), 2),
                            carrez, "m²"}));
    etapes.push_back(etape({"seuilLot", "Seuil de 8 m², apprécié sur le lot entier",
                            decimales(lotSousSeuil ? mots("lotHorsChamp", "Carrez du lot {carrez} m² < 8 m² : hors du champ de la mention", {{"carrez", carrez}})
                                                   : mots("lotMesure", "Carrez du lot {carrez} m² ≥ 8 m² ou nul : lot mesuré", {{"carrez", carrez}}), 2),
                            carrez, "m²"}));
    if (lotSousSeuil)
        exclusions.push_back(texte("lotUnderThreshold",
                                   "Le lot mesure {carrez} au sens de la loi Carrez, moins de 8 m² : il n'entre pas dans le champ de la mention de superficie.",
                                   {{"carrez", f.u(carrez, "m²")}}));

    const double ecart = carrez - habitable;
    // With a veranda alone the living area is 0 and the percentage has no meaning: the figure is
    // then null in the result and a dash in the sentence.
    const bool pourcent = habitable > 0;
    const double ecartPct = pourcent ? ecart / habitable * 100 : 0;
    const std::string pct = pourcent ? f.nf(std::fabs(ecartPct), 1) : "—";
    Json comparaison;
    // Half a hundredth of a square metre: a smaller gap rounds to 0.00, and floating-point residue
    // from the sums must not be announced as a difference.
    if (std::fabs(ecart) < 0.005)
        comparaison = texte("equal", "Les deux mesures coïncident sur ce logement : aucun local ne relève d'un traitement différent.");
    else if (ecart > 0)
        comparaison = texte("carrezLarger", "La surface Carrez dépasse la surface habitable de {diff}, soit {percent} % de la surface habitable.",
                            {{"diff", f.u(ecart, "m²")}, {"percent", pct}});
    else
        comparaison = texte("livingLarger", "La surface habitable dépasse la surface Carrez de {diff}, soit {percent} % de la surface habitable.",
                            {{"diff", f.u(-ecart, "m²")}, {"percent", pct}});

    Json r = {{"lignes", lignes}, {"habitable", net(habitable)}, {"carrez", net(carrez)}, {"ecart", net(ecart)},
              {"ecartPourcentage", pourcent ? Json(net(ecartPct)) : Json(nullptr)}, {"lotSousSeuil", lotSousSeuil},
              {"titre", texte("headline", "Surface habitable {habitable} — surface Carrez {carrez}.",
                              {{"habitable", f.u(habitable, "m²")}, {"carrez", f.u(carrez, "m²")}})},
              {"detail", comparaison}, {"exclusions", exclusions}, {"regleLot", texte("lotRule", kRegleLot)}, {"etapes", etapes},
              {"prudence", kPrudenceSurfaces}};
    // Must be set before `note`, because the French note on the next statement is written from
    // these keyed phrases and the steps.
    r["noteCles"] = noteCles(
        phrase("note_objet", "Surface habitable et surface privative (loi Carrez) d'un logement, établies à partir des surfaces relevées pièce par pièce."),
        hyps, phrase("note_resultat", "Surface habitable / surface Carrez"),
        phrase("note_resultatValeur", "{living} / {carrez}", {{"living", chiffre::nf(habitable)}, {"carrez", chiffre::nf(carrez)}}),
        phrase("note_reference", kReferenceSurfaces),
        phrase("note_prudence", "{caution} {lotRule}", {{"caution", phrase("caution", kPrudenceSurfaces)}, {"lotRule", phrase("lotRule", kRegleLot)}}), "m²");
    r["note"] = noteFrancaise("Surface habitable et surface Carrez", r["noteCles"], etapes);
    return r;
}

}  // namespace quorix::building
