/*
 * Generates the site in memory from the real catalogue and checks the resulting files as text:
 * routes, policy digests, links, script order, sitemap, search index and module addresses. Most
 * tests read one shared full site, built on first use; those that need other options or a changed
 * catalogue generate their own. The module tests work on small maps of source text instead and
 * need no catalogue. Expected totals are tied to the catalogue's content, so adding a tool, a
 * family or a locale moves several of them together.
 */
#include "base64.h"
#include "catalogue.h"
#include "security.h"
#include "sha256.h"
#include "site_gen.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace quorix::site {
namespace {

// The real catalogue, read once.
const Catalogue& catalogue() {
    // Loaded on the first call, whichever test makes it, then shared by const reference. A test
    // that needs different content has to change a copy.
    static const Catalogue c = loadCatalogue(QUORIX_SITE_DIR, QUORIX_TOOLS_DIR);
    return c;
}

using Files = std::map<std::string, std::string>;

// Takes the options by value because it sets the stylesheet itself. Files are keyed by path, so if
// two came out under the same path the later one would replace the earlier and lower the counts.
Files generate(GenOptions o) {
    o.css = "body{}";
    Files out;
    for (auto& f : generateSite(catalogue(), o)) out[f.path] = std::move(f.bytes);
    return out;
}

const Files& everything() {
    // The lambda lets the options be filled in and the result still be const. With allTools set,
    // tools appear without being named in views.
    static const Files files = [] {
        GenOptions o;
        o.allTools = true;
        return generate(o);
    }();
    return files;
}

// Counts occurrences that do not overlap, moving on by the needle's length after each hit. The
// needle must therefore not be empty, or the search would stay in place.
std::size_t count(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(needle, at)) != std::string::npos; at += needle.size()) ++n;
    return n;
}

// Returns the first capture group of each match, in text order, so the pattern needs at least one
// group. The regex is a named local because the iterators refer to it for as long as they run.
std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> out;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) out.push_back((*it)[1]);
    return out;
}

TEST(Generator, RouteTable) {
    const Files& f = everything();
    std::size_t pages = 0;
    for (const auto& [path, _] : f) pages += path.size() > 5 && path.ends_with(".html");
    // With six locales: 151 tools give 906 pages, 15 families 90, the home page 6 and seven fixed
    // pages 42, which makes 1044; the single 404 page brings it to 1045.
    EXPECT_EQ(pages, 1045u);
    for (const char* path : {"index.html", "en/index.html", "ar/index.html", "calcul-tva/index.html", "en/vat-calculator/index.html",
                             "ar/hisab-daribat-alqima-almudafa/index.html", "c/finance/index.html", "en/c/pdf/index.html",
                             "de/tous-les-outils/index.html", "pt/abonnement/index.html", "es/compte/index.html", "ar/telecharger/index.html",
                             "en/soutenir/index.html", "de/confidentialite/index.html", "ar/mentions-legales/index.html", "404.html",
                             "manifest.webmanifest", "sitemap.xml", "robots.txt", "_headers", "recherche/ar.js", "i18n-modules/de.js"})
        EXPECT_TRUE(f.count(path)) << path;
    // The 404 page exists once, at the root, with no copy per locale.
    EXPECT_FALSE(f.count("en/404.html"));
}

// Builds a digest source as a content security policy writes it: the SHA-256 of the text in
// base64, between single quotes. A browser hashes the exact content of the element, so one changed
// space gives another digest.
std::string digestSource(const std::string& text) {
    core::Sha256 h;
    h.update(text);
    const auto d = h.finish();
    return "'sha256-" + core::base64Encode(d.data(), d.size()) + "'";
}

