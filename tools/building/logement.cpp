/*
 * Computes four household figures from JSON arguments: the two floor areas of a dwelling, the
 * yield of a rental, the geometry of a tyre and its replacement, and the cost of a car per
 * kilometre. Each calculation has the same three entry points: a defaults object built once, a
 * presets object that publishes those defaults with tables or texts, and a calculation that reads
 * its arguments through Saisie. A calculation first reads and refuses, then works on unrounded
 * doubles, and rounds or formats as it builds the steps and the answer. No state passes from one
 * call to the next except the constant tables and defaults.
 */
#include "logement.h"

#include "money.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

using engine::EngineError;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Applied to numbers on their way out, not to intermediate values: six decimals remove binary
// residue, so 0.1 + 0.2 leaves as 0.3, while sums and ratios keep full precision until then.
double net(double v) { return core::arrondi(v, 6); }
// The formatter writes the minus sign itself, so a plus is added for strictly positive values and
// zero stays unsigned.
std::string signe(const Format& f, double v, int d) { return (v > 0 ? "+" : "") + f.nf(v, d); }

}  // namespace

// ==== Living area and Carrez area ============================================================

namespace {

// The two flags are independent switches on the same retained area: a line adds it to the living
// area, to the Carrez area, to both or to neither. The veranda is the mixed case, with habitable
// false and carrez true.
struct Nature {
    const char* cle;
    const char* libelle;
    const char* court;  // in an exclusion sentence
    bool habitable, carrez;
};
// This table drives both the list of accepted keys in calculerSurfaces and the natures published
// by presetsSurfaces, so a row added here reaches both. No row is habitable without also being
// carrez, which is why the Carrez total cannot fall below the living area; the magnitude check
// after the loop relies on that.
const std::vector<Nature> kNatures = {
    {"piece", "Pièce close et couverte (séjour, chambre, cuisine, salle d'eau, couloir)", "pièce close et couverte", true, true},
    {"veranda", "Véranda ou volume vitré clos et couvert", "véranda ou volume vitré", false, true},
    {"combleNonAmenage", "Comble non aménagé", "comble non aménagé", false, false},
    {"annexe", "Cave, sous-sol, remise, garage, stationnement", "cave, sous-sol, remise, garage ou stationnement", false, false},
    {"exterieur", "Balcon, terrasse, loggia, séchoir extérieur", "balcon, terrasse, loggia ou séchoir extérieur", false, false},
};
// Compared strictly, so a lot of exactly 8 m² is not under the threshold. The figure is also
// written out in the rule, the caution-related step and the exclusion sentence, so a change here
// has to be carried into those texts.
constexpr double kSeuilCarrez = 8;  // m², for the lot as a whole
// Bounds the work and the size of the answer, since each line adds an entry to several arrays. The
// refusal message spells out the same number.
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

// Builds a line in the shape calculerSurfaces reads; it serves both the example dwelling and the
// blank line offered by the presets.
Json ligneExemple(const char* nom, double surface, double sous, const char* nature) {
    return {{"nom", nom}, {"surface", surface}, {"sousHauteur", sous}, {"nature", nature}};
}

}  // namespace

// The function-local static is built on the first call and shared by reference afterwards, so
// callers must treat it as read-only. The whole list is one default: it replaces an absent
// "pieces", and it does not fill gaps inside a list that was given.
const Json& defautsSurfaces() {
    static const Json d = {{"pieces",
                            {ligneExemple("Séjour", 24, 0, "piece"), ligneExemple("Chambre", 12, 0, "piece"),
                             ligneExemple("Chambre mansardée", 15, 6, "piece"), ligneExemple("Salle d'eau", 6, 0, "piece"),
                             ligneExemple("Véranda", 9, 0, "veranda"), ligneExemple("Cave", 8, 0, "annexe"),
                             ligneExemple("Balcon", 5, 0, "exterieur")}}};
    return d;
}

// Each nature goes out with its two flags but without `court`, which serves the sentences built by
// the calculation. The 1.8 m height is published for display: the calculation never compares
// heights, it takes the area under that height as entered.
Json presetsSurfaces() {
    Json n = Json::array();
    for (const auto& x : kNatures) n.push_back({{"cle", x.cle}, {"libelle", x.libelle}, {"habitable", x.habitable}, {"carrez", x.carrez}});
    return {{"defauts", defautsSurfaces()}, {"natures", n}, {"hauteurMinimale", 1.8}, {"seuilCarrez", kSeuilCarrez},
            {"nouvelleLigne", ligneExemple("", 0, 0, "piece")}, {"nomParDefaut", "Local sans nom"}, {"regleLot", kRegleLot},
            {"prudence", kPrudenceSurfaces}, {"reference", kReferenceSurfaces}};
}

