// The text-diff entry: the rows of the comparison and its summary.
#include "engine.h"

#include "entrees.h"

namespace quorix::text {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;

namespace {

// {texteA, texteB, ignorerEspaces = true, ignorerCasse = false, minusculesA, minusculesB
// (needed when ignorerCasse: each text lower-cased by the page), detailMots = true} →
// {identiques, resume, ajouts, suppressions, inchangees, lignes: [{op: " "|"+"|"-", numero,
// ancien, nouveau, texte, modifiee, morceaux: [{texte, change}]}]}: `ancien` and `nouveau`
// are the line's numbers in each text, null on the side it is missing from. The copied report is built by the page
// from `lignes`.
Result comparerDeuxTextes(const Call& c) {
    OptionsDiff o;
    o.ignorerEspaces = drapeau(c.args, "ignorerEspaces", o.ignorerEspaces);
    o.detailMots = drapeau(c.args, "detailMots", o.detailMots);
    const bool casse = drapeau(c.args, "ignorerCasse", false);
    const std::string_view a = engine::textView(c.args, "texteA"), b = engine::textView(c.args, "texteB");
    std::optional<std::string_view> ma, mb;
    if (casse) {
        ma = texteFacultatif(c.args, "minusculesA");
        mb = texteFacultatif(c.args, "minusculesB");
        if (!ma || !mb) {
            const char* nom = ma ? "minusculesB" : "minusculesA";
            throw EngineError("argument", std::string("Texte en minuscules attendu : ") + nom + ".", {{"champ", nom}});
        }
    }
    const Comparaison r = comparerTextes(a, b, ma, mb, o);
    // Built member by member: a braced list would copy every line's text once more.
    Json::array_t lignes;
    lignes.reserve(r.lignes.size());
    for (const auto& l : r.lignes) {
        Json::object_t ligne;
        ligne.emplace("op", std::string(1, static_cast<char>(l.op)));
        ligne.emplace("numero", l.numero);
        ligne.emplace("ancien", l.ancien ? Json(l.ancien) : Json(nullptr));
        ligne.emplace("nouveau", l.nouveau ? Json(l.nouveau) : Json(nullptr));
        ligne.emplace("texte", std::string(l.texte));
        ligne.emplace("modifiee", l.modifiee);
        if (l.modifiee) {
            Json::array_t morceaux;
            morceaux.reserve(l.morceaux.size());
            for (const auto& m : l.morceaux) {
                Json::object_t morceau;
                morceau.emplace("texte", std::string(m.texte));
                morceau.emplace("change", m.change);
                morceaux.emplace_back(std::move(morceau));
            }
            ligne.emplace("morceaux", std::move(morceaux));
        }
        lignes.emplace_back(std::move(ligne));
    }
    return {{{"identiques", r.identiques()}, {"resume", resumeComparaison(r)}, {"ajouts", r.ajouts},
             {"suppressions", r.suppressions}, {"inchangees", r.inchangees}, {"lignes", std::move(lignes)}}, {}};
}

}  // namespace

void enregistrer_text_diff(engine::Registry& registry) {
    registry.add({"text-diff", "text-diff",
                  "Comparaison : {texteA, texteB, ignorerEspaces?, ignorerCasse?, minusculesA?, minusculesB?, detailMots?} → {resume, lignes}",
                  comparerDeuxTextes});
}

}  // namespace quorix::text
