// The audio-trim entry: the sound (decoded channels as float32 files with `taux`, or a WAV
// file) and {debut, fin, fonduEntree, fonduSortie, normaliser, cible, bits, tauxSortie, mono,
// nom, sortie: mesure|apercu|wav} → the selection's figures, its processed samples, or the
// WAV "<name>-extrait.wav" ("audio-extrait.wav" without a name).
#include <engine.h>

#include "entrees_audio.h"

namespace quorix::music {

namespace {

engine::Result couper(const engine::Call& c) {
    const Audio a = lireAudio(c);
    const ReglagesExtrait r = lireReglagesExtrait(c.args, true);
    const std::string source = engine::text(c.args, "nom", c.files.size() == 1 ? c.files.front().name : "");
    return repondreExtrait(c, a, r, baseDuNom(source, "audio") + "-extrait.wav");
}

}  // namespace

void enregistrer_audio_trim(engine::Registry& registry) {
    registry.add({"audio-trim", "audio-trim",
                  "Découper un audio : le son et {debut, fin, fonduEntree, fonduSortie, normaliser, cible, bits, tauxSortie, mono, sortie} → l'extrait en WAV",
                  couper});
}

}  // namespace quorix::music
