/*
 * Works out a straight staircase from the height to climb and one of three starting points: a
 * target riser height, a number of risers or the available run. Each mode settles the number of
 * risers, their height and the going, and records its own assumptions and steps. The common part
 * then refuses a going that is not positive, derives run, slope, stringer and tread depth, and
 * compares the result with the comfort limits. The alerts decide the verdict, and the assumptions
 * and steps collected on the way end up in the calculation note.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

namespace {

// Each refusal has a code of its own, so a caller can tell which input is wanted without reading
// the sentence.
constexpr Incomplet kEscalierHauteur{"incomplet", "Renseignez la hauteur totale à monter, sol fini à sol fini."};
constexpr Incomplet kEscalierVisee{"hauteurVisee", "Renseignez la hauteur de marche visée."};
constexpr Incomplet kEscalierReculement{"reculement", "Renseignez le reculement disponible."};
// A riser target so high that 63 − 2h leaves no going: no staircase can be drawn from it.
constexpr Incomplet kEscalierSansGiron{"gironNul", "Ces marches sont trop hautes pour laisser un giron : augmentez le nombre de marches ou visez une marche moins haute."};
// Both bounds are allowed values, as the checks use strict comparisons. The figures 60, 63 and 64
// are also written out in the alert, step and note texts, so a change here must be carried over
// there.
constexpr double kBlondelMin = 60, kBlondelMax = 64, kBlondelCible = 63;
const char* kPrudenceEscalier =
    "Ce calcul donne le tracé d'un escalier droit ; il ne dimensionne ni les limons ni les marches. Vérifiez l'échappée "
    "(au moins 190 cm de hauteur libre) et posez un garde-corps d'au moins 100 cm. Faites valider la structure par un professionnel.";
}  // namespace

// The defaults agree with one another: 280 / 17.5 = 16 risers, and 15 goings of 28 cm make the 420
// cm run, so all three modes start from the same staircase.
const Json& defautsEscalier() {
    static const Json d = {{"hauteurTotale", 280}, {"mode", "hauteur"}, {"hauteurVisee", 17.5}, {"contremarches", 16},
                           {"reculement", 420}, {"largeur", 90}, {"nez", 3}};
    return d;
}

Json presetsEscalier() {
    // The mode names must match the list calculerEscalier accepts.
    return {{"defauts", defautsEscalier()}, {"modes", {"hauteur", "nombre", "reculement"}},
            {"blondel", {{"min", kBlondelMin}, {"max", kBlondelMax}, {"cible", kBlondelCible}}},
            {"references", {{"echappee", "≥ 190 cm"}, {"gardeCorps", "≥ 100 cm"}}}, {"prudence", kPrudenceEscalier}};
}

Json calculerEscalier(const Json& args) {
    const Saisie s(args, defautsEscalier());
    const Format& f = s.format();
    // Values outside the list are refused here, which lets the last branch below stand for
    // "reculement" without a test.
    const std::string mode = s.choix("mode", {"hauteur", "nombre", "reculement"});
    const double H = s.positif("hauteurTotale", kEscalierHauteur);
    const double largeur = s.positifOuNul("largeur"), nez = s.positifOuNul("nez");

    // Both lists keep insertion order, so the order of the push_back calls is the order of the
    // answer.
    Json hyps = Json::array(), etapes = Json::array();
    using chiffre::nfs;
    hyps.push_back(hypothese(s, "hauteurTotale", phrase("hyp_hauteurTotale", "Hauteur à monter, sol fini à sol fini"), nfs(H), "cm"));
    double n, hauteur, giron;
    if (mode == "hauteur") {
        const double cible = s.positif("hauteurVisee", kEscalierVisee);
        // The rise must be split into equal risers, so the target is only approached: 280 / 18 =
        // 15.56 gives 16 risers of 17.5 cm. The minimum of 2 leaves at least one going.
        n = std::max(2.0, std::round(H / cible));
        hauteur = H / n;
        // Blondel's rule solved for the going, so 2h + g comes to 63 in this mode: 63 − 2 × 17.5 =
        // 28.
        giron = kBlondelCible - 2 * hauteur;
        hyps.push_back(hypothese(s, "mode", phrase("hyp_mode", "Méthode"), phrase("val_modeHauteur", "À partir d'une hauteur de marche visée")));
        hyps.push_back(hypothese(s, "hauteurVisee", phrase("hyp_hauteurVisee", "Hauteur de marche visée"), nfs(cible), "cm"));
        // auMoins shows in the step the same floor of 2 that std::max applies above.
        etapes.push_back(etape({"nombreContremarches", "Nombre de contremarches", auMoins(quotient(H, cible), 2), n, "", 0}));
        etapes.push_back(etape({"hauteurMarche", "Hauteur de marche", quotient(H, n), hauteur, "cm"}));
        etapes.push_back(etape({"gironBlondel", "Giron (Blondel visé à 63 cm)", formule("63 − 2 × {h}", {{"h", hauteur}}), giron, "cm"}));
    } else if (mode == "nombre") {
        // The count is brought to a whole number of at least 2: 15.6 becomes 16, and 1 becomes 2.
        n = s.compte("contremarches", 2);
        hauteur = H / n;
        giron = kBlondelCible - 2 * hauteur;
        hyps.push_back(hypothese(s, "mode", phrase("hyp_mode", "Méthode"), phrase("val_modeNombre", "À partir d'un nombre de contremarches")));
        hyps.push_back(hypothese(s, "contremarches", phrase("hyp_contremarches", "Nombre de contremarches"), chiffre::nf0(n)));
        etapes.push_back(etape({"hauteurMarche", "Hauteur de marche", quotient(H, n), hauteur, "cm"}));
        etapes.push_back(etape({"gironBlondel", "Giron (Blondel visé à 63 cm)", formule("63 − 2 × {h}", {{"h", hauteur}}), giron, "cm"}));
    } else {
        const double reculement = s.positif("reculement", kEscalierReculement);
        // This mode has no riser target to read, so a fixed 17.5 cm sets the count. The figure
        // returns in the assumption and the step below and must stay the same in all three.
        n = std::max(2.0, std::round(H / 17.5));
        hauteur = H / n;
        // The going follows from the space available, not from Blondel's rule: 300 / 15 = 20 cm.
        // The floor of 2 on n keeps the divisor at 1 or more.
        giron = reculement / (n - 1);
        hyps.push_back(hypothese(s, "mode", phrase("hyp_mode", "Méthode"), phrase("val_modeReculement", "À partir du reculement disponible")));
        hyps.push_back(hypothese(s, "reculement", phrase("hyp_reculement", "Reculement disponible"), nfs(reculement), "cm"));
        // Recorded with proposee, without the Saisie, because this figure is fixed here and not
        // read from the arguments.
        hyps.push_back(proposee("hauteurReference", phrase("hyp_hauteurReference", "Hauteur de marche de référence"), nfs(17.5, 1), "cm"));
        etapes.push_back(etape({"nombreContremarches", "Nombre de contremarches", auMoins(quotient(H, 17.5), 2), n, "", 0}));
        etapes.push_back(etape({"hauteurMarche", "Hauteur de marche", quotient(H, n), hauteur, "cm"}));
        etapes.push_back(etape({"giron", "Giron", formule("{r} / ({n} − 1)", {{"r", reculement}, {"n", n}}), giron, "cm"}));
    }
    // In the first two modes the going vanishes once a riser reaches 31.5 cm. This must come
    // before the slope, which divides by the going; the field named is the one that set the riser
    // height.
    if (!(giron > 0)) refuserIncomplet(kEscalierSansGiron, mode == "nombre" ? "contremarches" : "hauteurVisee");
    hyps.push_back(hypothese(s, "largeur", phrase("hyp_largeur", "Largeur d'emmarchement"), nfs(largeur), "cm"));
    hyps.push_back(hypothese(s, "nez", phrase("hyp_nez", "Débord de nez de marche"), nfs(nez), "cm"));

    // There is one going fewer than risers, because the last riser arrives on the upper floor. In
    // run mode the product gives back the run entered, apart from floating-point rounding.
    const double girons = n - 1, reculement = girons * giron, blondel = 2 * hauteur + giron;
    const double angle = std::atan(hauteur / giron) * 180 / kPi;
    // The stringer is the hypotenuse of run and rise: 420 and 280 give about 504.8 cm. The nosing
    // deepens the tread, 28 + 3 = 31 cm, but does not lengthen the run.
    const double limon = std::sqrt(reculement * reculement + H * H), profondeur = giron + nez;
    etapes.push_back(etape({"reculement", "Reculement", produit({girons, giron}), reculement, "cm"}));
    etapes.push_back(etape({"blondel", "Loi de Blondel", formule("2 × {h} + {g}", {{"h", hauteur}, {"g", giron}}), blondel, "cm"}));
    etapes.push_back(etape({"pente", "Pente", formule("atan({h} / {g})", {{"h", hauteur}, {"g", giron}}), angle, "degre", 1}));
    etapes.push_back(etape({"limon", "Longueur du limon", formule("√({r}² + {H}²)", {{"r", reculement}, {"H", H}}), limon, "cm"}));
    etapes.push_back(etape({"profondeur", "Profondeur de la planche", somme({giron, nez}), profondeur, "cm"}));

    Json alertes = Json::array();
    // The two Blondel alerts matter in run mode only, since the other modes build the going to
    // reach 63.
    if (blondel < kBlondelMin) alertes.push_back(texte("alertBlondelLow", "2h + g = {value} cm, sous le minimum de 60 cm", {{"value", f.nf(blondel)}}));
    if (blondel > kBlondelMax) alertes.push_back(texte("alertBlondelHigh", "2h + g = {value} cm, au-dessus du maximum de 64 cm", {{"value", f.nf(blondel)}}));
    if (hauteur > 21) alertes.push_back(texte("alertRiser", "marche de {value} de haut, au-delà de 21 cm", {{"value", f.u(hauteur, "cm")}}));
    // With a going taken from Blondel's rule, this alert starts once the riser exceeds 19.5 cm,
    // well before the 21 cm riser limit.
    if (giron < 24) alertes.push_back(texte("alertGoing", "giron de {value}, sous 24 cm", {{"value", f.u(giron, "cm")}}));
    // A width of 0 raises no alert.
    if (largeur > 0 && largeur < 80) alertes.push_back(texte("alertWidth", "largeur de {value}, sous 80 cm", {{"value", f.u(largeur, "cm", 0)}}));
    if (angle > 40) alertes.push_back(texte("alertSlope", "pente de {value} degrés, au-delà de 40 degrés", {{"value", f.nf(angle, 1)}}));
    Json verdict;
    if (alertes.empty()) {
        verdict = texte("comfortable", "Escalier confortable : Blondel à {value} cm (fourchette {min}–{max} cm), pente de {angle} degrés.",
                        {{"value", f.nfs(blondel)}, {"min", f.nf0(kBlondelMin)}, {"max", f.nf0(kBlondelMax)}, {"angle", f.nf(angle, 1)}});
    } else {
        std::string liste;
        // Joins the alert sentences with " ; ", the separator going before each one except the
        // first.
        for (const auto& a : alertes) liste += (liste.empty() ? "" : " ; ") + a["texte"].get<std::string>();
        verdict = texte("review", "À revoir : {alerts}.", {{"alerts", liste}});
    }

    const std::map<std::string, std::string> vTitre = {{"count", f.nf0(n)}, {"height", f.u(hauteur, "cm")}, {"going", f.u(giron, "cm")},
                                                       {"run", f.u(reculement, "cm")}};
    Json titre = texte("headline", "{count} marches de {height} de hauteur et {going} de giron, sur un reculement de {run}.", vTitre);
    // The last two rows are fixed reference values, not results; nothing here checks headroom or
    // guard rail.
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
    // `detail` repeats the verdict, and `confortable` is true exactly when there is no alert.
    Json r = {{"contremarches", entier(n)}, {"hauteur", net(hauteur)}, {"giron", net(giron)}, {"girons", entier(girons)},
            {"reculement", net(reculement)}, {"blondel", net(blondel)}, {"angle", net(angle)}, {"limon", net(limon)},
            {"profondeur", net(profondeur)}, {"alertes", alertes}, {"confortable", alertes.empty()}, {"verdict", verdict},
            {"titre", titre}, {"detail", verdict}, {"resume", resume}, {"etapes", etapes}, {"prudence", kPrudenceEscalier},
            {"noteCles",
             noteCles(phrase("note_objet", "Tracé d'un escalier droit montant {rise}\u00a0cm, sol fini à sol fini.", {{"rise", chiffre::nf(H)}}), hyps,
                      phrase("note_resultat", "Escalier"),
                      phrase("note_resultatValeur", "{count} marches de {height}\u00a0cm × {going}\u00a0cm",
                             {{"count", chiffre::nf0(n)}, {"height", chiffre::nf(hauteur)}, {"going", chiffre::nf(giron)}}),
                      phrase("note_reference", "Aucune norme ne fixe le tracé d'un escalier privatif. Règle de l'art appliquée : loi de Blondel, "
                                               "60 cm ≤ 2h + g ≤ 64 cm (63 cm visés), hauteur de marche au plus 21 cm, giron au moins 24 cm, "
                                               "largeur au moins 80 cm, pente au plus 40 degrés."),
                      phrase("prudence", kPrudenceEscalier))}};
    // Added last because it is composed from the `noteCles` already stored in r.
    r["note"] = noteFrancaise("Calculateur d'escalier droit", r["noteCles"], etapes);
    return r;
}

}  // namespace quorix::building
