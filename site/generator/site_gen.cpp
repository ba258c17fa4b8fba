/*
 * Turns a loaded catalogue into the site's files in memory: the HTML pages of each locale, search
 * indexes, module texts, manifest, sitemap, robots file and host rules. generateSite gathers the
 * included tools and their families in a Ctx that the page builders read; each builder makes its
 * main content, and head and page wrap it. Modules must go through versionModules first, since the
 * digests it returns end up in the script addresses the pages write. Inline style and rules are
 * written byte for byte as they are hashed for the host rules. At the end each HTML file is
 * checked for its single style-nonce token.
 */
#include "site_gen.h"

#include "base64.h"
#include "security.h"
#include "sha256.h"
#include "utf8.h"

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

namespace quorix::site {

using nlohmann::json;

std::string esc(std::string_view text) { return core::echapperHtml(text); }

// Rewrites the modules in place, adding to each relative import the digest of the module it names,
// and returns the digests by name. Imports are handled before their importer, so a change in "_ui"
// changes the text and therefore the digest of each module that reaches it, directly or through
// others. A browser that caches by address then fetches the whole chain again.
std::map<std::string, std::string> versionModules(std::map<std::string, std::string>& modules) {
    // Group 1 runs up to and including the opening quote, group 2 is the bare module name and
    // group 3 the closing quote. An existing "?v=" is matched outside the groups, so it is
    // replaced and not doubled. Names with a dot, such as './x.js', do not match and stay
    // unchanged.
    static const std::regex specifier(R"(((?:from\s+|import\(\s*)')\./([a-z0-9_-]+)(?:\?v=[0-9a-z]+)?('))");
    std::map<std::string, std::string> digests;
    std::set<std::string> visiting;
    // Calls itself for each import, depth first. The returned reference points into a std::map,
    // whose elements do not move when deeper calls insert others.
    std::function<const std::string&(const std::string&)> digest = [&](const std::string& name) -> const std::string& {
        if (auto done = digests.find(name); done != digests.end()) return done->second;
        // A name still in `visiting` is being worked on further up the call chain. Its digest
        // would depend on itself, so a cycle of imports is an error rather than endless recursion.
        if (!visiting.insert(name).second) throw CatalogueError("module " + name + " imports itself through others");
        // The regex iterators point into this string, so the new text is built in `out` and
        // assigned only after the loop. Deeper calls change other modules only, since a return to
        // this one throws.
        std::string& text = modules.at(name);
        std::string out;
        std::size_t last = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), specifier); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[2].str();
            const std::size_t at = std::size_t(it->position());
            // An import written in a line comment (a usage example) is left as it stands.
            const std::size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
            // Looks only at the part of the line before the match. For an import spread over
            // several lines, that is the line holding its `from`.
            const bool commented = text.substr(lineStart, at - lineStart).find("//") != std::string::npos;
            out += text.substr(last, at - last);
            // With "_ui" among the modules, from './_ui' becomes from './_ui?v=' followed by
            // twelve hex digits and the quote. A target that is not in the map is copied as it was
            // written, an old version included.
            if (modules.count(target) && !commented) out += (*it)[1].str() + "./" + target + "?v=" + digest(target) + (*it)[3].str();
            else out += it->str();
            last = std::size_t(it->position() + it->length());
        }
        out += text.substr(last);
        // The new text must be stored before it is hashed: the digest then covers the imports' own
        // versions, which is how a change travels upwards.
        text = std::move(out);
        core::Sha256 h;
        h.update(text);
        visiting.erase(name);
        // Twelve hex digits keep 48 bits of the hash. The stored entry also lets a module imported
        // from several places be processed only once.
        return digests[name] = core::toHex(h.finish()).substr(0, 12);
    };
    // The calls change the map's values but never its keys, so the loop over it stays valid.
    // Modules already reached as imports return at once.
    for (const auto& [name, text] : modules) digest(name);
    return digests;
}

// Lists the addresses a view's page should preload: the underscore modules it imports, directly or
// through each other, then its engine if it names one. Pass texts that have been through
// versionModules: the "?v=" is copied from the import itself, and an address without it would not
// be the one the browser asks for.
std::vector<std::string> viewPreloads(const std::string& view, const std::map<std::string, std::string>& baseModules) {
    // Group 1 keeps the version for the address, while group 2 is the bare name used to find the
    // module's text. Only `from` imports are followed; a dynamic import() is left to load when it
    // runs.
    static const std::regex imports(R"(from\s+'\./((_[a-z0-9-]+)(?:\?v=[0-9a-z]+)?)')");
    std::vector<std::string> out;
    std::set<std::string> seen;
    // Breadth first from the view: its own imports come first, as the browser meets them.
    std::vector<const std::string*> queue{&view};
    // Walks by index because the loop appends to the queue, which may move its storage. The queued
    // pointers themselves aim at the view and at map values, which stay in place.
    for (std::size_t i = 0; i < queue.size(); ++i)
        for (auto it = std::sregex_iterator(queue[i]->begin(), queue[i]->end(), imports); it != std::sregex_iterator(); ++it) {
            const std::string url = "/tools/" + (*it)[1].str();
            // Skipping an address already seen keeps the list free of repeats and ends the walk
            // when two modules lead back to each other.
            if (!seen.insert(url).second) continue;
            out.push_back(url);
            // A module missing from baseModules is still preloaded, but its own imports are
            // unknown and are not followed.
            if (auto base = baseModules.find((*it)[2].str()); base != baseModules.end()) queue.push_back(&base->second);
        }
    // Only the view's own text is searched, and only its first match counts. A call naming 'pdf'
    // gives "/tools/_engine-pdf" and "/tools/_engine-pdf.wasm", both without a version.
    static const std::regex engine(R"(chargerMoteur\('([a-z0-9-]+)')");
    std::smatch m;
    if (std::regex_search(view, m, engine)) {
        // The glue and its binary: the glue fetches the binary only once it runs, at the
        // end of the import chain, so the page asks for both while it parses.
        out.push_back("/tools/_engine-" + m[1].str());
        out.push_back("/tools/_engine-" + m[1].str() + ".wasm");
    }
    return out;
}

namespace {

// The one inline script every page runs: prefetch on hover, prerender on press.
constexpr std::string_view kSpeculationRules =
    "{\"prefetch\":[{\"where\":{\"href_matches\":\"/*\"},\"eagerness\":\"moderate\"}],"
    "\"prerender\":[{\"where\":{\"href_matches\":\"/*\"},\"eagerness\":\"conservative\"}]}";

// A policy source allowing an inline element by the digest of its text.
std::string digestSource(std::string_view text) {
    core::Sha256 h;
    h.update(text);
    // Content-Security-Policy wants the base64 of the raw digest bytes, not of the hex form. The
    // text must be exactly what stands between the tags, since one changed space gives another
    // digest.
    const auto d = h.finish();
    return "'sha256-" + core::base64Encode(d.data(), d.size()) + "'";
}

// ---- small helpers ----------------------------------------------------------------

std::string fill(std::string text, const std::map<std::string, std::string>& values) {
    // With n = 12, "{n} tools" becomes "12 tools". The search resumes after the inserted value, so
    // a value that contains its own token cannot loop. Keys are applied in map order, and a token
    // without a value stays in the text, which allToolsPage relies on.
    for (const auto& [k, v] : values) {
        const std::string token = "{" + k + "}";
        for (std::size_t at = 0; (at = text.find(token, at)) != std::string::npos; at += v.size()) text.replace(at, token.size(), v);
    }
    return text;
}

// The search shortcut wherever a page shows it: the palette writes it again as the machine's
// keyboard has it (⌘ K on Apple systems), so the page's "Ctrl K" is only what shows without scripts.
const std::string kRaccourci = "<kbd data-raccourci>Ctrl K</kbd>";

// Inline JSON for a script element: "<" never appears raw, so neither "</script>" nor
// a nonce token can be formed by content.
std::string inlineJson(const json& j) {
    std::string s = j.dump();
    std::string out;
    for (char c : s) {
        if (c == '<') out += "\\u003c";
        else out += c;
    }
    return out;
}

// Gives "/" for French and "/en/" for English. The closing slash matters to key(), which treats
// such a route as a folder.
std::string homeRoute(const Locale& l) { return l.prefix + "/"; }

// What the page builders share during one generateSite call. It refers to the catalogue and
// options instead of copying them, and its pointers aim into the catalogue's vectors, so both must
// outlive it unchanged.
struct Ctx {
    const Catalogue& c;
    const GenOptions& o;
    std::vector<const Tool*> tools;                       // included, catalogue order
    std::vector<const Family*> families;                  // with at least one included tool
    // Has an entry only for families with an included tool, the same ones as in `families`.
    // Looking up a family taken from that list therefore succeeds; at() throws for others.
    std::map<std::string, std::vector<const Tool*>> byFamily;

