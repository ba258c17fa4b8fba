/*
 * Loads the site's JSON data and icon files into one Catalogue and refuses data that would give a
 * broken site. Families are read first, because tools are checked against them; then come the
 * tools that have a folder, then the planned ones, and one page reader serves both so that slug
 * uniqueness spans the two sources. Only when the tool list is complete is it sorted and are its
 * ranks, related links and search order checked. Workbenches, page texts and kit labels are read
 * last. The first problem found throws, so a caller gets a whole catalogue or none.
 */
#include "catalogue.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace quorix::site {

namespace fs = std::filesystem;
using nlohmann::json;

// The list is built once and lives until exit, so references into it, such as those localeOf
// returns, stay valid. The loaders and the generator loop over it, so a locale added here at once
// needs texts in each data file.
const std::vector<Locale>& locales() {
    static const std::vector<Locale> all = {
        {"fr", "fr-FR", "ltr", "fr_FR", "", "Français"},
        {"en", "en", "ltr", "en", "/en", "English"},
        {"es", "es-ES", "ltr", "es_ES", "/es", "Español"},
        {"de", "de-DE", "ltr", "de_DE", "/de", "Deutsch"},
        {"pt", "pt-PT", "ltr", "pt_PT", "/pt", "Português"},
        {"ar", "ar", "rtl", "ar", "/ar", "العربية"},
    };
    return all;
}

const std::vector<std::string>& alternateOrder() {
    static const std::vector<std::string> order = {"fr", "en", "es", "ar", "pt", "de"};
    return order;
}

const Locale& localeOf(const std::string& code) {
    for (const auto& l : locales())
        if (l.code == code) return l;
    throw CatalogueError("unknown locale " + code);
}

// Returns a pointer into `tools`, which stays good only while that vector is neither resized nor
// reordered. An unknown slug gives null rather than an exception, so callers can test for it.
const Tool* Catalogue::toolBySlug(const std::string& frSlug) const {
    for (const auto& t : tools)
        if (t.frSlug() == frSlug) return &t;
    return nullptr;
}

const Family& Catalogue::family(const std::string& id) const {
    for (const auto& f : families)
        if (f.id == id) return f;
    throw CatalogueError("unknown family " + id);
}