TEST(Generator, StaticPagesRunUnderTheWebPolicy) {
    // What a page holds inline and runs (its style, its speculation rules) is allowed by
    // the web policy's digests, on the page as a static host serves it; JSON-LD is data.
    const Files& f = everything();
    const std::string rules = f.at("_headers");
    // Cuts from the first policy line of the rules to its line end. That is the rule for all
    // paths; the narrower policy for /sw comes later in the file and is not looked at.
    const std::string policy = rules.substr(rules.find("content-security-policy: "), rules.find('\n', rules.find("content-security-policy: ")) -
                                                                                       rules.find("content-security-policy: "));
    for (const char* path : {"index.html", "ar/hisab-daribat-alqima-almudafa/index.html", "en/c/pdf/index.html", "404.html"}) {
        SCOPED_TRACE(path);
        // The conversion takes the nonce placeholder out, which leaves the bare style tag that the
        // next pattern looks for.
        const std::string page = forStaticHost(f.at(path));
        EXPECT_EQ(page.find(std::string(shell::kStyleNoncePlaceholder)), std::string::npos);
        const auto styles = matches(page, "<style>([^<]*)</style>");
        ASSERT_EQ(styles.size(), 1u);
        // The style digest has to come directly after 'self', while the script digest below may
        // stand anywhere in the policy.
        EXPECT_NE(policy.find("style-src 'self' " + digestSource(styles[0])), std::string::npos) << policy;
        const auto scripts = matches(page, "<script type=\"speculationrules\">([^<]*)</script>");
        ASSERT_EQ(scripts.size(), 1u);
        EXPECT_NE(policy.find(digestSource(scripts[0])), std::string::npos);
        EXPECT_EQ(count(page, "<script>"), 0u) << "an inline script the policy does not know";
    }
    EXPECT_NE(policy.find("script-src 'self' 'wasm-unsafe-eval' 'sha256-"), std::string::npos);
    EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos);
}

TEST(Generator, ArabicToolPageAndAlternates) {
    const std::string& p = everything().at("ar/hisab-daribat-alqima-almudafa/index.html");
    EXPECT_NE(p.find("<html lang=\"ar\" dir=\"rtl\" data-locale=\"ar\""), std::string::npos);
    const auto langs = matches(p, "hreflang=\"([^\"]+)\" href=\"https://quorix.app[^\"]*\">");
    // The order counts as well as the set: six locales, then x-default, which points to the French
    // address as the next check shows.
    EXPECT_EQ(langs, (std::vector<std::string>{"fr-FR", "en", "es-ES", "ar", "pt-PT", "de-DE", "x-default"}));
    EXPECT_NE(p.find("<link rel=\"alternate\" hreflang=\"x-default\" href=\"https://quorix.app/calcul-tva\">"), std::string::npos);
    EXPECT_NE(p.find("<link rel=\"canonical\" href=\"https://quorix.app/ar/hisab-daribat-alqima-almudafa\">"), std::string::npos);
    EXPECT_TRUE(std::regex_search(p, std::regex("<div id=\"tool\" data-impl=\"vat-calc\" data-locale=\"ar\" data-v=\"[0-9a-f]{1,12}\">")));
}

TEST(Generator, EnglishFamilyPageBreadcrumb) {
    const std::string& p = everything().at("en/c/pdf/index.html");
    // Keeps 300 characters from the breadcrumb's start, so a link to the English home page
    // elsewhere on the page cannot satisfy the check.
    const auto crumb = p.substr(p.find("<nav class=\"crumb\""), 300);
    EXPECT_NE(crumb.find("><a href=\"/en/\">"), std::string::npos) << crumb;
    EXPECT_NE(p.find("<body data-fam=\"pdf\">"), std::string::npos);
}

