/*
 * Builds PNG files in memory from raw pixels. Both public writers check the dimensions and the
 * exact pixel count first, then lay out the rows as one buffer in which each row is preceded by
 * its filter type. That buffer goes to fichier(), which compresses it and wraps it in checksummed
 * blocks. Grayscale rows are copied as they are, while colour rows are first filtered against
 * their left and upper neighbours. Nothing is shared between calls, and a wrong size throws before
 * any output is built.
 */
#include "png.h"

#include "flate.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace quorix::core {

namespace {

// Inclusive limit on each side. It keeps largeur × hauteur × 4 at 2^50 or less, so the 64-bit size
// checks cannot overflow.
constexpr std::uint32_t kCoteMax = 1u << 24;

// Big-endian, as PNG wants its integers: 13 becomes 0, 0, 0, 13.
void ajouter32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// Length, type, data and the CRC of type and data.
void ajouterBloc(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> donnees) {
    ajouter32(out, static_cast<std::uint32_t>(donnees.size()));
    // Taken after the length is written, because the CRC covers the type and data but not the
    // length.
    const std::size_t debut = out.size();
    // The array has a fifth element, the terminating NUL, which must not reach the file.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), donnees.begin(), donnees.end());
    ajouter32(out, crc32(std::span<const std::uint8_t>(out.data() + debut, out.size() - debut)));
}

// Signature, header, one data block, end.
std::vector<std::uint8_t> fichier(std::uint32_t largeur, std::uint32_t hauteur, std::uint8_t profondeur,
                                  std::uint8_t typeCouleur, const std::vector<std::uint8_t>& lignes, int niveau) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    ajouter32(ihdr, largeur);
    ajouter32(ihdr, hauteur);
    ihdr.push_back(profondeur);
    ihdr.push_back(typeCouleur);
    ihdr.insert(ihdr.end(), {0, 0, 0});  // deflate, adaptive filtering, no interlace
    ajouterBloc(out, "IHDR", ihdr);
    ajouterBloc(out, "IDAT", deflate(lignes, niveau));
    ajouterBloc(out, "IEND", {});
    return out;
}

// Zero is refused too, since PNG does not allow an empty image.
void verifierCotes(std::uint32_t largeur, std::uint32_t hauteur) {
    if (largeur == 0 || hauteur == 0 || largeur > kCoteMax || hauteur > kCoteMax)
        throw std::invalid_argument("PNG : dimensions hors limites");
}

// Picks whichever of a, b, c is nearest to a + b - c, in int so that the estimate may leave
// 0..255. With a = 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and b is
// returned. Ties go to a, then b, then c; decoders use the same order, so changing it would
// corrupt the pixels.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// The byte that filter `type` stores for x, given a (left), b (above) and c (above left).
std::uint8_t filtrer(int type, std::uint8_t x, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    switch (type) {
        // Differences wrap modulo 256 and the decoder's addition wraps back: x = 5 with a = 250
        // stores 11, and 250 + 11 gives 5 again.
        case 1: return static_cast<std::uint8_t>(x - a);
        case 2: return static_cast<std::uint8_t>(x - b);
        // a + b is computed as int, so the ninth bit survives until the shift.
        case 3: return static_cast<std::uint8_t>(x - ((a + b) >> 1));
        case 4: return static_cast<std::uint8_t>(x - paeth(a, b, c));
        default: return x;
    }
}

}  // namespace