namespace {

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CatalogueError("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parse errors are rethrown with the file's path in front. A CatalogueError from readText is not a
// json::exception, so it passes through unchanged.
json readJson(const fs::path& path) {
    try {
        return json::parse(readText(path));
    } catch (const json::exception& e) {
        throw CatalogueError(path.string() + ": " + e.what());
    }
}

// Reads a required text. An absent key, a value that is not a string and an empty string all fail
// alike, with `where` naming the place in the data.
std::string str(const json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        throw CatalogueError(where + ": missing text \"" + key + "\"");
    return j[key].get<std::string>();
}

std::string svgBody(const fs::path& path) {
    std::string s = readText(path);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

Catalogue loadCatalogue(const fs::path& siteDir, const fs::path& toolsDir) {
    Catalogue c;
    const fs::path cat = siteDir / "catalogue";
    const json familyI18n = readJson(siteDir / "i18n/families.json");
    for (const json& f : readJson(cat / "families.json")) {
        Family fam;
        fam.id = f.at("id");
        fam.light = f.at("light");
        fam.dark = f.at("dark");
        fam.radius = f.at("radius");
        fam.rotate = f.at("rotate");
        // Texts are checked against the family list here, so a family without a label or a promise
        // in one of the locales stops the load instead of leaving a gap in a menu.
        if (!familyI18n.contains(fam.id)) throw CatalogueError("i18n/families.json: no texts for family " + fam.id);
        for (const auto& l : locales()) {
            const std::string where = "i18n/families.json: " + fam.id + "/" + l.code;
            if (!familyI18n[fam.id].contains(l.code)) throw CatalogueError(where + ": missing");
            fam.label[l.code] = str(familyI18n[fam.id][l.code], "label", where);
            fam.promise[l.code] = str(familyI18n[fam.id][l.code], "promise", where);
        }
        fam.icon = svgBody(siteDir / "icons/families" / (fam.id + ".svg"));
        fam.motif = svgBody(siteDir / "icons/motifs" / (fam.id + ".svg"));
        c.families.push_back(std::move(fam));
    }

    // Lowercase words joined by single hyphens: "vat-calc" passes, while "Vat", "-vat" and
    // "vat--calc" fail. Slugs become URL segments and output folder names.
    static const std::regex slugPattern("^[a-z0-9]+(-[a-z0-9]+)*$");
    // Shared by all calls of readPage and kept per locale: two tools cannot both be "pdf" in
    // English, but one tool may use the same slug in English and in German.
    std::map<std::string, std::set<std::string>> slugsSeen;
    // One page of a tool: its texts in six locales, prose and questions where written.
    auto readPage = [&](const json& e, const std::string& impl, const std::string& family, const std::string& file) {
        Tool t;
        t.impl = impl;
        t.op = e.value("op", "");
        t.family = family;
        t.showcase = e.value("showcase", false);
        t.related = e.value("related", std::vector<std::string>{});
        // Used in messages only: impl "pdf" with op "merge" reads "pdf/merge", and an empty op
        // leaves just "pdf".
        const std::string id = t.impl + (t.op.empty() ? "" : "/" + t.op);
        if (!e.contains("rang") || !e["rang"].is_number_integer() || !e.contains("rangRecherche") || !e["rangRecherche"].is_number_integer())
            throw CatalogueError(file + ": " + id + ": integer \"rang\" and \"rangRecherche\" expected");
        t.rank = e["rang"];
        t.searchRank = e["rangRecherche"];
        for (const auto& l : locales()) {
            const std::string where = file + ": " + id + "/" + l.code;
            if (!e.contains(l.code)) throw CatalogueError(where + ": missing locale");
            const json& o = e[l.code];
            ToolText x;
            x.slug = str(o, "slug", where);
            if (!std::regex_match(x.slug, slugPattern)) throw CatalogueError(where + ": bad slug \"" + x.slug + "\"");
            // insert reports false in `second` when the slug was already there, so one call both
            // records it and finds the duplicate.
            if (!slugsSeen[l.code].insert(x.slug).second) throw CatalogueError(where + ": slug \"" + x.slug + "\" used twice");
            x.nom = str(o, "nom", where);
            x.titre = str(o, "titre", where);
            x.description = str(o, "description", where);
            x.carte = str(o, "carte", where);
            x.h1 = str(o, "h1", where);
            x.chapo = str(o, "chapo", where);
            x.cles = o.value("cles", std::vector<std::string>{});
            if (x.cles.size() < 5 || x.cles.size() > 12) throw CatalogueError(where + ": 5 to 12 search phrasings expected");
            x.prose = o.value("prose", std::vector<std::string>{});
            for (const json& q : o.value("faq", json::array())) x.faq.push_back({str(q, "q", where + " faq"), str(q, "r", where + " faq")});
            t.text[l.code] = std::move(x);
        }
        return t;
    };
    auto knownFamily = [&](const std::string& id) {
        return std::any_of(c.families.begin(), c.families.end(), [&](const Family& f) { return f.id == id; });
    };

    // The tools that exist, one folder each: tools/<family>/<tool-id>/tool.json.
    std::vector<fs::path> folders;
    if (fs::is_directory(toolsDir))
        for (const auto& fam : fs::directory_iterator(toolsDir))
            if (fam.is_directory())
                for (const auto& dir : fs::directory_iterator(fam.path()))
                    if (fs::is_regular_file(dir.path() / "tool.json")) folders.push_back(dir.path());
    // directory_iterator gives no fixed order, so sorting makes the load, and the first error
    // reported, the same on each machine.
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) {
        const std::string impl = folder.filename().string();
        const std::string file = (folder.parent_path().filename() / impl / "tool.json").string();
        const json doc = readJson(folder / "tool.json");
        // The family comes from the document, not from the parent folder's name, which serves in
        // messages only. It must be one of the families already loaded.
        const std::string family = doc.value("family", "");
        if (!knownFamily(family)) throw CatalogueError(file + ": unknown family \"" + family + "\"");
        if (!doc.contains("pages") || !doc["pages"].is_array() || doc["pages"].empty()) throw CatalogueError(file + ": no page");
        for (const json& e : doc["pages"]) {
            Tool t = readPage(e, impl, family, file);
            // A non-empty folder is what marks the tool as existing; the planned tools read below
            // leave it empty.
            t.folder = folder;
            c.tools.push_back(std::move(t));
        }
        if (doc.contains("strings")) c.moduleStrings[impl] = doc["strings"];
    }
    // The tools still to be built, by catalogue family.
    for (const auto& fam : c.families) {
        const fs::path file = cat / "tools" / (fam.id + ".json");
        if (!fs::exists(file)) continue;
        for (const json& e : readJson(file)) {
            const std::string impl = e.at("impl");
            // Stops a tool from being described in two places once its folder exists. Planned
            // entries may share an impl among themselves, since their folder is empty.
            for (const auto& t : c.tools)
                if (t.impl == impl && !t.folder.empty())
                    throw CatalogueError(file.filename().string() + ": " + impl + " has a folder: its pages belong there");
            c.tools.push_back(readPage(e, impl, fam.id, file.filename().string()));
        }
    }
    // Catalogue order: by family, then by rank within the family.
    std::map<std::string, std::size_t> familyIndex;
    for (std::size_t i = 0; i < c.families.size(); ++i) familyIndex[c.families[i].id] = i;
    // Compares family position first and rank second: (1, 20) comes before (2, 5). Each tool's
    // family is known by now, so the lookups add no entries to familyIndex.
    std::stable_sort(c.tools.begin(), c.tools.end(), [&](const Tool& a, const Tool& b) {
        return std::pair(familyIndex[a.family], a.rank) < std::pair(familyIndex[b.family], b.rank);
    });
    // Tools of one family with equal ranks are neighbours after the sort, so comparing each tool
    // with the one before it finds the duplicates.
    for (std::size_t i = 1; i < c.tools.size(); ++i)
        if (c.tools[i].family == c.tools[i - 1].family && c.tools[i].rank == c.tools[i - 1].rank)
            throw CatalogueError(c.tools[i].frSlug() + " and " + c.tools[i - 1].frSlug() + ": the same \"rang\" in family " + c.tools[i].family);

    // Runs after both sources are read, because a tool may name one that is loaded later, or one
    // that is only planned.
    for (const auto& t : c.tools)
        for (const auto& r : t.related)
            if (!c.toolBySlug(r)) throw CatalogueError(t.frSlug() + ": related tool \"" + r + "\" does not exist");

    // The search index's order, from the tools' ranks.
    std::vector<const Tool*> bySearch;
    // These pointers aim into c.tools, so nothing may be added to it or moved in it from here
    // until searchOrder is filled.
    for (const auto& t : c.tools) bySearch.push_back(&t);
    std::stable_sort(bySearch.begin(), bySearch.end(), [](const Tool* a, const Tool* b) { return a->searchRank < b->searchRank; });
    for (std::size_t i = 0; i < bySearch.size(); ++i) {
        if (i > 0 && bySearch[i]->searchRank == bySearch[i - 1]->searchRank)
            throw CatalogueError(bySearch[i]->frSlug() + " and " + bySearch[i - 1]->frSlug() + ": the same \"rangRecherche\"");
        c.searchOrder.push_back(bySearch[i]->frSlug());
    }

    for (const json& w : readJson(cat / "workbenches.json")) {
        Workbench wb;
        wb.id = w.at("id");
        wb.family = w.at("family");
        wb.entry = w.at("entry");
        wb.alsoFamilies = w.value("alsoFamilies", std::vector<std::string>{});
        // A mode is a JSON array of one or two texts: ["pdf"] gives ("pdf", "") and ["pdf",
        // "merge"] gives ("pdf", "merge"). The empty op matches tools that have none.
        for (const json& m : w.at("modes")) wb.modes.emplace_back(m.at(0).get<std::string>(), m.size() > 1 ? m.at(1).get<std::string>() : "");
        c.workbenches.push_back(std::move(wb));
    }

    for (const auto& l : locales()) c.pages[l.code] = readJson(siteDir / "i18n/pages" / (l.code + ".json"));
    c.kit = readJson(siteDir / "i18n/kit.json");
    return c;
}

}  // namespace quorix::site
