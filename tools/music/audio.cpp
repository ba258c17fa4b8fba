/*
 * Measures, cuts, mixes, fades, normalises and resamples sound held as one float vector per
 * channel, and converts it from and to WAV bytes. mesurerExtrait clamps the requested bounds and
 * predicts the output figures; traiterExtrait takes its bounds from there, then passes a copy of
 * the selection through the processing steps, so the source Audio is never altered. lireWav and
 * ecrireWav stand at the two ends and do not call the processing steps. The only state kept
 * between calls is the constant filter table inside resample.
 */
#include "audio.h"

#include <engine.h>  // tools/core's registry and its error

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quorix::music {

using engine::EngineError;

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// A NaN sample leaves the peak unchanged, because std::max(p, NaN) finds p < NaN false and returns
// p. No samples give 0, which normalizePeak treats as silence.
double peakOf(const Canaux& c) {
    double p = 0;
    for (const auto& ch : c)
        for (float v : ch) p = std::max(p, double(std::fabs(v)));
    return p;
}

double rmsOf(const Canaux& c) {
    double s = 0;
    std::size_t n = 0;
    for (const auto& ch : c) {
        for (float v : ch) s += double(v) * double(v);
        n += ch.size();
    }
    return n ? std::sqrt(s / double(n)) : 0;
}

// The test is amplitude > 0, so negative values and NaN also give minus infinity; 0.5 gives about
// −6.02.
double dbfs(double amplitude) {
    return amplitude > 0 ? 20 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

double fromDbfs(double db) { return std::pow(10.0, db / 20); }

Canaux sliceChannels(const Canaux& c, double taux, double de, double a) {
    Canaux out;
    for (const auto& ch : c) {
        const double n = double(ch.size());
        auto indice = [&](double s) {
            // At 44,100 Hz, 0.5 s is index 22,050. The clamp comes before the cast because
            // converting an out-of-range double to an integer is undefined; a non-finite product
            // becomes index 0.
            const double i = std::round(s * taux);
            return std::isfinite(i) ? std::size_t(std::clamp(i, 0.0, n)) : std::size_t(0);
        };
        const std::size_t i0 = indice(de), i1 = std::max(i0, indice(a));
        out.emplace_back(ch.begin() + std::ptrdiff_t(i0), ch.begin() + std::ptrdiff_t(i1));
    }
    return out;
}

Canaux toMono(const Canaux& c) {
    if (c.size() <= 1) return c;
    // The first channel sets the length; a shorter one adds 0 past its end. The divisor stays the
    // channel count, so samples within [−1, 1] stay there.
    std::vector<float> m(c.front().size(), 0.0f);
    for (std::size_t i = 0; i < m.size(); ++i) {
        double s = 0;
        for (const auto& ch : c) s += i < ch.size() ? ch[i] : 0;
        m[i] = float(s / double(c.size()));
    }
    return {std::move(m)};
}

void applyFades(Canaux& c, double taux, double entreeMs, double sortieMs) {
    for (auto& ch : c) {
        const std::size_t n = ch.size();
        auto compte = [&](double ms, std::size_t max) {
            const double v = std::round(ms / 1000 * taux);
            // The negated test also catches NaN, and v is compared with max before the cast so
            // that a huge duration is never converted.
            return !(v > 0) ? std::size_t(0) : std::min(max, v >= double(max) ? max : std::size_t(v));
        };
        const std::size_t fi = compte(entreeMs, n);
        // The fade-in is served first: 10 samples at 1,000 Hz with fades of 8 ms and 5 ms give fi
        // = 8 and fo = 2.
        const std::size_t fo = compte(sortieMs, n - fi);
        for (std::size_t i = 0; i < fi; ++i) ch[i] = float(double(ch[i]) * double(i) / double(fi));
        for (std::size_t i = 0; i < fo; ++i) ch[n - 1 - i] = float(double(ch[n - 1 - i]) * double(i) / double(fo));
    }
}

Normalisation normalizePeak(Canaux& c, double cibleDb) {
    Normalisation r;
    r.creteAvant = peakOf(c);
    // No gain brings silence to a target; leaving here avoids a division by zero and reports a
    // gain of 1.
    if (r.creteAvant == 0) return r;
    r.gain = fromDbfs(cibleDb) / r.creteAvant;
    for (auto& ch : c)
        for (auto& v : ch) v = float(double(v) * r.gain);
    return r;
}

Canaux resample(const Canaux& c, double de, double vers) {
    if (!(de > 0) || !(vers > 0) || de == vers) return c;
    const double ratio = vers / de;
    // Cut-off a little below the lower of the two Nyquist frequencies; a Blackman-windowed
    // sinc of 8 zero crossings each side, read from a table (256 points per crossing,
    // linearly interpolated) so that no sine is computed per tap.
    const double coupure = std::min(1.0, ratio) * 0.95;
    constexpr int kDemi = 8, kPas = 256;
    // Built once, on the first call that gets this far. The filter is symmetric, so only distances
    // from 0 to 8 crossings are stored.
    static const std::vector<double> table = [] {
        std::vector<double> t(kDemi * kPas + 2, 0.0);
        for (int i = 0; i <= kDemi * kPas; ++i) {
            const double u = double(i) / kPas;
            const double sinc = u == 0 ? 1 : std::sin(kPi * u) / (kPi * u);
            // Maps u from 0…8 to 0.5…1, the falling half of the window: its factor is 0.42 + 0.5 +
            // 0.08 = 1 at the centre and 0.42 − 0.5 + 0.08 = 0 at the end, so the filter stops
            // without a step.
            const double p = (u / kDemi + 1) / 2;
            t[std::size_t(i)] = sinc * (0.42 - 0.5 * std::cos(2 * kPi * p) + 0.08 * std::cos(4 * kPi * p));
        }
        return t;
    }();
    // A lower cut-off widens the filter: from 48,000 to 16,000 Hz coupure is about 0.317 and the
    // half-width 25.3 samples, against 8.4 when the rate goes up.
    const double demiLargeur = kDemi / coupure;  // in input samples
    Canaux out;
    for (const auto& ch : c) {
        const std::size_t n = ch.size();
        // An empty channel still yields one sample, left at 0 because the loop also requires n >
        // 0.
        const std::size_t m = std::max<std::size_t>(1, std::size_t(std::llround(double(n) * ratio)));
        std::vector<float> y(m, 0.0f);
        for (std::size_t j = 0; j < m && n > 0; ++j) {
            const double t = double(j) / ratio;  // position in input samples
            // Signed integers are needed here, as t − demiLargeur is negative near the start. Taps
            // outside the channel are left out, not counted as zeros.
            const long long debut = std::max<long long>(0, (long long)std::ceil(t - demiLargeur));
            const long long fin = std::min<long long>((long long)n - 1, (long long)std::floor(t + demiLargeur));
            double s = 0, w = 0;
            for (long long k = debut; k <= fin; ++k) {
                const double u = std::fabs(double(k) - t) * coupure * kPas;
                const std::size_t i = std::size_t(u);
                // Rounding can put a tap on the last crossing, where the window is already 0;
                // skipping it keeps both table reads in bounds.
                if (i >= std::size_t(kDemi * kPas)) continue;
                const double f = u - double(i);
                const double h = table[i] + (table[i + 1] - table[i]) * f;
                s += double(ch[std::size_t(k)]) * h;
                w += h;
            }
            // Normalised by the taps' sum: unit gain at DC, also near the edges.
            y[j] = float(w != 0 ? s / w : 0);
        }
        out.push_back(std::move(y));
    }
    return out;
}

std::uint64_t wavSize(std::uint64_t echantillons, std::uint64_t canaux, int bits) {
    return 44 + echantillons * canaux * std::uint64_t(bits / 8);
}

void verifierTailleWav(std::uint64_t echantillons, std::uint64_t canaux, int bits) {
    // The RIFF size field holds file size − 8 in 32 bits: at most 4 GiB − 1 + 8 bytes in all.
    // Counted in floating point first, so that no product can overflow.
    const double octets = 44 + double(echantillons) * double(canaux) * double(bits / 8);
    // Equality passes, since a size field of exactly 2³² − 1 can still be written.
    if (octets - 8 > double(std::numeric_limits<std::uint32_t>::max()))
        throw EngineError("wavTropGrand",
                          "Ce fichier WAV dépasserait 4 Gio, la limite du format : raccourcissez la sélection, passez en mono, en 16 bits ou à une fréquence plus basse.",
                          {{"octets", octets}});
}

namespace {

void u16(std::vector<std::uint8_t>& o, std::uint32_t v) {
    o.push_back(std::uint8_t(v));
    o.push_back(std::uint8_t(v >> 8));
}
void u32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    u16(o, v & 0xFFFF);
    u16(o, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> ecrireWav(const Canaux& c, std::uint32_t taux, int bits) {
    if (bits != 16 && bits != 24) throw EngineError("argument", "Profondeur de 16 ou 24 bits attendue.", {{"champ", "bits"}});
    const std::size_t nc = std::max<std::size_t>(1, c.size());
    const std::size_t n = c.empty() ? 0 : c.front().size();
    verifierTailleWav(n, nc, bits);
    const std::uint32_t octetsParEch = std::uint32_t(bits / 8);
    const std::uint32_t bloc = std::uint32_t(nc) * octetsParEch;
    // Multiplied in 64 bits; the check above has ensured that the result fits, so the narrowing
    // loses nothing.
    const std::uint32_t donnees = std::uint32_t(std::uint64_t(n) * bloc);
    std::vector<std::uint8_t> o;
    o.reserve(44 + std::size_t(donnees));
    o.insert(o.end(), {'R', 'I', 'F', 'F'});
    // Counts everything after this field: one second of 16-bit mono at 44,100 Hz has 88,200 data
    // bytes, 88,236 here and 88,244 in the whole file.
    u32(o, 36 + donnees);
    o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(o, 16);
    u16(o, 1);
    u16(o, std::uint32_t(nc));
    u32(o, taux);
    u32(o, taux * bloc);
    u16(o, bloc);
    u16(o, std::uint32_t(bits));
    o.insert(o.end(), {'d', 'a', 't', 'a'});
    u32(o, donnees);
    // The scale is symmetric, so −1 becomes −32,767. lireWav divides by 32,768, hence 1.0 written
    // in 16 bits reads back as about 0.99997.
    const double echelle = bits == 16 ? 32767 : 8388607;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < nc; ++k) {
            // Presence is tested before the sample is read. Gaps and non-finite values become
            // silence, because std::clamp would let NaN through to lround.
            const double v = c.empty() || i >= c[k].size() || !std::isfinite(c[k][i]) ? 0 : std::clamp(double(c[k][i]), -1.0, 1.0);
            const auto e = static_cast<std::int32_t>(std::lround(v * echelle));
            // The unsigned copy carries the two's complement bits: −0.5 in 16 bits rounds to
            // −16,384, or 0xC000, written as 00 C0.
            const auto u = static_cast<std::uint32_t>(e);
            o.push_back(std::uint8_t(u));
            o.push_back(std::uint8_t(u >> 8));
            if (bits == 24) o.push_back(std::uint8_t(u >> 16));
        }
    }
    return o;
}

namespace {

// The top byte is widened to unsigned first, since 0x80 or more shifted by 24 would not fit a
// signed int.
std::uint32_t lu32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t lu16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

Audio lireWav(const std::vector<std::uint8_t>& b, const std::string& nom) {
    auto refus = [&](const char* code, const std::string& message) { return EngineError(code, message, {{"name", nom}}); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        throw refus("pasUnWav", "Ce fichier n'est pas un WAV.");
    int format = 0, canaux = 0, bits = 0;
    std::uint32_t taux = 0;
    const std::uint8_t* donnees = nullptr;
    std::size_t taille = 0;
    // Chunk by chunk; every length is checked against what remains, and the walk always moves
    // forward, so a malformed file ends it.
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::uint8_t* id = b.data() + pos;
        const std::size_t longueur = lu32(b.data() + pos + 4);
        // The loop condition guarantees eight header bytes, so this subtraction cannot wrap.
        const std::size_t reste = b.size() - pos - 8;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (longueur < 16 || longueur > reste) throw refus("pasUnWav", "L'en-tête de ce WAV est illisible.");
            const std::uint8_t* f = id + 8;
            format = lu16(f);
            canaux = lu16(f + 2);
            taux = lu32(f + 4);
            bits = lu16(f + 14);
            if (format == 0xFFFE && longueur >= 26) format = lu16(f + 24);  // extensible: the sub-format's code
        } else if (std::memcmp(id, "data", 4) == 0) {
            // The walk ends at the first data chunk: a fmt chunk placed after it is not seen, and
            // the file is refused below.
            donnees = id + 8;
            taille = std::min(longueur, reste);  // a file cut short keeps what it holds
            break;
        }
        if (longueur > reste) break;
        // Chunks are padded to an even length, so a length of 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + longueur + (longueur & 1);
    }
    if (!format || !donnees) throw refus("pasUnWav", "Ce WAV n'a pas d'en-tête ou pas de données.");
    const bool entier = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flottant = format == 3 && bits == 32;
    if (!entier && !flottant) throw refus("wavNonPris", "Ce WAV est dans un codage que l'outil ne lit pas (PCM entier ou flottant 32 bits attendu).");
    if (canaux < 1 || canaux > 32 || taux < 1000 || taux > 768000) throw refus("wavNonPris", "Ce WAV annonce un nombre de canaux ou une fréquence hors limites.");
    const std::size_t parEch = std::size_t(bits / 8), bloc = parEch * std::size_t(canaux);
    // The checks above keep bloc above 0. An incomplete last frame is dropped: 100 bytes of 24-bit
    // stereo, 6 per frame, give 16 frames.
    const std::size_t n = taille / bloc;
    Audio a;
    a.taux = taux;
    a.canaux.assign(std::size_t(canaux), std::vector<float>(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < std::size_t(canaux); ++k) {
            const std::uint8_t* p = donnees + i * bloc + k * parEch;
            double v;
            if (flottant) {
                float f;
                std::memcpy(&f, p, 4);
                v = std::isfinite(f) ? f : 0;
            } else if (bits == 8) {
                // 8-bit samples are unsigned around 128: 0 gives −1 and 255 about 0.992.
                v = (double(p[0]) - 128) / 128;
            } else if (bits == 16) {
                v = double(std::int16_t(lu16(p))) / 32768;
            } else if (bits == 24) {
                std::int32_t e = p[0] | (p[1] << 8) | (p[2] << 16);
                // Extends the sign by hand: 0x800000 becomes −8,388,608, which scales to −1.
                if (e & 0x800000) e -= 0x1000000;
                v = double(e) / 8388608;
            } else {
                v = double(std::int32_t(lu32(p))) / 2147483648.0;
            }
            a.canaux[k][i] = float(v);
        }
    }
    return a;
}

}  // namespace quorix::music

namespace quorix::music {

namespace {

double duree(const Audio& a) { return a.canaux.empty() || !(a.taux > 0) ? 0 : double(a.canaux.front().size()) / a.taux; }

}  // namespace

MesureExtrait mesurerExtrait(const Audio& a, const ReglagesExtrait& r) {
    MesureExtrait m;
    const double total = duree(a);
    m.debut = std::clamp(std::isfinite(r.debut) ? r.debut : 0, 0.0, total);
    // A non-finite end means the end of the sound. A finite one before the start, including the
    // default 0, gives an empty selection at m.debut.
    m.fin = std::clamp(std::isfinite(r.fin) ? r.fin : total, m.debut, total);
    const Canaux s = sliceChannels(a.canaux, a.taux, m.debut, m.fin);
    const std::size_t n = s.empty() ? 0 : s.front().size();
    // Taken from the samples really cut, so it includes the rounding of both bounds.
    m.duree = a.taux > 0 ? double(n) / a.taux : 0;
    m.crete = peakOf(s);
    m.rms = rmsOf(s);
    m.normalise = r.normaliser && m.crete > 0;
    if (m.normalise) m.gainDb = r.cible - dbfs(m.crete);
    const double tauxSortie = r.tauxSortie > 0 ? r.tauxSortie : a.taux;
    m.taux = std::uint32_t(std::lround(tauxSortie));
    m.canaux = r.mono ? 1 : std::uint32_t(std::max<std::size_t>(1, a.canaux.size()));
    // 24,000 samples at 48,000 Hz last 0.5 s and become 22,050 at 44,100 Hz.
    m.echantillons = tauxSortie == a.taux ? n : std::uint64_t(std::llround(m.duree * tauxSortie));
    m.octets = wavSize(m.echantillons, m.canaux, r.bits);
    return m;
}

// The order matters: fades come before normalisation, so the peak brought to the target is that of
// the faded sound, and resampling comes last, so fade lengths are counted at the source rate.
Audio traiterExtrait(const Audio& a, const ReglagesExtrait& r) {
    const MesureExtrait m = mesurerExtrait(a, r);
    Audio out;
    out.taux = a.taux;
    out.canaux = sliceChannels(a.canaux, a.taux, m.debut, m.fin);
    if (r.mono) out.canaux = toMono(out.canaux);
    applyFades(out.canaux, a.taux, r.fonduEntree, r.fonduSortie);
    if (r.normaliser) normalizePeak(out.canaux, r.cible);
    if (r.tauxSortie > 0 && r.tauxSortie != a.taux) {
        out.canaux = resample(out.canaux, a.taux, r.tauxSortie);
        out.taux = r.tauxSortie;
    }
    return out;
}

}  // namespace quorix::music
