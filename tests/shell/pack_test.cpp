/*
 * Checks the path from a site directory to a packed image and back. collectSite turns files into
 * keyed entries, packImage (through the fixture) writes them to one image, and
 * AssetTable::fromImage reads that image or refuses it. The script hashes are tested at both ends:
 * as extracted from HTML, and as counted per page in the table read back.
 */
#include "pack.h"

#include "asset_table.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace quorix::pack {
namespace {

namespace fs = std::filesystem;

TEST(Pack, ScriptHashMatchesPublishedExample) {
    // The worked example of the CSP specification's hash source.
    EXPECT_EQ(scriptHash("alert('Hello, world.');"), "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
}

TEST(Pack, InlineScripts) {
    struct Case {
        const char* about;
        std::string html;
        std::vector<std::string> bodies;
    } cases[] = {
        {"plain and JSON-LD, in order", "<script>a()</script><p><script type=\"application/ld+json\">{\"x\":1}</script>",
         {"a()", "{\"x\":1}"}},
        {"scripts with src are not inline", "<script src=\"/tools/_ui\"></script><script type=module src=/x></script>", {}},
        {"upper case tags", "<SCRIPT>b()</SCRIPT >", {"b()"}},
        {"a '>' inside a quoted attribute", "<script data-x=\"a>b\">c()</script>", {"c()"}},
        {"commented-out scripts are skipped", "<!-- <script>no()</script> --><script>yes()</script>", {"yes()"}},
        {"empty script", "<script></script>", {""}},
        {"unclosed script runs to the end", "<script>tail()", {"tail()"}},
        {"not a script tag", "<scripts>x</scripts><noscript>y</noscript>", {}},
        {"src attribute named in upper case", "<script SRC='/a'></script>", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        // Expected values go through scriptHash too, so these cases test which bodies are found
        // and in what order, not the digest itself.
        for (auto& b : c.bodies) expected.push_back(scriptHash(b));
        EXPECT_EQ(inlineScriptHashes(c.html), expected) << c.about;
    }
}

TEST(Pack, CollectSiteKeys) {
    const fs::path root = fs::temp_directory_path() / ("quorix-site-" + std::to_string(::getpid()));
    fs::create_directories(root / "tools");
    fs::create_directories(root / "vendor/pdfjs");
    fs::create_directories(root / "calcul-tva");
    // Each file contains its own relative path, but only the keys and flags are compared below.
    for (const char* f : {"index.html", "sw.js", "tools/_ui.js", "tools/_engine-core.wasm", "vendor/pdfjs/pdf.mjs",
                          "vendor/pdfjs/worker.js", "calcul-tva/index.html"})
        std::ofstream(root / f) << f;
    const auto files = collectSite(root);
    std::vector<std::pair<std::string, bool>> keys;
    for (auto& f : files) keys.emplace_back(f.key, f.scriptModule);
    // Outside vendor, a .js file loses its extension and is flagged as a script module: sw.js
    // becomes /sw. Under vendor, worker.js keeps its name and is not flagged. The entries are
    // expected in key order, not in the order they were written.
    EXPECT_EQ(keys, (std::vector<std::pair<std::string, bool>>{
                        {"/calcul-tva/index.html", false}, {"/index.html", false}, {"/sw", true},
                        {"/tools/_engine-core.wasm", false}, {"/tools/_ui", true}, {"/vendor/pdfjs/pdf.mjs", false},
                        {"/vendor/pdfjs/worker.js", false}}));
    // Two files claiming one key are refused, naming the key.
    std::ofstream(root / "tools/_ui") << "clash";
    try {
        collectSite(root);
        ADD_FAILURE() << "expected a key clash";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/tools/_ui"), std::string::npos);
    }
    fs::remove_all(root);
}

TEST(Pack, ImageRoundTripsAndIsDeterministic) {
    std::string big;
    // 31 leaves remainder 5 when divided by 26, so the letters run a, f, k, p and repeat every 26
    // bytes: 200000 bytes that are large but highly compressible.
    for (int i = 0; i < 200000; ++i) big += char('a' + (i * 31 % 26));
    const std::vector<SiteFile> files = {
        test::file("/index.html", "<script>x()</script>"),
        test::file("/tools/_ui", "export {}", true),
        test::file("/vendor/v.mjs", "export {}"),
        test::file("/big.bin", big),
        test::file("/empty.txt", ""),
    };
    // Two separate packings of the same input, so the next check compares whole images byte for
    // byte.
    test::TableFixture a(files), b(files);
    EXPECT_EQ(a.image, b.image);
    // Stops here on a wrong count, before the loop dereferences what find returns.
    ASSERT_EQ(a.table.entries().size(), files.size());
    for (const auto& f : files) {
        EXPECT_EQ(shell::assetLookup(a.table, f.key), f.bytes) << f.key;
        EXPECT_EQ(a.table.find(f.key)->scriptModule, f.scriptModule) << f.key;
    }
    EXPECT_EQ(a.table.globalHashes().size(), 2u);
    // The index page has one inline script and gets one hash more than the two global ones; the
    // module below gets just those two.
    EXPECT_EQ(shell::pageHashes(a.table, "/index.html").size(), 3u);
    EXPECT_EQ(shell::pageHashes(a.table, "/tools/_ui").size(), 2u);
    EXPECT_FALSE(shell::assetLookup(a.table, "/absent"));
}

TEST(Pack, MalformedImagesAreRefused) {
    test::TableFixture fx({test::file("/index.html", "<p>accueil</p><script>go()</script>"),
                           test::file("/tools/_ui", "export {}", true)});
    // Every truncated prefix is refused, without reading past the end.
    for (std::size_t n = 0; n < fx.image.size(); ++n)
        EXPECT_FALSE(shell::AssetTable::fromImage(std::string_view(fx.image).substr(0, n))) << "prefix " << n;
    std::string badMagic = fx.image;
    badMagic[0] = 'X';
    EXPECT_FALSE(shell::AssetTable::fromImage(badMagic));
    std::string hugeCount = fx.image;
    // Four bytes of 0xFF read the same in either byte order: 4294967295 as an unsigned number, far
    // more than this small image could hold.
    hugeCount[4] = hugeCount[5] = hugeCount[6] = hugeCount[7] = char(0xFF);
    EXPECT_FALSE(shell::AssetTable::fromImage(hugeCount));
}

}  // namespace
}  // namespace quorix::pack
