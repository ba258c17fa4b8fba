// Samples for the flate codec's tests and benchmarks: data shaped like what the codec
// compresses in practice.
#pragma once

#include "flate.h"

#include <cstdio>
#include <random>
#include <string>

namespace quorix::core {

// What a PDF page's content stream looks like: text operators, coordinates, rules, tables:
// `n` bytes drawn from `seed`.
inline Bytes pageContent(std::size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    auto rng = [&generator] { return unsigned(generator()); };
    std::string s;
    char line[200];
    int y = 800;
    while (s.size() < n) {
        switch (rng() % 4) {
        case 0:
            std::snprintf(line, sizeof line, "q\nBT\n/F%u %u Tf\n1 0 0 1 %u.%03u %d.%03u Tm\n(Ligne %u : article %u) Tj\nET\nQ\n",
                          1 + rng() % 2, 8 + rng() % 6, 40 + rng() % 400, rng() % 1000, y, rng() % 1000, rng() % 100,
                          rng() % 10000);
            break;
        case 1:
            std::snprintf(line, sizeof line, "q\n0.%03u 0.%03u 0.%03u rg\n%u.%03u %d.%03u %u.%03u 0.500 re\nf\nQ\n", rng() % 1000,
                          rng() % 1000, rng() % 1000, 40 + rng() % 50, rng() % 1000, y, rng() % 1000, 100 + rng() % 400,
                          rng() % 1000);
            break;
        case 2:
            std::snprintf(line, sizeof line, "q\n0 0 0 RG\n0.500 w\n56.693 %d.%03u m\n538.583 %d.%03u l\nS\nQ\n", y, rng() % 1000,
                          y, rng() % 1000);
            break;
        default:
            std::snprintf(line, sizeof line, "q\nBT\n/F1 9 Tf\n1 0 0 1 %u.000 %d.000 Tm\n(%u,%02u \\200) Tj\nET\nQ\n", 400 + rng() % 100,
                          y, rng() % 100000, rng() % 100);
        }
        s += line;
        y = y <= 60 ? 800 : y - 12;
    }
    s.resize(n);
    return Bytes(s.begin(), s.end());
}

}  // namespace quorix::core
