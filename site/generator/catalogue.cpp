/*
 * Loads the site's catalogue from JSON and SVG files into one object and throws at the first
 * problem it detects. Families are read first, because their ids name the tool files; prose comes
 * after the tools and is attached to them by French slug. Links between tools are checked once the
 * whole list is in place. The locale table drives the loops over texts, so a required text missing
 * in one language stops the load.
 */
#include "catalogue.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace quorix::site {

namespace fs = std::filesystem;
using nlohmann::json;

// Adding a row here makes its code mandatory in the family, tool and page files, and in each prose
// file that exists, since the loader checks them against this table.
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

// Holds the same six codes as locales() in another order, so a new locale has to be added here as
// well.
const std::vector<std::string>& alternateOrder() {
    static const std::vector<std::string> order = {"fr", "en", "es", "ar", "pt", "de"};
    return order;
}

const Locale& localeOf(const std::string& code) {
    for (const auto& l : locales())
        if (l.code == code) return l;
    throw CatalogueError("unknown locale " + code);
}

// Returns a pointer into the tools vector, or null when no slug matches. Adding tools afterwards
// may move the elements and leave the pointer dangling.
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

// Parse errors are rethrown with the path in front, as the library's own message does not know
// which file it was reading.
json readJson(const fs::path& path) {
    try {
        return json::parse(readText(path));
    } catch (const json::exception& e) {
        throw CatalogueError(path.string() + ": " + e.what());
    }
}

// A missing key, a value that is not a string and an empty text give the same error. contains()
// has to come first, because indexing a const object with an absent key is undefined. where tells
// the reader which entry to correct.
std::string str(const json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        throw CatalogueError(where + ": missing text \"" + key + "\"");
    return j[key].get<std::string>();
}