// Makes one pass over the lines. Each line is read, reduced to its retained area and added to the
// totals, while the exclusions, the assumptions and the written steps grow alongside. The limits,
// the lot threshold and the comparison need the finished totals and so come after the loop.
Json calculerSurfaces(const Json& args) {
    // This reader covers the whole request: it supplies the number format and tells which dotted
    // field names were typed in. The fields of each line are read by separate readers inside the
    // loop.
    const Saisie s(args, defautsSurfaces());
    const Format& f = s.format();
    const Json& pieces = s.args().contains("pieces") ? s.args()["pieces"] : defautsSurfaces()["pieces"];
    // Null has to be tested before the array check, otherwise an emptied list would be reported as
    // a wrong kind of argument instead of as a form still to be filled in.
    if (pieces.is_null()) refuserIncomplet(kSurfacesIncomplet, "pieces");
    if (!pieces.is_array()) throw EngineError("argument", "Liste des locaux attendue : pieces.", {{"champ", "pieces"}});
    if (pieces.empty()) refuserIncomplet(kSurfacesIncomplet, "pieces");
    if (pieces.size() > kMaxLignes) throw EngineError("tropDeLignes", "Au plus 500 locaux.");

    Json lignes = Json::array(), exclusions = Json::array(), hyps = Json::array(), etapes = Json::array();
    // The totals accumulate unrounded retained areas. sommeH and sommeC hold the same additions as
    // text, and an empty string there means that no line of that kind was met.
    double habitable = 0, carrez = 0;
    std::string sommeH, sommeC;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Json& p = pieces[i];
        if (!p.is_object()) throw EngineError("argument", "Local attendu : pieces.", {{"champ", "pieces"}});
        const Json vide = Json::object();
        // The line is read against an empty defaults object, so a missing surface does not borrow
        // a figure from the example dwelling.
        const Saisie ligne(p, vide);
        const std::string prefixe = "pieces." + std::to_string(i) + ".";
        std::string nom = engine::text(p, "nom");
        if (nom.size() > 200) nom.resize(200);
        // find_first_not_of returns npos both for an empty name and for one made of spaces and
        // tabs, so one test covers the two. The replacement must stay the same text as
        // `nomParDefaut` in the presets.
        if (nom.find_first_not_of(" \t") == std::string::npos) nom = "Local sans nom";
        const double surface = ligne.nombre("surface");
        if (surface < 0) throw EngineError("surfaceNegative", "La surface d'un local ne peut pas être négative.", {{"ligne", i + 1}});
        // The comparison of a value with itself is false only for NaN, which also slips past the
        // negative test above. Such a line counts as 0 m² instead of turning the totals into NaN.
        const double plancher = surface == surface ? surface : 0;
        const double sousBrut = ligne.nombre("sousHauteur");
        // The low part is held between 0 and the floor area: 12 m² entered under a 10 m² floor
        // becomes 10, and a negative entry becomes 0. NaN is sorted out first because clamp would
        // hand it back unchanged, and clamp needs its upper bound to be at least the lower one,
        // which the refusal of negative surfaces ensures.
        const double sous = sousBrut == sousBrut ? std::clamp(sousBrut, 0.0, plancher) : 0;
        std::vector<std::string> cles;
        for (const auto& x : kNatures) cles.push_back(x.cle);
        // The nature, unlike the numbers, does have a default: a line without one is taken as an
        // ordinary room.
        const Json defNature = {{"nature", "piece"}};
        const std::string cle = Saisie(p, defNature).choix("nature", cles);
        // The result is dereferenced without comparing it to end(). That holds because choix was
        // given exactly the keys of this table, so the search must stay after the validation and
        // use the same list.
        const Nature& nature = *std::find_if(kNatures.begin(), kNatures.end(), [&](const Nature& x) { return cle == x.cle; });

        // Cannot be negative, since the low part is capped by the floor area. In the example the
        // sloped bedroom keeps 15 − 6 = 9 m².
        const double retenue = plancher - sous;
        const double h = nature.habitable ? retenue : 0, c = nature.carrez ? retenue : 0;
        habitable += h;
        carrez += c;
        // A counted line enters the written sum even when it retains 0, so the sum has one term
        // for each line whose nature counts.
        if (nature.habitable) sommeH += (sommeH.empty() ? "" : " + ") + f.nf(retenue);
        if (nature.carrez) sommeC += (sommeC.empty() ? "" : " + ") + f.nf(retenue);

        // Each exclusion is recorded twice: as a full sentence for the answer, and as a short
        // reason that goes in brackets after the name in the calculation step.
        std::vector<std::string> raisons;
        // This test is separate from the one on the nature, so a veranda with a low part produces
        // two exclusions, one for the height and one for the nature.
        if (sous > 0) {
            exclusions.push_back(texte("excludedHeight", "{name} : {part} sous 1,80 m de hauteur, exclus des deux surfaces.",
                                       {{"name", nom}, {"part", f.u(sous, "m²")}}));
            raisons.push_back(f.u(sous, "m²") + " sous 1,80 m");
        }
        if (!nature.habitable && nature.carrez) {
            exclusions.push_back(texte("excludedLiving", "{name} : {nature}, hors surface habitable mais compté dans la surface Carrez.",
                                       {{"name", nom}, {"nature", nature.court}}));
            raisons.push_back(std::string(nature.court) + " : hors surface habitable");
        } else if (!nature.habitable && !nature.carrez) {
            exclusions.push_back(texte("excludedBoth", "{name} : {nature}, exclu des deux surfaces.", {{"name", nom}, {"nature", nature.court}}));
            raisons.push_back(std::string(nature.court) + " : exclu des deux surfaces");
        }
        // The line returns the corrected figures rather than those typed, so surface − sousHauteur
        // = retenue holds in the answer, up to rounding.
        lignes.push_back({{"nom", nom}, {"surface", net(plancher)}, {"sousHauteur", net(sous)}, {"nature", cle}, {"retenue", net(retenue)},
                          {"habitable", net(h)}, {"carrez", net(c)}});

        // The entered flag is looked up on the request-wide reader with the full dotted name, such
        // as "pieces.0.surface", because the reader of the line knows just the short field names.
        hyps.push_back(hypothese(prefixe + "surface", nom + " — surface au sol", f.nf(plancher), "m²", s.saisi(prefixe + "surface")));
        // A low part of 0 is left out, so a line gives two or three assumptions and a position in
        // this list does not identify a line.
        if (sous > 0) hyps.push_back(hypothese(prefixe + "sousHauteur", nom + " — partie sous 1,80 m", f.nf(sous), "m²", s.saisi(prefixe + "sousHauteur")));
        hyps.push_back(hypothese(prefixe + "nature", nom + " — nature", nature.libelle, "", s.saisi(prefixe + "nature")));
        std::string libelle = nom;
        for (const auto& r : raisons) libelle += " (" + r + ")";
        etapes.push_back(etape(libelle,
                               f.nf(plancher) + " − " + f.nf(sous) + " = " + f.nf(retenue) + " m² retenus ; habitable " + f.nf(h) + " m² ; Carrez",
                               f.nf(c), "m²"));
    }
    // Adding finite values can still overflow to infinity, hence the finiteness test beside the
    // ceiling. Checking the Carrez total also covers the living area, which is never larger. This
    // must precede the comparison, where infinity minus infinity would give NaN.
    if (!std::isfinite(carrez) || carrez > kPlafond) refuserHorsLimites("pieces");
    // A total of zero is kept apart from a small lot: 7.99 m² is under the threshold, while a list
    // made of a cellar alone gives 0 and is not, which the wording "ou nul" of the step below
    // reflects.
    const bool lotSousSeuil = carrez > 0 && carrez < kSeuilCarrez;
    etapes.push_back(etape("Totaux", "habitable " + (sommeH.empty() ? "0" : sommeH) + " = " + f.nf(habitable) + " m² ; Carrez " +
                                         (sommeC.empty() ? "0" : sommeC), f.nf(carrez), "m²"));
    // Added whatever the outcome, so the steps number the lines plus two.
    etapes.push_back(etape("Seuil de 8 m², apprécié sur le lot entier",
                           "Carrez du lot " + f.nf(carrez) + (lotSousSeuil ? " m² < 8 m² : hors du champ de la mention" : " m² ≥ 8 m² ou nul : lot mesuré"),
                           f.nf(carrez), "m²"));
    // Appended after the loop, so the sentence about the lot comes last, behind those about single
    // lines.
    if (lotSousSeuil)
        exclusions.push_back(texte("lotUnderThreshold",
                                   "Le lot mesure {carrez} au sens de la loi Carrez, moins de 8 m² : il n'entre pas dans le champ de la mention de superficie.",
                                   {{"carrez", f.u(carrez, "m²")}}));

    const double ecart = carrez - habitable;
    // The living area is the divisor. When it is zero the percentage is null in the data and a
    // dash in the sentence, instead of an infinite value. With the example, (60 − 51) / 51 × 100
    // gives 17.647.
    const bool pourcent = habitable > 0;
    const double ecartPct = pourcent ? ecart / habitable * 100 : 0;
    const std::string pct = pourcent ? f.nf(std::fabs(ecartPct), 1) : "—";
    Json comparaison;
    // The areas are shown to two decimals, so a gap under half a hundredth would read as 0,00.
    // Such a gap, whether real or left by floating-point addition, is announced as equality.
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
    // The note repeats the steps and adds the assumptions, the legal reference and a caution
    // joined with the lot rule, so that it can be read apart from the rest of the answer.
    r["note"] = {{"outil", "Surface habitable et surface Carrez"},
                 {"objet", "Surface habitable et surface privative (loi Carrez) d'un logement, établies à partir des surfaces relevées pièce par pièce."},
                 {"hypotheses", hyps},
                 {"etapes", etapes},
                 {"resultat", resultatNote("Surface habitable / surface Carrez", f.nf(habitable) + " / " + f.nf(carrez), "m²")},
                 {"reference", kReferenceSurfaces},
                 {"prudence", std::string(kPrudenceSurfaces) + " " + kRegleLot}};
    return r;
}

