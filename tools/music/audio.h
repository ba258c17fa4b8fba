// The sound the audio tools cut and write, held once for both: measurement (peak, RMS,
// dBFS), slicing, mono mix-down, linear fades, peak normalisation, resampling, the WAV
// reader (for the runner's input files) and the WAV writer.
//
// Audio data is a list of channels of equal length, 32-bit float samples nominally in
// [−1, 1], with a sample rate in hertz. Decoding other formats is the platform's job (the
// page's audio decoder); only PCM WAV is read here.
//
// Safe for untrusted input: lireWav checks every chunk length against the file and refuses
// what it cannot read with an EngineError ("pasUnWav", "wavNonPris"); ecrireWav refuses with
// "wavTropGrand" a file that would pass the 4 GiB limit of the RIFF format's 32-bit sizes,
// before anything is allocated; every other function is total.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorix::music {

using Canaux = std::vector<std::vector<float>>;

struct Audio {
    Canaux canaux;
    double taux = 0;
};

// Largest absolute sample over all channels; root mean square over all samples.
double peakOf(const Canaux& c);
double rmsOf(const Canaux& c);
// 20 log10(amplitude), minus infinity for 0; and back.
double dbfs(double amplitude);
double fromDbfs(double db);

// The samples from round(de × taux) to round(a × taux), both clamped to the length, the end
// never before the start (a copy).
Canaux sliceChannels(const Canaux& c, double taux, double de, double a);
// The sum of the channels divided by their count: one channel.
Canaux toMono(const Canaux& c);
// Linear fades in place: the first fi = min(n, round(in / 1000 × taux)) samples times i / fi,
// the last fo = min(n − fi, round(out / 1000 × taux)) times i / fo counted from the last
// sample (which is multiplied by 0). The two never overlap.
void applyFades(Canaux& c, double taux, double entreeMs, double sortieMs);
struct Normalisation {
    double gain = 1;         // factor applied
    double creteAvant = 0;
};
// Every sample times 10^(cible / 20) / peak; nothing when the peak is 0.
Normalisation normalizePeak(Canaux& c, double cibleDb = -1);
// Band-limited resampling (windowed sinc, cut off below the lower Nyquist frequency) to
// round(n × vers / de) samples, at least one.
Canaux resample(const Canaux& c, double de, double vers);

// 44 + samples × channels × bytes per sample.
std::uint64_t wavSize(std::uint64_t echantillons, std::uint64_t canaux, int bits);
// Throws "wavTropGrand" when a file of that size would not fit the RIFF sizes.
void verifierTailleWav(std::uint64_t echantillons, std::uint64_t canaux, int bits);
// PCM WAV, 16 or 24 bits: each sample clamped to [−1, 1], scaled by 32,767 or 8,388,607 and
// rounded to the nearest integer, channels interleaved, little-endian.
std::vector<std::uint8_t> ecrireWav(const Canaux& c, std::uint32_t taux, int bits = 16);

// A WAV file: integer PCM of 8, 16, 24 or 32 bits, or 32-bit float, plain or extensible.
Audio lireWav(const std::vector<std::uint8_t>& octets, const std::string& nom);

}  // namespace quorix::music

namespace quorix::music {

// What both audio tools do to a selection, in this order: slice (a copy), mono, fades,
// peak normalisation, resampling; and the figures they announce before doing it.
struct ReglagesExtrait {
    double debut = 0, fin = 0;              // seconds, clamped to the file
    double fonduEntree = 0, fonduSortie = 0;  // ms
    bool normaliser = false;
    double cible = -1;                      // dBFS of the peak after normalisation
    bool mono = false;
    double tauxSortie = 0;                  // Hz; 0 keeps the file's rate
    int bits = 16;
};
struct MesureExtrait {
    double debut = 0, fin = 0, duree = 0;   // the selection as clamped, seconds
    double crete = 0, rms = 0;              // of the selection as it stands
    double gainDb = 0;                      // cible − peak in dB (normalising a non-silent selection)
    bool normalise = false;
    std::uint64_t echantillons = 0;         // per channel, in the file written
    std::uint32_t canaux = 0, taux = 0;
    std::uint64_t octets = 0;               // predicted size of the WAV
};
MesureExtrait mesurerExtrait(const Audio& a, const ReglagesExtrait& r);
Audio traiterExtrait(const Audio& a, const ReglagesExtrait& r);

}  // namespace quorix::music
