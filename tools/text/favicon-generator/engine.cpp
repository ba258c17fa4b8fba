/*
 * Reads the size of a PNG from its first bytes, packs PNGs into an ICO container and supplies the
 * two fixed texts that go with them. lirePng turns a raw buffer into an ImagePng, and ecrireIco
 * relies on the non-zero sizes it guarantees. PNG numbers are big-endian and ICO numbers
 * little-endian, hence separate helpers for reading and writing. Nothing is shared between calls.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include <algorithm>
#include <string_view>

namespace quorix::text {

using engine::EngineError;

namespace {

// The caller must ensure that p + 4 bytes exist. Bytes 00 00 01 00 give 256.
std::uint32_t lire32be(const std::vector<std::uint8_t>& b, std::size_t p) {
    return std::uint32_t(b[p]) << 24 | std::uint32_t(b[p + 1]) << 16 | std::uint32_t(b[p + 2]) << 8 | b[p + 3];
}

// Low byte first; bits above the sixteenth are dropped.
void mettre16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// Low half first keeps the whole number little-endian: 54 is written 36 00 00 00.
void mettre32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    mettre16(out, v & 0xFFFF);
    mettre16(out, v >> 16);
}

}  // namespace

ImagePng lirePng(std::vector<std::uint8_t> octets) {
    // The size test must come first: 33 bytes cover the signature, the IHDR length and type, its
    // 13 bytes and its CRC, so the reads up to byte 23 stay inside the buffer.
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, IHDR length (13) and type, then width and height.
    if (octets.size() < 8 + 8 + 13 + 4 || !std::equal(kSignature, kSignature + 8, octets.begin()) ||
        lire32be(octets, 8) != 13 || std::string_view(reinterpret_cast<const char*>(octets.data()) + 12, 4) != "IHDR")
        throw EngineError("pngInvalide", "Image PNG illisible.");
    ImagePng p;
    p.largeur = lire32be(octets, 16);
    p.hauteur = lire32be(octets, 20);
    if (p.largeur == 0 || p.hauteur == 0) throw EngineError("pngInvalide", "Image PNG illisible.");
    // Moved last, since the sizes are read from octets just above.
    p.octets = std::move(octets);
    return p;
}

std::vector<std::uint8_t> ecrireIco(const std::vector<ImagePng>& images) {
    if (images.size() > 0xFFFF) throw EngineError("argument", "Trop d'images pour un fichier ICO.");
    std::vector<std::uint8_t> out;
    mettre16(out, 0);  // reserved
    mettre16(out, 1);  // type: icon
    mettre16(out, std::uint32_t(images.size()));
    // Offset of the first image: three images give 6 + 48 = 54. Kept in 64 bits so that the check
    // below compares the true sum before it is narrowed.
    std::uint64_t decalage = 6 + 16 * images.size();
    for (const auto& im : images) {
        if (decalage + im.octets.size() > 0xFFFFFFFFu) throw EngineError("argument", "Images trop lourdes pour un fichier ICO.");
        // The field is one byte, where 0 stands for 256; 48 is written as it is.
        out.push_back(im.largeur >= 256 ? 0 : std::uint8_t(im.largeur));
        out.push_back(im.hauteur >= 256 ? 0 : std::uint8_t(im.hauteur));
        out.push_back(0);   // colour count
        out.push_back(0);   // reserved
        mettre16(out, 1);   // planes
        mettre16(out, 32);  // bits per pixel
        mettre32(out, std::uint32_t(im.octets.size()));
        mettre32(out, std::uint32_t(decalage));
        decalage += im.octets.size();
    }
    // Must follow the same order as the entries, whose offsets were added up in that order.
    for (const auto& im : images) out.insert(out.end(), im.octets.begin(), im.octets.end());
    return out;
}

// The icon paths must stay equal to the file names the entry puts in the archive, here the 192 and
// 512 PNGs.
std::string manifesteWeb() {
    return "{\n"
           "  \"name\": \"\",\n"
           "  \"short_name\": \"\",\n"
           "  \"icons\": [\n"
           "    { \"src\": \"/favicon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\" },\n"
           "    { \"src\": \"/favicon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", \"purpose\": \"any\" },\n"
           "    { \"src\": \"/favicon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", \"purpose\": \"maskable\" }\n"
           "  ],\n"
           "  \"theme_color\": \"#ffffff\",\n"
           "  \"background_color\": \"#ffffff\",\n"
           "  \"display\": \"standalone\"\n"
           "}\n";
}

std::string fragmentHead() {
    return "<link rel=\"icon\" href=\"/favicon.ico\" sizes=\"32x32\">\n"
           "<link rel=\"icon\" type=\"image/png\" sizes=\"32x32\" href=\"/favicon-32.png\">\n"
           "<link rel=\"icon\" type=\"image/png\" sizes=\"16x16\" href=\"/favicon-16.png\">\n"
           "<link rel=\"apple-touch-icon\" sizes=\"180x180\" href=\"/favicon-180.png\">\n"
           "<link rel=\"manifest\" href=\"/site.webmanifest\">\n";
}

// A side of exactly 180 passes; 600 by 179 does not.
bool sourceTropPetite(std::uint32_t largeur, std::uint32_t hauteur) { return std::min(largeur, hauteur) < 180; }

}  // namespace quorix::text
