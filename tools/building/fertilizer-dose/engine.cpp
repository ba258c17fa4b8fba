/*
 * Converts a label dose into a quantity of product, or a nitrogen target into a weight of
 * fertiliser. calculerDose reads its fields through one Saisie backed by defautsDose, then splits
 * on `partie`: the solid path builds its answer and returns early, while the liquid path splits
 * again between doses per litre and doses per area. Along each path a computed figure is stored
 * raw through net, recorded as a step in `etapes` and worded in `titre` or `detail`. Bad input
 * leaves by exception, so a caller gets a whole result or a refusal.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::building {

namespace {
// Code and sentence of a refusal for a missing field. The engine tests compare these four
// sentences character for character, including the typographic apostrophe here.
constexpr Incomplet kDoseEtiquette{"dose", "Recopiez la dose indiquée sur l’étiquette du produit."};
constexpr Incomplet kDosePulverisateur{"pulverisateur", "Saisissez le volume de votre pulvérisateur."};
constexpr Incomplet kDoseSurface{"surface", "Saisissez la surface à traiter : une dose par hectare ne peut pas être convertie sans elle."};
// One sentence serves three fields, n, cibleN and surfaceEngrais, since the nitrogen formula needs
// them together.
constexpr Incomplet kDoseAzote{"azote", "Saisissez la teneur en azote (N) de l'engrais, la dose d'azote visée et la surface."};
const char* kPrudenceDose =
    "L'outil ne prescrit ni produit ni dose : il convertit la dose lue sur l'étiquette. Respectez la dose homologuée, "
    "les conditions d'emploi et les équipements de protection indiqués sur l'étiquette du produit.";
}  // namespace

// Built once and returned by reference. Liquid and solid fields share this one object, which is
// why the two areas have separate names, surface and surfaceEngrais. A bouillieHa of 0 switches
// off the spray mix part of the calculation.
const Json& defautsDose() {
    static const Json d = {{"partie", "liquide"}, {"unite", "mlL"}, {"dose", 15}, {"pulverisateur", 5}, {"surface", 200}, {"bouillieHa", 0},
                           {"n", 12}, {"p", 12}, {"k", 17}, {"cibleN", 6}, {"surfaceEngrais", 100}};
    return d;
}

// The unit keys published here must stay the same as the list calculerDose accepts for `unite`, or
// the page would offer a choice that is refused.
Json presetsDose() {
    return {{"defauts", defautsDose()},
            {"unites", {{{"cle", "mlL"}, {"libelle", "mL/L"}}, {{"cle", "gL"}, {"libelle", "g/L"}}, {{"cle", "pct"}, {"libelle", "% en volume"}},
                        {{"cle", "Lha"}, {"libelle", "L/ha"}}, {{"cle", "kgha"}, {"libelle", "kg/ha"}}, {{"cle", "mlm2"}, {"libelle", "mL/m²"}}}},
            {"prudence", kPrudenceDose}};
}

Json calculerDose(const Json& args) {
    const Saisie s(args, defautsDose());
    const Format& f = s.format();
    const std::string partie = s.choix("partie", {"liquide", "solide"});
    Json etapes = Json::array();

    // The solid path returns before `dose` or `unite` is read, so an empty label dose cannot block
    // a fertiliser calculation.
    if (partie == "solide") {
        const double n = s.nombre("n"), p = s.positifOuNul("p"), k = s.positifOuNul("k");
        for (double x : {n, s.nombre("p"), s.nombre("k")})
            if (x < 0 || x > 100) throw engine::EngineError("teneur", "Les teneurs N, P et K se lisent entre 0 et 100 %.");
        // Written as !(n > 0) so that a NaN, which passes the range test above, is refused along
        // with 0. This also keeps the division by n / 100 below from dividing by zero.
        if (!(n > 0)) refuserIncomplet(kDoseAzote, "n");
        const double cible = s.positif("cibleN", kDoseAzote), surface = s.positif("surfaceEngrais", kDoseAzote);
        // Target times area is the nitrogen needed, and dividing by the nitrogen share gives the
        // fertiliser. With the defaults, 6 × 100 = 600 g of nitrogen, 600 / 0.12 = 5000 g of
        // fertiliser, which also brings 600 g of P₂O₅ and 850 g of K₂O.
        const double engrais = cible * surface / (n / 100), p2o5 = engrais * p / 100, k2o = engrais * k / 100;
        const std::string grade = f.nfs(n) + "-" + f.nfs(p) + "-" + f.nfs(k);
        etapes.push_back(etape({"engrais", "Engrais", formule("{c} × {s} / ({n} / 100)", {{"c", cible}, {"s", surface}, {"n", n}}), engrais, "g", 0}));
        etapes.push_back(etape({"p2o5", "P₂O₅ apporté", formule("{e} × {p} / 100", {{"e", engrais}, {"p", p}}), p2o5, "g", 0}));
        etapes.push_back(etape({"k2o", "K₂O apporté", formule("{e} × {k} / 100", {{"e", engrais}, {"k", k}}), k2o, "g", 0}));
        // Only the sentence changes to kilograms from 1000 g up; the `engrais` figure in the
        // result stays in grams.
        const std::string quantite = engrais >= 1000 ? f.u(engrais / 1000, "kg") : f.u(engrais, "g", 0);
        return {{"partie", "solide"}, {"engrais", net(engrais)}, {"p2o5", net(p2o5)}, {"k2o", net(k2o)},
                {"titre", texte("npkResult", "{product} d'engrais {grade} pour {area}.",
                                {{"product", quantite}, {"grade", grade}, {"area", f.u(surface, "m²", 0)}})},
                {"detail", texte("npkDetail", "Apport de {n} d'azote, {p} de P₂O₅ et {k} de K₂O.",
                                 {{"n", f.u(cible * surface, "g", 0)}, {"p", f.u(p2o5, "g", 0)}, {"k", f.u(k2o, "g", 0)}})},
                {"etapes", etapes}, {"prudence", kPrudenceDose}};
    }

    const std::string unite = s.choix("unite", {"mlL", "gL", "pct", "Lha", "kgha", "mlm2"});
    // Read before the split by unit, so a zero or empty dose is refused whatever the unit.
    const double dose = s.positif("dose", kDoseEtiquette);
    // Doses by mass are worked out in grams and the others in millilitres; `u` then labels the
    // quantities on both paths below.
    const bool grammes = unite == "gL" || unite == "kgha";
    const std::string u = grammes ? "g" : "mL";
    Json r = {{"partie", "liquide"}, {"unite", unite}, {"uniteProduit", u}, {"prudence", kPrudenceDose}};

    if (unite == "mlL" || unite == "gL" || unite == "pct") {
        if (unite == "pct" && dose > 100) throw engine::EngineError("pourcentage", "Un pourcentage en volume ne dépasse pas 100 %.");
        const double volume = s.positif("pulverisateur", kDosePulverisateur);
        const double parLitre = unite == "pct" ? dose * 10 : dose;  // 1 % is 10 mL per litre
        // For 0.15 % in 5 L: 0.15 × 10 = 1.5 mL per litre, then 1.5 × 5 = 7.5 mL.
        const double produit = parLitre * volume;
        if (unite == "pct") etapes.push_back(etape({"parLitre", "Dose par litre", formule("{d} × 10", {{"d", dose}}), parLitre, "mL/L", 2}));
        // The building:: prefix is required: the local variable `produit` hides the function of
        // the same name that writes the product as an expression.
        etapes.push_back(etape({"produit", "Produit", building::produit({parLitre, volume}), produit, u, 2}));
        r["parLitre"] = net(parLitre);
        r["produit"] = net(produit);
        r["titre"] = texte("volumeResult", "{product} de produit dans {water} d'eau.", {{"product", f.nfs(produit, 2) + "\u00a0" + u}, {"water", f.nfs(volume) + "\u00a0L"}});
        // The area is optional for a dose per litre. At 0 the figures per m² and per hectare are
        // left out, along with `detail`.
        const double surface = s.positifOuNul("surface");
        if (surface > 0) {
            // The factor 10000 goes from m² to hectare and the 1000 from mL to L or g to kg: 75 mL
            // over 200 m² is 0.375 mL/m², or 3.75 L/ha.
            const double bouillieM2 = volume / surface, produitM2 = produit / surface, parHa = produit / surface * 10000 / 1000;
            // Litres of spray mix per m², written in millilitres.
            etapes.push_back(etape({"bouillieM2", "Bouillie par m²", formule("{v} × {ml} / {s}", {{"v", volume}, {"ml", 1000}, {"s", surface}}),
                                    bouillieM2 * 1000, "mL/m²", 1}));
            etapes.push_back(etape({"produitM2", "Produit par m²", quotient(produit, surface), produitM2, u + "/m²", 3}));
            etapes.push_back(etape({"parHectare", "Équivalent par hectare",
                                    formule("{p} / {s} × {ha} / {k}", {{"p", produit}, {"s", surface}, {"ha", 10000}, {"k", 1000}}), parHa,
                                    grammes ? "kg/ha" : "L/ha", 3}));
            // Stays in litres per m², unlike the step above that shows millilitres: 5 L over 200
            // m² is 0.025 here and 25 there.
            r["bouillieParM2"] = net(bouillieM2);
            r["produitParM2"] = net(produitM2);
            r["parHectare"] = net(parHa);
            r["detail"] = texte("volumeDetail", "Sur {area}, soit {perM2} par m², l'équivalent de {perHa}.",
                                {{"area", f.u(surface, "m²", 0)}, {"perM2", f.nfs(produitM2, 3) + "\u00a0" + u},
                                 {"perHa", f.nfs(parHa, 3) + "\u00a0" + (grammes ? "kg/ha" : "L/ha")}});
        }
    } else {
        // Here the area is a factor of the result, so it is mandatory. For 2 L/ha on 200 m²: 2 ×
        // 200 / 10000 × 1000 = 40 mL.
        const double surface = s.positif("surface", kDoseSurface);
        // mL/m² is already per square metre; L/ha and kg/ha go through the hectare, then to mL or g.
        const double produit = unite == "mlm2" ? dose * surface : dose * surface / 10000 * 1000;
        etapes.push_back(etape({"produit", "Produit",
                                unite == "mlm2" ? building::produit({dose, surface})
                                                : formule("{d} × {s} / {ha} × {k}", {{"d", dose}, {"s", surface}, {"ha", 10000}, {"k", 1000}}),
                                produit, u, 2}));
        r["produit"] = net(produit);
        r["titre"] = texte("areaResult", "{product} de produit pour {area}.", {{"product", f.nfs(produit, 2) + "\u00a0" + u}, {"area", f.u(surface, "m²", 0)}});
        const double bouillieHa = s.positifOuNul("bouillieHa");
        if (bouillieHa > 0) {
            const double bouillie = bouillieHa * surface / 10000;
            const double concentration = produit / bouillie;
            // The sprayer volume is read inside this branch, so a dose per area without a spray
            // volume per hectare does not ask for it.
            const double volume = s.positif("pulverisateur", kDosePulverisateur);
            // A started fill counts as one: 300 L/ha on 200 m² makes 6 L, 6 / 5 = 1.2, so 2 fills.
            const double pleins = plafond(bouillie / volume);
            etapes.push_back(etape({"bouillie", "Bouillie", formule("{b} × {s} / {ha}", {{"b", bouillieHa}, {"s", surface}, {"ha", 10000}}), bouillie, "L", 2}));
            etapes.push_back(etape({"concentration", "Concentration", quotient(produit, bouillie), concentration, u + "/L", 2}));
            etapes.push_back(etape({"pleins", "Pleins du pulvérisateur", arrondiSuperieur(quotient(bouillie, volume)), pleins, "", 0}));
            r["bouillie"] = net(bouillie);
            r["concentration"] = net(concentration);
            r["pleins"] = entier(pleins);
            r["detail"] = texte("sprayDetail", "Dans {spray} de bouillie, soit {conc} ; {fills} {fillWord} du pulvérisateur.",
                                {{"spray", f.nfs(bouillie, 2) + "\u00a0L"}, {"conc", f.nfs(concentration, 2) + "\u00a0" + u + "/L"},
                                 {"fills", f.nf0(pleins)}, {"fillWord", pleins < 2 ? "plein" : "pleins"}});
        }
    }
    // Attached last because both branches above push to `etapes`; the assignment copies the array,
    // so a step added later would be missing from the result.
    r["etapes"] = etapes;
    return r;
}

}  // namespace quorix::building
