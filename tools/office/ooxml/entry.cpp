// The runner's and the pages' entries of the spreadsheet packages: a workbook read to JSON
// (and one sheet to CSV), a workbook written from JSON or from a CSV file.
#include "engine.h"

#include "csv.h"
#include "utf8.h"
#include "zip.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace quorix::office {

using engine::EngineError;
using engine::Json;

namespace {

[[noreturn]] void aucunFichier() {
    throw EngineError("fichierManquant", "Choisissez un fichier.", {{"champ", "fichiers"}});
}

// The current UTC time to the millisecond ("2027-01-03T00:30:00.123Z"): the answer carries it,
// the workbook's core properties keep it to the second.
std::string maintenant() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm u{};
    gmtime_r(&t, &u);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &u);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03lldZ", buf, ms);
    return out;
}

// "…T00:30:00.123Z" → "…T00:30:00Z"; any other text as it is.
std::string alaSeconde(const std::string& iso) {
    if (iso.size() == 24 && iso[19] == '.' && iso.back() == 'Z') return iso.substr(0, 19) + "Z";
    return iso;
}

// One sheet as the site's CSV for users (tools/core/csv.h): numbers with a decimal comma,
// booleans as the French spreadsheet shows them, dates as ISO texts, a formula without its
// cached value empty.
std::string feuilleEnCsv(const Sheet& sh) {
    std::vector<core::LigneCsv> lignes;
    for (const Row& row : sh.rows) {
        core::LigneCsv l;
        for (const auto& c : row) {
            if (!c) l.emplace_back(std::string());
            else if (auto n = std::get_if<double>(&c->v)) l.emplace_back(*n, 15);
            else if (auto b = std::get_if<bool>(&c->v)) l.emplace_back(std::string(*b ? "VRAI" : "FAUX"));
            else if (auto s = std::get_if<std::string>(&c->v)) l.emplace_back(core::toValidUtf8(*s));
            else l.emplace_back(std::string());
        }
        lignes.push_back(std::move(l));
    }
    return core::ecrireCsv(lignes);
}

// {format: "json" | "csv", feuille: 1-based} and one .xlsx file → {sheets: […]} (the
// workbook as read) and, for "csv", the file "<name>.csv" of that sheet.
engine::Result lire(const engine::Call& c) {
    if (c.files.empty()) aucunFichier();
    const std::string format = engine::text(c.args, "format", "json");
    if (format != "json" && format != "csv")
        throw EngineError("argument", "Format attendu : json ou csv.", {{"champ", "format"}});
    const Workbook book = readXlsx(c.files[0].bytes);
    engine::Result r;
    r.value = workbookToJson(book);
    if (format == "csv") {
        const double n = engine::number(c.args, "feuille", 1);
        if (!(n >= 1 && n <= double(book.sheets.size()) && n == std::floor(n)))
            throw EngineError("feuilleAbsente", "Ce classeur n'a pas de feuille " + std::to_string((long long)n) + ".",
                              {{"champ", "feuille"}, {"nombre", book.sheets.size()}});
        const std::string csv = feuilleEnCsv(book.sheets[std::size_t(n) - 1]);
        r.files.push_back({core::baseName(c.files[0].name) + ".csv", "text/csv", core::Bytes(csv.begin(), csv.end())});
        r.value["csv"] = r.files.back().name;
    }
    return r;
}

// A CSV field as a cell: a plain decimal number (point or comma) becomes a number, unless a
// leading zero says it is a code ("01000" stays text); anything else stays text.
Cell celluleCsv(const std::string& champ) {
    Cell cell;
    std::size_t i = champ[0] == '-' ? 1 : 0, chiffres = 0, sep = 0;
    bool nombre = i < champ.size();
    for (std::size_t k = i; k < champ.size() && nombre; ++k) {
        if (std::isdigit(std::uint8_t(champ[k]))) ++chiffres;
        else if ((champ[k] == ',' || champ[k] == '.') && !sep && chiffres && k + 1 < champ.size()) sep = k;
        else nombre = false;
    }
    if (nombre && champ.size() - i > 1 && champ[i] == '0' && sep != i + 1) nombre = false;
    if (nombre && chiffres <= 15) {
        std::string point = champ;
        if (sep) point[sep] = '.';
        cell.v = std::strtod(point.c_str(), nullptr);
    } else {
        cell.v = champ;
    }
    return cell;
}

// {book: {title, sheets}} or one CSV file (its separator guessed) → the workbook
// "<name>.xlsx" and {fichier, feuilles, cellules, octets, creeLe}; `creeLe` (the creation
// time written in the core properties) is now when not given.
engine::Result ecrire(const engine::Call& c) {
    Workbook book;
    std::string nom = "classeur.xlsx";
    if (c.args.contains("book")) {
        book = workbookFromJson(c.args["book"]);
        if (!book.title.empty()) {
            // The title names the file: no control character may reach a file name.
            std::string titre = book.title;
            for (char& ch : titre)
                if (std::uint8_t(ch) < 0x20 || ch == 0x7F) ch = ' ';
            nom = core::baseName(titre + ".x") + ".xlsx";
        }
    } else if (!c.files.empty()) {
        const std::string texte = core::toValidUtf8(std::string_view(reinterpret_cast<const char*>(c.files[0].bytes.data()), c.files[0].bytes.size()));
        Sheet sh;
        sh.name = core::baseName(c.files[0].name);
        for (const auto& ligne : parseCsv(texte, guessSep(texte))) {
            Row row;
            for (const auto& champ : ligne) {
                if (champ.empty()) row.emplace_back(std::nullopt);
                else row.emplace_back(celluleCsv(champ));
            }
            sh.rows.push_back(std::move(row));
        }
        book.title = sh.name;
        book.sheets.push_back(std::move(sh));
        nom = core::baseName(c.files[0].name) + ".xlsx";
    } else {
        throw EngineError("incomplet", "Donnez un classeur (book) ou un fichier CSV.", {{"champ", "book"}});
    }
    std::size_t cellules = 0;
    for (const Sheet& s : book.sheets)
        for (const Row& r : s.rows)
            for (const auto& x : r) cellules += x.has_value();
    const std::string creeLe = engine::text(c.args, "creeLe", maintenant());
    engine::Result r;
    r.files.push_back({nom, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", writeXlsx(book, alaSeconde(creeLe))});
    r.value = {{"fichier", nom}, {"feuilles", std::max<std::size_t>(1, book.sheets.size())}, {"cellules", cellules},
               {"octets", r.files[0].bytes.size()}, {"creeLe", creeLe}};
    return r;
}

}  // namespace

void enregistrer_ooxml(engine::Registry& registry) {
    registry.add({"xlsx-read", "_ooxml", "Lire un classeur .xlsx : {format: json|csv, feuille} FICHIER.xlsx → {sheets: [{name, rows, merges, cols}]} (+ FICHIER.csv)", lire});
    registry.add({"xlsx-write", "_ooxml", "Écrire un classeur .xlsx : {book: {title, sheets}} ou FICHIER.csv → {fichier, feuilles, cellules, octets, creeLe}", ecrire});
}

}  // namespace quorix::office
