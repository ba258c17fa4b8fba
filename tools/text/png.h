// A small PNG writer for grayscale pictures (QR codes and other black-and-white drawings).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quorix::text {

// Writes a grayscale PNG of `largeur` × `hauteur` pixels at `profondeur` bits per pixel
// (1 or 8). `pixels` holds the rows one after the other, each packed on
// ceil(largeur × profondeur / 8) bytes, most significant bit first; 0 is black. Rows are
// stored unfiltered in one zlib stream. Throws std::invalid_argument when the sizes do not
// match, so a wrong call never yields a truncated file.
std::vector<std::uint8_t> pngGris(std::uint32_t largeur, std::uint32_t hauteur, int profondeur,
                                  std::span<const std::uint8_t> pixels);

}  // namespace quorix::text
