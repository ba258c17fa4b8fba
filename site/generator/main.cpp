// quorix-sitegen: writes the whole site into a folder, for the asset packer.
//
//   quorix-sitegen --site SITE_SRC --tools TOOLS_SRC --out OUT [--engines WASM_BUILD]
//                  [--origin URL] [--account-origin URL] [--all-tools]
//   quorix-sitegen --static-copy SITE_OUT --out WEB_OUT
//
// Tool pages are written for the tools whose view module exists
// (TOOLS_SRC/<family>/<tool-id>/view.js, served as /tools/<tool-id>); --all-tools writes
// every page of the catalogue (previews and tests). --static-copy writes the site as a
// static web host publishes it (pages without the desktop's nonce placeholder), beside
// the one the desktop packs.
#include "catalogue.h"
#include "pack.h"
#include "sha256.h"
#include "site_gen.h"

#include <fstream>
#include <regex>
#include <iostream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace quorix::site;

namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw CatalogueError("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw CatalogueError("cannot write " + p.string());
}

std::string replaceMarker(std::string text, const std::string& marker, const std::string& value, const fs::path& file) {
    const auto at = text.find(marker);
    if (at == std::string::npos) throw CatalogueError(file.string() + ": marker " + marker + " not found");
    return text.replace(at, marker.size(), value);
}

