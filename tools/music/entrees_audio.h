// The entries' side of the audio tools: the sound they are handed (the page's decoded
// channels as float32 files, or a WAV file from the runner), their settings, and the three
// answers — the figures of the selection, its processed samples for listening, the WAV.
#pragma once

#include "audio.h"
#include "engine.h"

namespace quorix::music {

// Channels: files of little-endian float32 samples of equal length ("canal0", "canal1"…)
// with `taux`; or one WAV file. Refuses an empty call, unequal or partial channels, more
// than 16 channels and a rate outside 1,000 … 768,000 Hz ("audioInvalide"), and what
// lireWav refuses.
Audio lireAudio(const engine::Call& c);

// Settings from the arguments; `fondus` says whether the tool offers fades. Out-of-range
// values give "argument" naming the field.
ReglagesExtrait lireReglagesExtrait(const engine::Json& args, bool fondus);

// `sortie`: "mesure" (the figures), "apercu" (the processed channels as float32 files) or
// "wav" (the file, named `nomFichier`). An empty selection gives "selectionVide" for the
// last two.
engine::Result repondreExtrait(const engine::Call& c, const Audio& a, const ReglagesExtrait& r, const std::string& nomFichier);

// The source's name without its extension, or `defaut` when nothing is left.
std::string baseDuNom(const std::string& nom, const std::string& defaut);

}  // namespace quorix::music
