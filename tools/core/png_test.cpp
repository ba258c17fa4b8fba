// The PNG writer read back by independent decoders: the system zlib with an unfiltering reader
// written here from the format's rules, and ImageMagick when it is installed.
#include "png.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorix::core {
namespace {

using Octets = std::vector<std::uint8_t>;

std::uint32_t lu32(const Octets& b, std::size_t at) {
    return std::uint32_t(b.at(at)) << 24 | std::uint32_t(b.at(at + 1)) << 16 | std::uint32_t(b.at(at + 2)) << 8 | b.at(at + 3);
}

// A decoded 8-bit PNG: its header fields, the filter type of every row and the pixels as R G B A.
struct Lu {
    std::uint32_t largeur = 0, hauteur = 0;
    int profondeur = 0, type = 0;
    std::vector<int> filtres;
    Octets rgba;
};

// Reads the chunks (checking each CRC with zlib's), inflates the data with zlib and undoes the
// five filters as the format defines them. Only what this writer produces is understood.
Lu lire(const Octets& png) {
    const Octets signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin())) throw std::runtime_error("signature");
    Lu lu;
    Octets idat;
    bool fin = false;
    for (std::size_t pos = 8; pos < png.size();) {
        const std::uint32_t n = lu32(png, pos);
        const std::string type(png.begin() + long(pos) + 4, png.begin() + long(pos) + 8);
        const std::uint32_t crc = std::uint32_t(::crc32(0, png.data() + pos + 4, n + 4));
        if (crc != lu32(png, pos + 8 + n)) throw std::runtime_error("CRC of " + type);
        const auto data = png.begin() + long(pos) + 8;
        if (type == "IHDR") {
            Octets h(data, data + n);
            lu.largeur = lu32(h, 0);
            lu.hauteur = lu32(h, 4);
            lu.profondeur = h.at(8);
            lu.type = h.at(9);
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data, data + n);
        } else if (type == "IEND") {
            fin = pos + 12 == png.size();
        }
        pos += 12 + n;
    }
    if (!fin) throw std::runtime_error("IEND");
    const int canaux = lu.type == 6 ? 4 : lu.type == 2 ? 3 : 1;
    if (lu.profondeur != 8) throw std::runtime_error("depth");
    const std::size_t bpp = std::size_t(canaux), parLigne = lu.largeur * bpp;
    Octets brut((parLigne + 1) * lu.hauteur);
    uLongf taille = uLongf(brut.size());
    if (uncompress(brut.data(), &taille, idat.data(), uLong(idat.size())) != Z_OK || taille != brut.size())
        throw std::runtime_error("zlib");
    Octets prec(parLigne, 0), cour(parLigne);
    for (std::uint32_t y = 0; y < lu.hauteur; ++y) {
        const std::uint8_t* l = brut.data() + y * (parLigne + 1);
        lu.filtres.push_back(l[0]);
        for (std::size_t i = 0; i < parLigne; ++i) {
            const int a = i >= bpp ? cour[i - bpp] : 0, b = prec[i], c = i >= bpp ? prec[i - bpp] : 0;
            int pred = 0;
            switch (l[0]) {
                case 0: pred = 0; break;
                case 1: pred = a; break;
                case 2: pred = b; break;
                case 3: pred = (a + b) / 2; break;
                case 4: {
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default: throw std::runtime_error("filter type");
            }
            cour[i] = std::uint8_t(l[1 + i] + pred);
        }
        for (std::uint32_t x = 0; x < lu.largeur; ++x) {
            const std::uint8_t* p = cour.data() + x * bpp;
            if (canaux == 1) lu.rgba.insert(lu.rgba.end(), {p[0], p[0], p[0], 255});
            else lu.rgba.insert(lu.rgba.end(), {p[0], p[1], p[2], std::uint8_t(canaux == 4 ? p[3] : 255)});
        }
        std::swap(prec, cour);
    }
    return lu;
}

