// The WAV writer and reader, the fades, the normalisation and the resampling, checked with
// sox and soxi as independent readers and writers: sizes and headers as soxi reads them,
// sample values as sox decodes them, levels as sox measures them, and sox's own resampler
// as the reference of ours.
#include "audio.h"

#include <engine.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorix::music {
namespace {

namespace fs = std::filesystem;

std::string sortie(const std::string& commande) {
    std::string out;
    if (FILE* p = popen(commande.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

fs::path chemin(const std::string& nom) {
    fs::create_directories(QUORIX_TEST_TMP);
    return fs::path(QUORIX_TEST_TMP) / nom;
}

void ecrire(const fs::path& p, const std::vector<std::uint8_t>& o) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(o.data()), std::streamsize(o.size()));
}

std::vector<std::uint8_t> lire(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// sox's decoding of a file, as float32 samples interleaved.
std::vector<float> decodeParSox(const fs::path& p) {
    const std::string brut = sortie("sox " + p.string() + " -t raw -e floating-point -b 32 -L - 2>/dev/null");
    std::vector<float> x(brut.size() / 4);
    std::memcpy(x.data(), brut.data(), x.size() * 4);
    return x;
}

Canaux sinus(double hz, double taux, std::size_t n, double amplitude, int canaux = 1) {
    Canaux c(static_cast<std::size_t>(canaux), std::vector<float>(n));
    for (int k = 0; k < canaux; ++k)
        for (std::size_t i = 0; i < n; ++i) c[std::size_t(k)][i] = float(amplitude * std::sin(2 * 3.141592653589793 * hz * double(i) / taux + k));
    return c;
}

class AvecSox : public ::testing::Test {
protected:
    void SetUp() override {
        if (sortie("command -v sox").empty() || sortie("command -v soxi").empty()) GTEST_SKIP() << "sox missing (scripts/setup installs it)";
    }
};

TEST_F(AvecSox, WrittenFilesAsSoxiReadsThem) {
    struct {
        int canaux, bits;
        std::uint32_t taux;
        std::size_t n;
        std::uintmax_t octets;
    } cas[] = {
        {1, 16, 44100, 44100, 88244},   // one second of mono in 16 bits
        {1, 24, 44100, 44100, 132344},  // the same in 24 bits
        {2, 16, 48000, 4800, 19244},
        {2, 24, 22050, 1, 50},
    };
    for (const auto& c : cas) {
        const auto o = ecrireWav(sinus(440, c.taux, c.n, 0.5, c.canaux), c.taux, c.bits);
        EXPECT_EQ(o.size(), wavSize(c.n, std::uint64_t(c.canaux), c.bits));
        const fs::path p = chemin("ecrit-" + std::to_string(c.canaux) + "-" + std::to_string(c.bits) + ".wav");
        ecrire(p, o);
        EXPECT_EQ(fs::file_size(p), c.octets);
        EXPECT_EQ(sortie("soxi -s " + p.string()), std::to_string(c.n) + "\n");
        EXPECT_EQ(sortie("soxi -r " + p.string()), std::to_string(c.taux) + "\n");
        EXPECT_EQ(sortie("soxi -c " + p.string()), std::to_string(c.canaux) + "\n");
        EXPECT_EQ(sortie("soxi -b " + p.string()), std::to_string(c.bits) + "\n");
        EXPECT_EQ(sortie("soxi -e " + p.string()), "Signed Integer PCM\n");
        // sox's own information mode reads the same header: the whole report, line by line.
        const std::string info = sortie("sox --i " + p.string());
        const std::string attendu[] = {
            "Channels       : " + std::to_string(c.canaux) + "\n",
            "Sample Rate    : " + std::to_string(c.taux) + "\n",
            "Precision      : " + std::to_string(c.bits) + "-bit\n",
            "= " + std::to_string(c.n) + " samples",
            "Sample Encoding: " + std::to_string(c.bits) + "-bit Signed Integer PCM\n",
        };
        for (const auto& ligne : attendu) EXPECT_NE(info.find(ligne), std::string::npos) << ligne << " in\n" << info;
        EXPECT_EQ(sortie("sox --i -s " + p.string()), std::to_string(c.n) + "\n");
        EXPECT_EQ(sortie("sox --i -b " + p.string()), std::to_string(c.bits) + "\n");
    }
}

TEST_F(AvecSox, SamplesRoundTripThroughSox) {
    // Full scale both ways, clamped beyond; a 24-bit file keeps 24 bits.
    Canaux c = {{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -2.0f, 1.0f / 8388607}};
    for (int bits : {16, 24}) {
        const fs::path p = chemin("valeurs-" + std::to_string(bits) + ".wav");
        ecrire(p, ecrireWav(c, 8000, bits));
        const auto x = decodeParSox(p);
        ASSERT_EQ(x.size(), c[0].size());
        const double q = bits == 16 ? 32767 : 8388607, plein = bits == 16 ? 32768 : 8388608;
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], std::lround(std::clamp(double(c[0][i]), -1.0, 1.0) * q) / plein, 1e-7) << bits << " " << i;
    }
}

TEST_F(AvecSox, NormalisedPeakAsSoxMeasuresIt) {
    Canaux c = sinus(1000, 48000, 48000, 0.5);
    const auto n = normalizePeak(c, -1);
    EXPECT_NEAR(20 * std::log10(n.gain), 5.0206, 1e-4);  // a peak of 0.5 up to −1 dBFS
    const fs::path p = chemin("normalise.wav");
    ecrire(p, ecrireWav(c, 48000, 24));
    const std::string stat = sortie("sox " + p.string() + " -n stat 2>&1");
    const auto ligne = stat.find("Maximum amplitude:");
    ASSERT_NE(ligne, std::string::npos) << stat;
    EXPECT_NEAR(std::stod(stat.substr(ligne + 18)), std::pow(10, -1.0 / 20), 2e-4);
}

TEST(Fondus, InAndOutNeverOverlap) {
    Canaux c = {std::vector<float>(48000, 1.0f)};
    applyFades(c, 48000, 100, 0);
    EXPECT_EQ(c[0][0], 0.0f);
    EXPECT_FLOAT_EQ(c[0][2400], 0.5f);
    EXPECT_FLOAT_EQ(c[0][4799], 4799.0f / 4800);
    EXPECT_EQ(c[0][4800], 1.0f);
    // A fade-in longer than the selection covers all of it and leaves no room for the fade-out.
    Canaux d = {std::vector<float>(100, 1.0f)};
    applyFades(d, 1000, 500, 500);
    EXPECT_FLOAT_EQ(d[0][99], 0.99f);
    EXPECT_EQ(d[0][0], 0.0f);
    Canaux e = {std::vector<float>(1000, 1.0f)};
    applyFades(e, 1000, 0, 10);
    EXPECT_EQ(e[0][999], 0.0f);
    EXPECT_FLOAT_EQ(e[0][995], 0.4f);
    EXPECT_EQ(e[0][989], 1.0f);
}

TEST_F(AvecSox, ResamplingAgreesWithSox) {
    struct {
        double de, vers, hz;
    } cas[] = {{48000, 44100, 1000}, {44100, 48000, 3000}, {48000, 16000, 440}, {22050, 48000, 5000}};
    for (const auto& c : cas) {
        const std::size_t n = std::size_t(c.de / 2);  // half a second
        const Canaux x = sinus(c.hz, c.de, n, 0.5);
        const Canaux y = resample(x, c.de, c.vers);
        ASSERT_EQ(y[0].size(), std::size_t(std::llround(double(n) * c.vers / c.de)));
        // sox's own high-quality resampler on the same samples, as the reference.
        const fs::path entree = chemin("avant.wav"), ref = chemin("reference.wav");
        ecrire(entree, ecrireWav(x, std::uint32_t(c.de), 24));
        sortie("sox " + entree.string() + " -r " + std::to_string(int(c.vers)) + " " + ref.string() + " rate -v 2>/dev/null");
        const auto r = decodeParSox(ref);
        ASSERT_NEAR(double(r.size()), double(y[0].size()), 1);
        double ecart = 0;
        std::size_t compte = 0;
        // Away from the edges, where both filters see the whole signal.
        for (std::size_t i = 200; i + 200 < std::min(r.size(), y[0].size()); ++i, ++compte) ecart += std::pow(double(r[i]) - y[0][i], 2);
        EXPECT_LT(std::sqrt(ecart / double(compte)), 1e-3) << c.de << " → " << c.vers;
    }
}

TEST_F(AvecSox, ReadsWhatSoxWritesInEveryPcmCoding) {
    const char* codages[] = {"-b 8 -e unsigned-integer", "-b 16 -e signed-integer", "-b 24 -e signed-integer", "-b 32 -e signed-integer", "-b 32 -e floating-point"};
    for (const char* codage : codages) {
        const fs::path p = chemin("codage.wav");
        sortie("sox -n -r 16000 -c 2 " + std::string(codage) + " " + p.string() + " synth 0.1 sine 440 sine 660 vol 0.5 2>/dev/null");
        const Audio a = lireWav(lire(p), "codage.wav");
        const auto x = decodeParSox(p);
        ASSERT_EQ(a.canaux.size(), 2u) << codage;
        ASSERT_EQ(a.canaux[0].size() * 2, x.size()) << codage;
        EXPECT_EQ(a.taux, 16000);
        for (std::size_t i = 0; i < a.canaux[0].size(); ++i) {
            EXPECT_NEAR(a.canaux[0][i], x[2 * i], 1e-6) << codage << " " << i;
            EXPECT_NEAR(a.canaux[1][i], x[2 * i + 1], 1e-6) << codage << " " << i;
        }
    }
}

TEST(Wav, EveryTruncatedPrefixIsReadOrRefusedNeverACrash) {
    const auto o = ecrireWav(sinus(440, 8000, 64, 0.5, 2), 8000, 24);
    for (std::size_t n = 0; n <= o.size(); ++n) {
        std::vector<std::uint8_t> prefixe(o.begin(), o.begin() + std::ptrdiff_t(n));
        try {
            const Audio a = lireWav(prefixe, "x.wav");
            EXPECT_LE(a.canaux[0].size(), 64u);
        } catch (const engine::EngineError& e) {
            EXPECT_EQ(e.code, "pasUnWav") << n;
        }
    }
    // A chunk length pointing far beyond the file, and garbage after a valid file.
    auto faux = o;
    faux[16] = 0xFF, faux[17] = 0xFF, faux[18] = 0xFF, faux[19] = 0x7F;
    EXPECT_THROW(lireWav(faux, "x.wav"), engine::EngineError);
    auto long_ = o;
    long_.insert(long_.end(), 1000, 0xAB);
    EXPECT_EQ(lireWav(long_, "x.wav").canaux[0].size(), 64u);
}

// The RIFF sizes are 32 bits: a file past 4 GiB is refused with a clear message before
// anything is allocated; the largest file that fits is taken.
TEST(Wav, ThePastFourGibibytesRefusal) {
    EXPECT_NO_THROW(verifierTailleWav((0xFFFFFFFFull - 36) / 4, 2, 16));
    try {
        verifierTailleWav((0xFFFFFFFFull - 36) / 4 + 1, 2, 16);
        FAIL() << "a file past 4 GiB was not refused";
    } catch (const engine::EngineError& e) {
        EXPECT_EQ(e.code, "wavTropGrand");
        EXPECT_NE(std::string(e.what()).find("4 Gio"), std::string::npos);
    }
    // Three hours of 24-bit stereo at 96 kHz: about 6.2 GB.
    EXPECT_THROW(verifierTailleWav(3ull * 3600 * 96000, 2, 24), engine::EngineError);
    EXPECT_THROW(verifierTailleWav(~0ull, 16, 24), engine::EngineError);  // no overflow on the way
}

}  // namespace
}  // namespace quorix::music
