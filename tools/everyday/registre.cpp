/*
 * Adapts the family's calculators to the engine's call interface. A handler reads named arguments
 * from the call, passes them to a calculation declared elsewhere and packs the figures into JSON
 * under fixed keys. The handlers keep no state. Callers reach them through the names that
 * enregistrerCalculs adds to the registry, and enregistrer runs that group together with the
 * family's other groups.
 */
#include "registre.h"

#include "calculs.h"

namespace quorix::everyday {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

namespace {

// The direction is checked before the numbers are read, so an unknown sens is refused whatever the
// amounts are. Left out, it means adding the tax.
Result tva(const Call& c) {
    const std::string sens = text(c.args, "sens", "ajouter");
    if (sens != "ajouter" && sens != "retirer") throw EngineError("argument", "Sens inconnu : " + sens + ".", {{"champ", "sens"}});
    const auto r = calculerTva({number(c.args, "montant"), number(c.args, "taux"), sens == "retirer"});
    return {{{"ht", r.ht}, {"tva", r.tva}, {"ttc", r.ttc}}, {}};
}

// Starts from an explicit array, so the result stays a list even with no rate to show.
Result tvaPresets(const Call&) {
    Json list = Json::array();
    for (const auto& t : tauxPredefinis()) list.push_back({{"pays", t.pays}, {"nature", t.nature}, {"taux", t.taux}});
    return {{{"taux", list}}, {}};
}

// Each bloc reads only its own arguments; those of the other blocs are not looked at.
Result pourcentage(const Call& c) {
    const std::string bloc = text(c.args, "bloc");
    if (bloc == "part") return {{{"resultat", pourcentageDe(number(c.args, "x"), number(c.args, "y"))}}, {}};
    if (bloc == "ratio") return {{{"resultat", partEnPourcentage(number(c.args, "a"), number(c.args, "b"))}}, {}};
    if (bloc == "remise") {
        const auto r = appliquerRemise(number(c.args, "prix"), number(c.args, "remise"));
        return {{{"montant", r.montant}, {"prixFinal", r.prixFinal}}, {}};
    }
    if (bloc == "evolution") {
        const auto r = evolution(number(c.args, "a"), number(c.args, "b"));
        return {{{"pourcentage", r.pourcentage}, {"ecart", r.ecart}, {"hausse", r.hausse}}, {}};
    }
    if (bloc == "avantRemise") return {{{"resultat", prixAvantRemise(number(c.args, "prix"), number(c.args, "remise"))}}, {}};
    throw EngineError("argument", "Bloc inconnu : " + bloc + ".", {{"champ", "bloc"}});
}

Result imc(const Call& c) {
    const auto r = calculerImc({number(c.args, "poids"), number(c.args, "taille"), text(c.args, "unites", "metriques") == "imperiales"});
    return {{{"imc", r.imc}, {"classe", r.classe}, {"poidsMin", r.poidsMin}, {"poidsMax", r.poidsMax}}, {}};
}

}  // namespace

void enregistrer(engine::Registry& registry) {
    enregistrerCalculs(registry);
    enregistrerQuotidien(registry);
    enregistrerMecanismes(registry);
    enregistrerEtudes(registry);
    enregistrerOptique(registry);
    enregistrerSignature(registry);
}

// Two entries share the second field "vat-calc" while their first fields differ. The description
// repeats the choices a handler accepts, so change both together.
void enregistrerCalculs(engine::Registry& registry) {
    registry.add({"vat-calc", "vat-calc", "TVA : {montant, taux, sens: ajouter|retirer} → {ht, tva, ttc}", tva});
    registry.add({"vat-calc.presets", "vat-calc", "TVA : les taux prédéfinis par pays", tvaPresets});
    registry.add({"percent", "percent", "Pourcentages : {bloc: part|ratio|remise|evolution|avantRemise, …}", pourcentage});
    registry.add({"bmi", "bmi", "IMC : {poids, taille, unites: metriques|imperiales} → {imc, classe, poidsMin, poidsMax}", imc});
}

}  // namespace quorix::everyday
