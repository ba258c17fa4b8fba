/*
 * Packs rows of grayscale samples into a complete in-memory PNG: the input is checked first, each
 * row then gets its filter byte, and the compressed result is framed as length-prefixed,
 * checksummed chunks after the signature.
 */
#include "png.h"

#include "flate.h"

#include <stdexcept>

namespace quorix::text {

namespace {

// Most significant byte first, the order PNG requires: 258 is written 0, 0, 1, 2.
void ajouter32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// Length, type, data and the CRC of type and data.
void ajouterBloc(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> donnees) {
    ajouter32(out, static_cast<std::uint32_t>(donnees.size()));
    // An index, not a pointer, because the inserts below may reallocate the buffer; it sits after
    // the length, which the CRC must leave out.
    const std::size_t debut = out.size();
    // Four of the five array elements: the literal's closing NUL is not written.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), donnees.begin(), donnees.end());
    ajouter32(out, core::crc32(std::span<const std::uint8_t>(out.data() + debut, out.size() - debut)));
}

}  // namespace

std::vector<std::uint8_t> pngGris(std::uint32_t largeur, std::uint32_t hauteur, int profondeur,
                                  std::span<const std::uint8_t> pixels) {
    if (profondeur != 1 && profondeur != 8) throw std::invalid_argument("PNG : profondeur 1 ou 8");
    if (largeur == 0 || hauteur == 0 || largeur > (1u << 24) || hauteur > (1u << 24))
        throw std::invalid_argument("PNG : dimensions hors limites");
    // Rows are padded to whole bytes: 10 pixels at depth 1 give (10 + 7) / 8 = 2 bytes.
    const std::size_t parLigne = (static_cast<std::size_t>(largeur) * profondeur + 7) / 8;
    // This equality keeps every subspan below within the input.
    if (pixels.size() != parLigne * hauteur) throw std::invalid_argument("PNG : taille des pixels incohérente");

    std::vector<std::uint8_t> brut;
    brut.reserve((parLigne + 1) * hauteur);
    for (std::uint32_t y = 0; y < hauteur; ++y) {
        brut.push_back(0);  // filter type None: the rows of a drawing compress well as they are
        const auto ligne = pixels.subspan(y * parLigne, parLigne);
        brut.insert(brut.end(), ligne.begin(), ligne.end());
    }

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    ajouter32(ihdr, largeur);
    ajouter32(ihdr, hauteur);
    ihdr.push_back(static_cast<std::uint8_t>(profondeur));
    ihdr.insert(ihdr.end(), {0, 0, 0, 0});  // grayscale, deflate, adaptive filtering, no interlace
    ajouterBloc(out, "IHDR", ihdr);
    ajouterBloc(out, "IDAT", core::deflate(brut, 6));
    // Must come last; with no data, its length is 0 and its CRC covers the type alone.
    ajouterBloc(out, "IEND", {});
    return out;
}

}  // namespace quorix::text
