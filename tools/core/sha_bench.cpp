// The SHA digests over a file read in 1 MiB pieces, as the runner reads the files it digests,
// beside coreutils' sha1sum, sha256sum, sha384sum and sha512sum on the same file: the times
// are printed, never asserted.
#include "sha1.h"
#include "sha256.h"
#include "sha512.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// 64 << 20 is 67108864 bytes, or 64 pieces of kMorceau. Keep it a multiple of kMorceau: the file
// is written by whole pieces, while the throughput figures multiply by this constant.
constexpr std::size_t kTaille = std::size_t{64} << 20;
constexpr std::size_t kMorceau = std::size_t{1} << 20;

// The static's initialiser runs on the first call only, so later calls just return the path. The
// process id in the name keeps concurrent runs apart.
const std::string& fichier() {
    static const std::string chemin = [] {
        const std::string c = "/tmp/quorix-sha-bench-" + std::to_string(::getpid()) + ".bin";
        std::FILE* f = std::fopen(c.c_str(), "wb");
        // A fixed seed gives the same bytes on every run.
        std::mt19937_64 alea(1);
        std::string morceau(kMorceau, '\0');
        for (std::size_t fait = 0; f && fait < kTaille; fait += kMorceau) {
            for (auto& b : morceau) b = static_cast<char>(alea());
            std::fwrite(morceau.data(), 1, morceau.size(), f);
        }
        if (f) std::fclose(f);
        std::atexit([] { std::remove(fichier().c_str()); });
        return c;
    }();
    return chemin;
}

template <class Sha, bool kSha384 = false>
void parMorceaux(benchmark::State& state) {
    // Allocated once, outside the timed loop.
    const auto tampon = std::make_unique<std::uint8_t[]>(kMorceau);
    const std::string& chemin = fichier();  // written once, before any timing
    for (auto _ : state) {
        std::FILE* f = std::fopen(chemin.c_str(), "rb");
        // The discarded branch of if constexpr is not instantiated, so Sha needs a constructor
        // taking a bool only when kSha384 is set.
        Sha s = [] {
            if constexpr (kSha384) return Sha(true);
            else return Sha();
        }();
        std::size_t n;
        while ((n = std::fread(tampon.get(), 1, kMorceau, f)) > 0) s.update(tampon.get(), n);
        std::fclose(f);
        // Without this the optimiser could drop a digest that nothing reads.
        benchmark::DoNotOptimize(s.finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTaille));
}

void coreutils(benchmark::State& state, const char* outil) {
    // Calling fichier() here, ahead of the loop, keeps the writing of the file out of the timing.
    const std::string commande = std::string(outil) + " " + fichier() + " >/dev/null";
    // Each iteration also pays for starting a shell and the tool.
    for (auto _ : state)
        if (std::system(commande.c_str()) != 0) state.SkipWithError("the coreutils tool is missing");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTaille));
}

}  // namespace

// Wall-clock time is what makes the pairs comparable: the CPU time of a child process is not
// charged to this one.
BENCHMARK(parMorceaux<quorix::core::Sha1>)->Name("quorix/SHA-1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(coreutils, sha1sum, "sha1sum")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(parMorceaux<quorix::core::Sha256>)->Name("quorix/SHA-256")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(coreutils, sha256sum, "sha256sum")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(parMorceaux<quorix::core::Sha512, true>)->Name("quorix/SHA-384")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(coreutils, sha384sum, "sha384sum")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(parMorceaux<quorix::core::Sha512>)->Name("quorix/SHA-512")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(coreutils, sha512sum, "sha512sum")->Unit(benchmark::kMillisecond)->UseRealTime();