// Trailing newlines and spaces go, so that the drawing can be placed inline without stray white
// space after it.
std::string svgBody(const fs::path& path) {
    std::string s = readText(path);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

Catalogue loadCatalogue(const fs::path& siteDir) {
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
        // This check comes before the lookups in the locale loop, which index the const object by
        // family id and need the key to exist.
        if (!familyI18n.contains(fam.id)) throw CatalogueError("i18n/families.json: no texts for family " + fam.id);
        for (const auto& l : locales()) {
            const std::string where = "i18n/families.json: " + fam.id + "/" + l.code;
            if (!familyI18n[fam.id].contains(l.code)) throw CatalogueError(where + ": missing");
            fam.label[l.code] = str(familyI18n[fam.id][l.code], "label", where);
            fam.promise[l.code] = str(familyI18n[fam.id][l.code], "promise", where);
        }
        // Each family needs an icon and a motif file named after its id; readText throws if either
        // is absent.
        fam.icon = svgBody(siteDir / "icons/families" / (fam.id + ".svg"));
        fam.motif = svgBody(siteDir / "icons/motifs" / (fam.id + ".svg"));
        c.families.push_back(std::move(fam));
    }

    // Lower-case letters and digits in groups joined by single hyphens: "merge-pdf" passes, while
    // "Merge", "-pdf" and "merge--pdf" do not.
    static const std::regex slugPattern("^[a-z0-9]+(-[a-z0-9]+)*$");
    // Declared outside the family loop, so a slug must be unique across all families within one
    // locale. Two locales may still share a slug.
    std::map<std::string, std::set<std::string>> slugsSeen;
    for (const auto& fam : c.families) {
        const fs::path file = cat / "tools" / (fam.id + ".json");
        for (const json& e : readJson(file)) {
            Tool t;
            t.impl = e.at("impl");
            t.op = e.value("op", "");
            t.family = fam.id;
            t.showcase = e.value("showcase", false);
            t.related = e.value("related", std::vector<std::string>{});
            for (const auto& l : locales()) {
                // Names the entry in error messages, for example "pdf.json: merge/fr", or
                // "pdf.json: merge/join/fr" when the entry has an op.
                const std::string where = file.filename().string() + ": " + t.impl + (t.op.empty() ? "" : "/" + t.op) + "/" + l.code;
                if (!e.contains(l.code)) throw CatalogueError(where + ": missing locale");
                const json& o = e[l.code];
                ToolText x;
                x.slug = str(o, "slug", where);
                if (!std::regex_match(x.slug, slugPattern)) throw CatalogueError(where + ": bad slug \"" + x.slug + "\"");
                if (!slugsSeen[l.code].insert(x.slug).second) throw CatalogueError(where + ": slug \"" + x.slug + "\" used twice");
                x.nom = str(o, "nom", where);
                x.titre = str(o, "titre", where);
                x.description = str(o, "description", where);
                x.carte = str(o, "carte", where);
                x.h1 = str(o, "h1", where);
                x.chapo = str(o, "chapo", where);
                x.cles = o.value("cles", std::vector<std::string>{});
                // An absent list reads as empty and is refused here too, so the key is in effect
                // required.
                if (x.cles.size() < 5 || x.cles.size() > 12) throw CatalogueError(where + ": 5 to 12 search phrasings expected");
                t.text[l.code] = std::move(x);
            }
            c.tools.push_back(std::move(t));
        }
    }
    // Page prose and questions, one file per tool page ("<French slug>.json": locale →
    // {prose: [...], faq: [{q, r}]}), written with the tool itself.
    const fs::path proseDir = cat / "prose";
    // The directory as a whole is optional, and a tool without a file keeps its default prose and
    // questions. A file that does exist must cover each locale.
    if (fs::is_directory(proseDir))
        for (const auto& f : fs::directory_iterator(proseDir)) {
            if (f.path().extension() != ".json") continue;
            const std::string slug = f.path().stem().string();
            // The pointer stays valid because no tool is added after this point. The inner loop
            // need not stop at a match, since French slugs were checked to be unique above.
            Tool* tool = nullptr;
            for (auto& t : c.tools)
                if (t.frSlug() == slug) tool = &t;
            if (!tool) throw CatalogueError("prose/" + slug + ".json: no tool has this French slug");
            const json p = readJson(f.path());
            for (const auto& l : locales()) {
                const std::string where = "prose/" + slug + ".json: " + l.code;
                if (!p.contains(l.code)) throw CatalogueError(where + ": missing locale");
                auto& x = tool->text[l.code];
                x.prose = p[l.code].value("prose", std::vector<std::string>{});
                // Cleared first because the loop below appends, whereas prose is assigned whole.
                x.faq.clear();
                for (const json& q : p[l.code].value("faq", json::array())) x.faq.push_back({str(q, "q", where + " faq"), str(q, "r", where + " faq")});
            }
        }

    // This has to wait for the full list, since a tool may refer to one that is read later or
    // belongs to another family.
    for (const auto& t : c.tools)
        for (const auto& r : t.related)
            if (!c.toolBySlug(r)) throw CatalogueError(t.frSlug() + ": related tool \"" + r + "\" does not exist");

    c.searchOrder = readJson(cat / "search-order.json").get<std::vector<std::string>>();
    // Entries are French slugs, compared exactly as the tool files spell them.
    for (const auto& s : c.searchOrder)
        if (!c.toolBySlug(s)) throw CatalogueError("search-order.json: unknown tool \"" + s + "\"");
    if (c.searchOrder.size() != c.tools.size()) throw CatalogueError("search-order.json must name every tool once");

    for (const json& w : readJson(cat / "workbenches.json")) {
        Workbench wb;
        wb.id = w.at("id");
        wb.family = w.at("family");
        wb.entry = w.at("entry");
        wb.alsoFamilies = w.value("alsoFamilies", std::vector<std::string>{});
        // A mode is an array of one or two strings: ["a"] gives ("a", "") and ["a", "b"] gives
        // ("a", "b"). An empty array makes at(0) throw.
        for (const json& m : w.at("modes")) wb.modes.emplace_back(m.at(0).get<std::string>(), m.size() > 1 ? m.at(1).get<std::string>() : "");
        c.workbenches.push_back(std::move(wb));
    }

    // A page file is required for each locale, so readText throws if one is absent.
    for (const auto& l : locales()) c.pages[l.code] = readJson(siteDir / "i18n/pages" / (l.code + ".json"));
    c.kit = readJson(siteDir / "i18n/kit.json");
    const fs::path modules = siteDir / "i18n/modules";
    // Module texts are optional and keyed by file name without extension: "crop.json" fills
    // moduleStrings["crop"].
    if (fs::is_directory(modules))
        for (const auto& f : fs::directory_iterator(modules))
            if (f.path().extension() == ".json") c.moduleStrings[f.path().stem().string()] = readJson(f.path());
    return c;
}

}  // namespace quorix::site