// A picture in bands of 8 rows: flat, horizontal ramp, vertical ramp, noise, and a tilted
// plane with a little noise (where Paeth wins and its ties matter), so that rows favour
// different filters; the alpha channel varies too.
Octets photo(std::uint32_t w, std::uint32_t h) {
    std::mt19937 rng(7);
    Octets px(std::size_t(w) * h * 4);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = px.data() + (std::size_t(y) * w + x) * 4;
            switch (y / 8 % 5) {
                case 0: p[0] = 200, p[1] = 30, p[2] = 90; break;
                case 1: p[0] = std::uint8_t(x * 3), p[1] = std::uint8_t(x), p[2] = std::uint8_t(255 - x); break;
                case 2: p[0] = std::uint8_t(y * 5), p[1] = std::uint8_t(y), p[2] = std::uint8_t(3 * y); break;
                case 3: p[0] = std::uint8_t(rng()), p[1] = std::uint8_t(rng()), p[2] = std::uint8_t(rng()); break;
                default:
                    for (int k = 0; k < 3; ++k) p[k] = std::uint8_t(x * (k + 2) + y * (3 - k) + rng() % 3);
            }
            p[3] = std::uint8_t(255 - x);
        }
    return px;
}

TEST(Png, ColourRowsReadBackExactlyWithAndWithoutAlpha) {
    const std::uint32_t w = 37, h = 80;
    const Octets px = photo(w, h);
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "colour type 6" : "colour type 2");
        const Lu lu = lire(pngRgba(w, h, px, alpha));
        EXPECT_EQ(lu.largeur, w);
        EXPECT_EQ(lu.hauteur, h);
        EXPECT_EQ(lu.type, alpha ? 6 : 2);
        Octets attendu = px;
        if (!alpha)
            for (std::size_t i = 3; i < attendu.size(); i += 4) attendu[i] = 255;
        EXPECT_EQ(lu.rgba, attendu);
        // Flat bands, gradients and noise do not all want the same filter: a writer stuck on one
        // filter would compress photographs poorly.
        const std::set<int> filtres(lu.filtres.begin(), lu.filtres.end());
        EXPECT_GE(filtres.size(), 3u);
        EXPECT_TRUE(filtres.count(4)) << "no row uses Paeth";
    }
}

TEST(Png, GrayDrawingsReadBack) {
    const Octets px = {0, 128, 255, 10, 20, 30};
    const Lu lu = lire(pngGris(3, 2, 8, px));
    EXPECT_EQ(lu.type, 0);
    EXPECT_EQ(lu.rgba, (Octets{0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255,
                               10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 255}));
}

TEST(Png, WrongCallsThrowInsteadOfWritingAFile) {
    const Octets quatre(16, 0);
    EXPECT_THROW(pngRgba(2, 2, Octets(15, 0)), std::invalid_argument);
    EXPECT_THROW(pngRgba(0, 4, Octets{}), std::invalid_argument);
    EXPECT_THROW(pngRgba((1u << 24) + 1, 1, quatre), std::invalid_argument);
    // 2^16 × 2^16 × 4 wraps to 0 in 32 bits: the size check must not be fooled by it.
    EXPECT_THROW(pngRgba(1u << 16, 1u << 16, Octets{}), std::invalid_argument);
    EXPECT_THROW(pngGris(8, 1, 4, Octets(4, 0)), std::invalid_argument);
    EXPECT_THROW(pngGris(9, 2, 1, Octets(2, 0)), std::invalid_argument);
    EXPECT_NO_THROW(pngGris(9, 2, 1, Octets(4, 0)));
}

TEST(Png, ImageMagickReadsTheSamePixels) {
    if (std::system("command -v stream >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
    const std::uint32_t w = 23, h = 45;
    const Octets px = photo(w, h);
    char modele[] = "/tmp/png-test-XXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    const std::filesystem::path dir = modele;
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "colour type 6" : "colour type 2");
        const Octets png = pngRgba(w, h, px, alpha);
        std::ofstream(dir / "a.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
        const std::string cmd = "stream -map rgba -storage-type char '" + (dir / "a.png").string() + "' '" +
                                (dir / "a.raw").string() + "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(dir / "a.raw", std::ios::binary);
        const Octets lu((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Octets attendu = px;
        if (!alpha)
            for (std::size_t i = 3; i < attendu.size(); i += 4) attendu[i] = 255;
        EXPECT_EQ(lu, attendu);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quorix::core
