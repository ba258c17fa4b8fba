/*
 * Turns seven ready-made PNG files into a favicon bundle and registers that operation with the
 * engine. The handler looks up each expected file by name, has lirePng parse its header and
 * compares its sides with the size in its name, so the packing steps work on images of known
 * dimensions. The first three images go through ecrireIco, the two text files come from literals,
 * and everything is then stored in one archive. A call returns a JSON summary and two files and
 * keeps no state for the next one.
 */
#include "favicon.h"

#include "zip.h"

#include <algorithm>
#include <string_view>

namespace quorix::text {

using engine::EngineError;
using engine::Json;

namespace {

// PNG integers are big-endian: bytes 00 00 02 00 give 512. There is no bounds check, so the caller
// must know that p + 3 is inside the buffer. The casts come before the shifts because a promoted
// int could overflow at << 24.
std::uint32_t lire32be(const std::vector<std::uint8_t>& b, std::size_t p) {
    return std::uint32_t(b[p]) << 24 | std::uint32_t(b[p + 1]) << 16 | std::uint32_t(b[p + 2]) << 8 | b[p + 3];
}

// ICO fields are little-endian, the reverse of PNG: mettre32 writes 54 as 36 00 00 00 in
// hexadecimal, low half first.
void mettre16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void mettre32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    mettre16(out, v & 0xFFFF);
    mettre16(out, v >> 16);
}

// lirePng does not know which file it was given, so the handler uses this variant to put the name
// in the error values.
[[noreturn]] void pngInvalide(const std::string& nom) {
    throw EngineError("pngInvalide", "Image PNG illisible : " + nom + ".", {{"name", nom}});
}

constexpr const char* kAlerteTaille =
    "Image de départ inférieure à 180 pixels : les grandes tailles seront floues. Fournissez au moins 512 pixels de "
    "côté, idéalement carré.";

}  // namespace

ImagePng lirePng(std::vector<std::uint8_t> octets) {
    // The length test must stay first: it guarantees 33 bytes, which covers every fixed offset
    // read below. Data after IHDR is carried along undecoded.
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, IHDR length (13) and type, then width and height.
    if (octets.size() < 8 + 8 + 13 + 4 || !std::equal(kSignature, kSignature + 8, octets.begin()) ||
        lire32be(octets, 8) != 13 || std::string_view(reinterpret_cast<const char*>(octets.data()) + 12, 4) != "IHDR")
        throw EngineError("pngInvalide", "Image PNG illisible.");
    ImagePng p;
    // Width sits at 8 (signature) + 4 (length) + 4 (type) = 16, and height follows four bytes
    // later.
    p.largeur = lire32be(octets, 16);
    p.hauteur = lire32be(octets, 20);
    if (p.largeur == 0 || p.hauteur == 0) throw EngineError("pngInvalide", "Image PNG illisible.");
    p.octets = std::move(octets);
    return p;
}