TEST(Generator, ToolPageScriptOrder) {
    for (const auto& [path, p] : everything()) {
        const auto tool = p.find("<div id=\"tool\"");
        // Pages without a tool container, and files that are not pages, have nothing to order
        // here.
        if (tool == std::string::npos) continue;
        const std::regex re("<div id=\"tool\" data-impl=\"([^\"]+)\" data-locale=\"([a-z]+)\" data-v=\"([0-9a-f]{1,12})\"");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(p, m, re)) << path;
        std::smatch strings, module, amorce;
        // The locale captured from the container selects the strings module, so a page that loads
        // another locale's strings fails.
        ASSERT_TRUE(std::regex_search(p, strings, std::regex("<script type=\"module\" src=\"/i18n-modules/" + m[2].str() + "\\?v=[0-9a-f]{12}\"></script>"))) << path;
        // The page's loader mounts the view the container names, at the address it gives.
        ASSERT_TRUE(std::regex_search(p, module, std::regex("<script type=\"module\" src=\"/tools/_outil\\?v=[0-9a-f]{1,12}\"></script>"))) << path;
        ASSERT_TRUE(std::regex_search(p, amorce, std::regex("<script type=\"module\" src=\"/tools/_amorce\\?v=[0-9a-f]{1,12}\">"))) << path;
        // Module scripts without async run in document order once the page is parsed. The strings
        // therefore have to stand before the loader that mounts the view, and both come after the
        // container.
        EXPECT_LT(tool, std::size_t(strings.position())) << path;
        EXPECT_LT(strings.position(), module.position()) << path;
        EXPECT_LT(std::size_t(amorce.position()), p.find("</head>")) << path;
    }
}

TEST(Generator, FooterListsSixToolsPerFamily) {
    const std::string& p = everything().at("index.html");
    const auto footer = p.substr(p.find("<footer"));
    for (const auto& fam : catalogue().families) {
        const auto at = footer.find("<div class=\"foot-col\" data-fam=\"" + fam.id + "\">");
        ASSERT_NE(at, std::string::npos) << fam.id;
        // The column ends at the first closing div, so this holds as long as a column contains no
        // nested div.
        const auto col = footer.substr(at, footer.find("</div>", at) - at);
        // Six is also the size of the smallest family in the catalogue, so each family can fill
        // its column.
        EXPECT_EQ(count(col, "<li>"), 6u) << fam.id;
    }
}

TEST(Generator, Sitemap) {
    const std::string& s = everything().at("sitemap.xml");
    const auto locs = matches(s, "<loc>([^<]+)</loc>");
    // The 1045 pages less the 404 page and the account and download pages in six locales: 1045 - 1
    // - 12 = 1032.
    ASSERT_EQ(locs.size(), 1032u);
    EXPECT_EQ(std::vector<std::string>(locs.begin(), locs.begin() + 6),
              (std::vector<std::string>{"https://quorix.app/", "https://quorix.app/en/", "https://quorix.app/es/", "https://quorix.app/ar/",
                                        "https://quorix.app/pt/", "https://quorix.app/de/"}));
    for (const auto& loc : locs) {
        EXPECT_EQ(loc.find("404"), std::string::npos) << loc;
        EXPECT_FALSE(loc.ends_with("/compte")) << loc;
        EXPECT_FALSE(loc.ends_with("/telecharger")) << loc;
    }
    // Six alternates for each address, 6192 in all.
    EXPECT_EQ(count(s, "<xhtml:link "), 6u * 1032u);
}

TEST(Generator, NonceTokenOnlyInTheStyleElement) {
    // Content that spells the token is escaped like any other text.
    Catalogue c = catalogue();
    // Changes the copy, so the shared catalogue keeps its text for the other tests. The views list
    // below names this tool, which gives its page a place in the output.
    c.tools.front().text["fr"].chapo = std::string("Essai ") + std::string(shell::kStyleNoncePlaceholder);
    GenOptions o;
    o.css = "body{}";
    o.views = {c.tools.front().impl};
    for (const auto& f : generateSite(c, o))
        if (f.path.ends_with(".html")) {
            // Exactly one occurrence, the one in the style element: a description written out
            // unescaped would add a second.
            EXPECT_EQ(count(f.bytes, std::string(shell::kStyleNoncePlaceholder)), 1u) << f.path;
            EXPECT_NE(f.bytes.find("<style nonce=\"" + std::string(shell::kStyleNoncePlaceholder) + "\">"), std::string::npos);
        }
}

