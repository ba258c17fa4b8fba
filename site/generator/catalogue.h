// The catalogue and the site's texts, read from the data files under site/ and from the
// tool folders.
//
// Everything the page generator writes comes from here: families, tools (with their
// per-locale texts and slugs), workbench groups, the page chrome of each locale, the
// shared kit labels. A tool that exists has a folder, tools/<family>/<tool-id>/, whose
// tool.json holds its pages (texts, prose and questions in six locales, its rank in its
// family and in the search index) and its module strings; the tools still to be built
// are listed with their texts in site/catalogue/tools/<catalogue family>.json until their
// folder exists. loadCatalogue checks the data as it reads it and fails with a
// CatalogueError naming the file, the tool and the locale at fault.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorix::site {

struct CatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Locale {
    std::string code;      // "fr"
    std::string lang;      // "fr-FR"
    std::string dir;       // "ltr" / "rtl"
    std::string ogLocale;  // "fr_FR"
    std::string prefix;    // "" or "/en"
    std::string label;     // "Français"
};

// The six locales in generation order (French first).
const std::vector<Locale>& locales();
// The order of the language menu and of the hreflang alternates: fr, en, es, ar, pt, de.
const std::vector<std::string>& alternateOrder();
const Locale& localeOf(const std::string& code);

struct FaqItem {
    std::string question, answer;
};

struct ToolText {
    std::string slug, nom, titre, description, carte, h1, chapo;
    std::vector<std::string> cles;
    std::vector<std::string> prose;  // filled by the issue that builds the tool
    std::vector<FaqItem> faq;
};

struct Tool {
    std::string impl;
    std::string op;  // empty when the module serves one page
    std::string family;
    std::filesystem::path folder;  // the tool's folder; empty while the tool is only planned
    int rank = 0;                  // position in its family ("rang"), then in the search index
    int searchRank = 0;            //   ("rangRecherche"): ascending, unique
    bool showcase = false;
    std::vector<std::string> related;  // French slugs
    std::map<std::string, ToolText> text;  // by locale code
    const std::string& frSlug() const { return text.at("fr").slug; }
};

struct Family {
    std::string id, light, dark, radius, rotate;
    std::map<std::string, std::string> label, promise;  // by locale
    std::string icon;   // inline SVG markup
    std::string motif;  // SVG text, used as a mask
};

struct Workbench {
    std::string id, family, entry;
    std::vector<std::string> alsoFamilies;
    std::vector<std::pair<std::string, std::string>> modes;  // (impl, op)
};

struct Catalogue {
    std::vector<Family> families;        // display order
    std::vector<Tool> tools;             // catalogue order, every tool
    std::vector<std::string> searchOrder;  // French slugs, index order
    std::vector<Workbench> workbenches;
    std::map<std::string, nlohmann::json> pages;  // page chrome, by locale
    nlohmann::json kit;                  // shared kit labels and messages
    std::map<std::string, nlohmann::json> moduleStrings;  // module id -> {locale -> {key -> text}}

    const Tool* toolBySlug(const std::string& frSlug) const;
    const Family& family(const std::string& id) const;
};

// Reads the catalogue from `siteDir` (the site/ folder of the sources) and the tool folders
// under `toolsDir` (the tools/ folder).
Catalogue loadCatalogue(const std::filesystem::path& siteDir, const std::filesystem::path& toolsDir);

}  // namespace quorix::site