    // Compares addresses, not contents, so the pointer must come from this same catalogue, as
    // toolBySlug's does.
    bool included(const Tool* t) const { return std::find(tools.begin(), tools.end(), t) != tools.end(); }
    const json& p(const std::string& loc) const { return c.pages.at(loc); }
    // Reads a required top-level text of the locale. A missing key stops the generation and names
    // the file and key, so no page is written with a blank label.
    std::string s(const std::string& loc, const std::string& key) const {
        const json& j = p(loc);
        if (!j.contains(key) || !j[key].is_string()) throw CatalogueError("i18n/pages/" + loc + ".json: missing \"" + key + "\"");
        return j[key].get<std::string>();
    }
    // Only exactly 1 takes the singular text; 0 takes the plural one like any larger number. This
    // holds in each locale, Arabic included.
    std::string count(const std::string& loc, std::size_t n) const {
        return fill(s(loc, n == 1 ? "toolsOne" : "toolsMany"), {{"n", std::to_string(n)}});
    }
    std::string toolRoute(const Tool& t, const Locale& l) const { return l.prefix + "/" + t.text.at(l.code).slug; }
    // Filled by generateSite before the first page is built; toolPage reads it with at(), which
    // throws if the locale is not there yet.
    std::map<std::string, std::string> stringsVersion;  // locale → digest of its module strings table
    // A module's version, and its address with it ("/tools/_amorce?v=…").
    std::string version(const std::string& path) const {
        // A module without a known version, such as the view of a planned tool written under
        // allTools, gets "0", so the address and data-v stay well formed.
        const auto v = o.versions.find(path);
        return v == o.versions.end() ? "0" : v->second;
    }
    std::string versioned(const std::string& path) const { return path + "?v=" + version(path); }
};

// A page's identity across locales: the route in each locale.
using RouteFn = std::function<std::string(const Locale&)>;

// Routes start with "/", so the origin is expected without a closing slash.
std::string canonical(const Ctx& x, const std::string& route) { return x.o.origin + route; }

// ---- head, header, footer -----------------------------------------------------------

std::string familyIcon(const Family& f, const char* cls) {
    std::string svg = f.icon;
    const auto at = svg.find("<svg");
    // Inserts right after the four characters of "<svg": `<svg viewBox=…` becomes `<svg
    // class="fam-ico" viewBox=…`. Markup without that tag is returned as it is. The same icon text
    // can so carry a different class in the header, on cards and in page titles.
    if (at != std::string::npos) svg.insert(at + 4, std::string(" class=\"") + cls + "\"");
    return svg;
}

// Builds the inside of the head element. `title` and `description` are plain text and are escaped
// here. `route` gives the page's address in any locale, which is how one call can write the
// canonical link and all the alternates.
std::string head(const Ctx& x, const Locale& l, const std::string& title, const std::string& description,
                 const RouteFn& route, const std::vector<json>& structured, const std::vector<std::string>& preloads = {}) {
    std::string h;
    h += "<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width,initial-scale=1,viewport-fit=cover\">\n";
    h += "<title>" + esc(title) + "</title>\n<meta name=\"description\" content=\"" + esc(description) + "\">\n";
    const std::string url = canonical(x, route(l));
    h += "<link rel=\"canonical\" href=\"" + esc(url) + "\">\n";
    // The list includes the page's own locale, so the pages of one group all name the same set of
    // addresses. The x-default link after it points to the French one.
    for (const auto& code : alternateOrder())
        h += "<link rel=\"alternate\" hreflang=\"" + esc(localeOf(code).lang) + "\" href=\"" + esc(canonical(x, route(localeOf(code)))) + "\">\n";
    h += "<link rel=\"alternate\" hreflang=\"x-default\" href=\"" + esc(canonical(x, route(localeOf("fr")))) + "\">\n";
    h += "<meta property=\"og:type\" content=\"website\">\n<meta property=\"og:title\" content=\"" + esc(title) + "\">\n";
    h += "<meta property=\"og:description\" content=\"" + esc(description) + "\">\n<meta property=\"og:url\" content=\"" + esc(url) + "\">\n";
    h += "<meta property=\"og:site_name\" content=\"Quorix\">\n<meta property=\"og:locale\" content=\"" + l.ogLocale + "\">\n";
    h += "<meta name=\"twitter:card\" content=\"summary_large_image\">\n<meta name=\"theme-color\" content=\"#0d8a68\">\n";
    h += "<link rel=\"manifest\" href=\"/manifest.webmanifest\">\n";
    h += "<link rel=\"icon\" href=\"/icons/quorix-192.png\" type=\"image/png\" sizes=\"192x192\">\n";
    h += "<link rel=\"apple-touch-icon\" href=\"/icons/quorix-192.png\">\n";
    // The style sheet goes in without escaping or added spaces, because generateSite hashes o.css
    // itself for the host rules. The nonce attribute written here is also the exact form its final
    // check looks for and the one forStaticHost removes.
    h += "<style nonce=\"" + std::string(shell::kStyleNoncePlaceholder) + "\">" + x.o.css + "</style>\n";
    for (const json& j : structured) h += "<script type=\"application/ld+json\">" + inlineJson(j) + "</script>\n";
    h += "<script type=\"module\" src=\"" + x.versioned("/tools/_amorce") + "\"></script>\n";
    // As with the style, the script's text must equal kSpeculationRules to the byte, or the digest
    // in the host rules would no longer allow it.
    h += "<script type=\"speculationrules\">" + std::string(kSpeculationRules) + "</script>\n";
    // After the fixed head: the tool's own modules, fetched while the page parses.
    // A binary is preloaded as the glue will fetch it (CORS mode, same-origin credentials),
    // or the browser would fetch it twice.
    for (const auto& url : preloads)
        h += url.ends_with(".wasm")
                 ? "<link rel=\"preload\" href=\"" + esc(url) + "\" as=\"fetch\" type=\"application/wasm\" crossorigin>\n"
                 : "<link rel=\"modulepreload\" href=\"" + esc(url) + "\">\n";
    return h;
}

// The bar at the top of each page. It lists only families that have an included tool, so no menu
// entry leads to a page that was not generated.
std::string header(const Ctx& x, const Locale& l) {
    const std::string loc = l.code;
    std::string h = "<header class=\"site\"><div class=\"wrap bar\">";
    h += "<a class=\"brand\" href=\"" + homeRoute(l) + "\"><span class=\"mark\" aria-hidden=\"true\">Q</span><span class=\"brand-name\">Quorix</span></a>";
    h += "<details class=\"cats\"><summary>" + esc(x.s(loc, "categories")) + "</summary><ul class=\"menu\">";
    for (const Family* f : x.families)
        h += "<li><a href=\"" + l.prefix + "/c/" + f->id + "\" data-fam=\"" + f->id + "\">" + familyIcon(*f, "fam-ico") + "<span>" +
             esc(f->label.at(loc)) + "</span></a></li>";
    h += "</ul></details>";
    h += "<details class=\"lang\"><summary aria-label=\"" + esc(x.s(loc, "language")) + "\">" + esc(l.label) + "</summary><ul class=\"menu\">";
    // The entries lead to the other locale's home page and not to the translation of the current
    // page; header receives only the locale, not the page's route.
    for (const auto& code : alternateOrder()) {
        const Locale& o = localeOf(code);
        h += "<li><a href=\"" + homeRoute(o) + "\" lang=\"" + o.lang + "\" hreflang=\"" + o.lang + "\"" +
             (code == loc ? " aria-current=\"true\"" : "") + ">" + esc(o.label) + "</a></li>";
    }
    h += "</ul></details>";
    h += "<a class=\"nav-all account-link\" href=\"" + l.prefix + "/compte\">" + esc(x.s(loc, "account")) + "</a>";
    h += "<a class=\"cta\" href=\"" + l.prefix + "/abonnement\">" + esc(x.s(loc, "subscribe")) + " <span class=\"cta-long\">" +
         esc(x.s(loc, "subscribeLong")) + "</span></a>";
    h += "<button type=\"button\" class=\"search-open\" data-palette aria-label=\"" + esc(x.p(loc)["labels"]["chercher"].get<std::string>()) +
         "\"><svg class=\"search-ico\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" "
         "stroke-linecap=\"round\" aria-hidden=\"true\"><circle cx=\"11\" cy=\"11\" r=\"6.5\"/><path d=\"M16 16l4.5 4.5\"/></svg>" + kRaccourci + "</button>";
    h += "</div></header>\n";
    return h;
}

std::string footer(const Ctx& x, const Locale& l) {
    const std::string loc = l.code;
    std::string h = "<footer class=\"site\"><div class=\"wrap\"><div class=\"foot-cols\">";
    for (const Family* f : x.families) {
        h += "<div class=\"foot-col\" data-fam=\"" + f->id + "\"><h2>" + esc(f->label.at(loc)) + "</h2><ul>";
        const auto& list = x.byFamily.at(f->id);
        // Shows at most six tools of each family. The lists keep catalogue order, so these are the
        // six with the lowest rank among those included.
        for (std::size_t i = 0; i < list.size() && i < 6; ++i)
            h += "<li><a href=\"" + x.toolRoute(*list[i], l) + "\">" + esc(list[i]->text.at(loc).nom) + "</a></li>";
        h += "</ul></div>";
    }
    h += "<div class=\"foot-col\"><h2>Quorix</h2><ul>";
    const std::pair<const char*, const char*> links[] = {{"/abonnement", "subscribe"}, {"/compte", "account"}, {"/tous-les-outils", "allTools"},
                                                         {"/telecharger", "desktop"}, {"/soutenir", "support"}, {"/confidentialite", "privacy"},
                                                         {"/mentions-legales", "legalNotice"}};
    // Each pair is a path and the key of its text. The locale's prefix goes in front, so "/compte"
    // becomes "/en/compte" on English pages.
    for (const auto& [path, key] : links) h += "<li><a href=\"" + l.prefix + path + "\">" + esc(x.s(loc, key)) + "</a></li>";
    h += "</ul></div></div>";
    h += "<p class=\"legal\">" + esc(x.s(loc, "legalLine")) + "<br>Quorix.</p></div></footer>\n";
    return h;
}

// Wraps a page's parts in the full document. `headHtml` and `main` are inserted as markup, so
// their builders must have escaped the texts in them. An empty `fam` leaves out the body's
// data-fam, as on the home page.
std::string page(const Ctx& x, const Locale& l, const std::string& headHtml, const std::string& fam, const std::string& main) {
    // The locale's whole label table travels as escaped JSON in an attribute of the html element,
    // where the page's scripts can read it without another request.
    json labels = x.p(l.code)["labels"];
    std::string h = "<!doctype html>\n<html lang=\"" + l.lang + "\" dir=\"" + l.dir + "\" data-locale=\"" + l.code + "\" data-libelles=\"" +
                    esc(labels.dump()) + "\">\n<head>\n" + headHtml + "</head>\n<body" + (fam.empty() ? "" : " data-fam=\"" + fam + "\"") + ">\n";
    h += "<a class=\"skip\" href=\"#main\">" + esc(x.s(l.code, "crumb")) + "</a>\n";
    h += header(x, l);
    h += "<main id=\"main\"><div class=\"wrap\">\n" + main + "</div></main>\n";
    h += footer(x, l);
    h += "</body>\n</html>\n";
    return h;
}

// ---- tool cards and pages -------------------------------------------------------------

std::string card(const Ctx& x, const Tool& t, const Locale& l) {
    // The family gives the card its icon, label and tint; an unknown family id throws. Only
    // showcase tools get the badge.
    const Family& f = x.c.family(t.family);
    const auto& tx = t.text.at(l.code);
    std::string badge = t.showcase ? " <span class=\"badge-free\">" + esc(x.s(l.code, "localBadge")) + "</span>" : "";
    return "<a class=\"tool-card\" data-fam=\"" + f.id + "\" href=\"" + x.toolRoute(t, l) + "\"><span class=\"tool-card-head\">" +
           familyIcon(f, "tool-ico") + "<span class=\"tool-origin\">" + esc(f.label.at(l.code)) +
           "</span><span class=\"tool-arrow\" aria-hidden=\"true\">↗</span></span><span class=\"n\">" + esc(tx.nom) + "</span>" + badge +
           "<span class=\"d\">" + esc(tx.carte) + "</span><span class=\"tool-action\">" + esc(x.s(l.code, "openTool")) +
           " <span aria-hidden=\"true\">↗</span></span></a>";
}

// Finds the workbench a tool belongs to by its (impl, op) pair. Both must match: a mode ("pdf",
// "merge") does not cover the tool ("pdf", "split"). When two workbenches list the same mode, the
// first in the file wins, and null means the tool stands alone.
const Workbench* workbenchOf(const Ctx& x, const Tool& t) {
    for (const auto& w : x.c.workbenches)
        for (const auto& [impl, op] : w.modes)
            if (impl == t.impl && op == t.op) return &w;
    return nullptr;
}

// Searches the included tools only, so a mode whose tool is not part of this build yields null and
// the callers leave it out of their lists and counts.
const Tool* modeTool(const Ctx& x, const std::string& impl, const std::string& op) {
    for (const Tool* t : x.tools)
        if (t->impl == impl && t->op == op) return t;
    return nullptr;
}

// Takes pairs of name and absolute address, from the home page down to the current one. Positions
// start at 1, so index 0 becomes position 1.
json breadcrumbLd(const std::vector<std::pair<std::string, std::string>>& items) {
    json list = json::array();
    for (std::size_t i = 0; i < items.size(); ++i)
        list.push_back({{"@type", "ListItem"}, {"position", i + 1}, {"name", items[i].first}, {"item", items[i].second}});
    return {{"@context", "https://schema.org"}, {"@type", "BreadcrumbList"}, {"itemListElement", list}};
}

// Builds the page of one tool in one locale. `t` must be an element of the catalogue itself and
// not a copy, since the current mode is recognised by its address. The tool's interface is not
// written here: the page holds an empty mount point, and the scripts at its end get what they need
// from its data attributes.
std::string toolPage(const Ctx& x, const Tool& t, const Locale& l) {
    const std::string loc = l.code;
    const auto& tx = t.text.at(loc);
    const Family& f = x.c.family(t.family);
    // Holds references to `x` and `t`, so it may be used only during this call. Slugs differ by
    // locale, which is why the route has to be computed for each one.
    const RouteFn route = [&](const Locale& o) { return x.toolRoute(t, o); };
    const std::string url = canonical(x, route(l));

    std::vector<json> ld;
    ld.push_back({{"@context", "https://schema.org"}, {"@type", "SoftwareApplication"}, {"name", tx.nom}, {"description", tx.description},
                  {"applicationCategory", "UtilitiesApplication"}, {"operatingSystem", "Web"}, {"inLanguage", l.lang}, {"url", url},
                  {"offers", {{"@type", "Offer"}, {"price", "0"}, {"priceCurrency", "EUR"}}}});
    ld.push_back(breadcrumbLd({{x.s(loc, "crumb"), canonical(x, homeRoute(l))},
                               {f.label.at(loc), canonical(x, l.prefix + "/c/" + f.id)},
                               {tx.nom, url}}));
    // Questions are described to search engines only when the page also shows them; both parts
    // depend on the same list.
    if (!tx.faq.empty()) {
        json items = json::array();
        for (const auto& q : tx.faq)
            items.push_back({{"@type", "Question"}, {"name", q.question}, {"acceptedAnswer", {{"@type", "Answer"}, {"text", q.answer}}}});
        ld.push_back({{"@context", "https://schema.org"}, {"@type", "FAQPage"}, {"mainEntity", items}});
    }

    std::string m;
    m += "<nav class=\"crumb\" aria-label=\"" + esc(x.s(loc, "crumb")) + "\"><a href=\"" + homeRoute(l) + "\">" + esc(x.s(loc, "crumb")) +
         "</a> <span aria-hidden=\"true\">›</span> <a href=\"" + l.prefix + "/c/" + f.id + "\">" + esc(f.label.at(loc)) +
         "</a> <span aria-hidden=\"true\">›</span> <span aria-current=\"page\">" + esc(tx.nom) + "</span></nav>\n";
    m += "<div class=\"tool-head\"><h1>" + esc(tx.h1) + "</h1>";
    if (t.showcase) m += "<span class=\"badge-free big\">" + esc(x.s(loc, "localBadge")) + "</span>";
    m += "</div>\n<p class=\"lead\">" + esc(tx.chapo) + "</p>\n";
    m += "<p class=\"note\">" + esc(x.s(loc, "localNote")) + "</p>\n";

    if (const Workbench* w = workbenchOf(x, t)) {
        std::vector<const Tool*> modes;
        // Keeps the workbench's own order and drops modes that are not in this build. The page's
        // own tool is included, so the list has at least one entry.
        for (const auto& [impl, op] : w->modes)
            if (const Tool* mt = modeTool(x, impl, op)) modes.push_back(mt);
        const std::string famLabel = f.label.at(loc);
        m += "<section class=\"workbench-context\" data-fam=\"" + f.id + "\" aria-labelledby=\"workbench-context-title\">";
        m += "<p class=\"kicker\">" + esc(x.s(loc, "workbenchKicker")) + "</p>";
        m += "<h2 id=\"workbench-context-title\">" + esc(fill(x.s(loc, "workbenchAllActions"), {{"family", famLabel}})) + "</h2>";
        m += "<p class=\"count\">" + esc(x.count(loc, modes.size())) + "</p>";
        m += "<p class=\"workbench-lead\">" + esc(fill(x.s(loc, "workbenchModes"), {{"n", std::to_string(modes.size())}})) + "</p>";
        m += "<p class=\"workbench-object\">" + esc(x.s(loc, "workbenchObject")) + " <strong>" +
             esc(x.p(loc)["workbenchObjects"][w->id].get<std::string>()) + "</strong></p>";
        m += "<ul class=\"workbench-mode-list\" aria-label=\"" + esc(famLabel) + "\">";
        for (const Tool* mt : modes) {
            const bool current = mt == &t;
            // Each link carries the impl, the op and the view's version, the same values the mount
            // point below carries for the current tool. data-op is left out when the op is empty.
            m += "<li><a class=\"workbench-mode" + std::string(current ? " is-current" : "") + "\" data-workbench-mode data-impl=\"" + mt->impl + "\"" +
                 " data-v=\"" + x.version("/tools/" + mt->impl) + "\"" +
                 (mt->op.empty() ? "" : " data-op=\"" + mt->op + "\"") + " href=\"" + x.toolRoute(*mt, l) + "\"" +
                 (current ? " aria-current=\"page\"" : "") + ">" + esc(mt->text.at(loc).nom) + "</a></li>";
        }
        m += "</ul></section>\n";
    }

    // The mount point for the tool's view. data-impl names the module and data-v its version, so a
    // script can form the same address as the preload in the head. Without scripts, only the
    // notice inside it is shown.
    m += "<div class=\"panel\"><div id=\"tool\" data-impl=\"" + t.impl + "\" data-locale=\"" + loc + "\" data-v=\"" +
         x.version("/tools/" + t.impl) + "\"" +
         (t.op.empty() ? "" : " data-op=\"" + t.op + "\"") + "><noscript><p class=\"err\">" + esc(x.s(loc, "noscript")) +
         "</p></noscript></div></div>\n";
    if (!tx.prose.empty()) {
        m += "<div class=\"prose\">";
        for (const auto& para : tx.prose) m += "<p>" + esc(para) + "</p>";
        m += "</div>\n";
    }
    if (!tx.faq.empty()) {
        m += "<h2>" + esc(x.s(loc, "faqTitle")) + "</h2>\n<div class=\"faq\">";
        for (const auto& q : tx.faq) m += "<details><summary>" + esc(q.question) + "</summary><p>" + esc(q.answer) + "</p></details>";
        m += "</div>\n";
    }
    std::string related;
    // Related tools are French slugs in all locales. One that exists in the catalogue but is not
    // in this build is skipped, and the heading is written only if at least one card is left.
    for (const auto& r : t.related)
        if (const Tool* rt = x.c.toolBySlug(r); rt && x.included(rt)) related += card(x, *rt, l);
    if (!related.empty()) m += "<h2>" + esc(x.s(loc, "relatedTitle")) + "</h2>\n<div class=\"grid\">" + related + "</div>\n";
    // Module scripts run in document order, so this one has set the global table of texts before
    // _outil starts. Swapping the two lines would let the tool start without its texts. The
    // version is the digest of the locale's table, so changed texts get a new address.
    m += "<script type=\"module\" src=\"/i18n-modules/" + loc + "?v=" + x.stringsVersion.at(loc) + "\"></script>\n";
    m += "<script type=\"module\" src=\"" + x.versioned("/tools/_outil") + "\"></script>\n";

    // Preloads are stored by impl, so several pages served by one module share them. A tool
    // without a view has no entry and gets a head without preloads.
    const auto preload = x.o.preloads.find(t.impl);
    return page(x, l, head(x, l, tx.titre + " | Quorix", tx.description, route, ld,
                           preload == x.o.preloads.end() ? std::vector<std::string>{} : preload->second), f.id, m);
}

// ---- family, all-tools and home pages -------------------------------------------------------

std::string crumbTo(const Ctx& x, const Locale& l, const std::string& last) {
    return "<nav class=\"crumb\" aria-label=\"" + esc(x.s(l.code, "crumb")) + "\"><a href=\"" + homeRoute(l) + "\">" +
           esc(x.s(l.code, "crumb")) + "</a> <span aria-hidden=\"true\">›</span> <span aria-current=\"page\">" + esc(last) + "</span></nav>\n";
}

// A workbench serves its own family and those it lists in alsoFamilies. The first match in file
// order is used, and null means the family page shows a plain list.
const Workbench* familyWorkbench(const Ctx& x, const Family& f) {
    for (const auto& w : x.c.workbenches)
        if (w.family == f.id || std::count(w.alsoFamilies.begin(), w.alsoFamilies.end(), f.id)) return &w;
    return nullptr;
}

// One entry of a family page's list. Icon and tint come from the tool's own family.
std::string modeLink(const Ctx& x, const Tool& t, const Locale& l) {
    const Family& f = x.c.family(t.family);
    return "<li><a class=\"atelier-mode\" data-fam=\"" + f.id + "\" href=\"" + x.toolRoute(t, l) + "\">" + familyIcon(f, "tool-ico") +
           "<span class=\"atelier-mode-name\">" + esc(t.text.at(l.code).nom) + "</span><span class=\"atelier-mode-open\">" +
           esc(x.s(l.code, "openTool")) + "</span><span class=\"tool-arrow\" aria-hidden=\"true\">↗</span></a></li>";
}

// Builds the page of one family. The family must have at least one included tool, or the lookup in
// byFamily throws; generateSite calls it only for families in x.families.
std::string familyPage(const Ctx& x, const Family& f, const Locale& l) {
    const std::string loc = l.code;
    const auto& list = x.byFamily.at(f.id);
    const std::string label = f.label.at(loc);
    const RouteFn route = [&](const Locale& o) { return o.prefix + "/c/" + f.id; };
    const std::string n = std::to_string(list.size());
    const json& fp = x.p(loc)["familyPage"];
    std::vector<json> ld = {breadcrumbLd({{x.s(loc, "crumb"), canonical(x, homeRoute(l))}, {label, canonical(x, route(l))}})};

    std::string m = crumbTo(x, l, label);
    m += "<div class=\"cat-head\">" + familyIcon(f, "cat-ico") + "<h1>" + esc(label) + "</h1></div>\n";
    m += "<p class=\"lead\">" + esc(f.promise.at(loc)) + "</p>\n";

    const Workbench* w = familyWorkbench(x, f);
    std::vector<const Tool*> inWorkbench, others;
    // Splits the family's tools in two, each keeping its rank order: those that are modes of this
    // family's workbench, and the rest. A tool that belongs to a different workbench counts among
    // the rest.
    for (const Tool* t : list) (w && workbenchOf(x, *t) == w ? inWorkbench : others).push_back(t);
    if (w) {
        std::vector<const Tool*> modes;
        for (const auto& [impl, op] : w->modes)
            if (const Tool* mt = modeTool(x, impl, op)) modes.push_back(mt);
        const Tool* entry = x.c.toolBySlug(w->entry);
        // If the entry tool exists but is not in this build, the first mode that is takes its
        // place. When the slug is unknown, or no mode is included either, the whole section is
        // left out.
        if (entry && !x.included(entry) && !modes.empty()) entry = modes.front();
        if (entry && x.included(entry)) {
            m += "<section class=\"workbench-entry\" data-fam=\"" + f.id + "\"><p class=\"kicker\">" + esc(x.s(loc, "workbenchKicker")) + "</p>";
            m += "<h2>" + esc(fill(fp["workbenchTitle"].get<std::string>(), {{"family", x.p(loc)["workbenchGroups"][w->id].get<std::string>()}})) + "</h2>";
            // This number counts the workbench's included modes, which may belong to several
            // families. The panel below counts this family's tools, so the two can differ.
            m += "<p>" + esc(fill(fp["workbenchText"].get<std::string>(), {{"n", std::to_string(modes.size())}})) + " " +
                 esc(x.s(loc, "workbenchObject")) + " <strong>" + esc(x.p(loc)["workbenchObjects"][w->id].get<std::string>()) + "</strong></p>";
            m += "<a class=\"cta\" href=\"" + x.toolRoute(*entry, l) + "\">" + esc(x.s(loc, "openTool")) + " <span aria-hidden=\"true\">↗</span></a></section>\n";
        }
    }
    m += "<section class=\"atelier-panel\" data-fam=\"" + f.id + "\"><div class=\"atelier-panel-head\"><p class=\"kicker\">" +
         esc(fp["panelTitle"].get<std::string>()) + "</p><h2>" + esc(label) + "</h2><p class=\"count\">" + esc(x.count(loc, list.size())) + "</p></div>\n";
    // Adds one titled list to `m`, or nothing when the list is empty, so no heading stands without
    // entries under it.
    auto group = [&](const std::string& id, const std::string& title, const std::vector<const Tool*>& tools) {
        if (tools.empty()) return;
        m += "<section class=\"atelier-mode-group\" id=\"" + id + "\"><h2>" + esc(title) + "</h2><ul>";
        for (const Tool* t : tools) m += modeLink(x, *t, l);
        m += "</ul></section>\n";
    };
    // Tools outside the workbench come first, then those in it. Without a workbench all tools are
    // in `others` and the second list is skipped.
    group("outils-" + f.id, label, others);
    if (w) group("atelier-" + w->id, x.p(loc)["workbenchGroups"][w->id].get<std::string>(), inWorkbench);
    m += "</section>\n";
    const std::string title = fill(fp["titre"].get<std::string>(), {{"family", label}, {"n", n}});
    const std::string desc = fill(fp["description"].get<std::string>(), {{"promise", f.promise.at(loc)}, {"n", n}});
    return page(x, l, head(x, l, title, desc, route, ld), f.id, m);
}

std::string allToolsPage(const Ctx& x, const Locale& l) {
    const std::string loc = l.code;
    const json& ap = x.p(loc)["allToolsPage"];
    const std::string n = std::to_string(x.tools.size());
    const RouteFn route = [](const Locale& o) { return o.prefix + "/tous-les-outils"; };
    std::string m = crumbTo(x, l, x.s(loc, "allTools"));
    // Filled twice on purpose. The inner pass sets {n} and leaves {raccourci} in place, then the
    // text is escaped, and only then does the outer pass insert the kbd markup. Inserting it
    // before the escape would show its tags as text.
    m += "<h1>" + esc(x.s(loc, "allTools")) + "</h1>\n<p class=\"lead\">" + fill(esc(fill(ap["lead"].get<std::string>(), {{"n", n}})), {{"raccourci", kRaccourci}}) + "</p>\n";
    for (const Family* f : x.families) {
        m += "<div class=\"cat-head\" data-fam=\"" + f->id + "\">" + familyIcon(*f, "cat-ico") + "<h2 id=\"" + f->id + "\">" + esc(f->label.at(loc)) +
             "</h2></div>\n<div class=\"grid\">";
        for (const Tool* t : x.byFamily.at(f->id)) m += card(x, *t, l);
        m += "</div>\n";
    }
    return page(x, l, head(x, l, ap["titre"].get<std::string>(), fill(ap["description"].get<std::string>(), {{"n", n}}), route, {}), "", m);
}

// Builds the home page of a locale: search box, family cards, hero, promises, workspace, then
// shortcuts and showcase tools where there are any. The first two can be left out, as neither
// depends on a section above it being filled.
std::string homePage(const Ctx& x, const Locale& l) {
    const std::string loc = l.code;
    const json& hp = x.p(loc)["home"];
    // Reads a text of the home section and escapes it, so its result can go straight into markup
    // or an attribute.
    auto H = [&](const char* key) { return esc(hp[key].get<std::string>()); };
    const std::string n = std::to_string(x.tools.size());
    const std::string total = x.count(loc, x.tools.size());
    const RouteFn route = [](const Locale& o) { return homeRoute(o); };
    std::vector<json> ld = {{{"@context", "https://schema.org"}, {"@type", "WebSite"}, {"name", "Quorix"}, {"url", x.o.origin + "/"}, {"inLanguage", l.lang}}};

    std::string m;
    m += "<section class=\"home-search-band\" aria-labelledby=\"home-search-title\"><p class=\"eyebrow\">" + H("searchEyebrow") + "</p>";
    m += "<h1 id=\"home-search-title\">" + H("searchTitle") + "</h1><p class=\"count\">" + esc(total) + "</p>";
    m += "<div class=\"search-box\"><label class=\"sr-only\" for=\"q\">" + H("searchLabel") + "</label>";
    m += "<input id=\"q\" type=\"search\" autocomplete=\"off\" spellcheck=\"false\" placeholder=\"" + H("searchPlaceholder") + "\">";
    m += "<span class=\"key-hint\" aria-hidden=\"true\">" + kRaccourci + "</span></div></section>\n";

    m += "<section id=\"familles\" class=\"families\"><div class=\"section-head\"><div><p class=\"eyebrow\">" + H("familiesEyebrow") + "</p>";
    m += "<h2>" + H("familiesTitle") + "</h2><p class=\"count\">" + esc(total) + "</p></div>";
    m += "<button type=\"button\" class=\"reorder-toggle\" data-reorder-toggle data-label=\"" + H("reorder") + "\" data-done=\"" + H("reorderDone") +
         "\" aria-pressed=\"false\"><span aria-hidden=\"true\">⇅</span> <span>" + H("reorder") + "</span></button></div>";
    m += "<p class=\"reorder-status\" data-reorder-status role=\"status\" aria-live=\"polite\" hidden>" + H("reorderHint") + "</p>";
    m += "<div class=\"fam-grid\" data-reorder-grid>";
    for (const Family* f : x.families) {
        m += "<a class=\"fam-card\" data-reorder-item data-fam=\"" + f->id + "\" href=\"" + l.prefix + "/c/" + f->id + "\">" + familyIcon(*f, "fam-ico") +
             "<span class=\"fam-label\">" + esc(f->label.at(loc)) + "</span><span class=\"count\">" + esc(x.count(loc, x.byFamily.at(f->id).size())) +
             "</span><span class=\"fam-promise\">" + esc(f->promise.at(loc)) + "</span><span class=\"fam-go\">" + H("explore") +
             " <span aria-hidden=\"true\">↗</span></span></a>";
    }
    m += "</div></section>\n";

    m += "<section class=\"hero\"><div class=\"hero-text\"><p class=\"hero-title\"><span>" + H("heroLine1") + "</span><span>" + H("heroLine2") + "</span></p>";
    m += "<p class=\"lead\">" + H("heroLead") + "</p><p class=\"hero-links\"><a class=\"cta\" href=\"" + l.prefix + "/tous-les-outils\">" + H("heroAll") +
         "</a> <a class=\"ghost-link\" href=\"#gratuits\">" + H("heroShowcase") + "</a></p></div>";
    m += "<div class=\"orbit\" aria-hidden=\"true\"><div class=\"orbit-core\"><strong>" + n + "</strong><span>" + H("orbitCore") + "</span></div>";
    // Runs over all the catalogue's families, not only those with included tools, so the ring
    // looks the same in a small build. The limit of 15 matches the generated style rules, which
    // set an angle for data-orbit 1 to 15; a sixteenth item would have none.
    for (std::size_t i = 0; i < x.c.families.size() && i < 15; ++i) {
        const Family& f = x.c.families[i];
        m += "<span class=\"orbit-item\" data-orbit=\"" + std::to_string(i + 1) + "\" data-fam=\"" + f.id + "\">" + familyIcon(f, "fam-ico") + "</span>";
    }
    m += "</div></section>\n";
    m += "<p id=\"empty\" class=\"lead\" hidden>" + esc(x.p(loc)["labels"]["rien"].get<std::string>()) + "</p>\n";

    m += "<section class=\"promises\" aria-label=\"" + H("promisesTitle") + "\">";
    for (const json& pr : hp["promises"])
        m += "<div class=\"promise\"><h2>" + esc(pr["titre"].get<std::string>()) + "</h2><p>" + esc(pr["texte"].get<std::string>()) + "</p></div>";
    m += "</section>\n";
    m += "<section class=\"workspace\"><p class=\"eyebrow\">" + H("workspaceEyebrow") + "</p><h2>" + H("workspaceTitle") + "</h2><p>" + H("workspaceText") +
         "</p><a class=\"ghost-link\" href=\"" + l.prefix + "/compte\">" + H("workspaceLink") + " <span aria-hidden=\"true\">↗</span></a></section>\n";

    std::string intents;
    // Tools are named by French slug, and the same slug is the key of the card's phrase in each
    // locale's texts. One that is missing or not in this build is passed over, and without any
    // card the section disappears.
    for (const char* slug : {"compresser-image", "fusionner-pdf", "generer-qr-code", "formater-json"}) {
        const Tool* t = x.c.toolBySlug(slug);
        if (!t || !x.included(t)) continue;
        intents += "<a class=\"intent-card\" data-fam=\"" + t->family + "\" href=\"" + x.toolRoute(*t, l) + "\">" + familyIcon(x.c.family(t->family), "tool-ico") +
                   "<span class=\"intent-text\">" + esc(hp["intents"][slug].get<std::string>()) + "</span><span class=\"n\">" + esc(t->text.at(loc).nom) +
                   "</span></a>";
    }
    if (!intents.empty()) m += "<section class=\"intents\"><h2>" + H("intentsTitle") + "</h2><div class=\"intent-grid\">" + intents + "</div></section>\n";

    std::string showcase;
    for (const Tool* t : x.tools)
        if (t->showcase) showcase += card(x, *t, l);
    // The id "gratuits" is the target of the hero's second link, so the two must change together.
    if (!showcase.empty())
        m += "<section id=\"gratuits\" class=\"showcase\"><div class=\"cat-sub\"><h2>" + H("showcaseTitle") + "</h2><p class=\"lead\">" + H("showcaseLead") +
             "</p></div><div class=\"grid\">" + showcase + "</div></section>\n";

    const std::string desc = fill(hp["description"].get<std::string>(), {{"n", n}});
    return page(x, l, head(x, l, hp["titre"].get<std::string>(), desc, route, ld), "", m);
}

// ---- informational pages ------------------------------------------------------------------

std::string sections(const json& list) {
    // Turns a list of {h2, paragraphes} objects into sections. The texts are escaped, so the JSON
    // cannot carry markup.
    std::string m;
    for (const json& s : list) {
        m += "<section><h2>" + esc(s["h2"].get<std::string>()) + "</h2>";
        for (const json& p : s["paragraphes"]) m += "<p>" + esc(p.get<std::string>()) + "</p>";
        m += "</section>";
    }
    return m;
}

// One downloadable package. `systeme` goes into the page as data-systeme, while `key` selects the
// package's texts; the two Windows packages share the first and differ in the second.
struct Download {
    const char* systeme;
    const char* key;
    const char* file;
    int sizeMb;
};
// Version numbers and sizes are fixed here, so a new release means editing the file names and
// sizes together. Each key needs an entry under "paquets" in the texts of all locales.
constexpr Download kDownloads[] = {
    {"mac-arm", "mac-arm", "Quorix-1.0.1-arm64.dmg", 52}, {"mac-intel", "mac-intel", "Quorix-1.0.1-x64.dmg", 54},
    {"windows", "windows", "Quorix-1.0.1-setup.exe", 48}, {"windows", "windows-msi", "Quorix-1.0.1.msi", 49},
    {"linux-deb", "linux-deb", "quorix_1.0.1_amd64.deb", 47}, {"linux-appimage", "linux-appimage", "Quorix-1.0.1-x86_64.AppImage", 51},
};

// Builds the plain pages. `kind` is at once the last part of the route and the key of the page's
// texts, so "soutenir" gives "/en/soutenir" in English. Three kinds have their own layout; any
// other is written as titled sections.
std::string infoPage(const Ctx& x, const std::string& kind, const Locale& l) {
    const std::string loc = l.code;
    const json& pg = x.p(loc)["pages"][kind];
    const RouteFn route = [&](const Locale& o) { return o.prefix + "/" + kind; };
    std::string m = crumbTo(x, l, pg["h1"].get<std::string>());
    m += "<h1>" + esc(pg["h1"].get<std::string>()) + "</h1>\n";
    if (pg.contains("chapo")) m += "<p class=\"lead\">" + esc(pg["chapo"].get<std::string>()) + "</p>\n";
    if (kind == "abonnement") {
        m += "<div class=\"plans\">";
        for (const json& plan : pg["plans"]) {
            m += "<article class=\"plan\"><h2>" + esc(plan["nom"].get<std::string>()) + "</h2><p class=\"price\">" + esc(pg["prix"].get<std::string>()) + "</p><ul>";
            for (const json& note : plan["notes"]) m += "<li>" + esc(note.get<std::string>()) + "</li>";
            m += "</ul></article>";
        }
        m += "</div><p class=\"note\">" + esc(pg["note"].get<std::string>()) + "</p>\n";
    } else if (kind == "telecharger") {
        m += "<div class=\"downloads\">";
        for (const auto& d : kDownloads) {
            const json& pk = pg["paquets"][d.key];
            m += "<article class=\"dl\" data-systeme=\"" + std::string(d.systeme) + "\"><h2>" + esc(pk["nom"].get<std::string>()) + "</h2><p>" +
                 esc(pk["detail"].get<std::string>()) + "</p><p class=\"dl-action\"><a class=\"cta\" href=\"" + esc(x.o.downloadHost + "/" + d.file) + "\">" +
                 esc(pg["bouton"].get<std::string>()) + "</a> <span class=\"dl-size\">" +
                 esc(fill(pg["taille"].get<std::string>(), {{"size", std::to_string(d.sizeMb)}})) + "</span></p></article>";
        }
        m += "</div>\n";
    } else if (kind == "compte") {
        // Assigns instead of appending: the account page drops the breadcrumb, the heading and the
        // lead built above. Its empty elements are left for a script to fill, and the account
        // origin is handed over in an attribute.
        m = "<section id=\"account-app\" class=\"account-app\" data-account-origin=\"" + esc(x.o.accountOrigin) + "\"><h1>" + esc(pg["h1"].get<std::string>()) +
            "</h1><p class=\"account-lead\"></p><p class=\"account-status\" role=\"status\" aria-live=\"polite\"></p><div class=\"account-body\"></div></section>\n"
            "<noscript><p class=\"err\">" + esc(pg["noscript"].get<std::string>()) + "</p></noscript>\n";
    } else {
        m += "<div class=\"prose\">" + sections(pg["sections"]) + "</div>\n";
    }
    return page(x, l, head(x, l, pg["titre"].get<std::string>(), pg["description"].get<std::string>(), route, {}), "", m);
}

// Built from the French texts only. generateSite writes it once, as 404.html at the root, outside
// the loop over the locales.
std::string notFoundPage(const Ctx& x) {
    const Locale& l = localeOf("fr");
    const json& pg = x.p("fr")["pages"]["404"];
    const RouteFn route = [](const Locale& o) { return o.prefix + "/404"; };
    std::string m = "<div class=\"not-found\"><h1>" + esc(pg["h1"].get<std::string>()) + "</h1><p class=\"lead\">" + esc(pg["chapo"].get<std::string>()) +
                    "</p><a class=\"cta\" href=\"/tous-les-outils\">" + esc(pg["cta"].get<std::string>()) + "</a></div>\n";
    return page(x, l, head(x, l, pg["titre"].get<std::string>(), pg["description"].get<std::string>(), route, {}), "", m);
}

// ---- companions ----------------------------------------------------------------------------------

std::string manifest(const Ctx& x) {
    // The web app manifest, the same file for all locales, with French texts. Start address and
    // scope are both "/", so the installed app covers the pages of the other locales too. In these
    // nested braces, a list of pairs that each start with a text becomes an object; other lists
    // become arrays.
    json m = {
        {"name", "Quorix — outils en ligne"}, {"short_name", "Quorix"}, {"description", x.s("fr", "manifestDescription")},
        {"id", "/"}, {"start_url", "/"}, {"scope", "/"}, {"display", "standalone"},
        {"display_override", {"window-controls-overlay", "standalone", "minimal-ui"}},
        {"background_color", "#f4f6fb"}, {"theme_color", "#0d8a68"}, {"lang", "fr"}, {"dir", "ltr"},
        {"categories", {"productivity", "utilities"}},
        {"icons", {{{"src", "/icons/quorix-192.png"}, {"sizes", "192x192"}, {"type", "image/png"}, {"purpose", "any"}},
                   {{"src", "/icons/quorix-512.png"}, {"sizes", "512x512"}, {"type", "image/png"}, {"purpose", "any"}},
                   {{"src", "/icons/quorix-maskable-512.png"}, {"sizes", "512x512"}, {"type", "image/png"}, {"purpose", "maskable"}}}},
        {"shortcuts", {{{"name", "Tous les outils"}, {"short_name", "Outils"}, {"url", "/tous-les-outils"}},
                       {{"name", "Espace documentaire"}, {"short_name", "Espace"}, {"url", "/compte"}}}},
    };
    return m.dump(2) + "\n";
}

std::string sitemap(const Ctx& x) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\" "
                    "xmlns:xhtml=\"http://www.w3.org/1999/xhtml\">\n";
    // Writes one page in all its locales: six url entries, each listing the same six alternates.
    // Ten tools therefore add sixty entries. The route is used at once and not kept, so the
    // lambdas below can safely refer to their loop variables.
    auto group = [&](const RouteFn& route, const char* priority) {
        for (const auto& code : alternateOrder()) {
            const Locale& l = localeOf(code);
            s += "<url><loc>" + esc(canonical(x, route(l))) + "</loc>";
            for (const auto& alt : alternateOrder())
                s += "<xhtml:link rel=\"alternate\" hreflang=\"" + localeOf(alt).lang + "\" href=\"" + esc(canonical(x, route(localeOf(alt)))) + "\"/>";
            s += "<changefreq>weekly</changefreq><priority>" + std::string(priority) + "</priority></url>\n";
        }
    };
    group([](const Locale& l) { return homeRoute(l); }, "1.0");
    for (const Tool* t : x.tools) group([&](const Locale& l) { return x.toolRoute(*t, l); }, "0.9");
    for (const Family* f : x.families) group([&](const Locale& l) { return l.prefix + "/c/" + f->id; }, "0.8");
    group([](const Locale& l) { return l.prefix + "/tous-les-outils"; }, "0.8");
    group([](const Locale& l) { return l.prefix + "/abonnement"; }, "0.7");
    group([](const Locale& l) { return l.prefix + "/soutenir"; }, "0.4");
    group([](const Locale& l) { return l.prefix + "/confidentialite"; }, "0.3");
    group([](const Locale& l) { return l.prefix + "/mentions-legales"; }, "0.3");
    return s + "</urlset>\n";
}