std::vector<std::uint8_t> pngGris(std::uint32_t largeur, std::uint32_t hauteur, int profondeur,
                                  std::span<const std::uint8_t> pixels) {
    if (profondeur != 1 && profondeur != 8) throw std::invalid_argument("PNG : profondeur 1 ou 8");
    verifierCotes(largeur, hauteur);
    // 64-bit arithmetic: in WebAssembly size_t has 32 bits and 2^24 × 2^24 would wrap.
    const std::uint64_t parLigne = (std::uint64_t{largeur} * std::uint64_t(profondeur) + 7) / 8;
    // Must come before the loop below: subspan() does not check its bounds. Nine pixels at 1 bit
    // take (9 + 7) / 8 = 2 bytes, so two such rows need exactly 4.
    if (std::uint64_t{pixels.size()} != parLigne * hauteur)
        throw std::invalid_argument("PNG : taille des pixels incohérente");

    std::vector<std::uint8_t> brut;
    brut.reserve(static_cast<std::size_t>((parLigne + 1) * hauteur));
    for (std::uint32_t y = 0; y < hauteur; ++y) {
        brut.push_back(0);  // filter type None
        const auto ligne = pixels.subspan(static_cast<std::size_t>(y * parLigne), static_cast<std::size_t>(parLigne));
        brut.insert(brut.end(), ligne.begin(), ligne.end());
    }
    return fichier(largeur, hauteur, static_cast<std::uint8_t>(profondeur), 0, brut, 6);
}

std::vector<std::uint8_t> pngRgba(std::uint32_t largeur, std::uint32_t hauteur, std::span<const std::uint8_t> rgba,
                                  bool alpha) {
    verifierCotes(largeur, hauteur);
    if (std::uint64_t{rgba.size()} != std::uint64_t{largeur} * hauteur * 4)
        throw std::invalid_argument("PNG : taille des pixels incohérente");

    const std::size_t bpp = alpha ? 4 : 3;
    const std::size_t parLigne = std::size_t{largeur} * bpp;
    std::vector<std::uint8_t> brut;
    brut.reserve((parLigne + 1) * hauteur);
    // Both rows hold unfiltered bytes. The row above the first one counts as zeros, as the format
    // requires.
    std::vector<std::uint8_t> courante(parLigne), precedente(parLigne, 0);
    for (std::uint32_t y = 0; y < hauteur; ++y) {
        const std::uint8_t* src = rgba.data() + std::size_t{y} * largeur * 4;
        if (alpha) {
            std::copy(src, src + parLigne, courante.begin());
        } else {
            for (std::size_t x = 0; x < largeur; ++x)
                for (std::size_t k = 0; k < 3; ++k) courante[x * 3 + k] = src[x * 4 + k];
        }
        // The usual heuristic: the filter whose bytes, read as signed, sum to the least in
        // absolute value tends to give deflate the longest runs and the smallest codes.
        std::array<std::uint64_t, 5> sommes{};
        for (std::size_t i = 0; i < parLigne; ++i) {
            // The left neighbour is the same channel one pixel back, hence bpp bytes; before the
            // first pixel it is 0.
            const std::uint8_t a = i >= bpp ? courante[i - bpp] : 0;
            const std::uint8_t c = i >= bpp ? precedente[i - bpp] : 0;
            for (int t = 0; t < 5; ++t)
                sommes[std::size_t(t)] +=
                    std::uint64_t(std::abs(int(static_cast<std::int8_t>(filtrer(t, courante[i], a, precedente[i], c)))));
        }
        int choix = 0;
        // The strict comparison keeps the lowest filter type on a tie, so a row of zeros under
        // another stays at 0.
        for (int t = 1; t < 5; ++t)
            if (sommes[std::size_t(t)] < sommes[std::size_t(choix)]) choix = t;
        brut.push_back(static_cast<std::uint8_t>(choix));
        for (std::size_t i = 0; i < parLigne; ++i) {
            const std::uint8_t a = i >= bpp ? courante[i - bpp] : 0;
            const std::uint8_t c = i >= bpp ? precedente[i - bpp] : 0;
            brut.push_back(filtrer(choix, courante[i], a, precedente[i], c));
        }
        // The raw row, not its filtered form, becomes the row above for the next pass; the old
        // buffer is then overwritten in full.
        std::swap(courante, precedente);
    }
    // Level 4 rather than 6: on a filtered photograph our deflate at 6 takes about four times
    // as long for files only 4 % smaller.
    return fichier(largeur, hauteur, 8, alpha ? 6 : 2, brut, 4);
}

}  // namespace quorix::core
