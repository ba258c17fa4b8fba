// The fake-data entry: the table drawn, its first rows, and its file.
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

namespace quorix::text {

using engine::EngineError;
using engine::Json;

namespace {

// {graine, lignes, champs: [keys], format: csv|json|sql, table, aujourdhui, locale} →
// {colonnes, apercu (the first 10 rows, cells as text), lignes, table} and the file
// "donnees-de-test.csv|json|sql".
engine::Result donneesTest(const engine::Call& c) {
    using engine::text;
    // Arguments left out fall back on the values DemandeDonnees gives its own members, so those
    // defaults are set in one place.
    DemandeDonnees d;
    d.graine = text(c.args, "graine", d.graine);
    const double lignes = engine::number(c.args, "lignes", d.lignes);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // test stops there for values out of range, so the conversion to long sees 1 to 5000 at most;
    // 12.5 becomes 12, differs and is refused.
    if (!(lignes >= 1 && lignes <= 5000) || lignes != double(long(lignes)))
        throw EngineError("lignesHorsBornes", "Nombre de lignes : de 1 à 5 000.", {{"min", 1}, {"max", 5000}});
    d.lignes = int(lignes);
    if (c.args.contains("champs")) {
        if (!c.args["champs"].is_array())
            throw EngineError("argument", "Liste de champs attendue.", {{"champ", "champs"}});
        // Just the type of each item is checked here; keys go on to genererDonnees in the order
        // given, duplicates included.
        for (const auto& v : c.args["champs"]) {
            if (!v.is_string()) throw EngineError("argument", "Liste de champs attendue.", {{"champ", "champs"}});
            d.champs.push_back(v.get<std::string>());
        }
    }
    // "csv" sets nothing in d.format; the choices of body and type below fall through to CSV for
    // whatever is neither Json nor Sql.
    const std::string format = text(c.args, "format", "csv");
    if (format == "json") d.format = FormatDonnees::Json;
    else if (format == "sql") d.format = FormatDonnees::Sql;
    else if (format != "csv") throw EngineError("argument", "Format inconnu : " + format + ".", {{"champ", "format"}});
    d.table = text(c.args, "table", d.table);
    d.aujourdhui = text(c.args, "aujourdhui");
    d.locale = text(c.args, "locale", d.locale);

    const TableDonnees t = genererDonnees(d);
    Json apercu = Json::array();
    // A table of 3 rows gives a preview of 3, one of 5,000 a preview of 10.
    for (std::size_t r = 0; r < t.lignes.size() && r < 10; ++r) {
        Json l = Json::array();
        for (const auto& cel : t.lignes[r]) l.push_back(cel.texte);
        apercu.push_back(std::move(l));
    }
    engine::Result res;
    // "lignes" counts the rows actually generated, not the number asked for.
    res.value = {{"colonnes", t.colonnes}, {"apercu", std::move(apercu)}, {"lignes", t.lignes.size()}, {"table", t.table}};
    // The file is written from the same table as the preview, so its first rows are the ones
    // shown.
    const std::string corps = d.format == FormatDonnees::Json ? donneesJson(t)
                            : d.format == FormatDonnees::Sql  ? donneesSql(t)
                                                              : donneesCsv(t);
    const char* type = d.format == FormatDonnees::Json ? "application/json"
                     : d.format == FormatDonnees::Sql  ? "application/sql"
                                                       : "text/csv;charset=utf-8";
    // By now format is one of the three accepted words, so it can serve as the extension.
    res.files.push_back({"donnees-de-test." + format, type, {corps.begin(), corps.end()}});
    return res;
}

}  // namespace

void enregistrer_fake_data(engine::Registry& registry) {
    registry.add({"fake-data", "fake-data",
                  "Données de test : {graine, lignes, champs, format: csv|json|sql, table?, aujourdhui, locale?} → "
                  "{colonnes, apercu, lignes, table} (+ donnees-de-test.csv|json|sql)",
                  donneesTest});
}

}  // namespace quorix::text