TEST(Generator, OnlyToolsWithAViewAppear) {
    GenOptions o;
    o.views = {"vat-calc"};
    const Files f = generate(o);
    EXPECT_TRUE(f.count("calcul-tva/index.html"));
    EXPECT_FALSE(f.count("calcul-pourcentage/index.html"));
    EXPECT_TRUE(f.count("c/finance/index.html"));
    EXPECT_FALSE(f.count("c/pdf/index.html"));
    const std::string& home = f.at("index.html");
    EXPECT_NE(home.find("<p class=\"count\">1 outil</p>"), std::string::npos);
    EXPECT_EQ(count(home, "class=\"fam-card\""), 1u);
    // Eight addresses in six locales, 48 in all: the home page, the one tool, its family and the
    // five fixed pages that the sitemap lists.
    EXPECT_EQ(matches(f.at("sitemap.xml"), "<loc>([^<]+)</loc>").size(), 6u + 6u + 6u + 6u + 6u + 6u + 6u + 6u);
    EXPECT_EQ(count(f.at("recherche/fr.js"), "\"slug\":"), 1u);
    // Nothing at all: still a whole site, with no tool.
    const Files none = generate(GenOptions{});
    EXPECT_NE(none.at("index.html").find("<p class=\"count\">0 outils</p>"), std::string::npos);
}

TEST(Generator, ToolPagesPreloadTheirModules) {
    GenOptions o;
    o.views = {"vat-calc"};
    // Preloads are keyed by the view's name, and the three addresses cover a module with a
    // version, one without, and a binary.
    o.preloads["vat-calc"] = {"/tools/_ui?v=21", "/tools/_engine-everyday", "/tools/_engine-everyday.wasm"};
    const Files f = generate(o);
    const std::string& p = f.at("en/vat-calculator/index.html");
    const auto head = p.substr(0, p.find("</head>"));
    EXPECT_LT(head.find("speculationrules"), head.find("<link rel=\"modulepreload\" href=\"/tools/_ui?v=21\">"));
    EXPECT_NE(head.find("<link rel=\"modulepreload\" href=\"/tools/_engine-everyday\">"), std::string::npos);
    // The binary as the glue fetches it, so that the preloaded response is the one used.
    EXPECT_NE(head.find("<link rel=\"preload\" href=\"/tools/_engine-everyday.wasm\" as=\"fetch\" type=\"application/wasm\" crossorigin>"),
              std::string::npos);
    // The home page mounts no tool, so it preloads no module.
    EXPECT_EQ(f.at("index.html").find("modulepreload"), std::string::npos);
}

TEST(Generator, ViewPreloadsFollowTheSharedModulesImports) {
    // A view that reaches _calc and _note only through _chantier still preloads them; a cycle
    // between base modules ends, and each URL comes once.
    const std::map<std::string, std::string> base{
        {"_ui", "export const x = 1;"},
        {"_chantier", "import { a } from './_calc?v=3';\nimport { b } from './_note?v=2';\nimport { c } from './_ui?v=21';"},
        {"_calc", "import { d } from './_chantier?v=4';"},
        {"_note", ""}};
    const std::string view = "import { u } from './_ui?v=21';\nimport { k } from './_chantier?v=4';\n"
                             "const moteur = chargerMoteur('building', T);";
    // The view gives _ui and _chantier; _chantier then adds _calc and _note, and its own import of
    // _ui is already listed. _calc leads back to _chantier, where the walk stops. The engine named
    // in the chargerMoteur call comes last, as its glue and its binary.
    EXPECT_EQ(viewPreloads(view, base),
              (std::vector<std::string>{"/tools/_ui?v=21", "/tools/_chantier?v=4", "/tools/_calc?v=3", "/tools/_note?v=2",
                                        "/tools/_engine-building", "/tools/_engine-building.wasm"}));
    EXPECT_TRUE(viewPreloads("export default 1;", base).empty());
}

