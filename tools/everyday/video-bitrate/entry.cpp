// The video-bitrate entries: {mode: taille|debit|carte, definition|largeur+hauteur, fps,
// videoMbps, audioKbps, secondes, cibleOctets, carteGo, partUtile}, and the definitions,
// frame rates and cards offered.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::everyday {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

namespace {

// Settles the mode and the format first, then reads every figure whatever the mode, and leaves the
// checks on rates, durations and sizes to calculerVideo. A duration of 0 is thus refused even in
// card mode, which does not use it.
Result video(const Call& c) {
    const std::string mode = text(c.args, "mode", "taille");
    VideoEntree e;
    if (mode == "taille") e.mode = ModeVideo::Taille;
    else if (mode == "debit") e.mode = ModeVideo::Debit;
    else if (mode == "carte") e.mode = ModeVideo::Carte;
    else throw EngineError("argument", "Mode inconnu : " + mode + ".", {{"champ", "mode"}});
    const std::string def = text(c.args, "definition", "fhd");
    if (def == "perso") {
        const double l = number(c.args, "largeur"), h = number(c.args, "hauteur");
        // Tested while still double, before the conversion to int: a figure such as 1e12 has no
        // int value. Rounding afterwards cannot leave the range, since both limits are whole
        // numbers.
        if (l < 16 || h < 16 || l > 65536 || h > 65536)
            throw EngineError("definitionInvalide", "La largeur et la hauteur doivent être comprises entre 16 et 65 536 pixels.");
        e.largeur = static_cast<int>(std::lround(l));
        e.hauteur = static_cast<int>(std::lround(h));
    } else {
        const auto& d = definitionsVideo();
        // The id must match exactly, capitals included.
        const auto it = std::find_if(d.begin(), d.end(), [&](const DefinitionVideo& x) { return x.id == def; });
        // Index 5 is the "fhd" row of definitionsVideo(), so this line depends on the order of
        // that table. An unknown id is not an error.
        const auto& choisie = it != d.end() ? *it : d[5];
        e.largeur = choisie.largeur;
        e.hauteur = choisie.hauteur;
    }
    // These fallbacks repeat the initial values of VideoEntree. Change both together, or a call
    // through the entry will differ from a direct one.
    e.fps = number(c.args, "fps", 25);
    e.videoMbps = number(c.args, "videoMbps", 12);
    e.audioKbps = number(c.args, "audioKbps", 256);
    e.secondes = number(c.args, "secondes", 600);
    e.cibleOctets = number(c.args, "cibleOctets", 25e6);
    e.carteGo = number(c.args, "carteGo", 128);
    e.partUtile = number(c.args, "partUtile", 97);
    const auto r = calculerVideo(e);
    auto taille = [](double o) {
        const auto t = tailleLisible(o);
        return Json{{"palier", t.palier}, {"decimal", t.decimal}, {"binaire", t.binaire}};
    };
    // The width and height come from the input, not the result, so the caller can see which format
    // was used after a fallback. In bit-rate mode octets is the target that was typed; in card
    // mode it is the usable space.
    return {{{"octets", r.octets}, {"taille", taille(r.octets)}, {"secondes", r.secondes}, {"hms", hms(r.secondes)},
             {"videoMbps", r.videoMbps}, {"totalMbps", r.totalMbps}, {"bitsParPixel", r.bitsParPixel}, {"verdict", r.verdict},
             {"largeur", e.largeur}, {"hauteur", e.hauteur}, {"parMinute", taille(r.octetsParMinute)}, {"parHeure", taille(r.octetsParHeure)},
             {"pixelsParSeconde", r.pixelsParSeconde}, {"brut8", taille(r.brut8)}, {"brut10", taille(r.brut10)},
             {"compression", r.compression}, {"hms128Go", hms(r.secondes128Go)}, {"hms1To", hms(r.secondes1To)}},
            {}};
}

Result videoPresets(const Call&) {
    Json defs = Json::array();
    for (const auto& d : definitionsVideo()) defs.push_back({{"id", d.id}, {"nom", d.nom}, {"largeur", d.largeur}, {"hauteur", d.hauteur}});
    // Frame rates and cards go out as plain arrays of numbers, the cards in decimal GB as carteGo
    // expects them.
    return {{{"definitions", defs}, {"cadences", cadencesVideo()}, {"cartes", cartesGo()}}, {}};
}

}  // namespace

void enregistrer_video_bitrate(engine::Registry& registry) {
    // The first string is the name a call is made by; the second is the same for both entries.
    registry.add({"video-bitrate", "video-bitrate",
                  "Poids vidéo : {mode: taille|debit|carte, definition|largeur+hauteur, fps, videoMbps, audioKbps, secondes, cibleOctets, carteGo, partUtile}",
                  video});
    registry.add({"video-bitrate.presets", "video-bitrate", "Poids vidéo : définitions, cadences et cartes proposées", videoPresets});
}

}  // namespace quorix::everyday
