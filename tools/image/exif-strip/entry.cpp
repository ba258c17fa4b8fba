// The exif-strip entry: photos rewritten without their metadata, one produced file each.
#include "engine.h"

#include <engine.h>
#include <zip.h>

#include <set>

namespace quorix::image {

namespace {

engine::Json bilan(const engine::File& f, const Nettoyage& n, const std::string& sortie) {
    engine::Json retires = engine::Json::array();
    for (const auto& b : n.retires) {
        engine::Json r = {{"genre", b.genre}, {"octets", b.octets}};
        if (b.marqueur) r["marqueur"] = b.marqueur;
        retires.push_back(std::move(r));
    }
    engine::Json j = {{"nom", f.name}, {"nomSortie", sortie}, {"format", nomFormat(n.format)}, {"type", typeMime(n.format)},
                      {"octets", f.bytes.size()}, {"octetsNettoyes", n.octets.size()}, {"retires", std::move(retires)}};
    if (n.orientation) j["orientation"] = *n.orientation;
    return j;
}

// {garderIcc: true} and files → {fichiers: [{nom, nomSortie, format, type, octets,
// octetsNettoyes, retires: [{genre, marqueur?, octets}], orientation?} or {nom, erreur:
// {code, message, values}}], nettoyees, blocsRetires}, and one cleaned file per image. A
// file that cannot be cleaned is reported in its place; when none can, its error is thrown.
engine::Result nettoyer(const engine::Call& c) {
    if (c.files.empty()) throw engine::EngineError("fichierManquant", "Choisissez au moins une image.", {{"champ", "fichiers"}});
    const bool garderIcc = engine::flag(c.args, "garderIcc", true);
    engine::Result r;
    engine::Json fichiers = engine::Json::array();
    std::set<std::string> noms;
    std::size_t nettoyees = 0, blocs = 0;
    std::optional<engine::EngineError> premiere;
    for (std::size_t k = 0; k < c.files.size(); ++k) {
        const auto& f = c.files[k];
        try {
            Nettoyage n = nettoyerImage(f.bytes, garderIcc);
            std::string sortie = nomNettoye(f.name);
            // Two sources of the same name give two files, the second by its position.
            if (!noms.insert(sortie).second) noms.insert(sortie = std::to_string(k + 1) + "-" + sortie);
            fichiers.push_back(bilan(f, n, sortie));
            ++nettoyees;
            blocs += n.retires.size();
            r.files.push_back({sortie, typeMime(n.format), std::move(n.octets)});
        } catch (const engine::EngineError& e) {
            if (!premiere) premiere = e;
            fichiers.push_back({{"nom", f.name}, {"erreur", {{"code", e.code}, {"message", e.what()}, {"values", e.values}}}});
        }
    }
    if (nettoyees == 0) throw *premiere;
    r.value = {{"fichiers", std::move(fichiers)}, {"nettoyees", nettoyees}, {"blocsRetires", blocs}};
    return r;
}

// A file's name as an archive entry: no folder, no character a file system refuses.
std::string nomEntree(std::string nom) {
    for (char& ch : nom)
        if (std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos || static_cast<unsigned char>(ch) < 0x20) ch = '-';
    return nom.empty() ? "image" : nom;
}

// Cleaned files → the archive "quorix-images-sans-metadonnees.zip", entries stored as they
// are (the images are already compressed) under "{position}-{name}", position from 1.
engine::Result archiver(const engine::Call& c) {
    if (c.files.empty()) throw engine::EngineError("fichierManquant", "Choisissez au moins une image.", {{"champ", "fichiers"}});
    std::vector<core::ZipEntry> entrees;
    for (std::size_t k = 0; k < c.files.size(); ++k)
        entrees.push_back({std::to_string(k + 1) + "-" + nomEntree(c.files[k].name), c.files[k].bytes});
    engine::Result r;
    r.files.push_back({"quorix-images-sans-metadonnees.zip", "application/zip", core::storedZip(entrees)});
    r.value = {{"nom", "quorix-images-sans-metadonnees.zip"}, {"entrees", entrees.size()}};
    return r;
}

}  // namespace

void enregistrer_exif_strip(engine::Registry& registry) {
    registry.add({"exif-strip", "exif-strip",
                  "Photos sans métadonnées, pixels intacts : {garderIcc} FICHIER… → {fichiers: [{nom, nomSortie, retires, orientation?}], nettoyees, blocsRetires}",
                  nettoyer});
    registry.add({"exif-strip.zip", "exif-strip", "Archive des photos nettoyées : FICHIER… → quorix-images-sans-metadonnees.zip", archiver});
}

}  // namespace quorix::image
