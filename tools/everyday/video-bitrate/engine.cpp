/*
 * Links a bit rate, a duration and a size: the mode given to calculerVideo says which of them is
 * worked out from the others, and the remaining figures follow from the rate and duration
 * obtained. The stream formulas check nothing, so calculerVideo refuses bad input before calling
 * them and passes its main results through exigerFini before returning. The format, frame rate and
 * card tables are built once and handed out by reference; of the three, the calculation itself
 * consults the frame rates. tailleLisible and hms turn finished figures into readable ones and
 * play no part in the calculation.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "limites.h"
#include "money.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorix::everyday {

using core::arrondi;
using engine::EngineError;

// ---- Streams ----------------------------------------------------------------------------

double octetsDeFlux(double mbps, double secondes) { return mbps * 1e6 * secondes / 8; }
// The inverse of octetsDeFlux: 25e6 bytes in 10 s is 200e6 bits over 10 s, so 20 Mbit/s.
// calculerVideo holds the duration at 0.1 s or more, which keeps the divisor above zero.
double mbpsPourTaille(double octets, double secondes) { return octets * 8 / (secondes * 1e6); }
double secondesSurCarte(double octets, double mbps) { return octets * 8 / (mbps * 1e6); }
double bitsParPixel(double mbps, double l, double h, double fps) { return mbps * 1e6 / (l * h * fps); }
// bits is per channel: 1920 × 1080 at 25 fps with 3 channels of 8 bits is 1,244,160,000 bit/s, or
// 155,520,000 bytes each second. Taking the sizes as double keeps the product out of int range
// limits.
double octetsBruts(double l, double h, double fps, int bits, int canaux, double secondes) { return l * h * bits * canaux * fps * secondes / 8; }

// ---- The calculator ---------------------------------------------------------------------

const std::vector<DefinitionVideo>& definitionsVideo() {
    // The order matters: the entry falls back to index 5, Full HD, so a row inserted before it
    // would change that fallback.
    static const std::vector<DefinitionVideo> v = {
        {"8k-uhd", "8K UHD", 7680, 4320}, {"6k", "6K", 6144, 3456},       {"4k-dci", "4K DCI", 4096, 2160},
        {"4k-uhd", "4K UHD", 3840, 2160}, {"2k-dci", "2K DCI", 2048, 1080}, {"fhd", "Full HD", 1920, 1080},
        {"hd", "HD", 1280, 720},          {"vertical", "1080 × 1920", 1080, 1920}, {"carre", "1080 × 1080", 1080, 1080},
    };
    return v;
}
const std::vector<double>& cadencesVideo() {
    static const std::vector<double> v = {23.976, 24, 25, 29.97, 30, 48, 50, 59.94, 60, 100, 120};
    return v;
}
const std::vector<double>& cartesGo() {
    static const std::vector<double> v = {32, 64, 128, 256, 512, 1000, 2000, 4000};
    return v;
}

TailleLisible tailleLisible(double octets) {
    // The tier is chosen before rounding, so 999,999,999 bytes stays in tier 2 and reads 1000.00
    // M, not 1.00 G.
    int palier = octets >= 1e12 ? 4 : octets >= 1e9 ? 3 : octets >= 1e6 ? 2 : 1;
    return {palier, arrondi(octets / std::pow(1000.0, palier), 2), arrondi(octets / std::pow(1024.0, palier), 2)};
}

std::string hms(double secondes) {
    // Written as a negated test so that NaN also becomes 0 and never reaches the integer cast
    // below.
    if (!(secondes > 0)) secondes = 0;
    // Rounded to whole seconds before the split: 3599.6 becomes 3600 and reads 01:00:00. Rounding
    // the seconds alone could show 60.
    const long long t = static_cast<long long>(std::floor(secondes + 0.5));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", t / 3600, (t / 60) % 60, t % 60);
    return buf;
}

VideoResultat calculerVideo(const VideoEntree& e) {
    if (e.largeur < 16 || e.hauteur < 16 || e.largeur > 65536 || e.hauteur > 65536)
        throw EngineError("definitionInvalide", "La largeur et la hauteur doivent être comprises entre 16 et 65 536 pixels.");
    if (!std::isfinite(e.videoMbps) || e.videoMbps < 0 || e.videoMbps > 12000)
        throw EngineError("debitInvalide", "Le débit vidéo doit être compris entre 0,1 et 12 000 Mbit/s.");
    if (!std::isfinite(e.audioKbps) || e.audioKbps < 0 || e.audioKbps > 12288)
        throw EngineError("audioInvalide", "Le débit audio doit être compris entre 0 et 12 288 kbit/s.");
    if (!std::isfinite(e.secondes) || e.secondes <= 0 || e.secondes > 1e7)
        throw EngineError("dureeVideoInvalide", "Indiquez une durée supérieure à zéro.");
    double fps = 25;
    // The tolerance absorbs tiny differences in a rate such as 23.976. NaN matches nothing and
    // leaves 25.
    for (double f : cadencesVideo())
        if (std::fabs(f - e.fps) < 1e-9) fps = f;
    // The finite test comes first because std::clamp hands NaN back unchanged. An infinite share
    // therefore becomes 97 %, not 100 %.
    const double part = std::clamp(std::isfinite(e.partUtile) ? e.partUtile : 97.0, 50.0, 100.0) / 100;
    const double secondes = std::max(0.1, e.secondes);
    const double audio = e.audioKbps / 1000;

    VideoResultat r{};
    // This floor gives card mode a rate to divide by when the video rate typed is 0. Bit-rate mode
    // overwrites it and can end at 0.
    double video = std::max(0.01, e.videoMbps);
    if (e.mode == ModeVideo::Debit) {
        if (!std::isfinite(e.cibleOctets) || !(e.cibleOctets > 0) || e.cibleOctets > 1e15)
            throw EngineError("cibleInvalide", "Indiquez une taille cible supérieure à zéro.");
        // What the audio leaves; a target smaller than the audio stream leaves nothing.
        video = arrondi(std::max(0.0, mbpsPourTaille(e.cibleOctets, secondes) - audio), 3);
        r.octets = e.cibleOctets;
        r.secondes = secondes;
    } else if (e.mode == ModeVideo::Carte) {
        if (!std::isfinite(e.carteGo) || !(e.carteGo > 0) || e.carteGo > 1e6)
            throw EngineError("carteInvalide", "Indiquez une capacité de carte supérieure à zéro.");
        // At the default share a 128 GB card offers 124.16e9 bytes. The typed duration has been
        // checked but is not used here: the runtime found takes its place in brut8, brut10 and
        // compression.
        r.octets = e.carteGo * 1e9 * part;
        r.secondes = secondesSurCarte(r.octets, video + audio);
    } else {
        r.octets = octetsDeFlux(video + audio, secondes);
        r.secondes = secondes;
    }
    r.videoMbps = video;
    r.totalMbps = video + audio;
    const double bpp = bitsParPixel(video, e.largeur, e.hauteur, fps);
    r.bitsParPixel = arrondi(bpp, 3);
    // Judged on the unrounded value: 0.0596 is reported as 0.06 yet gets "serre", because it is
    // below the limit.
    r.verdict = bpp >= 0.6 ? "genereux" : bpp >= 0.25 ? "confortable" : bpp >= 0.12 ? "correct" : bpp >= 0.06 ? "serre265" : bpp >= 0.03 ? "serre" : "insuffisant";
    r.octetsParMinute = octetsDeFlux(r.totalMbps, 60);
    r.octetsParHeure = octetsDeFlux(r.totalMbps, 3600);
    r.pixelsParSeconde = double(e.largeur) * e.hauteur * fps;
    r.brut8 = octetsBruts(e.largeur, e.hauteur, fps, 8, 3, r.secondes);
    r.brut10 = octetsBruts(e.largeur, e.hauteur, fps, 10, 3, r.secondes);
    const double octetsVideo = octetsDeFlux(video, r.secondes);
    r.compression = octetsVideo > 0 ? arrondi(r.brut8 / octetsVideo, 1) : 0;
    // The total can be 0 in bit-rate mode, when there is no audio and the target is so small that
    // the video rate rounds to 0.
    r.secondes128Go = r.totalMbps > 0 ? secondesSurCarte(128e9 * part, r.totalMbps) : 0;
    r.secondes1To = r.totalMbps > 0 ? secondesSurCarte(1e12 * part, r.totalMbps) : 0;
    for (double v : {r.octets, r.secondes, r.brut8, r.brut10, r.compression, r.secondes128Go, r.secondes1To}) exigerFini(v);
    r.octets = std::floor(r.octets + 0.5);
    return r;
}

}  // namespace quorix::everyday
