// The video-audio-extract entry: the decoded sound track (float32 channel files with
// `taux`, or a WAV) and {toutLeSon, debut, fin, normaliser, bits, tauxSortie, mono, nom,
// sortie} → the figures, the processed samples, or "<name>.wav" ("bande-son.wav" without a
// name). No fades; normalisation, when asked, is to −1 dBFS.
#include <engine.h>

#include <cmath>

#include "entrees_audio.h"

namespace quorix::music {

namespace {

engine::Result extraire(const engine::Call& c) {
    const Audio a = lireAudio(c);
    ReglagesExtrait r = lireReglagesExtrait(c.args, false);
    if (engine::flag(c.args, "toutLeSon", true)) {
        r.debut = 0;
        r.fin = INFINITY;
    }
    const std::string source = engine::text(c.args, "nom", c.files.size() == 1 ? c.files.front().name : "");
    return repondreExtrait(c, a, r, baseDuNom(source, "bande-son") + ".wav");
}

}  // namespace

void enregistrer_video_audio_extract(engine::Registry& registry) {
    registry.add({"video-audio-extract", "video-audio-extract",
                  "Extraire l'audio d'une vidéo : la piste décodée et {toutLeSon, debut, fin, normaliser, bits, tauxSortie, mono, sortie} → le WAV",
                  extraire});
}

}  // namespace quorix::music
