// A small PNG writer: grayscale drawings (QR codes, icons) and colour pictures (images taken
// out of documents).
//
// Our own code, like the flate codec it uses: the engines are also compiled to WebAssembly.
// A wrong call (sizes that do not match, absurd dimensions) throws std::invalid_argument, so it
// never yields a truncated file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quorix::core {

// Writes a grayscale PNG of `largeur` × `hauteur` pixels at `profondeur` bits per pixel
// (1 or 8). `pixels` holds the rows one after the other, each packed on
// ceil(largeur × profondeur / 8) bytes, most significant bit first; 0 is black. Rows are
// stored unfiltered in one zlib stream: drawings compress well as they are.
std::vector<std::uint8_t> pngGris(std::uint32_t largeur, std::uint32_t hauteur, int profondeur,
                                  std::span<const std::uint8_t> pixels);

// Writes an 8-bit colour PNG of `largeur` × `hauteur` pixels from `rgba` (largeur × hauteur × 4
// bytes, rows top to bottom, R G B A per pixel). With `alpha` the file keeps the alpha channel
// (colour type 6); without it the alpha bytes are dropped (colour type 2), which suits opaque
// pictures. Each row gets the filter (None, Sub, Up, Average, Paeth) whose output has the
// smallest sum of absolute values, so photographs compress reasonably.
// Dimensions are limited to 2^24 on each side.
std::vector<std::uint8_t> pngRgba(std::uint32_t largeur, std::uint32_t hauteur,
                                  std::span<const std::uint8_t> rgba, bool alpha = true);

}  // namespace quorix::core