// Writes the locale's search data as a JavaScript module. Entries follow searchOrder and not
// catalogue order, so the order of the ranks is already in the file. The slugs there come from the
// catalogue's own tools, so the lookup finds each of them; those outside this build are skipped.
std::string searchIndex(const Ctx& x, const Locale& l) {
    json entries = json::array();
    for (const auto& slug : x.c.searchOrder) {
        const Tool* t = x.c.toolBySlug(slug);
        if (!x.included(t)) continue;
        const auto& tx = t->text.at(l.code);
        entries.push_back({{"slug", tx.slug}, {"href", x.toolRoute(*t, l)}, {"nom", tx.nom}, {"desc", tx.carte}, {"cles", tx.cles},
                           {"famille", x.c.family(t->family).label.at(l.code)}});
    }
    return "/* Index de recherche — engendré, ne pas modifier à la main. */\nexport const OUTILS = " + entries.dump() + ";\n";
}

// The result is both hashed for the version and written as a file, so two calls must give the same
// bytes. They do, as the modules come from a sorted map. A module without texts in this locale is
// left out of the table.
std::string moduleStrings(const Ctx& x, const Locale& l) {
    json table = json::object();
    for (const auto& [module, byLocale] : x.c.moduleStrings)
        if (byLocale.contains(l.code) && !byLocale[l.code].empty()) table[module] = byLocale[l.code];
    return "// Textes des modules — " + l.code + "\nglobalThis.QUORIX_I18N_MODULE = " + table.dump() + ";\n";
}

