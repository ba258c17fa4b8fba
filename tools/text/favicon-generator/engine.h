// Favicon set: the seven PNG sizes the page draws and encodes, checked, with "favicon.ico"
// (16, 32 and 48), the web manifest and the <link> fragment, stored in "favicons.zip"
// (favicon.ico first, then the PNGs).
//
// lirePng(octets) reads the width and height from the PNG signature and its IHDR chunk;
// ecrireIco(images) packs PNGs into the ICO container; manifesteWeb() and fragmentHead() are
// the two texts of the archive; sourceTropPetite(largeur, hauteur) says whether the source
// calls for the warning about blurred large sizes (see each below). Safe for untrusted input:
// a buffer that is not a PNG with a non-zero size gives an EngineError with code
// "pngInvalide", and more than 65,535 images or 4 GiB of them one with code "argument", never
// a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorix::text {

// The sizes drawn by the page, in the order of the archive.
inline constexpr int kTaillesFavicon[] = {16, 32, 48, 64, 180, 192, 512};

struct ImagePng {
    std::uint32_t largeur = 0, hauteur = 0;
    std::vector<std::uint8_t> octets;  // a complete PNG file
};

// Width and height read from the PNG signature and its IHDR chunk; throws
// EngineError("pngInvalide") on anything else.
ImagePng lirePng(std::vector<std::uint8_t> octets);

// The ICO container: a 6-byte header, one 16-byte entry per image (256 pixels and more
// written 0), then each PNG whole, in entry order. At most 65,535 images.
std::vector<std::uint8_t> ecrireIco(const std::vector<ImagePng>& images);

// "site.webmanifest": empty names, the 192 icon, the 512 icon declared twice, once for
// purpose "any" and once for "maskable" (one entry "any maskable" would let every user agent
// crop the ordinary icon as a maskable one), white theme and background, standalone display.
std::string manifesteWeb();

// "a-coller-dans-le-head.html": the five <link> lines.
std::string fragmentHead();

// Whether the source calls for the warning "Image de départ inférieure à 180 pixels…":
// its smaller side is under 180 pixels.
bool sourceTropPetite(std::uint32_t largeur, std::uint32_t hauteur);

}  // namespace quorix::text