// ==== Rental yield =============================================================================

namespace {
constexpr Incomplet kRendementIncomplet{"incomplet", "Renseignez le prix d'achat et le loyer mensuel pour obtenir le rendement."};
const char* kPrudenceRendement =
    "L'impôt sur le revenu n'est pas calculé : il dépend du régime choisi (micro-foncier, réel, location meublée) et de "
    "la situation de chaque foyer. Les rendements affichés s'entendent avant impôt et avant prélèvements sociaux.";
}  // namespace

// Traced through the calculation, these defaults cost 120 000 € and bring in 7 980 € of rent.
// Charges of 2 687.40 € leave 5 292.60 € a year, hence a gross yield of 6.65 %, a net yield of
// 4.41 % and 441.05 € a month.
const Json& defautsRendement() {
    static const Json d = {{"prix", 100000}, {"frais", 8000},  {"agence", 0},     {"travaux", 12000}, {"mobilier", 0},
                           {"loyer", 700},   {"vacance", 5},   {"taxeFonciere", 900}, {"assurance", 150}, {"copropriete", 600},
                           {"gestion", 8},   {"provision", 5}, {"credit", 0}};
    return d;
}

Json presetsRendement() { return {{"defauts", defautsRendement()}, {"prudence", kPrudenceRendement}}; }

