/*
 * Tests how a request address becomes an answer: the address is cut down to a path, the path is
 * matched to a packed asset, and the asset goes out with its type, headers and, for a page, its
 * own nonces and policy. The fixture packs a small site in memory and passes it, with the settings
 * and a counting random source, to answerRequest through get(). Each test gets a new fixture, so
 * the counter restarts at 1 and bytes damaged by one test do not reach the next. The last tests
 * call processPage, requestPath and contentTypeFor directly, without a table.
 */
#include "app_scheme.h"

#include "fixtures.h"
#include "security.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace quorix::shell {
namespace {

using test::file;

// Deterministic nonces: each draw returns the next counter value.
class CountingRandom final : public RandomSource {
public:
    // Writes the counter low byte first and starts again every 8 bytes; the "% 8" also keeps the
    // shift below 64 bits. With next at 1, a 16-byte draw is 01, seven zeros, 01, seven zeros. A
    // failed draw leaves both the buffer and the counter as they were.
    bool fill(std::uint8_t* out, std::size_t size) override {
        if (failing) return false;
        for (std::size_t i = 0; i < size; ++i) out[i] = std::uint8_t(next >> (8 * (i % 8)));
        ++next;
        return true;
    }
    std::uint64_t next = 1;
    // When set, every draw is refused until it is cleared, which stands for a system without
    // randomness.
    bool failing = false;
};

const std::string kOrigin = "quorix://localhost";
const std::string kPh(kStyleNoncePlaceholder);

// Wraps the body in a page with exactly one style placeholder, so the tests can count on one nonce
// per page unless they build the text themselves.
std::string page(std::string_view body) {
    return "<!doctype html><html><head><style nonce=\"" + kPh + "\">p{}</style></head><body>" + std::string(body) +
           "</body></html>";
}

class AppScheme : public ::testing::Test {
protected:
    // The table's entries point into the packed image, so both live in the fixture. The binary
    // bodies give their length (8 and 16 bytes) because they hold NUL bytes, where a plain literal
    // would be cut short. The flag on "/tools/_ui" marks as a script a key that has no extension
    // to tell it.
    test::TableFixture fx{{
        file("/index.html", page("<script>var accueil = 1;</script>home")),
        file("/404.html", page("introuvable")),
        file("/calcul-tva/index.html", page("tva")),
        file("/c/finance/index.html", page("finance")),
        file("/résumé/index.html", page("résumé")),
        file("/double/index.html",
             "<!doctype html><style nonce=\"" + kPh + "\"></style><style nonce=\"" + kPh + "\"></style>"),
        file("/tools/_ui", "export const el = () => {};\n", true),
        file("/vendor/pdfjs/wasm/openjpeg.wasm", std::string("\0asm\1\0\0\0", 8)),
        file("/vendor/tesseract/tesseract-core.wasm.js", "var TesseractCore = {};\n"),
        file("/icons/quorix-192.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
        file("/icons/quorix.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"),
        file("/sitemap.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><urlset/>"),
        file("/recherche/fr", "[{\"t\":\"TVA\"}]"),
        file("/_headers", webHostRules()),
    }};
    // The policy is configured as text; each page's answer extends it with that page's nonces and
    // hashes, so the tests parse it back to compare sources.
    SchemeSettings settings{kOrigin, serializePolicy(desktopPolicy())};
    CountingRandom random;

    // All requests of one test draw from the same counter, so two loads of one page can be told
    // apart by their nonces.
    Response get(const std::string& url) { return answerRequest(url, fx.table, settings, random); }
};

// A path that matches nothing is answered with the home page and status 200, not 404, so servedKey
// is what tells a hit from a miss. The policy goes with pages, not with the text/html type:
// "/_headers" and "/recherche/fr" fall back to that type and still carry none.
TEST_F(AppScheme, RoutesAndTypes) {
    struct Case {
        const char* about;
        std::string url;
        const char* served;
        const char* type;
        bool policy;
    } cases[] = {
        {"root with slash", kOrigin + "/", "/index.html", "text/html", true},
        {"bare origin", kOrigin, "/index.html", "text/html", true},
        {"window page", kOrigin + "/index.html", "/index.html", "text/html", true},
        {"route without slash", kOrigin + "/calcul-tva", "/calcul-tva/index.html", "text/html", true},
        {"route with slash", kOrigin + "/calcul-tva/", "/calcul-tva/index.html", "text/html", true},
        {"route by file", kOrigin + "/calcul-tva/index.html", "/calcul-tva/index.html", "text/html", true},
        {"keys are case-sensitive", kOrigin + "/CALCUL-TVA", "/index.html", "text/html", true},
        {"family page", kOrigin + "/c/finance/", "/c/finance/index.html", "text/html", true},
        {"path + .html", kOrigin + "/404", "/404.html", "text/html", true},
        {"percent-encoded ASCII", kOrigin + "/calcul%2Dtva", "/calcul-tva/index.html", "text/html", true},
        {"percent-encoded UTF-8", kOrigin + "/r%C3%A9sum%C3%A9/", "/résumé/index.html", "text/html", true},
        {"invalid UTF-8 misses", kOrigin + "/calcul%FFtva", "/index.html", "text/html", true},
        {"module with query and fragment", kOrigin + "/tools/_ui?v=36#haut", "/tools/_ui", "text/javascript", false},
        {"fragment before a question mark", kOrigin + "/tools/_ui#a?b", "/tools/_ui", "text/javascript", false},
        {"compiled binary by signature", kOrigin + "/vendor/pdfjs/wasm/openjpeg.wasm", "/vendor/pdfjs/wasm/openjpeg.wasm", "application/wasm", false},
        {"engine core script", kOrigin + "/vendor/tesseract/tesseract-core.wasm.js", "/vendor/tesseract/tesseract-core.wasm.js", "text/javascript", false},
        {"icon by signature", kOrigin + "/icons/quorix-192.png", "/icons/quorix-192.png", "image/png", false},
        {"svg by extension", kOrigin + "/icons/quorix.svg", "/icons/quorix.svg", "image/svg+xml", false},
        {"sitemap as XML", kOrigin + "/sitemap.xml", "/sitemap.xml", "text/xml", false},
        {"extension-less data falls to the default", kOrigin + "/recherche/fr", "/recherche/fr", "text/html", false},
        {"missing image gets the home page", kOrigin + "/image.png", "/index.html", "text/html", true},
        {"rules file is served, not obeyed", kOrigin + "/_headers", "/_headers", "text/html", false},
        {"another origin has no path", "https://example.org/calcul-tva", "/index.html", "text/html", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.about);
        const Response r = get(c.url);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.servedKey, c.served);
        // ASSERT rather than EXPECT before each dereference: a missing header ends the test here
        // instead of reading through a null pointer.
        ASSERT_NE(r.header("Content-Type"), nullptr);
        EXPECT_EQ(*r.header("Content-Type"), c.type);
        ASSERT_NE(r.header("Access-Control-Allow-Origin"), nullptr);
        EXPECT_EQ(*r.header("Access-Control-Allow-Origin"), kOrigin);
        // Checked both ways: a page without a policy fails, and so does an asset that carries one.
        EXPECT_EQ(r.header("Content-Security-Policy") != nullptr, c.policy);
        ASSERT_NE(r.header("X-Content-Type-Options"), nullptr);
        EXPECT_EQ(*r.header("X-Content-Type-Options"), "nosniff");
        ASSERT_NE(r.header("Referrer-Policy"), nullptr);
        EXPECT_EQ(*r.header("Referrer-Policy"), "no-referrer");
        EXPECT_EQ(r.body.find(kPh), std::string::npos) << "placeholder left in the body";
    }
}

TEST_F(AppScheme, NonAssetBodiesAreServedUnchanged) {
    const Response r = get(kOrigin + "/_headers");
    EXPECT_EQ(r.body, webHostRules());
    // Serving the rules file attaches none of its headers.
    EXPECT_EQ(r.header("permissions-policy"), nullptr);
    EXPECT_EQ(r.header("cache-control"), nullptr);
}

// Collects the filled nonces in page order. Only 32 lower-case hex digits match, so the callers'
// size checks also cover the length and form of the nonce. The regex needs a name of its own
// because the iterator keeps a pointer to it.
std::vector<std::string> nonceAttributes(const std::string& body) {
    std::vector<std::string> out;
    std::regex re("nonce=\"([0-9a-f]{32})\"");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// Dereferences the header unchecked, so it is only for answers known to carry a policy.
PolicyDirectives policyOf(const Response& r) { return parsePolicy(*r.header("Content-Security-Policy")); }

// An absent directive and one without sources both give an empty list.
std::vector<std::string> sources(const PolicyDirectives& p, std::string_view name) {
    for (auto& [n, s] : p)
        if (n == name) return s;
    return {};
}

TEST_F(AppScheme, EachLoadCarriesAFreshNonceInHeaderAndPage) {
    const Response first = get(kOrigin + "/calcul-tva");
    const Response second = get(kOrigin + "/calcul-tva");
    std::string nonces[2];
    for (int i = 0; const Response* r : {&first, &second}) {
        const auto attrs = nonceAttributes(r->body);
        ASSERT_EQ(attrs.size(), 1u);
        const auto style = sources(policyOf(*r), "style-src");
        // The page and the header must carry the same nonce, or the browser would refuse the
        // style; the count of 1 also rules out a repeated source.
        EXPECT_EQ(std::count(style.begin(), style.end(), "'nonce-" + attrs[0] + "'"), 1);
        nonces[i++] = attrs[0];
    }
    EXPECT_NE(nonces[0], nonces[1]);
}

// Each placeholder takes a draw of its own, and the header lists the nonces in the order of the
// page. Comparing the whole list also shows that nothing else was added to style-src.
TEST_F(AppScheme, TwoPlaceholdersGetTwoNonces) {
    const Response r = get(kOrigin + "/double");
    const auto attrs = nonceAttributes(r.body);
    ASSERT_EQ(attrs.size(), 2u);
    EXPECT_NE(attrs[0], attrs[1]);
    const auto style = sources(policyOf(r), "style-src");
    EXPECT_EQ(style, (std::vector<std::string>{"'self'", "'nonce-" + attrs[0] + "'", "'nonce-" + attrs[1] + "'"}));
}

// Hashes cover the exact script text, final newline included, since a browser hashes what it
// receives. The order is the configured sources, then the page's inline script, then the scripts
// of the table; the whole list is compared, so an extra or misplaced source fails.
TEST_F(AppScheme, ScriptSourcesCarryPageThenGlobalHashes) {
    const Response r = get(kOrigin + "/");
    const auto script = sources(policyOf(r), "script-src");
    const std::vector<std::string> expected = {
        "'self'", "'wasm-unsafe-eval'",
        pack::scriptHash("var accueil = 1;"),                        // the page's inline script
        pack::scriptHash("export const el = () => {};\n"),           // /tools/_ui
        pack::scriptHash("var TesseractCore = {};\n"),               // vendored script
    };
    EXPECT_EQ(script, expected);
    // Every other directive is the configured one, untouched.
    const auto configured = desktopPolicy();
    // script-src and style-src are left out because hashes and nonces are added to them for each
    // answer.
    for (auto& [name, src] : configured)
        if (name != "script-src" && name != "style-src") {
            EXPECT_EQ(sources(policyOf(r), name), src) << name;
        }
}

// Without randomness the page is withheld altogether: the 503 has neither the page's text nor a
// policy, rather than going out with an unfilled placeholder.
TEST_F(AppScheme, NoPageWithoutItsNonce) {
    random.failing = true;
    const Response r = get(kOrigin + "/calcul-tva");
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.body.find("tva"), std::string::npos);
    EXPECT_EQ(r.header("Content-Security-Policy"), nullptr);
    // Assets that need no nonce are still served.
    EXPECT_EQ(get(kOrigin + "/tools/_ui").status, 200);
}

TEST_F(AppScheme, DamagedEntryIsAnErrorNotACrash) {
    const Asset* a = fx.table.find("/tools/_ui");
    ASSERT_NE(a, nullptr);
    // The entry's compressed bytes are a view into the image, so their distance from its start
    // tells where to write.
    const auto offset = std::size_t(a->compressed.data() - fx.image.data());
    // Overwriting in place keeps the image's size and address, so the table's views stay valid and
    // only this entry's content is spoilt.
    for (std::size_t i = 0; i < a->compressed.size(); ++i) fx.image[offset + i] = char(0xFF);
    const Response r = get(kOrigin + "/tools/_ui");
    EXPECT_EQ(r.status, 500);
    // The damage shows only when its own entry is asked for; the other entries are still served.
    EXPECT_EQ(get(kOrigin + "/").status, 200);
}

// A policy without script-src gets one at its end, starting with 'self' so that the site's own
// scripts still load beside the hashed ones. With no hash to add, none is created, and
// re-serialising drops the doubled space and the empty directive.
TEST(ProcessPage, CreatesMissingScriptDirective) {
    CountingRandom random;
    const std::vector<std::string_view> hashes = {"'sha256-AAAA'"};
    auto page = processPage("<p>no placeholder</p>", "default-src 'self'", hashes, random);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->policy, "default-src 'self'; script-src 'self' 'sha256-AAAA'");
    // Nothing to add: the policy is the configured one, re-serialised.
    page = processPage("<p/>", "default-src  'self' ;; img-src data:", {}, random);
    EXPECT_EQ(page->policy, "default-src 'self'; img-src data:");
}

