#include "config.h"

#include <array>
#include <cmath>

namespace quorix::shell::config {

namespace {

// The application mark, drawn once at compile time: a rounded teal tile holding a
// white ring with a short tail (a "Q"), with soft edges from 4 × 4 supersampling.
constexpr double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

constexpr double sqrtNewton(double x) {
    if (x <= 0) return 0;
    double r = x > 1 ? x : 1;
    for (int i = 0; i < 40; ++i) r = 0.5 * (r + x / r);
    return r;
}

constexpr double coverageTile(double x, double y) {
    // Rounded square 1..31 with corner radius 7.
    const double lo = 1, hi = 31, r = 7;
    const double cx = x < lo + r ? lo + r : x > hi - r ? hi - r : x;
    const double cy = y < lo + r ? lo + r : y > hi - r ? hi - r : y;
    const double dx = x - cx, dy = y - cy;
    return (x >= lo && x <= hi && y >= lo && y <= hi && dx * dx + dy * dy <= r * r) ? 1 : 0;
}

constexpr double coverageMark(double x, double y) {
    const double dx = x - 15.5, dy = y - 15.0;
    const double d = sqrtNewton(dx * dx + dy * dy);
    const bool ring = d >= 6.0 && d <= 9.0;
    // The tail: a thick diagonal stroke towards the lower right.
    const double t = ((x - 18.0) + (y - 18.0)) / 2.0;
    const double across = ((x - 18.0) - (y - 18.0)) / 1.41421356;
    const bool tail = t >= 0 && t <= 6.5 && across >= -1.6 && across <= 1.6;
    return (ring || tail) ? 1 : 0;
}

constexpr std::array<std::uint8_t, kIconSize * kIconSize * 4> drawIcon() {
    std::array<std::uint8_t, kIconSize * kIconSize * 4> px{};
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            double tile = 0, mark = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double fx = x + (sx + 0.5) / 4, fy = y + (sy + 0.5) / 4;
                    const double t = coverageTile(fx, fy);
                    tile += t;
                    mark += t * coverageMark(fx, fy);
                }
            tile /= 16;
            mark /= 16;
            // Vertical gradient from #16A07D to #0E7C62 under the white mark.
            const double g = double(y) / (kIconSize - 1);
            const double r0 = 0x16 + (0x0E - 0x16) * g, g0 = 0xA0 + (0x7C - 0xA0) * g, b0 = 0x7D + (0x62 - 0x7D) * g;
            const double m = tile > 0 ? clamp01(mark / tile) : 0;
            auto* p = &px[std::size_t((y * kIconSize + x) * 4)];
            p[0] = std::uint8_t(r0 + (255 - r0) * m + 0.5);
            p[1] = std::uint8_t(g0 + (255 - g0) * m + 0.5);
            p[2] = std::uint8_t(b0 + (255 - b0) * m + 0.5);
            p[3] = std::uint8_t(255 * tile + 0.5);
        }
    }
    return px;
}

constexpr auto kIcon = drawIcon();
static_assert(kIcon.size() == 4096);

}  // namespace

const std::uint8_t* iconRgba() { return kIcon.data(); }

}  // namespace quorix::shell::config
