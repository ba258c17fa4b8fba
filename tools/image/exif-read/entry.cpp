// The exif-read entry: the EXIF fields of one photo, as figures for the page to word.
#include "engine.h"

#include <engine.h>

namespace quorix::image {

namespace {

engine::Json valeurJson(const ValeurTiff& v) {
    if (v.texte) return v.chaine;
    if (v.nombres.size() == 1) return v.nombres[0];
    return v.nombres;
}

// One file → {format, exif, ordreOctets?, champs: [{tag, type, valeur}], gps?: {latitude,
// longitude, altitude?}, vignette, boucles}.
engine::Result lire(const engine::Call& c) {
    if (c.files.empty()) throw engine::EngineError("fichierManquant", "Choisissez une image.", {{"champ", "fichier"}});
    const auto& f = c.files.front();
    const LectureExif l = lireExif(f.bytes);
    engine::Json r = {{"nom", f.name}, {"format", nomFormat(l.format)}, {"exif", l.exif}, {"vignette", l.vignette}, {"boucles", l.boucles}};
    if (!l.exif) return {r, {}};
    r["ordreOctets"] = l.grandBoutiste ? "MM" : "II";
    engine::Json champs = engine::Json::array();
    for (const auto& e : l.champs) champs.push_back({{"tag", e.tag}, {"type", e.type}, {"valeur", valeurJson(e.valeur)}});
    r["champs"] = std::move(champs);
    if (l.gps) {
        engine::Json g = {{"latitude", l.gps->latitude}, {"longitude", l.gps->longitude}};
        if (l.gps->altitude) g["altitude"] = *l.gps->altitude;
        r["gps"] = std::move(g);
    }
    return {r, {}};
}

}  // namespace

void enregistrer_exif_read(engine::Registry& registry) {
    registry.add({"exif-read", "exif-read",
                  "Métadonnées EXIF d'une photo : FICHIER → {format, exif, champs: [{tag, type, valeur}], gps?, vignette}", lire});
}

}  // namespace quorix::image