TEST(ProcessPage, ScriptPlaceholdersGetNoncesBeforeHashes) {
    CountingRandom random;
    // Starting at 7 gives a nonce that the default start of 1 could not produce.
    random.next = 7;
    const std::string text = "<script nonce=\"" + std::string(kScriptNoncePlaceholder) + "\"></script>";
    const std::vector<std::string_view> hashes = {"'sha256-B'"};
    auto page = processPage(text, "script-src 'self'", hashes, random);
    ASSERT_TRUE(page);
    // 16 bytes of the source, in hexadecimal (the counter fills each half with 7).
    const std::string seven = "0700000000000000";
    // The low byte comes first, so 7 reads 07 then seven zero bytes, 16 digits in all; the 16-byte
    // draw repeats it to make 32.
    EXPECT_EQ(page->text, "<script nonce=\"" + seven + seven + "\"></script>");
    EXPECT_EQ(page->policy, "script-src 'self' 'nonce-" + seven + seven + "' 'sha256-B'");
}

// The origin, the query and a trailing slash are removed, so "/a/b/?x" gives "a/b". The bare
// origin and "/" give "index.html", but "//" gives an empty path. A broken escape stays as typed
// while valid ones beside it are decoded: "%41%zz" becomes "A%zz".
TEST(RequestPath, Steps) {
    struct Case {
        std::string url, path;
    } cases[] = {
        {"quorix://localhost", "index.html"},
        {"quorix://localhost/", "index.html"},
        {"quorix://localhost//", ""},
        {"quorix://localhost/a/b/?x", "a/b"},
        {"quorix://localhost/%", "%"},
        {"quorix://localhost/%4", "%4"},
        {"quorix://localhost/%41%zz", "A%zz"},
    };
    for (const auto& c : cases) EXPECT_EQ(requestPath(c.url, "quorix://localhost"), c.path) << c.url;
}

