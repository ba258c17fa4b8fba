// The page generator: every page of the six locales and the site's companions
// (manifest, sitemap, robots, web-host rules, search indexes, module strings).
#pragma once

#include "catalogue.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorix::site {

struct GenOptions {
    std::string origin = "https://quorix.app";                 // public site origin
    std::string downloadHost = "https://telecharger.quorix.app";  // desktop packages
    // The "?v=" of each module under /tools/ ("/tools/_ui" → a digest of its content and of
    // the modules it imports), so a changed module gets a new address (versionModules).
    std::map<std::string, std::string> versions;
    std::string accountOrigin;                                 // written into data-account-origin
    std::set<std::string> views;  // tool identifiers whose view module exists
    // Per tool identifier, the modules its view will ask for at once (its static imports
    // and its family engine), preloaded by its pages to save round trips.
    std::map<std::string, std::vector<std::string>> preloads;
    bool allTools = false;        // include every tool whatever its view (previews, tests)
    std::string css;              // the one style sheet, inlined in every page
    std::string swCacheName = "quorix-v17";
    // The scripts written beside the pages, by their extension-less paths ("/tools/_ui",
    // "/sw"): the web host is told their type ("/_headers").
    std::vector<std::string> scripts;
};

struct OutFile {
    std::string path;  // relative to the site root: "index.html", "en/c/pdf/index.html"
    std::string bytes;
};

// The tools that make it into the site: those whose view exists (or all).
std::vector<const Tool*> includedTools(const Catalogue& c, const GenOptions& o);

// Every generated file. Throws CatalogueError when a page would carry the style-nonce
// token anywhere but in its style element.
std::vector<OutFile> generateSite(const Catalogue& c, const GenOptions& o);

// A page as the static web host serves it: the style-nonce placeholder, which only the
// desktop's answers fill, is taken out with its attribute (the web policy allows the
// style by its digest instead).
std::string forStaticHost(std::string page);


// Escaping for HTML text and attribute values (&, <, >, ", ').
std::string esc(std::string_view text);

// Gives every module an address that changes with its content: each import of another
// module of the set ("from './_ui'", "import('./_reorder')", with or without a "?v=") is
// rewritten to "./<name>?v=<digest>", where the digest covers the imported module's own
// rewritten text, so a change reaches the address of every module that leads to it.
// `modules` maps a module's name ("_ui", "vat-calc") to its text and is rewritten in
// place; the result maps each name to its digest (12 hex digits). Throws CatalogueError
// on a cycle of imports, which no digest can cover.
std::map<std::string, std::string> versionModules(std::map<std::string, std::string>& modules);

// What a tool page preloads for its view: the site's base modules the view imports
// ("./_ui?v=…"), and those they import in turn, so a module reached through a shared helper is
// asked for while the page parses rather than once its importer has arrived; then the engine
// family the view loads (chargerMoteur('everyday')): its glue and its binary. `baseModules`
// maps a base module's name ("_ui") to its text. Each URL once, in the order first met.
std::vector<std::string> viewPreloads(const std::string& view, const std::map<std::string, std::string>& baseModules);

}  // namespace quorix::site