// Turns a route into the path of its file: "/" gives "index.html", "/en/" gives "en/index.html"
// and "/en/compte" gives "en/compte/index.html". The route must not be empty, since its first
// character is dropped and its last one read.
std::string key(const std::string& route) { return route.substr(1) + (route.back() == '/' ? "" : "/") + "index.html"; }

}  // namespace

// Picks the tools whose view module exists, or all of them with allTools, in catalogue order. The
// pointers aim into `c`, which must stay unchanged while they are in use.
std::vector<const Tool*> includedTools(const Catalogue& c, const GenOptions& o) {
    std::vector<const Tool*> out;
    for (const auto& t : c.tools)
        if (o.allTools || o.views.count(t.impl)) out.push_back(&t);
    return out;
}

// Builds the whole site in memory and writes nothing to disk. The order matters: tools, then
// families, then the versions of the text tables, and only then the pages that read all three. A
// missing text or a misplaced nonce token throws, so the caller receives either all files or none.
std::vector<OutFile> generateSite(const Catalogue& c, const GenOptions& o) {
    Ctx x{c, o, includedTools(c, o), {}, {}};
    for (const Tool* t : x.tools) x.byFamily[t->family].push_back(t);
    // Needs byFamily filled first, and keeps the catalogue's display order. A family without an
    // included tool gets no page, no menu entry and no footer column.
    for (const auto& f : c.families)
        if (x.byFamily.count(f.id)) x.families.push_back(&f);

    for (const auto& l : locales()) {
        core::Sha256 h;
        // Hashes exactly the text that is written below as i18n-modules/<locale>.js, so the
        // address in the pages changes only when that file does.
        h.update(moduleStrings(x, l));
        x.stringsVersion[l.code] = core::toHex(h.finish()).substr(0, 12);
    }

    std::vector<OutFile> out;
    for (const auto& l : locales()) {
        out.push_back({key(homeRoute(l)), homePage(x, l)});
        for (const Tool* t : x.tools) out.push_back({key(x.toolRoute(*t, l)), toolPage(x, *t, l)});
        for (const Family* f : x.families) out.push_back({key(l.prefix + "/c/" + f->id), familyPage(x, *f, l)});
        out.push_back({key(l.prefix + "/tous-les-outils"), allToolsPage(x, l)});
        for (const char* kind : {"abonnement", "compte", "telecharger", "soutenir", "confidentialite", "mentions-legales"})
            out.push_back({key(l.prefix + "/" + kind), infoPage(x, kind, l)});
        out.push_back({"recherche/" + l.code + ".js", searchIndex(x, l)});
        out.push_back({"i18n-modules/" + l.code + ".js", moduleStrings(x, l)});
    }
    out.push_back({"404.html", notFoundPage(x)});
    out.push_back({"manifest.webmanifest", manifest(x)});
    out.push_back({"sitemap.xml", sitemap(x)});
    out.push_back({"robots.txt", "User-agent: *\nAllow: /\nSitemap: " + o.origin + "/sitemap.xml\n"});
    // A static host draws no nonce: the web policy allows the pages' inline script and
    // style by their digests (the JSON-LD blocks are data and need none).
    std::vector<std::string> scripts = o.scripts;
    // o.scripts holds only the service worker and the modules under /tools/. The two scripts
    // written for each locale are added here, so that the host rules are given them as well.
    for (const auto& l : locales()) {
        scripts.push_back("/recherche/" + l.code);
        scripts.push_back("/i18n-modules/" + l.code);
    }
    std::sort(scripts.begin(), scripts.end());
    // These digests are valid only because head writes both texts unchanged. A change to how it
    // writes the style or the rules has to be matched here.
    out.push_back({"_headers", shell::webHostRules({{digestSource(kSpeculationRules)}, {digestSource(o.css)}}, scripts)});

    // The nonce token may stand only as the style element's nonce: anywhere else, the
    // shell would turn page content into a policy source.
    const std::string token(shell::kStyleNoncePlaceholder);
    for (const auto& f : out) {
        // The length test comes first because the subtraction would wrap around for a path shorter
        // than ".html".
        if (f.path.size() < 5 || f.path.substr(f.path.size() - 5) != ".html") continue;
        const std::string expected = "<style nonce=\"" + token + "\">";
        const auto first = f.bytes.find(token);
        // `first - 14` steps back over `<style nonce="`, which is 14 characters long, so the
        // comparison covers the whole opening tag. The second find makes sure that the token
        // occurs only once, and the last test that the script token does not occur at all.
        if (first == std::string::npos || f.bytes.find(token, first + 1) != std::string::npos ||
            f.bytes.compare(first - 14, expected.size(), expected) != 0 ||
            f.bytes.find(shell::kScriptNoncePlaceholder) != std::string::npos)
            throw CatalogueError(f.path + ": the style-nonce token must appear once, as the style element's nonce");
    }
    return out;
}

// Removes the nonce attribute, so `<style nonce="…">` becomes `<style>`. The text inside the
// element stays as it was, which keeps the style digest in the host rules valid.
std::string forStaticHost(std::string page) {
    const std::string attribute = " nonce=\"" + std::string(shell::kStyleNoncePlaceholder) + "\"";
    // `at` does not move after an erase, because the text that followed now starts at that
    // position and is searched next. Each round removes a match, so the loop ends.
    for (std::size_t at = 0; (at = page.find(attribute, at)) != std::string::npos;) page.erase(at, attribute.size());
    return page;
}

}  // namespace quorix::site
