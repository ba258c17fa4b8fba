// Encoding speed of the largest QR codes: the page re-encodes on every keystroke.
#include "qr.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using quorix::text::Niveau;

// The largest text version 40 holds at each level, so the whole symbol is data.
void encoder(benchmark::State& state, Niveau niveau) {
    const std::string texte(static_cast<std::size_t>(quorix::text::capaciteOctets(40, niveau)), 'q');
    for (auto _ : state) benchmark::DoNotOptimize(quorix::text::encoderQr(texte, niveau));
}
BENCHMARK_CAPTURE(encoder, version40H, Niveau::H)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encoder, version40L, Niveau::L)->Unit(benchmark::kMillisecond);

// The most digits, and a text whose cut changes every few characters (digits, capitals,
// lower case in turn), at 40-L: the cut is worked out for each version range the text
// may fit.
void segments(benchmark::State& state, bool melange) {
    std::string texte;
    if (melange) {
        while (texte.size() < 2400) texte += "20240517ABCDEF:/ref";
    } else {
        texte.assign(7089, '7');
    }
    for (auto _ : state) benchmark::DoNotOptimize(quorix::text::encoderQr(texte, Niveau::L));
}
BENCHMARK_CAPTURE(segments, digits40L, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(segments, mixed, true)->Unit(benchmark::kMillisecond);

void pictures(benchmark::State& state, bool png) {
    const auto qr = quorix::text::encoderQr(std::string(1273, 'q'), Niveau::H);
    for (auto _ : state) {
        if (png) benchmark::DoNotOptimize(quorix::text::qrPng(qr));
        else benchmark::DoNotOptimize(quorix::text::qrSvg(qr));
    }
}
BENCHMARK_CAPTURE(pictures, png40H, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pictures, svg40H, false)->Unit(benchmark::kMillisecond);

}  // namespace
