// Speed of merging: two 500-page documents written by Ghostscript, merged by our reader and
// importer (load both, copy every page, write the file) and by qpdf
// (qpdf --empty --pages a.pdf b.pdf -- out.pdf) for comparison. Target: within 2× of qpdf.
// The documents are made once, at start-up, in the system's temporary folder; without ps2pdf
// or qpdf the benchmarks report an error instead of a figure.
#include "assemblage.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace quorix::pdf;

struct Corpus {
    fs::path dir;
    fs::path a, b;
    bool ok = false;
    ~Corpus() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

const Corpus& corpus() {
    static Corpus c = [] {
        Corpus k;
        k.dir = fs::temp_directory_path() / ("quorix-fusion-" + std::to_string(::getpid()));
        fs::create_directories(k.dir);
        k.a = k.dir / "a.pdf";
        k.b = k.dir / "b.pdf";
        const char* fonts[] = {"Helvetica", "Times-Roman"};
        const fs::path outs[] = {k.a, k.b};
        k.ok = true;
        for (int i = 0; i < 2; ++i) {
            const fs::path ps = k.dir / ("doc" + std::to_string(i) + ".ps");
            std::ofstream(ps) << "%!PS\n/" << fonts[i] << " findfont 11 scalefont setfont\n"
                              << "1 1 500 { /n exch def\n"
                                 "  72 760 moveto (Page ) show n 8 string cvs show\n"
                                 "  0 1 40 { /l exch def 72 730 l 16 mul sub moveto\n"
                                 "    (Ligne de texte du document de test pour la fusion, ) show l 8 string cvs show } for\n"
                                 "  showpage } for\n";
            const std::string cmd = "ps2pdf '" + ps.string() + "' '" + outs[i].string() + "' >/dev/null 2>&1";
            k.ok = k.ok && std::system(cmd.c_str()) == 0;
        }
        return k;
    }();
    return c;
}

Bytes readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string b = s.str();
    return Bytes(b.begin(), b.end());
}

void BM_FusionQuorix(benchmark::State& state) {
    const Corpus& c = corpus();
    if (!c.ok) return state.SkipWithError("ps2pdf could not make the documents");
    std::size_t size = 0;
    for (auto _ : state) {
        // Reading the files is part of the work, as it is for qpdf.
        const Bytes out = fusionnerPdf({readAll(c.a), readAll(c.b)});
        size = out.size();
        std::ofstream(c.dir / "quorix.pdf", std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                                     std::streamsize(out.size()));
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_FusionQuorix)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FusionQpdf(benchmark::State& state) {
    const Corpus& c = corpus();
    if (!c.ok) return state.SkipWithError("ps2pdf could not make the documents");
    const std::string cmd = "qpdf --empty --pages '" + c.a.string() + "' '" + c.b.string() + "' -- '" +
                            (c.dir / "qpdf.pdf").string() + "'";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) return state.SkipWithError("qpdf failed or is not installed");
}
BENCHMARK(BM_FusionQpdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
