// The keyword-density entry: the analysis, and its CSV file when asked.
#include "engine.h"

#include "entrees.h"

namespace quorix::text {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::text;

namespace {

// An absent or null list gives an empty vector, so callers needn't test for the key. A value that
// is not an array, or an array with one non-string element, is refused whole with the key in
// `champ`; no partial list is returned.
std::vector<std::string> textes(const Json& args, const char* cle) {
    std::vector<std::string> v;
    // The `contains` test must come first: on a const Json, operator[] with a missing key is
    // undefined behaviour.
    if (!args.contains(cle) || args[cle].is_null()) return v;
    if (!args[cle].is_array())
        throw EngineError("argument", std::string("Liste de textes attendue : ") + cle + ".", {{"champ", cle}});
    for (const auto& e : args[cle]) {
        if (!e.is_string())
            throw EngineError("argument", std::string("Liste de textes attendue : ") + cle + ".", {{"champ", cle}});
        v.push_back(e.get<std::string>());
    }
    return v;
}

// Ties with the last ranked term are kept, so `termes` can be longer than `nombre`: 40 words seen
// twice each with `nombre` = 5 give 40 entries.
Json jsonClassement(const Classement& c) {
    Json termes = Json::array();
    // Each inner pair starts with a string, which makes the Json library build an object here and
    // not an array.
    for (const auto& t : c.termes)
        termes.push_back({{"terme", t.terme}, {"occurrences", t.occurrences}, {"densite", t.densite}});
    return {{"termes", std::move(termes)}, {"base", c.base}};
}

// {texte, prepare, longueurMin = 3, nombre = 20, retirerMotsOutils = true, motsOutils: [],
//  prepareB?, csv = false, ordre?: [terms as the page shows them]} →
// {total, distincts, diversite, retenus, phrases, motsParPhrase, lettresParMot, caracteres,
//  mots, paires, triplets: {termes [{terme, occurrences, densite}], base}, diagnostic
//  [{cle, terme, occurrences, valeur}], comparaison?} (+ densite-mots-cles.csv when csv)
Result densiteMotsCles(const Call& c) {
    OptionsDensite o;
    // When the key is absent, the default set in OptionsDensite stands.
    if (c.args.contains("longueurMin"))
        o.longueurMin = entier(c.args, "longueurMin", 1, 12, "longueurMin", "La longueur minimale doit être comprise entre 1 et 12.");
    if (c.args.contains("nombre"))
        o.nombre = entier(c.args, "nombre", 5, 100, "nombre", "Le nombre de termes affichés doit être compris entre 5 et 100.");
    o.retirerMotsOutils = drapeau(c.args, "retirerMotsOutils", true);
    // Checked before the word lists and the other texts are read, so a missing `prepare` is
    // reported ahead of their errors.
    if (!c.args.contains("prepare") || !c.args["prepare"].is_string())
        throw EngineError("argument", "Texte attendu : prepare.", {{"champ", "prepare"}});
    o.motsOutils = textes(c.args, "motsOutils");
    // Owns the second text: the string_view handed to analyserDensite points into it, so it has to
    // outlive that call. A null `prepareB` counts as no second text.
    std::optional<std::string> b;
    if (c.args.contains("prepareB") && !c.args["prepareB"].is_null()) b = text(c.args, "prepareB");
    const std::string texte = text(c.args, "texte");
    const std::string prepare = text(c.args, "prepare");
    const Densite d = analyserDensite(texte, prepare, o, b ? std::optional<std::string_view>(*b) : std::nullopt);
    Result r;
    Json diagnostic = Json::array();
    for (const auto& x : d.diagnostic)
        diagnostic.push_back({{"cle", x.cle}, {"terme", x.terme}, {"occurrences", x.occurrences}, {"valeur", x.valeur}});
    r.value = {{"total", d.total}, {"distincts", d.distincts}, {"diversite", d.diversite}, {"retenus", d.retenus},
               {"phrases", d.phrases}, {"motsParPhrase", d.motsParPhrase}, {"lettresParMot", d.lettresParMot},
               {"caracteres", d.caracteres}, {"mots", jsonClassement(d.mots)}, {"paires", jsonClassement(d.paires)},
               {"triplets", jsonClassement(d.triplets)}, {"diagnostic", std::move(diagnostic)}};
    // The key is left out altogether, not set to null, when there is no comparison.
    if (d.comparaison) {
        const auto& k = *d.comparaison;
        r.value["comparaison"] = {{"retenusA", k.retenusA}, {"retenusB", k.retenusB}, {"communs", k.communs},
                                  {"jaccard", k.jaccard}, {"seulementA", k.seulementA}, {"seulementB", k.seulementB},
                                  {"nouveaux", jsonClassement(k.nouveaux)}};
    }
    // `ordre` is read only on this path, so a malformed one raises no error when no CSV is asked
    // for.
    if (drapeau(c.args, "csv", false)) {
        const std::string csv = csvDensite(d, o.nombre, textes(c.args, "ordre"));
        // Bytes are copied one by one and keep their UTF-8 value: a signed char of -17 becomes
        // 239, the 0xEF that opens the BOM.
        r.files.push_back({"densite-mots-cles.csv", "text/csv", std::vector<std::uint8_t>(csv.begin(), csv.end())});
    }
    return r;
}

}  // namespace

// The only symbol here with external linkage; engine_test.cpp declares it by hand, so a signature
// change must be made there too.
void enregistrer_keyword_density(engine::Registry& registry) {
    registry.add({"keyword-density", "keyword-density",
                  "Densité de mots-clés : {texte, prepare, longueurMin?, nombre?, retirerMotsOutils?, motsOutils?, prepareB?, csv?, ordre?} → {mots, paires, triplets, diagnostic, comparaison?} (+ densite-mots-cles.csv)",
                  densiteMotsCles});
}

}  // namespace quorix::text
