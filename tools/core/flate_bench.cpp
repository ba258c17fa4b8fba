// Our flate codec against the system zlib at level 6: speed (bytes per second of uncompressed
// data) and ratio (the "ratio" counter: compressed size over original size).
#include "flate.h"
#include "flate_samples.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

using quorix::core::Bytes;

// Prose: words with a Zipf-like frequency, punctuation and line breaks.
Bytes prose(std::size_t n) {
    // The seed is fixed, so the same n gives the same text in every run and results can be
    // compared.
    std::mt19937 rng(1);
    std::vector<std::string> words;
    const char* letters = "etaoinsrhldcumfpgwybvkxjqz";
    for (int i = 0; i < 3000; ++i) {
        std::string w;
        int len = 2 + int(rng() % 8);
        // Taking the smaller of two draws favours low indices, so the front of `letters`
        // dominates: 'e' comes up in about 51 of 676 draws, 'z' in about 1.
        for (int k = 0; k < len; ++k) w += letters[std::min<unsigned>(rng() % 26, rng() % 26)];
        words.push_back(w);
    }
    std::string s;
    while (s.size() < n) {
        double u = double(rng()) / rng.max();
        // Cubing u crowds the picks towards the front of the list: u = 0.5 gives 0.125 × 2999,
        // index 374, so half the words come from the first 375 or so. Even u = 1 stays in range at
        // index 2999.
        s += words[std::size_t(u * u * u * double(words.size() - 1))];
        unsigned r = rng() % 16;
        s += r == 0 ? ".\n" : r == 1 ? ", " : " ";
    }
    // The loop stops at or past n, in the middle of nothing in particular, so the surplus is cut
    // off.
    s.resize(n);
    return Bytes(s.begin(), s.end());
}

const Bytes& sample(int which) {
    // Both samples are built on the first call and kept. The benchmarks call this before their
    // timed loop, so generating the data is not measured.
    static const Bytes page = quorix::core::pageContent(1 << 20, 2);
    static const Bytes text = prose(1 << 20);
    return which == 0 ? page : text;
}

Bytes zlibCompress(const Bytes& in, int level) {
    // `size` goes into compress2 as the capacity and comes back as the length written;
    // compressBound gives the worst case for this input.
    uLongf size = compressBound(uLong(in.size()));
    Bytes out(size);
    compress2(out.data(), &size, in.data(), uLong(in.size()), level);
    out.resize(size);
    return out;
}

void setLabel(benchmark::State& state, int which) { state.SetLabel(which == 0 ? "page content" : "text"); }

// Argument 0 picks the sample and argument 1 the level, in the order `levels` registers them.
void BM_OurDeflate(benchmark::State& state) {
    const Bytes& in = sample(int(state.range(0)));
    int level = int(state.range(1));
    std::size_t size = 0;
    for (auto _ : state) {
        Bytes out = quorix::core::deflate(in, level);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * in.size()));
    state.counters["ratio"] = double(size) / double(in.size());
    setLabel(state, int(state.range(0)));
}

void BM_ZlibDeflate(benchmark::State& state) {
    const Bytes& in = sample(int(state.range(0)));
    int level = int(state.range(1));
    std::size_t size = 0;
    for (auto _ : state) {
        // The output buffer is allocated and zero-filled inside the timed loop, so that cost
        // counts in zlib's figure.
        Bytes out = zlibCompress(in, level);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * in.size()));
    state.counters["ratio"] = double(size) / double(in.size());
    setLabel(state, int(state.range(0)));
}

void BM_OurInflate(benchmark::State& state) {
    const Bytes& in = sample(int(state.range(0)));
    // Both inflate benchmarks decode a stream made by zlib, so the two decoders read identical
    // input and our encoder has no influence.
    Bytes z = zlibCompress(in, 6);
    for (auto _ : state) {
        Bytes out = quorix::core::inflateZlib(z);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * in.size()));
    setLabel(state, int(state.range(0)));
}

void BM_ZlibInflate(benchmark::State& state) {
    const Bytes& in = sample(int(state.range(0)));
    Bytes z = zlibCompress(in, 6);
    for (auto _ : state) {
        // uncompress needs a buffer that is already large enough, so the known original size is
        // used; inflateZlib gets only the stream.
        Bytes out(in.size());
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, z.data(), uLong(z.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * in.size()));
    setLabel(state, int(state.range(0)));
}

void BM_Crc32(benchmark::State& state) {
    const Bytes& in = sample(1);
    for (auto _ : state) benchmark::DoNotOptimize(quorix::core::crc32(in));
    state.SetBytesProcessed(std::int64_t(state.iterations() * in.size()));
}

// Registers 2 samples × 3 levels, six runs for each benchmark it is applied to.
void levels(benchmark::internal::Benchmark* b) {
    for (int which : {0, 1})
        for (int level : {1, 6, 9}) b->Args({which, level});
}

}  // namespace

BENCHMARK(BM_OurDeflate)->Apply(levels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflate)->Apply(levels)->Unit(benchmark::kMillisecond);
// The single argument is the sample index; the level is fixed at 6 inside the function.
BENCHMARK(BM_OurInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32)->Unit(benchmark::kMicrosecond);