// Per-family custom properties, tints for both schemes and the motif masks.
std::string familyCss(const Catalogue& c) {
    std::string css = "\n/* Families (generated) */\n";
    for (const auto& f : c.families) {
        std::string motif;
        for (char ch : f.motif) {
            if (ch == '"') motif += '\'';
            else if (ch == '#') motif += "%23";
            else if (ch == '\n') motif += ' ';
            else if (ch == '<') motif += "%3C";
            else if (ch == '>') motif += "%3E";
            else motif += ch;
        }
        css += "[data-fam=\"" + f.id + "\"]{--fam:" + f.light + ";--fam-radius:" + f.radius + ";--fam-rotate:" + f.rotate +
               ";--fam-motif:url(\"data:image/svg+xml," + motif + "\")}\n";
    }
    css += "@media (prefers-color-scheme: dark){\n";
    for (const auto& f : c.families) css += "[data-fam=\"" + f.id + "\"]{--fam:" + f.dark + "}\n";
    css += "}\n";
    static const int angles[] = {0, 18, 36, 72, 90, 108, 144, 162, 180, 216, 234, 252, 288, 306, 324};
    for (int i = 0; i < 15; ++i) css += ".orbit-item[data-orbit=\"" + std::to_string(i + 1) + "\"]{--a:" + std::to_string(angles[i]) + "deg}\n";
    return css;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path siteDir, toolsDir, outDir, enginesDir, toolTable, staticFrom;
    GenOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw CatalogueError(a + " needs a value");
            return argv[++i];
        };
        try {
            if (a == "--site") siteDir = next();
            else if (a == "--tools") toolsDir = next();
            else if (a == "--out") outDir = next();
            else if (a == "--engines") enginesDir = next();
            else if (a == "--origin") options.origin = next();
            else if (a == "--account-origin") options.accountOrigin = next();
            else if (a == "--all-tools") options.allTools = true;
            else if (a == "--tool-table") toolTable = next();
            else if (a == "--static-copy") staticFrom = next();
            else throw CatalogueError("unknown option " + a);
        } catch (const std::exception& e) {
            std::cerr << "quorix-sitegen: " << e.what() << "\n";
            return 2;
        }
    }
    if (!siteDir.empty() && !toolsDir.empty() && !toolTable.empty()) {
        // The runner's list of tools: {impl, op, French slug}, as C++ initialisers.
        try {
            const Catalogue catalogue = loadCatalogue(siteDir, toolsDir);
            std::string table;
            for (const auto& t : catalogue.tools)
                table += "{\"" + t.impl + "\", \"" + t.op + "\", \"" + t.frSlug() + "\"},\n";
            writeText(toolTable, table);
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "quorix-sitegen: " << e.what() << "\n";
            return 1;
        }
    }
    if (!staticFrom.empty() && !outDir.empty()) {
        try {
            if (!fs::is_directory(staticFrom)) throw CatalogueError(staticFrom.string() + " is not a folder");
            fs::remove_all(outDir);
            for (const auto& f : fs::recursive_directory_iterator(staticFrom)) {
                if (!f.is_regular_file()) continue;
                // Under the addresses the pages ask for, those of the desktop's asset table.
                const fs::path to = outDir / quorix::pack::siteKey(fs::relative(f.path(), staticFrom).generic_string()).substr(1);
                std::string bytes = readText(f.path());
                writeText(to, f.path().extension() == ".html" ? forStaticHost(std::move(bytes)) : bytes);
            }
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "quorix-sitegen: " << e.what() << "\n";
            return 1;
        }
    }
    if (siteDir.empty() || toolsDir.empty() || outDir.empty()) {
        std::cerr << "usage: quorix-sitegen --site DIR --tools DIR --out DIR [--engines DIR] [--origin URL] [--all-tools]\n";
        return 2;
    }
    try {
        const Catalogue catalogue = loadCatalogue(siteDir, toolsDir);
        fs::remove_all(outDir);

        // Modules under /tools/: the site's base modules, the engines, the tool views. The
        // scripts get addresses that change with their content (versionModules).
        std::vector<std::pair<fs::path, std::string>> modules;  // (output path, bytes)
        std::map<std::string, std::string> scripts;              // "_ui", "vat-calc" → its text
        for (const auto& f : fs::directory_iterator(siteDir / "tools")) {
            if (f.path().extension() != ".js") continue;
            std::string text = readText(f.path());
            if (f.path().filename() == "_ui.js") text = replaceMarker(text, "/*@kit@*/null", catalogue.kit.dump(), f.path());
            scripts[f.path().stem().string()] = std::move(text);
        }
        // A family's own shared modules (tools/<family>/_*.js), beside the site's.
        if (fs::is_directory(toolsDir))
            for (const auto& fam : fs::directory_iterator(toolsDir)) {
                if (!fam.is_directory()) continue;
                for (const auto& f : fs::directory_iterator(fam.path())) {
                    const std::string name = f.path().stem().string();
                    if (f.path().extension() != ".js" || name.empty() || name[0] != '_') continue;
                    if (scripts.count(name)) throw CatalogueError(f.path().string() + ": another module has the same name");
                    scripts[name] = readText(f.path());
                }
            }
        std::set<std::string> views;
        for (const auto& t : catalogue.tools) {
            const fs::path view = t.folder / "view.js";
            if (t.folder.empty() || views.count(t.impl) || !fs::exists(view)) continue;
            if (scripts.count(t.impl)) throw CatalogueError(view.string() + ": a base module has the same name");
            scripts[t.impl] = readText(view);
            views.insert(t.impl);
        }
        for (const auto& [name, digest] : versionModules(scripts)) options.versions["/tools/" + name] = digest;
        std::map<std::string, std::string> baseModules;  // "_ui" → its text
        for (const auto& [name, text] : scripts)
            if (!views.count(name)) baseModules[name] = text;
        for (const auto& [name, text] : scripts) {
            if (views.count(name)) {
                options.views.insert(name);
                // The view first (the page's loader asks for it by its address), then what it imports.
                options.preloads[name] = {"/tools/" + name + "?v=" + options.versions.at("/tools/" + name)};
                for (auto& url : viewPreloads(text, baseModules)) options.preloads[name].push_back(std::move(url));
            }
            modules.emplace_back(outDir / "tools" / (name + ".js"), text);
        }
        if (!enginesDir.empty() && fs::is_directory(enginesDir / "tools"))
            for (const auto& fam : fs::directory_iterator(enginesDir / "tools")) {
                if (!fam.is_directory()) continue;
                for (const auto& f : fs::directory_iterator(fam.path())) {
                    const std::string name = f.path().filename().string();
                    if (name.rfind("_engine-", 0) == 0 && (f.path().extension() == ".js" || f.path().extension() == ".wasm"))
                        modules.emplace_back(outDir / "tools" / name, readText(f.path()));
                }
            }
        std::sort(modules.begin(), modules.end());

        // The offline cache must change name whenever a module changes (modules are served
        // cache-first), so its name carries a digest of all of them.
        quorix::core::Sha256 digest;
        for (const auto& [path, bytes] : modules) {
            digest.update(path.filename().string());
            digest.update(bytes);
        }
        options.swCacheName = "quorix-v17-" + quorix::core::toHex(digest.finish()).substr(0, 10);
        for (const auto& [path, bytes] : modules) writeText(path, bytes);
        std::string worker = replaceMarker(readText(siteDir / "sw.js"), "@cache@", options.swCacheName, siteDir / "sw.js");
        // The offline shell caches the modules at the addresses the pages ask for.
        for (const auto& [path, digest] : options.versions)
            for (std::size_t at = 0; (at = worker.find("'" + path + "'", at)) != std::string::npos; at += path.size())
                worker.replace(at + 1 + path.size(), 0, "?v=" + digest);
        writeText(outDir / "sw.js", worker);

        options.css = readText(siteDir / "style/site.css") + familyCss(catalogue);
        options.scripts = {"/sw"};
        for (const auto& [path, bytes] : modules)
            if (path.extension() == ".js") options.scripts.push_back("/tools/" + path.stem().string());
        const auto files = generateSite(catalogue, options);
        for (const auto& f : files) writeText(outDir / f.path, f.bytes);
        fs::create_directories(outDir / "icons");
        for (const char* icon : {"quorix.svg", "quorix-maskable.svg"}) fs::copy_file(siteDir / "icons" / icon, outDir / "icons" / icon, fs::copy_options::overwrite_existing);
        std::cout << "quorix-sitegen: " << includedTools(catalogue, options).size() << " tools, " << files.size() << " files\n";
    } catch (const std::exception& e) {
        std::cerr << "quorix-sitegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