TEST(Generator, ModuleAddressesFollowTheirContentAndWhatTheyImport) {
    const std::map<std::string, std::string> sources{
        {"_ui", "export const x = 1;"},
        {"_calc", "import { x } from './_ui?v=21';\nexport const y = 2;"},
        {"vat-calc", "import { y } from './_calc';\n// import { z } from './_calc';\nconst m = import('./_ui');\n"
                     "import { e } from './_absent';"}};
    // versionModules rewrites the map it is given and returns the digests, so it works on a copy
    // and the sources stay as written for the second run.
    auto modules = sources;
    const auto digests = versionModules(modules);
    ASSERT_EQ(digests.size(), 3u);
    for (const auto& [name, d] : digests) EXPECT_TRUE(std::regex_match(d, std::regex("[0-9a-f]{12}"))) << name;
    // Imports of the set carry the imported module's digest; a comment and a module outside
    // the set are left as written.
    EXPECT_EQ(modules.at("_calc"), "import { x } from './_ui?v=" + digests.at("_ui") + "';\nexport const y = 2;");
    // Covers four forms at once: a static import, a commented one, a dynamic one and a module
    // outside the set. In _calc above, the old ?v=21 is replaced, not added to.
    EXPECT_EQ(modules.at("vat-calc"), "import { y } from './_calc?v=" + digests.at("_calc") + "';\n// import { z } from './_calc';\n"
                                      "const m = import('./_ui?v=" + digests.at("_ui") + "');\nimport { e } from './_absent';");
    // A change in _ui reaches the address of every module that leads to it.
    auto changed = sources;
    // Only _ui is edited. Its new digest changes the address written in _calc, whose new text
    // changes its digest in turn, and so on to vat-calc.
    changed["_ui"] = "export const x = 3;";
    const auto after = versionModules(changed);
    for (const char* name : {"_ui", "_calc", "vat-calc"}) EXPECT_NE(after.at(name), digests.at(name)) << name;
    // No digest can cover a cycle.
    std::map<std::string, std::string> cycle{{"_a", "import { b } from './_b';"}, {"_b", "import { a } from './_a';"}};
    // Here _a would need the digest of _b, which needs that of _a. Collecting preloads can
    // tolerate a cycle because it only has to visit each module once.
    EXPECT_THROW(versionModules(cycle), CatalogueError);
}

TEST(Generator, SearchIndexFollowsItsOwnOrder) {
    const std::string& fr = everything().at("recherche/fr.js");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(fr.rfind("/* Index de recherche — engendré, ne pas modifier à la main. */\nexport const OUTILS = ", 0), 0u);
    const auto slugs = matches(fr, "\"slug\":\"([^\"]+)\"");
    EXPECT_EQ(slugs, catalogue().searchOrder);
    EXPECT_NE(everything().at("recherche/en.js").find("\"href\":\"/en/vat-calculator\""), std::string::npos);
}

TEST(Generator, CatalogueIsWhole) {
    const Catalogue& c = catalogue();
    EXPECT_EQ(c.tools.size(), 151u);
    std::map<std::string, int> perFamily;
    for (const auto& t : c.tools) ++perFamily[t.family];
    const std::map<std::string, int> expected = {{"quotidien", 15}, {"bureautique", 15}, {"pdf", 13}, {"finance", 13}, {"marketing", 12},
                                                 {"courriers", 10}, {"couture", 10}, {"dev", 10}, {"batiment", 9}, {"impression-3d", 8},
                                                 {"image", 8}, {"compta", 8}, {"musique", 7}, {"confidentialite", 7}, {"sante", 6}};
    // The family counts add up to the 151 tools above. A misspelt family would appear as an extra
    // key and fail the comparison.
    EXPECT_EQ(perFamily, expected);
    int showcase = 0;
    for (const auto& t : c.tools) showcase += t.showcase;
    EXPECT_EQ(showcase, 10);
}

}  // namespace
}  // namespace quorix::site