// Reads the amounts, settles the total cost and the rent collected in a year, then derives the
// charges, the net revenue, both yields and the monthly flow from those two bases.
Json calculerRendement(const Json& args) {
    const Saisie s(args, defautsRendement());
    const Format& f = s.format();
    // Amounts: an emptied field is 0; a negative amount is a slip worth saying.
    auto montant = [&](const char* champ) {
        const double v = s.nombre(champ);
        if (v < 0) throw EngineError("montantNegatif", "Les montants saisis ne peuvent pas être négatifs.", {{"champ", champ}});
        return v == v ? v : 0;
    };
    // The price and the rent are the two required figures: a negative one is a field still
    // being typed, like an empty one.
    auto requis = [&](const char* champ) {
        // NaN fails the comparison with zero, passes on and leaves as 0; the positivity tests made
        // after all the fields are read then deal with the zero.
        const double v = s.nombre(champ);
        if (v < 0) refuserIncomplet(kRendementIncomplet, champ);
        return v == v ? v : 0;
    };
    const double prix = requis("prix"), frais = montant("frais"), agence = montant("agence"), travaux = montant("travaux"),
                 mobilier = montant("mobilier"), loyer = requis("loyer");
    // The cap keeps the factor 1 − vacance / 100 from going below zero, so a figure above 100
    // cannot turn the rent into a negative income.
    const double vacance = std::min(100.0, s.positifOuNul("vacance"));
    const double taxe = montant("taxeFonciere"), assurance = montant("assurance"), copro = montant("copropriete");
    const double gestion = s.positifOuNul("gestion"), provision = s.positifOuNul("provision"), credit = montant("credit");

    const double C = prix + frais + agence + travaux + mobilier;
    // The rent is tested before the cost, so when both are lacking the refusal points to the rent.
    if (!(loyer > 0)) refuserIncomplet(kRendementIncomplet, "loyer");
    // The total cost divides both yields and is the numerator of the payback time, so this refusal
    // must stay ahead of those lines.
    if (!(C > 0)) refuserIncomplet(kRendementIncomplet, "prix");
    // Vacancy is a percentage of the year's rent: 700 × 12 × 0.95 = 7 980.
    const double L = loyer * 12 * (1 - vacance / 100);
    // Management and provision are percentages of the rent actually collected, not of the full
    // rent, so vacancy lowers them too: 7 980 × 8 % = 638.40 and 7 980 × 5 % = 399.
    const double charges = taxe + assurance + copro + L * gestion / 100 + L * provision / 100;
    const double revenu = L - charges;
    const double brut = L / C * 100, netPct = revenu / C * 100;
    // The loan payment is monthly while the revenue is yearly, hence the division by 12 first. The
    // loan affects this flow alone and leaves both yields untouched.
    const double flux = revenu / 12 - credit;

    // The steps show formatted figures, but the results beside them come from the unrounded
    // values, so redoing a step by hand may differ in the last digit.
    Json etapes = Json::array();
    etapes.push_back(etape("Coût total", f.nf(prix) + " + " + f.nf(frais) + " + " + f.nf(agence) + " + " + f.nf(travaux) + " + " + f.nf(mobilier), f.nf(C), "€"));
    etapes.push_back(etape("Loyers encaissés", f.nf(loyer) + " × 12 × (1 − " + f.nfs(vacance) + " / 100)", f.nf(L), "€"));
    etapes.push_back(etape("Charges", f.nf(taxe) + " + " + f.nf(assurance) + " + " + f.nf(copro) + " + " + f.nf(L) + " × " + f.nfs(gestion) + " % + " + f.nf(L) +
                                          " × " + f.nfs(provision) + " %", f.nf(charges), "€"));
    etapes.push_back(etape("Revenu net", f.nf(L) + " − " + f.nf(charges), f.nf(revenu), "€"));
    etapes.push_back(etape("Rendement brut", f.nf(L) + " / " + f.nf(C) + " × 100", f.nf(brut, 2), "%"));
    etapes.push_back(etape("Rendement net", f.nf(revenu) + " / " + f.nf(C) + " × 100", f.nf(netPct, 2), "%"));
    etapes.push_back(etape("Flux mensuel", f.nf(revenu) + " / 12 − " + f.nf(credit), f.nf(flux), "€"));

    Json detail;
    // A loan payment of zero is read as a cash purchase. With a loan, the sign of the flow picks
    // the sentence, and the negative one receives the opposite value because its words already
    // carry the sign.
    if (credit > 0)
        detail = flux >= 0 ? texte("cashPositive", "Flux de trésorerie positif de {amount} par mois, crédit déduit.", {{"amount", f.eur(flux)}})
                           : texte("cashNegative", "Flux de trésorerie négatif de {amount} par mois, crédit déduit.", {{"amount", f.eur(-flux)}});
    else
        detail = texte("cash", "Achat comptant : le bien rapporte {amount} par mois après charges.", {{"amount", f.eur(flux)}});
    // Money is rounded to the cent and yields to six decimals. Each amount is rounded on its own,
    // so the charges plus the net revenue can differ from the rent by a cent.
    Json r = {{"cout", core::arrondiCentimes(C)}, {"loyersEncaisses", core::arrondiCentimes(L)}, {"charges", core::arrondiCentimes(charges)},
              {"revenuNet", core::arrondiCentimes(revenu)}, {"rendementBrut", net(brut)}, {"rendementNet", net(netPct)},
              {"cashFlow", core::arrondiCentimes(flux)},
              {"titre", texte("headline", "Rendement brut {gross} %, rendement net {net} %.", {{"gross", f.nf(brut, 2)}, {"net", f.nf(netPct, 2)}})},
              {"detail", detail}, {"etapes", etapes}, {"prudence", kPrudenceRendement}};
    // Payback exists only for a positive net revenue: 120 000 / 5 292.60 is about 22.7 years.
    // Otherwise `annees` is null and the key `retour` is absent, which also avoids dividing by
    // zero.
    if (revenu > 0) {
        r["annees"] = net(C / revenu);
        r["retour"] = texte("payback", "Investissement remboursé par le revenu net en {years} ans.", {{"years", f.nf(C / revenu, 1)}});
    } else {
        r["annees"] = nullptr;
    }
    return r;
}

