// The runner's and the pages' entries of the table import: a file read to JSON (kinds,
// header, register) and a table file turned into a workbook under the import's rules.
#include "engine.h"

#include "utf8.h"
#include "zip.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace quorix::office {

using engine::EngineError;
using engine::Json;

namespace {

[[noreturn]] void aucunFichier() {
    throw EngineError("fichierManquant", "Choisissez un fichier.", {{"champ", "fichiers"}});
}

// An empty or absent "separateur" gives nullopt, so importer can tell "none asked" from a chosen
// one. Any text outside the accepted spellings is refused with the field name, not replaced by a
// default.
std::optional<char> separateurDemande(const Json& args) {
    const std::string s = engine::text(args, "separateur", "");
    if (s.empty()) return std::nullopt;
    if (s == ";" || s == "," || s == "|") return s[0];
    // The tab may come as the character itself or as the word "tab", which is easier to type on a
    // command line.
    if (s == "\t" || s == "tab") return '\t';
    throw EngineError("separateurInvalide", "S\xC3\xA9parateur attendu : \xC2\xAB ; \xC2\xBB, \xC2\xAB , \xC2\xBB, tabulation ou \xC2\xAB | \xC2\xBB.",
                      {{"champ", "separateur"}});
}

std::string texteSeparateur(char c) { return c == '\t' ? std::string("\t") : std::string(1, c); }

// Long work shows where it is: on the runner's error stream, never in the page's module.
Progression progressionTerminal(const char* etape) {
#ifdef __EMSCRIPTEN__
    (void)etape;
    return {};
#else
    // The lambda copies the pointer, not the text, so etape must outlive the callback. The callers
    // here pass string literals, which do.
    return [etape](std::size_t fait, std::size_t total) {
        std::fprintf(stderr, "%s : %zu / %zu lignes\n", etape, fait, total);
        std::fflush(stderr);
    };
#endif
}

// Joins two views of the same register: the counts from resume() and "traitees" from equilibre().
// The doubtful and refused lines are listed one by one with their reason, so a reader can go back
// to the source line.
Json resumeEnJson(const Registre& reg) {
    const Resume r = reg.resume();
    Json motifs = Json::array();
    for (const Motif& m : r.motifs) motifs.push_back({{"raison", m.raison}, {"nombre", m.nombre}});
    auto notees = [](const std::vector<LigneNotee>& l) {
        Json a = Json::array();
        for (const LigneNotee& n : l) a.push_back({{"ligne", n.ligne}, {"raison", n.raison}});
        return a;
    };
    const Equilibre e = reg.equilibre();
    return {{"source", core::toValidUtf8(r.source)}, {"lues", r.lues}, {"reprises", r.reprises}, {"douteuses", r.douteuses},
            {"refusees", r.refusees}, {"equilibre", r.equilibre}, {"manquantes", r.manquantes}, {"motifs", motifs},
            {"traitees", e.traitees}, {"lignesDouteuses", notees(reg.douteuses())}, {"lignesRefusees", notees(reg.refusees())}};
}

// The answer shared by both commands. avecLignes decides between "lignes" (the full rows) and
// "nombreLignes" (their count); exactly one of the two keys is present.
Json importEnJson(const ResultatImport& r, bool avecLignes) {
    Json colonnes = Json::array();
    for (const Colonne& c : r.colonnes) {
        // The label starts as the raw key, so a nature that is not in NATURES still shows
        // something.
        std::string libelle = c.nature;
        for (const Nature& n : NATURES)
            if (c.nature == n.cle) libelle = n.libelle;
        colonnes.push_back({{"index", c.index}, {"titre", c.titre}, {"nature", c.nature}, {"libelle", libelle},
                            {"certitude", c.certitude}, {"raison", c.raison}});
    }
    Json out = {{"format", r.format}, {"libelleFormat", libelleFormat(r.format)}, {"entete", r.entete},
                {"colonnes", colonnes}, {"registre", resumeEnJson(r.registre)}};
    // An empty encoding becomes JSON null, as does a missing separator below, so the caller can
    // test for absence without comparing strings.
    out["encodage"] = r.encodage.empty() ? Json() : Json(r.encodage);
    out["remplacements"] = r.remplacements;
    out["separateur"] = r.separateur ? Json(texteSeparateur(*r.separateur)) : Json();
    if (avecLignes) {
        Json lignes = Json::array();
        for (const auto& l : r.lignes) lignes.push_back(l);
        out["lignes"] = std::move(lignes);
    } else {
        out["nombreLignes"] = r.lignes.size();
    }
    return out;
}

// The time is given in UTC, which is what the final "Z" states; local time here would shift the
// workbook's creation date. The result is 20 characters, such as 2024-05-01T09:07:03Z, and fits
// the buffer with its terminator.
std::string maintenant() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm u{};
    gmtime_r(&t, &u);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &u);
    return buf;
}

