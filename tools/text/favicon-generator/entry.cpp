// The favicon-generator entry: the page's seven PNGs in, the archive and the icon out.
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

#include "zip.h"

namespace quorix::text {

using engine::EngineError;
using engine::Json;

namespace {

// Shared by both refusals below, an unreadable file and a wrong size, so that they give the same
// code and name the file.
[[noreturn]] void pngInvalide(const std::string& nom) {
    throw EngineError("pngInvalide", "Image PNG illisible : " + nom + ".", {{"name", nom}});
}

constexpr const char* kAlerteTaille =
    "Image de départ inférieure à 180 pixels : les grandes tailles seront floues. Fournissez au moins 512 pixels de "
    "côté, idéalement carré.";

// Files "favicon-16.png" … "favicon-512.png" (any order), {largeur?, hauteur?} of the source
// image → {images: [{nom, taille, octets}], ico, manifeste, fragment, zip, alerte?} and the
// files "favicons.zip" and "favicon.ico".
engine::Result favicons(const engine::Call& c) {
    // Parallel lists: pngs[i] and noms[i] describe the same file, in the order of kTaillesFavicon
    // whatever the order received.
    std::vector<ImagePng> pngs;
    std::vector<std::string> noms;
    for (int taille : kTaillesFavicon) {
        const std::string nom = "favicon-" + std::to_string(taille) + ".png";
        const engine::File* f = nullptr;
        // The search runs to the end, so the last of two files with the same name is taken; files
        // with other names are ignored.
        for (const auto& g : c.files)
            if (g.name == nom) f = &g;
        if (!f) throw EngineError("pngManquant", "Image manquante : " + nom + ".", {{"name", nom}});
        ImagePng p;
        // The error from lirePng does not say which file is at fault, so it is replaced by one
        // that does.
        try {
            p = lirePng(f->bytes);
        } catch (const EngineError&) {
            pngInvalide(nom);
        }
        // Both sides must match the name, because the manifest and the links announce these sizes
        // as fixed text.
        if (p.largeur != std::uint32_t(taille) || p.hauteur != std::uint32_t(taille)) pngInvalide(nom);
        pngs.push_back(std::move(p));
        noms.push_back(nom);
    }
    // The first three are 16, 32 and 48 as long as kTaillesFavicon keeps its order.
    const auto ico = ecrireIco({pngs[0], pngs[1], pngs[2]});
    const std::string manifeste = manifesteWeb(), fragment = fragmentHead();

    std::vector<core::ZipEntry> entrees;
    // Insertion order is archive order, which the tests compare name by name.
    entrees.push_back({"favicon.ico", ico});
    for (std::size_t i = 0; i < pngs.size(); ++i) entrees.push_back({noms[i], pngs[i].octets});
    entrees.push_back({"site.webmanifest", {manifeste.begin(), manifeste.end()}});
    entrees.push_back({"a-coller-dans-le-head.html", {fragment.begin(), fragment.end()}});
    auto zip = core::storedZip(entrees);

    Json images = Json::array();
    for (std::size_t i = 0; i < pngs.size(); ++i)
        images.push_back({{"nom", noms[i]}, {"taille", pngs[i].largeur}, {"octets", pngs[i].octets.size()}});
    engine::Result r;
    // zip.size() has to be taken here, before the archive is moved into the files below.
    r.value = {{"images", std::move(images)}, {"ico", ico.size()}, {"manifeste", manifeste},
               {"fragment", fragment}, {"zip", zip.size()}};
    // A size left out reads as 0 and gives no warning. Testing for positive values first also
    // keeps negative numbers away from the unsigned conversion; 179.9 is cut to 179 and warns.
    const double largeur = engine::number(c.args, "largeur", 0), hauteur = engine::number(c.args, "hauteur", 0);
    if (largeur > 0 && hauteur > 0 && sourceTropPetite(std::uint32_t(largeur), std::uint32_t(hauteur)))
        r.value["alerte"] = {{"code", "sourcePetite"}, {"texte", kAlerteTaille}};
    // The archive comes first and the icon second; the tests read them by position.
    r.files.push_back({"favicons.zip", "application/zip", std::move(zip)});
    r.files.push_back({"favicon.ico", "image/x-icon", ico});
    return r;
}

}  // namespace

void enregistrer_favicon_generator(engine::Registry& registry) {
    registry.add({"favicon-generator", "favicon-generator",
                  "Favicons : fichiers favicon-16.png … favicon-512.png, {largeur?, hauteur?} de la source → "
                  "{images, ico, zip, manifeste, fragment, alerte?} (+ favicons.zip, favicon.ico)",
                  favicons});
}

}  // namespace quorix::text