// ==== Tyre sizes ================================================================================

namespace {
constexpr Incomplet kPneusIncomplet{"incomplet", "Renseignez la monte d'origine : largeur, série et diamètre de jante."};
constexpr double kTolerance = 3;  // %, the usual diameter tolerance between two fitments
// ETRTO load index 75 to 120, kg per tyre.
const double kCharges[] = {387, 400, 412, 425, 437, 450, 462, 475, 487, 500, 515, 530, 545, 560, 580, 600,
                           615, 630, 650, 670, 690, 710, 730, 750, 775, 800, 825, 850, 875, 900, 925, 950,
                           975, 1000, 1030, 1060, 1090, 1120, 1150, 1180, 1215, 1250, 1285, 1320, 1360, 1400};
struct Vitesse {
    const char* symbole;
    double kmh;
};
// Ordered by speed rather than by letter, which is why H stands between U and V. The presets
// publish the list in this order, and the calculation searches it by exact symbol.
const std::vector<Vitesse> kVitesses = {{"L", 120}, {"M", 130}, {"N", 140}, {"P", 150}, {"Q", 160}, {"R", 170}, {"S", 180},
                                        {"T", 190}, {"U", 200}, {"H", 210}, {"V", 240}, {"W", 270}, {"Y", 300}};
const char* kPrudencePneus =
    "Ne montez que des dimensions autorisées pour votre véhicule (certificat d'immatriculation, documentation du "
    "constructeur) ; les indices de charge et de vitesse doivent être au moins ceux d'origine.";

struct Geometrie {
    double flanc, diametre, rayon, circonference, tours;
};
// The width is in millimetres, the series is the sidewall height in percent of the width, and the
// rim is in inches, hence 25.4. The sidewall counts twice, above and below the rim. For 205/55 R16
// the sidewall is 112.75 mm, the diameter 406.4 + 225.5 = 631.9 mm, the circumference about 1
// 985.17 mm, and 1 000 000 mm per kilometre gives about 503.7 turns. The arguments must be
// positive, or the last division could be by zero.
Geometrie geometrie(double largeur, double serie, double jante) {
    const double flanc = largeur * serie / 100, diametre = jante * 25.4 + 2 * flanc, circ = kPi * diametre;
    return {flanc, diametre, diametre / 2, circ, 1e6 / circ};
}
Json jsonGeometrie(const Geometrie& g) {
    return {{"flanc", net(g.flanc)}, {"diametre", net(g.diametre)}, {"rayon", net(g.rayon)}, {"circonference", net(g.circonference)},
            {"toursParKm", net(g.tours)}};
}
}  // namespace

const Json& defautsPneus() {
    static const Json d = {{"largeur", 205}, {"serie", 55}, {"jante", 16}, {"indiceCharge", 91}, {"indiceVitesse", "V"},
                           {"largeur2", 225}, {"serie2", 45}, {"jante2", 17}, {"compteur", 130}};
    return d;
}

Json presetsPneus() {
    Json charges = Json::array(), vitesses = Json::array();
    // The position in the table is the index minus 75, so 46 entries run from 75 to 120. This
    // count, the table and the bounds tested in calculerPneus have to change together.
    for (int i = 0; i < 46; ++i) charges.push_back({{"indice", 75 + i}, {"kg", kCharges[i]}});
    for (const auto& v : kVitesses) vitesses.push_back({{"symbole", v.symbole}, {"kmh", v.kmh}});
    return {{"defauts", defautsPneus()}, {"charges", charges}, {"vitesses", vitesses}, {"tolerance", kTolerance}, {"prudence", kPrudencePneus}};
}