// The content can overrule the name: "a.js" holding a doctype is text/html, and an SVG is
// recognised after its XML prolog. A byte order mark and spaces before the doctype are skipped. An
// extension not known here, such as ".bcmap", ends as text/html, and the script flag gives
// "tools/_ui" its type without an extension.
TEST(ContentType, SignaturesAndExtensions) {
    using namespace std::literals;
    struct Case {
        const char* path;
        std::string body;
        bool script;
        const char* type;
    } cases[] = {
        {"a.css", "body{}", false, "text/css"},
        {"a.styl", "", false, "text/css"},
        {"a.csv", "a;b", false, "text/csv"},
        {"a.ico", "", false, "image/vnd.microsoft.icon"},
        {"a.mjs", "export {}", false, "text/javascript"},
        {"a.json", "{}", false, "application/json"},
        {"a.jsonld", "{}", false, "application/ld+json"},
        {"a.bin", "", false, "application/octet-stream"},
        {"a.txt", "hello", false, "text/plain"},
        {"a.bcmap", "\x01", false, "text/html"},
        {"tools/_ui", "export {}", true, "text/javascript"},
        {"a.svg", "<?xml version='1.0'?><svg/>", false, "image/svg+xml"},
        {"a.js", "<!doctype html>", false, "text/html"},
        {"x.pdf", "%PDF-1.7\n", false, "application/pdf"},
        {"x", "\xFF\xD8\xFF\xE0"s, false, "image/jpeg"},
        {"x", "wOF2", false, "font/woff2"},
        {"x", "PK\x03\x04"s, false, "application/zip"},
        {"x", "\xEF\xBB\xBF  <!DOCTYPE HTML>"s, false, "text/html"},
    };
    for (const auto& c : cases) EXPECT_EQ(contentTypeFor(c.path, c.body, c.script), c.type) << c.path;
}

}  // namespace
}  // namespace quorix::shell
