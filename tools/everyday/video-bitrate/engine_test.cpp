/*
 * Checks the calculator against figures worked out by hand, first by calling calculerVideo,
 * tailleLisible and hms directly, then through the registered entries. The direct tests start from
 * a default VideoEntree, which is valid as it stands, and change just the fields under test. The
 * last test also fills a registry and runs calls by name, which covers the argument reading and
 * fallbacks that the direct calls bypass.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorix::everyday {

// No header shown to this test declares the function, so its signature here must match the
// definition or linking fails. It stays out of the anonymous namespace below, where it would name
// a different, internal function.
void enregistrer_video_bitrate(engine::Registry& registry);  // entry.cpp

}  // namespace quorix::everyday

namespace quorix::everyday {
namespace {

using essai::codeDe;

TEST(Video, ChecksAndModes) {
    // 8 Mbit/s for 1 000 s → 1.00 GB, 0.93 GiB.
    VideoEntree taille;
    taille.videoMbps = 8;
    taille.audioKbps = 0;
    taille.secondes = 1000;
    const auto t = calculerVideo(taille);
    EXPECT_DOUBLE_EQ(t.octets, 1e9);
    const auto lisible = tailleLisible(t.octets);
    EXPECT_EQ(lisible.palier, 3);
    EXPECT_DOUBLE_EQ(lisible.decimal, 1.00);
    EXPECT_DOUBLE_EQ(lisible.binaire, 0.93);
    // 1920 × 1080 at 25 fps and 8 Mbit/s → 0.154 bit per pixel.
    EXPECT_DOUBLE_EQ(t.bitsParPixel, 0.154);
    // 0.154 falls between the limits 0.12 and 0.25.
    EXPECT_EQ(t.verdict, "correct");

    // 100 Mbit/s on 128 GB: 170 min 40 s when the whole card is usable…
    VideoEntree carte;
    carte.mode = ModeVideo::Carte;
    carte.videoMbps = 100;
    carte.audioKbps = 0;
    carte.partUtile = 100;
    // 128e9 × 8 / 100e6 is 10,240 s, that is 7,200 + 3,000 + 40.
    EXPECT_EQ(hms(calculerVideo(carte).secondes), "02:50:40");
    // …and 97 % of that at the default usable share.
    carte.partUtile = 97;
    EXPECT_NEAR(calculerVideo(carte).secondes, 10240 * 0.97, 1e-6);
    carte.partUtile = 20;  // clamped to 50 %
    EXPECT_NEAR(calculerVideo(carte).secondes, 5120, 1e-6);

    // Bit rate to fit 25 MB in 10 s with 256 kbit/s of audio: 20 − 0.256 Mbit/s of video.
    VideoEntree debit;
    debit.mode = ModeVideo::Debit;
    debit.secondes = 10;
    // The 25 MB target and the 256 kbit/s of audio are the defaults of VideoEntree, so changing
    // those defaults breaks this line.
    EXPECT_DOUBLE_EQ(calculerVideo(debit).videoMbps, 19.744);
    // A target smaller than the audio stream leaves nothing for the video.
    debit.cibleOctets = 100e3;
    // 100,000 bytes in 10 s is 0.08 Mbit/s; less 0.256 of audio that is negative, and it is held
    // at 0.
    EXPECT_DOUBLE_EQ(calculerVideo(debit).videoMbps, 0);
}

// The sizes try each tier, with 999,999,999 and 1e9 on either side of a boundary. 2048 bytes shows
// the two columns parting: 2.05 k beside 2 Ki.
TEST(Video, UnitTierAndVerdicts) {
    struct Case {
        double octets;
        int palier;
        double decimal, binaire;
    } tiers[] = {{999999999, 2, 1000.00, 953.67}, {1e9, 3, 1, 0.93}, {1.5e12, 4, 1.5, 1.36}, {2048, 1, 2.05, 2}};
    for (const auto& c : tiers) {
        const auto t = tailleLisible(c.octets);
        EXPECT_EQ(t.palier, c.palier) << c.octets;
        EXPECT_DOUBLE_EQ(t.decimal, c.decimal) << c.octets;
        EXPECT_DOUBLE_EQ(t.binaire, c.binaire) << c.octets;
    }
    EXPECT_EQ(hms(-5), "00:00:00");
    EXPECT_EQ(hms(3599.6), "01:00:00");

    // The first two rates sit on their limits, 0.6 × 51.84 = 31.104 and 0.25 × 51.84 = 12.96. The
    // next three are just above theirs, 6.2208, 3.1104 and 1.5552, and 1.5 is below the last one.
    struct Verdict {
        double mbps;
        const char* verdict;
    } verdicts[] = {{31.104, "genereux"}, {12.96, "confortable"}, {6.221, "correct"}, {3.111, "serre265"}, {1.556, "serre"}, {1.5, "insuffisant"}};
    for (const auto& v : verdicts) {  // Full HD at 25 fps: 51.84 Mpx/s
        VideoEntree e;
        e.videoMbps = v.mbps;
        EXPECT_EQ(calculerVideo(e).verdict, v.verdict) << v.mbps;
    }
}

TEST(Video, Refusals) {
    struct Case {
        const char* code;
        std::function<void(VideoEntree&)> change;
    } cases[] = {
        {"definitionInvalide", [](VideoEntree& e) { e.largeur = 8; }},
        {"debitInvalide", [](VideoEntree& e) { e.videoMbps = -1; }},
        {"debitInvalide", [](VideoEntree& e) { e.videoMbps = 12001; }},
        {"audioInvalide", [](VideoEntree& e) { e.audioKbps = 20000; }},
        {"dureeVideoInvalide", [](VideoEntree& e) { e.secondes = 0; }},
        {"cibleInvalide", [](VideoEntree& e) { e.mode = ModeVideo::Debit, e.cibleOctets = 0; }},
        {"carteInvalide", [](VideoEntree& e) { e.mode = ModeVideo::Carte, e.carteGo = -128; }},
    };
    for (const auto& c : cases) {
        // A fresh input for each case, so that the single change is what causes the refusal.
        VideoEntree e;
        c.change(e);
        EXPECT_EQ(codeDe([&] { calculerVideo(e); }), c.code);
    }
    engine::Registry r;
    enregistrer_video_bitrate(r);
    std::vector<engine::File> files;
    const auto j = engine::runToJson(r, "video-bitrate", {{{"definition", "inconnue"}, {"videoMbps", 8}, {"audioKbps", 0}}, {}}, files);
    EXPECT_EQ(j["value"]["largeur"], 1920) << "an unknown definition falls back to Full HD";
    // Through the registry a refusal comes back as an error object in the JSON, where the direct
    // calls above throw.
    EXPECT_EQ(engine::runToJson(r, "video-bitrate", {{{"mode", "autre"}}, {}}, files)["error"]["code"], "argument");
    EXPECT_EQ(engine::runToJson(r, "video-bitrate.presets", {}, files)["value"]["cartes"].size(), 8u);
}

}  // namespace
}  // namespace quorix::everyday
