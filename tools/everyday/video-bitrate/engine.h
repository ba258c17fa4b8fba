// Video file size, bit rate and card runtime: the size of a recording, the video bit rate
// that fits a target size, or the runtime a memory card holds, with the bits per pixel
// and their verdict.
//
// Bit rates are decimal (1 Mbit/s = 10⁶ bit/s); card capacities are decimal as sold. The
// stream formulas (octetsDeFlux…) each follow their definition and trust their input.
// calculerVideo(e) checks its input first. Safe for untrusted input: a width or height
// outside 16…65 536 gives an EngineError with code "definitionInvalide", a video rate
// outside 0…12 000 Mbit/s "debitInvalide", an audio rate outside 0…12 288 kbit/s
// "audioInvalide", a duration not above zero (or beyond 10⁷ s) "dureeVideoInvalide", in
// bit-rate mode a target not above zero (or beyond 10¹⁵ bytes) "cibleInvalide", in card
// mode a capacity not above zero (or beyond 10⁶ GB) "carteInvalide", and figures too large
// to compute "horsLimites", never a crash. A frame rate not offered is taken as 25, a
// usable share outside 50…100 % is clamped.
#pragma once

#include <string>
#include <vector>

namespace quorix::everyday {

// ---- Streams ----------------------------------------------------------------------------

double octetsDeFlux(double mbps, double secondes);           // mbps × 10⁶ × s / 8
double mbpsPourTaille(double octets, double secondes);       // octets × 8 / (s × 10⁶)
double secondesSurCarte(double octets, double mbps);         // octets × 8 / (mbps × 10⁶)
double bitsParPixel(double mbps, double l, double h, double fps);
double octetsBruts(double l, double h, double fps, int bits, int canaux, double secondes);

// ---- The calculator ---------------------------------------------------------------------

struct DefinitionVideo {
    std::string id;  // "fhd", "4k-uhd"…
    std::string nom;
    int largeur, hauteur;
};
const std::vector<DefinitionVideo>& definitionsVideo();  // 8K UHD … square; Full HD is the fallback
const std::vector<double>& cadencesVideo();              // 23.976 … 120; 25 is the fallback
const std::vector<double>& cartesGo();                   // 32 … 4000 GB; 128 is the fallback

// A byte count in one unit tier chosen on the decimal value (≥ 10¹² T, ≥ 10⁹ G, ≥ 10⁶ M,
// else k) and imposed on both columns: 10⁹ bytes is 1.00 G beside 0.93 Gi.
struct TailleLisible {
    int palier;            // 1 k/Ki, 2 M/Mi, 3 G/Gi, 4 T/Ti
    double decimal, binaire;  // two decimals
};
TailleLisible tailleLisible(double octets);
std::string hms(double secondes);  // "hh:mm:ss", negative as 0

enum class ModeVideo { Taille, Debit, Carte };
struct VideoEntree {
    ModeVideo mode = ModeVideo::Taille;
    int largeur = 1920, hauteur = 1080;  // ≥ 16
    double fps = 25;
    double videoMbps = 12;     // 0…12 000; at least 0.01 used
    double audioKbps = 256;    // 0…12 288
    double secondes = 600;     // at least 0.1 used
    double cibleOctets = 25e6; // bit-rate mode
    double carteGo = 128;      // card mode, decimal GB
    double partUtile = 97;     // %, clamped to 50…100
};
struct VideoResultat {
    double octets;             // the file (size and bit-rate modes) or the usable card space
    double secondes;           // the duration used, or the runtime on the card
    double videoMbps;          // the video rate used (bit-rate mode: the computed one, three decimals)
    double totalMbps;
    double bitsParPixel;       // three decimals
    std::string verdict;       // "genereux", "confortable", "correct", "serre265", "serre", "insuffisant"
    double octetsParMinute, octetsParHeure, pixelsParSeconde;
    double brut8, brut10;      // uncompressed 4:4:4, 3 channels, for the duration
    double compression;        // brut8 ÷ video bytes, one decimal (0 when no video)
    double secondes128Go, secondes1To;  // runtime at the usable share
};
// Refusals: "definitionInvalide", "debitInvalide", "audioInvalide", "dureeVideoInvalide",
// "cibleInvalide", "carteInvalide".
VideoResultat calculerVideo(const VideoEntree& e);

}  // namespace quorix::everyday
