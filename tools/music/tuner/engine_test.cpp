// The tuner's pitch detection on tones synthesised by sox, compared with a second,
// independent detector (aubio's YIN, `aubiopitch -p yin`) and with the synthesised
// frequency: pure tones, a tone a few cents off, a sawtooth rich in harmonics (no octave
// jump), silence, and a three-note melody read frame by frame.
#include "engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace quorix::music {
namespace {

namespace fs = std::filesystem;

constexpr double kTaux = 48000;
// Agreement asked of the two detectors, and of ours with the synthesised frequency.
constexpr double kCentsAubio = 3;
constexpr double kCentsSynthese = 1;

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


struct Son {
    fs::path wav;
    std::vector<float> x;
};

// A mono 48 kHz tone from sox's synth effect, and its samples as float32.
Son synthese(const std::string& nom, const std::string& effets) {
    fs::create_directories(QUORIX_TEST_TMP);
    Son s{fs::path(QUORIX_TEST_TMP) / (nom + ".wav"), {}};
    sortie("sox -n -r 48000 -c 1 -b 32 -e floating-point " + s.wav.string() + " " + effets + " 2>/dev/null");
    const std::string brut = sortie("sox " + s.wav.string() + " -t raw -e floating-point -b 32 -L -");
    s.x.resize(brut.size() / 4);
    std::memcpy(s.x.data(), brut.data(), s.x.size() * 4);
    return s;
}

// aubio's median pitch between two times (seconds), 0 when it finds none.
double aubio(const Son& s, double de, double a) {
    std::istringstream lignes(sortie("aubiopitch -i " + s.wav.string() + " -p yin -B 4096 -H 512 2>/dev/null"));
    std::vector<double> f;
    double t, hz;
    while (lignes >> t >> hz)
        if (t >= de && t <= a && hz > 0) f.push_back(hz);
    if (f.empty()) return 0;
    std::sort(f.begin(), f.end());
    return f[f.size() / 2];
}

Hauteur trameA(const Son& s, double seconde) {
    const std::size_t debut = std::size_t(seconde * kTaux);
    return detecterHauteur(s.x.data() + debut, 4096, kTaux);
}

class Accordeur : public ::testing::Test {
protected:
    void SetUp() override {
        if (sortie("command -v sox").empty() || sortie("command -v aubiopitch").empty()) GTEST_SKIP() << "sox or aubiopitch missing (scripts/setup installs them)";
    }
};

TEST_F(Accordeur, TonesAgreeWithAubioAndWithTheirSynthesis) {
    const double mi = midiToFreq(40);
    struct {
        const char* nom;
        double hz;
        const char* onde;
    } tons[] = {
        {"la110", 110, "sine"},
        {"mi-plus10", mi * std::pow(2, 10.0 / 1200), "sine"},
        {"mi-moins3", mi * std::pow(2, -3.0 / 1200), "sine"},
        {"scie110", 110, "sawtooth"},
        {"carre196", 196, "square"},
        {"la880", 880, "sine"},
    };
    for (const auto& t : tons) {
        const Son s = synthese(t.nom, "synth 1 " + std::string(t.onde) + " " + std::to_string(t.hz) + " vol 0.5");
        ASSERT_GT(s.x.size(), 40000u) << t.nom;
        const Hauteur h = trameA(s, 0.4);
        ASSERT_TRUE(h.trouvee) << t.nom;
        EXPECT_NEAR(cents(h.frequence, t.hz), 0, kCentsSynthese) << t.nom << " " << h.frequence;
        const double oracle = aubio(s, 0.2, 0.8);
        ASSERT_GT(oracle, 0) << t.nom;
        EXPECT_NEAR(cents(h.frequence, oracle), 0, kCentsAubio) << t.nom << ": ours " << h.frequence << ", aubio " << oracle;
        EXPECT_GT(h.clarte, 0.9) << t.nom;
    }
}

TEST_F(Accordeur, ReadingsAgainstNotesAndStrings) {
    const Accordage* guitare = trouverAccordage("guitare-standard");
    const double mi = midiToFreq(40);
    struct {
        const char* nom;
        double hz;
        const Accordage* accordage;
        int cible, corde;
        double ecart;
    } cas[] = {
        {"la110-chromatique", 110, nullptr, 45, -1, 0},
        {"la110-guitare", 110, guitare, 45, 1, 0},
        {"mi-plus10-guitare", mi * std::pow(2, 10.0 / 1200), guitare, 40, 0, 10},
        {"mi-moins3-guitare", mi * std::pow(2, -3.0 / 1200), guitare, 40, 0, -3},
        {"sol-dièse-chromatique", midiToFreq(56), nullptr, 56, -1, 0},
    };
    for (const auto& c : cas) {
        const Son s = synthese(c.nom, "synth 1 sine " + std::to_string(c.hz) + " vol 0.5");
        const auto l = lireTrame(s.x.data() + 19200, 4096, kTaux, 440, c.accordage);
        ASSERT_EQ(l.etat, "note") << c.nom;
        EXPECT_EQ(l.cible, c.cible) << c.nom;
        EXPECT_EQ(l.corde, c.corde) << c.nom;
        EXPECT_NEAR(l.ecart, c.ecart, 0.5) << c.nom;
        // aubio's reading of the same tone gives the same deviation.
        EXPECT_NEAR(cents(aubio(s, 0.2, 0.8), l.frequenceCible), c.ecart, kCentsAubio) << c.nom;
    }
}

TEST_F(Accordeur, SilenceAndNoiseGiveNoNote) {
    const Son silence = synthese("silence", "trim 0 1");
    ASSERT_GE(silence.x.size(), 48000u);
    EXPECT_EQ(lireTrame(silence.x.data() + 4800, 4096, kTaux, 440, nullptr).etat, "silence");
    EXPECT_EQ(aubio(silence, 0, 1), 0);
    // White noise is loud enough but has no pitch.
    const Son bruit = synthese("bruit", "synth 1 whitenoise vol 0.5");
    EXPECT_EQ(lireTrame(bruit.x.data() + 4800, 4096, kTaux, 440, nullptr).etat, "incertain");
    // A quiet tone below the silence threshold (RMS 0.005 < 0.008).
    const Son faible = synthese("faible", "synth 1 sine 220 vol 0.007");
    EXPECT_EQ(lireTrame(faible.x.data() + 4800, 4096, kTaux, 440, nullptr).etat, "silence");
}

TEST_F(Accordeur, AThreeNoteMelodyFrameByFrame) {
    const Son s = synthese("melodie", "synth 0.4 sine 220 : synth 0.4 sine 330 : synth 0.4 sine 440 vol 0.5");
    const double notes[] = {220, 330, 440};
    for (int i = 0; i < 3; ++i) {
        const double milieu = 0.4 * i + 0.1;  // a frame of 85 ms well inside the note
        const Hauteur h = trameA(s, milieu);
        ASSERT_TRUE(h.trouvee) << notes[i];
        EXPECT_NEAR(cents(h.frequence, notes[i]), 0, kCentsSynthese) << notes[i];
        const double oracle = aubio(s, 0.4 * i + 0.12, 0.4 * i + 0.3);
        EXPECT_NEAR(cents(h.frequence, oracle), 0, kCentsAubio) << notes[i] << ": aubio " << oracle;
    }
}

TEST(Nsdf, FramesTooShortOrRatesTooLowGiveNothing) {
    std::vector<float> x(64, 0.5f);
    EXPECT_FALSE(detecterHauteur(x.data(), 3, 48000).trouvee);
    EXPECT_FALSE(detecterHauteur(x.data(), x.size(), 0).trouvee);
    // At 192 kHz the shortest lag is 91 samples, beyond a frame of 5.
    EXPECT_FALSE(detecterHauteur(x.data(), 5, 192000).trouvee);
}

}  // namespace
}  // namespace quorix::music