// A sheet name from a file name: the characters a sheet name may not hold become "_".
std::string nomDeFeuille(const std::string& nom) {
    // The replacement is byte for byte: "a/b:c" becomes "a_b_c". Bytes of accented letters are
    // 0x80 or more, so the unsigned cast keeps them out of the control range. The 31-character
    // limit is applied later, by writeXlsx.
    std::string s = nom.empty() ? "Import" : nom;
    for (char& c : s)
        if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos || std::uint8_t(c) < 0x20) c = '_';
    return s;
}

// {separateur?, nom?} and one file → {format, libelleFormat, encodage, separateur, entete,
// colonnes, lignes, registre}.
engine::Result lire(const engine::Call& c) {
    if (c.files.empty()) aucunFichier();
    // The caller may override the file's name, for instance when the upload carries none that is
    // useful.
    const std::string nom = engine::text(c.args, "nom", c.files[0].name);
    const ResultatImport r = importer(c.files[0].bytes, nom, separateurDemande(c.args), progressionTerminal("lecture"));
    engine::Result out;
    out.value = importEnJson(r, true);
    return out;
}

// {separateur?, formules?, creeLe?} and one table file → "<name>.xlsx" and the import's
// answer without its lines, with the cells converted: {fichier, nombres, dates,
// formulesEnTexte, formules}.
engine::Result versXlsx(const engine::Call& c) {
    if (c.files.empty()) aucunFichier();
    const bool formules = engine::flag(c.args, "formules", false);
    // A caller that passes creeLe fixes the date written in the workbook's properties; otherwise
    // it is the current time.
    const std::string creeLe = engine::text(c.args, "creeLe", maintenant());
    const std::string base = core::baseName(c.files[0].name);
    const ResultatImport r = importer(c.files[0].bytes, c.files[0].name, separateurDemande(c.args), progressionTerminal("lecture"));
    // This test has to follow importer, because the format is known only from its result. Only
    // these three formats go on to versClasseur.
    if (r.format != "csv" && r.format != "xlsx" && r.format != "json")
        throw EngineError("formatNonTabulaire",
                          "format \xC2\xAB " + libelleFormat(r.format) + " \xC2\xBB : aucun tableau \xC3\xA0 en extraire",
                          {{"name", core::toValidUtf8(c.files[0].name)}, {"format", r.format}});
    const Conversion conv = versClasseur(r, nomDeFeuille(core::toValidUtf8(base)), formules, progressionTerminal("classeur"));
    engine::Result out;
    const std::string fichier = base + ".xlsx";
    out.files.push_back({fichier, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", writeXlsx(conv.classeur, creeLe)});
    // The rows are already in the workbook, so the JSON carries just their number.
    out.value = importEnJson(r, false);
    out.value["fichier"] = fichier;
    out.value["nombres"] = conv.nombres;
    out.value["dates"] = conv.dates;
    out.value["formulesEnTexte"] = conv.formulesEnTexte;
    out.value["formules"] = conv.formules;
    return out;
}

}  // namespace

void enregistrer_import(engine::Registry& registry) {
    registry.add({"table-import", "_import",
                  "Importer un tableau (CSV, XLSX, JSON) : {separateur, nom} FICHIER \xE2\x86\x92 {format, encodage, separateur, entete, colonnes, lignes, registre}",
                  lire});
    registry.add({"table-import.xlsx", "_import",
                  "Convertir un tableau en classeur .xlsx : {separateur, formules, creeLe} FICHIER \xE2\x86\x92 FICHIER.xlsx + {colonnes, registre, nombres, dates, formulesEnTexte}",
                  versXlsx});
}

}  // namespace quorix::office
