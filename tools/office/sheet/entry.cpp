// The spreadsheet engine's entry: a grid of typed texts evaluated, each value as computed
// and as shown under its column's format.
#include "engine.h"

#include <engine.h>

#include "ooxml/engine.h"
#include "utf8.h"

namespace quorix::office {

using engine::EngineError;
using engine::Json;

namespace {

// Maps a computed value to a tagged object, so a reader can tell the text "12" (t "s") from the
// number 12 (t "n") and an error from a text that spells the same code.
Json valeurJson(const ValeurCellule& v) {
    if (auto e = std::get_if<Erreur>(&v)) return {{"t", "e"}, {"v", codeErreur(*e)}};
    if (auto d = std::get_if<double>(&v)) return {{"t", "n"}, {"v", *d}};
    if (auto b = std::get_if<bool>(&v)) return {{"t", "b"}, {"v", *b}};
    if (auto s = std::get_if<std::string>(&v)) return {{"t", "s"}, {"v", core::toValidUtf8(*s)}};
    // An empty cell ends up here with its own tag, which keeps it distinct from a formula whose
    // result is an empty text (t "s").
    return {{"t", "vide"}, {"v", ""}};
}

// {grille: [[texte…]…], formats: ["auto"|"int"|"num2"|"money"|"pct"|"date"|"text"…] (per
// column), maintenant (seconds since 1970, for TODAY and NOW), decalage (minutes), graine}
// → {lignes, colonnes, valeurs: [[{t, v}]], affichage: [[texte]]}.
engine::Result evaluer(const engine::Call& c) {
    // A missing grid counts as an empty one; one that is present but not an array, null included,
    // is refused just below.
    const Json& g = c.args.contains("grille") ? c.args["grille"] : Json::array();
    if (!g.is_array()) throw EngineError("argument", "La grille est une liste de lignes.", {{"champ", "grille"}});
    std::vector<std::vector<std::string>> raw;
    for (const Json& r : g) {
        if (!r.is_array()) throw EngineError("argument", "Chaque ligne de la grille est une liste de textes.", {{"champ", "grille"}});
        std::vector<std::string> ligne;
        for (const Json& x : r) {
            // Null keeps its place as an empty cell, so later cells stay in their columns. A
            // number becomes text because the engine takes cells as typed; a boolean or a nested
            // value is refused.
            if (x.is_string()) ligne.push_back(x.get<std::string>());
            else if (x.is_null()) ligne.emplace_back();
            else if (x.is_number()) ligne.push_back(shortestNumber(x.get<double>()));
            else throw EngineError("argument", "Chaque cellule de la grille est un texte.", {{"champ", "grille"}});
        }
        raw.push_back(std::move(ligne));
    }
    std::vector<std::string> formats;
    // A non-string entry becomes "auto" instead of being skipped, since formats match columns by
    // position: in ["int", null, "pct"], "pct" must stay on the third column. A `formats` that is
    // not an array is ignored.
    if (c.args.contains("formats") && c.args["formats"].is_array())
        for (const Json& f : c.args["formats"]) formats.push_back(f.is_string() ? f.get<std::string>() : "auto");
    Contexte ctx;
    // Left unset when absent, so that TODAY and NOW fall back to the machine's clock; the offset
    // below matters only when this is given.
    if (c.args.contains("maintenant")) ctx.maintenant = engine::number(c.args, "maintenant");
    ctx.decalageMinutes = int(engine::number(c.args, "decalage", 0));
    if (c.args.contains("graine")) ctx.graine = std::uint64_t(engine::number(c.args, "graine"));
    const ResultGrid r = evaluateGrid(raw, ctx);
    Json valeurs = Json::array(), affichage = Json::array();
    for (const auto& ligne : r.values) {
        Json v = Json::array(), a = Json::array();
        for (std::size_t k = 0; k < ligne.size(); ++k) {
            v.push_back(valeurJson(ligne[k]));
            // Columns past the end of `formats` are shown as "auto": with one format and three
            // columns, the last two use it.
            a.push_back(core::toValidUtf8(display(ligne[k], k < formats.size() ? formats[k] : "auto")));
        }
        valeurs.push_back(std::move(v));
        affichage.push_back(std::move(a));
    }
    return {{{"lignes", r.rows}, {"colonnes", r.cols}, {"valeurs", std::move(valeurs)}, {"affichage", std::move(affichage)}}, {}};
}

engine::Result infos(const engine::Call&) { return {{{"fonctions", FUNCTIONS()}, {"limites", SHEET_LIMITS()}}, {}}; }

}  // namespace

// The handlers have internal linkage, so other source files reach them only through the registry
// filled here.
void enregistrer_sheet(engine::Registry& registry) {
    registry.add({"sheet", "_sheet", "Calculer une feuille : {grille: [[texte]], formats} → {valeurs, affichage}", evaluer});
    registry.add({"sheet.functions", "_sheet", "Fonctions reconnues et limites de la feuille → {fonctions, limites}", infos});
}

}  // namespace quorix::office
