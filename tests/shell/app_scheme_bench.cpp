// Time to answer one ~150 KB page: Brotli decode, nonce, policy with 214 global hashes.
#include "app_scheme.h"

#include "fixtures.h"
#include "security.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quorix;

// The packed site is built once, on the first call, and kept in a static. AnswerPage calls this
// ahead of its timed loop, so generating and compressing the files never counts towards the
// measured time.
test::TableFixture& fixture() {
    static test::TableFixture fx = [] {
        std::string html = "<!doctype html><html><head><style nonce=\"" + std::string(shell::kStyleNoncePlaceholder) +
                           "\">body{margin:0}</style>";
        // Length is tested before each append, so the page ends at or just past 153,600 bytes. The
        // i % 9 leaves nine distinct ld+json bodies, numbered 0 to 8, repeated through it.
        for (int i = 0; html.size() < 150 * 1024; ++i)
            html += "<script type=\"application/ld+json\">{\"@type\":\"FAQPage\",\"n\":" + std::to_string(i % 9) +
                    "}</script><section class=\"tool-card\"><h2>Outil " + std::to_string(i) +
                    "</h2><p>Calculez la TVA, convertissez vos fichiers, hors ligne et sans envoi.</p></section>\n";
        std::vector<pack::SiteFile> files = {test::file("/index.html", html)};
        // The number in each body makes the 214 modules differ, so no two share a hash.
        for (int i = 0; i < 214; ++i)
            files.push_back(test::file("/tools/m" + std::to_string(i), "export const n = " + std::to_string(i) + ";", true));
        pack::PackOptions options;
        options.quality = 11;
        test::TableFixture out{{}};
        // The image goes into the fixture before the table is read from it, because table entries
        // point into those bytes.
        out.image = pack::packImage(files, options);
        out.table = *shell::AssetTable::fromImage(out.image);
        return out;
    }();
    return fx;
}

void AnswerPage(benchmark::State& state) {
    auto& fx = fixture();
    shell::SchemeSettings settings{"quorix://localhost", shell::serializePolicy(shell::desktopPolicy())};
    shell::SystemRandom random;
    for (auto _ : state) {
        auto r = shell::answerRequest("quorix://localhost/", fx.table, settings, random);
        benchmark::DoNotOptimize(r.body.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(fx.table.find("/index.html")->size));
}
BENCHMARK(AnswerPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