// The original size is required and gives the base of the answer. The load index, the speed index
// and the second size are optional additions, each of which adds its own keys when usable.
Json calculerPneus(const Json& args) {
    const Saisie s(args, defautsPneus());
    const Format& f = s.format();
    // All three must be positive before geometrie is called, as it divides by the circumference
    // they produce.
    const double largeur = s.positif("largeur", kPneusIncomplet), serie = s.positif("serie", kPneusIncomplet), jante = s.positif("jante", kPneusIncomplet);
    const Geometrie o = geometrie(largeur, serie, jante);
    const std::string marque = f.nfs(largeur, 1) + "/" + f.nfs(serie, 1) + " R" + f.nfs(jante, 1);

    Json etapes = Json::array();
    etapes.push_back(etape("Flanc", f.nfs(largeur, 1) + " × " + f.nfs(serie, 1) + " / 100", f.nf(o.flanc), "mm"));
    etapes.push_back(etape("Diamètre", f.nfs(jante, 1) + " × 25,4 + 2 × " + f.nf(o.flanc), f.nf(o.diametre), "mm"));
    etapes.push_back(etape("Circonférence", "π × " + f.nf(o.diametre), f.nf(o.circonference), "mm"));
    etapes.push_back(etape("Tours par kilomètre", "1 000 000 / " + f.nf(o.circonference), f.nf(o.tours), ""));

    Json r = {{"marque", marque}, {"origine", jsonGeometrie(o)},
              {"titre", texte("headline", "{mark} : diamètre {diameter}, circonférence {circumference}, {turns} tours par kilomètre.",
                              {{"mark", marque}, {"diameter", f.u(o.diametre, "mm")}, {"circumference", f.u(o.circonference, "mm")},
                               {"turns", f.nf(o.tours)}})},
              {"prudence", kPrudencePneus}, {"tolerance", kTolerance}};

    // Load and speed indices: looked up in the ETRTO tables; anything outside adds nothing.
    const double ic = s.nombre("indiceCharge");
    r["charge"] = nullptr;
    // The tests run before the conversion to int, since converting NaN or a huge value is
    // undefined, and the range keeps the subscript within the table. Index 91 reads entry 16, that
    // is 615 kg, or 2 460 kg for four tyres. A fractional index is ignored rather than rounded to
    // a neighbour.
    if (ic == ic && ic == std::floor(ic) && ic >= 75 && ic <= 120) {
        const double kg = kCharges[int(ic) - 75];
        r["charge"] = {{"indice", int(ic)}, {"kg", kg}, {"quatre", kg * 4}};
        r["chargeTexte"] = texte("load", "Indice de charge {index} : {kg} par pneu, {total} pour quatre pneus.",
                                 {{"index", f.nf0(ic)}, {"kg", f.u(kg, "kg", 0)}, {"total", f.u(kg * 4, "kg", 0)}});
    }
    const std::string iv = engine::text(s.args(), "indiceVitesse", defautsPneus()["indiceVitesse"].get<std::string>());
    const auto v = std::find_if(kVitesses.begin(), kVitesses.end(), [&](const Vitesse& x) { return iv == x.symbole; });
    r["vitesse"] = nullptr;
    // An unknown symbol is not refused: `vitesse` stays null, the sentence is left out, and the
    // geometry is still answered.
    if (v != kVitesses.end()) {
        r["vitesse"] = {{"symbole", v->symbole}, {"kmh", v->kmh}};
        r["vitesseTexte"] = texte("speed", "Indice de vitesse {symbol} : jusqu'à {kmh} km/h.", {{"symbol", v->symbole}, {"kmh", f.nf0(v->kmh)}});
    }

    const double l2 = s.nombre("largeur2"), s2 = s.nombre("serie2"), j2 = s.nombre("jante2");
    // NaN fails these comparisons as zero and negatives do, so a half-filled second size drops the
    // whole comparison without an error. The keys set in this block, from `candidat` to `detail`,
    // are then absent from the answer.
    if (l2 > 0 && s2 > 0 && j2 > 0) {
        const Geometrie c = geometrie(l2, s2, j2);
        const std::string marque2 = f.nfs(l2, 1) + "/" + f.nfs(s2, 1) + " R" + f.nfs(j2, 1);
        // The gap is relative to the original size, so swapping the two tyres does not merely flip
        // its sign.
        auto ecart = [](double a, double b) { return (b - a) / a * 100; };
        // For the defaults, 225/45 R17 measures 634.3 mm, so the gap is 2.4 / 631.9 × 100, about
        // 0.38 %.
        const double gap = ecart(o.diametre, c.diametre);
        // The verdict reads the gap as shown, to the hundredth: 3.00 % is within.
        const bool dans = std::fabs(core::arrondi(gap, 2)) <= kTolerance;
        const double compteur = s.nombre("compteur");
        // A speedometer driven by wheel turns sees the same count for both tyres, so the real
        // speed follows the ratio of circumferences: 130 read becomes about 130.5 km/h with the
        // defaults. Zero here marks a missing reading, which the answer turns into null.
        const double reelle = compteur > 0 ? compteur * c.circonference / o.circonference : 0;
        Json comparaison = Json::array();
        auto ligne = [&](const char* cle, double a, double b) {
            comparaison.push_back({{"cle", cle}, {"origine", net(a)}, {"candidat", net(b)}, {"ecart", net(ecart(a, b))}});
        };
        ligne("flanc", o.flanc, c.flanc);
        ligne("diametre", o.diametre, c.diametre);
        ligne("circonference", o.circonference, c.circonference);
        // The turns move against the diameter: a taller tyre turns fewer times per kilometre, so
        // this gap has the opposite sign, about −0.38 % for the defaults.
        ligne("toursParKm", o.tours, c.tours);
        etapes.push_back(etape("Diamètre de " + marque2, f.nfs(j2, 1) + " × 25,4 + 2 × " + f.nf(c.flanc), f.nf(c.diametre), "mm"));
        etapes.push_back(etape("Écart de diamètre", "(" + f.nf(c.diametre) + " − " + f.nf(o.diametre) + ") / " + f.nf(o.diametre) + " × 100", signe(f, gap, 2), "%"));
        // The axle rises by the change in radius, hence half the difference in diameter: 2.4 mm
        // gives 1.2 mm.
        etapes.push_back(etape("Garde au sol", "(" + f.nf(c.diametre) + " − " + f.nf(o.diametre) + ") / 2", signe(f, (c.diametre - o.diametre) / 2, 1), "mm"));
        Json verdict;
        // One set of values serves the three possible sentences, and each uses just the
        // placeholders it names.
        const std::map<std::string, std::string> vv = {{"gap", signe(f, gap, 2)}, {"tolerance", f.nf0(kTolerance)},
                                                       {"read", f.nfs(compteur, 1)}, {"actual", f.nf(reelle, 1)}};
        if (dans)
            verdict = texte("withinTolerance",
                            "Écart de diamètre de {gap} % : dans la tolérance usuelle de {tolerance} %. Reste à vérifier que cette dimension figure "
                            "bien parmi les montes autorisées par le constructeur.", vv);
        else if (compteur > 0)
            verdict = texte("beyondTolerance",
                            "Écart de diamètre de {gap} % : au-delà de la tolérance usuelle de {tolerance} %. À {read} km/h lus au compteur, vous "
                            "rouleriez en réalité à {actual} km/h. Cette monte n'est pas interchangeable.", vv);
        else
            verdict = texte("beyondToleranceNoReading",
                            "Écart de diamètre de {gap} % : au-delà de la tolérance usuelle de {tolerance} %. Cette monte n'est pas interchangeable.", vv);
        // The step appears whenever a reading was given, even within tolerance, where the verdict
        // does not quote the real speed.
        if (compteur > 0)
            etapes.push_back(etape("Vitesse réelle", f.nfs(compteur, 1) + " × " + f.nf(c.circonference) + " / " + f.nf(o.circonference), f.nf(reelle, 1), "km/h"));
        r["candidat"] = jsonGeometrie(c);
        r["marqueCandidat"] = marque2;
        r["comparaison"] = comparaison;
        r["ecartDiametre"] = net(gap);
        r["garde"] = net((c.diametre - o.diametre) / 2);
        r["dansTolerance"] = dans;
        r["vitesseReelle"] = compteur > 0 ? Json(net(reelle)) : Json(nullptr);
        r["verdict"] = verdict;
        r["detail"] = verdict;
    }
    // Stored at the end because the comparison adds steps after the answer has been started, and
    // the assignment copies the array as it stands.
    r["etapes"] = etapes;
    return r;
}