std::vector<std::uint8_t> ecrireIco(const std::vector<ImagePng>& images) {
    // The image count is a 16-bit field.
    if (images.size() > 0xFFFF) throw EngineError("argument", "Trop d'images pour un fichier ICO.");
    std::vector<std::uint8_t> out;
    mettre16(out, 0);  // reserved
    mettre16(out, 1);  // type: icon
    mettre16(out, std::uint32_t(images.size()));
    // Offset of the first image, just past the directory: 6 + 16 × 3 = 54 for three images. It is
    // 64-bit so that the check below sees a sum beyond 32 bits instead of a wrapped one.
    std::uint64_t decalage = 6 + 16 * images.size();
    for (const auto& im : images) {
        if (decalage + im.octets.size() > 0xFFFFFFFFu) throw EngineError("argument", "Images trop lourdes pour un fichier ICO.");
        // A plain cast would turn 300 into 44, hence the explicit test.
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
    // The data must follow in the same order as the entries, since their offsets were accumulated
    // in that order.
    for (const auto& im : images) out.insert(out.end(), im.octets.begin(), im.octets.end());
    return out;
}

// The src paths must match the PNG names built in favicons, and they assume the files sit at the
// site root.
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

bool sourceTropPetite(std::uint32_t largeur, std::uint32_t hauteur) { return std::min(largeur, hauteur) < 180; }

namespace {

// Files "favicon-16.png" … "favicon-512.png" (any order), {largeur?, hauteur?} of the source
// image → {images: [{nom, taille, octets}], ico, manifeste, fragment, zip, alerte?} and the
// files "favicons.zip" and "favicon.ico".
engine::Result favicons(const engine::Call& c) {
    std::vector<ImagePng> pngs;
    std::vector<std::string> noms;
    // Looping over the constant rather than over the received files fixes the order of pngs and
    // ignores extra files.
    for (int taille : kTaillesFavicon) {
        const std::string nom = "favicon-" + std::to_string(taille) + ".png";
        const engine::File* f = nullptr;
        // There is no break, so the last of several files with the same name is used.
        for (const auto& g : c.files)
            if (g.name == nom) f = &g;
        if (!f) throw EngineError("pngManquant", "Image manquante : " + nom + ".", {{"name", nom}});
        ImagePng p;
        try {
            p = lirePng(f->bytes);
        } catch (const EngineError&) {
            pngInvalide(nom);
        }
        // A valid PNG of another size is refused too, because the manifest and links announce
        // these exact dimensions.
        if (p.largeur != std::uint32_t(taille) || p.hauteur != std::uint32_t(taille)) pngInvalide(nom);
        pngs.push_back(std::move(p));
        noms.push_back(nom);
    }
    // Indexes 0, 1 and 2 are 16, 32 and 48 only because of the order of kTaillesFavicon.
    const auto ico = ecrireIco({pngs[0], pngs[1], pngs[2]});
    const std::string manifeste = manifesteWeb(), fragment = fragmentHead();

    std::vector<core::ZipEntry> entrees;
    entrees.push_back({"favicon.ico", ico});
    for (std::size_t i = 0; i < pngs.size(); ++i) entrees.push_back({noms[i], pngs[i].octets});
    entrees.push_back({"site.webmanifest", {manifeste.begin(), manifeste.end()}});
    entrees.push_back({"a-coller-dans-le-head.html", {fragment.begin(), fragment.end()}});
    auto zip = core::storedZip(entrees);

    Json images = Json::array();
    for (std::size_t i = 0; i < pngs.size(); ++i)
        images.push_back({{"nom", noms[i]}, {"taille", pngs[i].largeur}, {"octets", pngs[i].octets.size()}});
    engine::Result r;
    r.value = {{"images", std::move(images)}, {"ico", ico.size()}, {"manifeste", manifeste},
               {"fragment", fragment}, {"zip", zip.size()}};
    // Missing dimensions default to 0, which skips the warning instead of triggering it.
    const double largeur = engine::number(c.args, "largeur", 0), hauteur = engine::number(c.args, "hauteur", 0);
    if (largeur > 0 && hauteur > 0 && sourceTropPetite(std::uint32_t(largeur), std::uint32_t(hauteur)))
        r.value["alerte"] = {{"code", "sourcePetite"}, {"texte", kAlerteTaille}};
    // The archive is moved out here, so its size had to be read into r.value beforehand.
    r.files.push_back({"favicons.zip", "application/zip", std::move(zip)});
    r.files.push_back({"favicon.ico", "image/x-icon", ico});
    return r;
}

}  // namespace

void enregistrerFavicon(engine::Registry& registry) {
    registry.add({"favicon-generator", "favicon-generator",
                  "Favicons : fichiers favicon-16.png … favicon-512.png, {largeur?, hauteur?} de la source → "
                  "{images, ico, zip, manifeste, fragment, alerte?} (+ favicons.zip, favicon.ico)",
                  favicons});
}

}  // namespace quorix::text
