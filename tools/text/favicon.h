// The favicon set: the page draws and encodes the seven PNG sizes; this engine checks them,
// packs 16, 32 and 48 into "favicon.ico", writes the web manifest and the <link> fragment,
// and stores everything in "favicons.zip" (favicon.ico first, then the PNGs).
//
// Safe for untrusted input: a buffer that is not a PNG of the size its name announces
// throws EngineError("pngInvalide"), never a crash.
#pragma once

#include "engine.h"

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

void enregistrerFavicon(engine::Registry& registry);

}  // namespace quorix::text