// ==== Cost per kilometre ==========================================================================

namespace {
constexpr Incomplet kCoutIncomplet{"incomplet", "Renseignez la durée de détention et le kilométrage annuel."};
}

// These defaults cover 75 000 km and total 25 850 €: 12 000 of depreciation, 8 100 of fuel, 3 000
// of insurance, 2 000 of upkeep and 750 of tyres. That is about 0.345 € per kilometre.
const Json& defautsCoutKm() {
    static const Json d = {{"motorisation", "thermique"}, {"prix", 20000}, {"revente", 8000}, {"annees", 5}, {"kmAn", 15000},
                           {"conso", 6}, {"prixEnergie", 1.8}, {"assurance", 600}, {"entretien", 400}, {"taxes", 0},
                           {"stationnement", 0}, {"peages", 0}, {"pneus", 400}, {"viePneus", 40000}, {"interets", 0}};
    return d;
}

Json presetsCoutKm() {
    return {{"defauts", defautsCoutKm()},
            {"motorisations", {{{"cle", "thermique"}, {"energie", "L"}, {"prix", "€/L"}}, {{"cle", "electrique"}, {"energie", "kWh"}, {"prix", "€/kWh"}}}}};
}

// Brings each item to its cost over the whole ownership period, adds them up, then divides the
// total by the distance, the years and the months.
Json calculerCoutKm(const Json& args) {
    const Saisie s(args, defautsCoutKm());
    const Format& f = s.format();
    // The engine type changes the labels and units but not the arithmetic: consumption is per 100
    // km and the price per unit in both cases.
    const bool electrique = s.choix("motorisation", {"thermique", "electrique"}) == "electrique";
    auto montant = [&](const char* champ) {
        const double v = s.nombre(champ);
        if (v < 0) throw EngineError("montantNegatif", "Les montants saisis ne peuvent pas être négatifs.", {{"champ", champ}});
        return v == v ? v : 0;
    };
    // Both must be positive because the total is later divided by their product and by the years.
    const double annees = s.positif("annees", kCoutIncomplet), kmAn = s.positif("kmAn", kCoutIncomplet);
    const double prix = montant("prix"), revente = montant("revente"), conso = montant("conso"), prixEnergie = montant("prixEnergie");
    const double assuranceAn = montant("assurance"), entretienAn = montant("entretien"), taxesAn = montant("taxes"),
                 stationnementAn = montant("stationnement"), peagesAn = montant("peages"), jeu = montant("pneus"), interets = montant("interets");
    // A set of tyres lasting "0 km" is read as 1 km rather than dividing by zero.
    const double vie = std::max(1.0, s.nombre("viePneus") == s.nombre("viePneus") ? s.nombre("viePneus") : 1.0);

    const double km = kmAn * annees;
    // A resale above the purchase price counts as no depreciation, not as a gain: 20 000 bought
    // and 25 000 resold gives 0, so this item cannot lower the total.
    const double decote = std::max(0.0, prix - revente);
    const double energie = km / 100 * conso * prixEnergie;
    // These amounts are entered per year and multiplied by the years. The interest is not: it
    // enters the total as typed, as a sum for the whole period.
    const double assurance = assuranceAn * annees, entretien = entretienAn * annees, taxes = taxesAn * annees,
                 stationnement = stationnementAn * annees, peages = peagesAn * annees;
    // Tyres are charged by wear rather than by whole sets: 75 000 km on tyres lasting 40 000 km
    // uses 1.875 sets, so 400 € a set costs 750 €.
    const double pneus = jeu / vie * km;
    const double total = decote + energie + assurance + entretien + taxes + stationnement + peages + pneus + interets;
    // Stops infinite, NaN or oversized totals before they reach the formatting. The refusal names
    // the yearly distance, whichever field caused the excess.
    if (!std::isfinite(total) || total > 1e15) refuserHorsLimites("kmAn");
    const double parKm = total / km, parAn = total / annees, parMois = parAn / 12;
    // Each of the nine items falls in exactly one of the two groups, so together they make the
    // total: 15 000 + 10 850 = 25 850 with the defaults. An item added to the total must be placed
    // in one of them.
    const double fixes = decote + assurance + taxes + stationnement + interets, variables = energie + entretien + pneus + peages;
    const std::string uE = electrique ? "kWh" : "L";

    Json etapes = Json::array();
    etapes.push_back(etape("Kilomètres parcourus", f.nf0(kmAn) + " × " + f.nfs(annees), f.nf0(km), "km"));
    etapes.push_back(etape("Décote", "max(0 ; " + f.nf(prix) + " − " + f.nf(revente) + ")", f.nf(decote), "€"));
    etapes.push_back(etape(electrique ? "Électricité" : "Carburant",
                           f.nf0(km) + " / 100 × " + f.nfs(conso) + " " + uE + " × " + f.nfs(prixEnergie, 3) + " €/" + uE, f.nf(energie), "€"));
    etapes.push_back(etape("Assurance", f.nf(assuranceAn) + " × " + f.nfs(annees), f.nf(assurance), "€"));
    etapes.push_back(etape("Entretien", f.nf(entretienAn) + " × " + f.nfs(annees), f.nf(entretien), "€"));
    // Three items share this step to keep the account short, while the answer returns them
    // separately under `postes`.
    etapes.push_back(etape("Taxes, stationnement et péages", "(" + f.nf(taxesAn) + " + " + f.nf(stationnementAn) + " + " + f.nf(peagesAn) + ") × " + f.nfs(annees),
                           f.nf(taxes + stationnement + peages), "€"));
    etapes.push_back(etape("Pneus", f.nf(jeu) + " / " + f.nf0(vie) + " × " + f.nf0(km), f.nf(pneus), "€"));
    etapes.push_back(etape("Coût total, intérêts compris", "somme des postes + " + f.nf(interets), f.nf(total), "€"));
    etapes.push_back(etape("Coût par kilomètre", f.nf(total) + " / " + f.nf0(km), f.nf(parKm, 3), "€/km"));

    // Items and totals are rounded to the cent independently, so the rounded items may not add up
    // exactly to the rounded total.
    const auto c = [](double v) { return core::arrondiCentimes(v); };
    // The shares are percentages of the total and become 0 when the total is 0, which happens when
    // all the amounts are zero. The defaults give about 31.3 % for energy and 46.4 % for
    // depreciation; the rest belongs to the other items, so the two need not reach 100.
    return {{"motorisation", electrique ? "electrique" : "thermique"},
            {"kmTotal", net(km)},
            {"postes",
             {{"decote", c(decote)}, {"energie", c(energie)}, {"assurance", c(assurance)}, {"entretien", c(entretien)}, {"taxes", c(taxes)},
              {"stationnement", c(stationnement)}, {"peages", c(peages)}, {"pneus", c(pneus)}, {"interets", c(interets)}}},
            {"total", c(total)},
            {"parKm", net(parKm)},
            {"parAn", c(parAn)},
            {"parMois", c(parMois)},
            {"fixes", c(fixes)},
            {"variables", c(variables)},
            {"partEnergie", total > 0 ? net(energie / total * 100) : 0},
            {"partDecote", total > 0 ? net(decote / total * 100) : 0},
            {"titre", texte("headline", "{perKm} € par kilomètre, soit {monthly} par mois et {total} sur {years} ans.",
                            {{"perKm", f.nf(parKm, 3)}, {"monthly", f.eur(parMois)}, {"total", f.eur(total)}, {"years", f.nfs(annees)}})},
            {"detail", texte(electrique ? "sharesElectric" : "sharesFuel",
                             electrique ? "L'électricité représente {energy} % du coût total et la décote {depreciation} %."
                                        : "Le carburant représente {energy} % du coût total et la décote {depreciation} %.",
                             {{"energy", f.nf(total > 0 ? energie / total * 100 : 0, 1)}, {"depreciation", f.nf(total > 0 ? decote / total * 100 : 0, 1)}})},
            {"etapes", etapes}};
}

}  // namespace quorix::building
