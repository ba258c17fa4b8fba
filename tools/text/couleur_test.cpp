/*
 * Checks the colour arithmetic first through direct calls, then through the two registered tools
 * that wrap it. Fixed tables pin the text notations, luminance, verdicts and tints, while the
 * corrections are checked by properties: the contrast is recomputed from the returned colour, and
 * a step one point shorter has to fail. The last test builds JSON arguments, runs the tools found
 * in the registry and reads their JSON back, including the refusal of malformed colours.
 */
#include "couleur.h"

#include "engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quorix::text {

void enregistrerFamille(engine::Registry& registry);  // written by quorix_family from the tool folders

namespace {

using engine::Json;

// Notations; the HSL values are Python's colorsys, rounded.
TEST(Couleur, Notations) {
    // The hsl column is rounded only for display. For {1, 2, 3} the lightness is (3 + 1) / 2 / 255
    // = 0.78 %, shown as 1 %, and the saturation is (3 - 1) / (3 + 1) = 50 %.
    struct {
        Rgb c;
        const char *hex, *rgb, *hsl;
    } const cas[] = {
        {{22, 160, 125}, "#16a07d", "rgb(22, 160, 125)", "hsl(165, 76%, 36%)"},
        {{91, 141, 239}, "#5b8def", "rgb(91, 141, 239)", "hsl(220, 82%, 65%)"},
        {{255, 255, 255}, "#ffffff", "rgb(255, 255, 255)", "hsl(0, 0%, 100%)"},
        {{1, 2, 3}, "#010203", "rgb(1, 2, 3)", "hsl(210, 50%, 1%)"},
        {{255, 0, 1}, "#ff0001", "rgb(255, 0, 1)", "hsl(0, 100%, 50%)"},  // hue 359.8 rounds to 0, not 360
    };
    for (const auto& k : cas) {
        EXPECT_EQ(hexCouleur(k.c), k.hex);
        EXPECT_EQ(rgbCouleur(k.c), k.rgb);
        EXPECT_EQ(hslCouleur(k.c), k.hsl) << k.hex;
        // This passes only while versHsl keeps fractions: rebuilding {1, 2, 3} from the displayed
        // hsl(210, 50%, 1%) would give a blue of 3.8, rounded to 4 instead of 3.
        const Rgb retour = depuisHsl(versHsl(k.c));
        EXPECT_EQ(hexCouleur(retour), k.hex) << "round trip";
    }
}

TEST(Couleur, LuminanceAndContrast) {
    // The 0.03928 threshold: 10/255 is below it (linear part), 11/255 above (power part).
    EXPECT_DOUBLE_EQ(luminance({10, 10, 10}), 10.0 / 255 / 12.92);
    // The three weights add up to 1, so the luminance of a grey is the linearised value of a
    // single channel.
    EXPECT_DOUBLE_EQ(luminance({11, 11, 11}), std::pow((11.0 / 255 + 0.055) / 1.055, 2.4));
    // White has luminance 1 and black 0, hence (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_DOUBLE_EQ(contraste({255, 255, 255}, {0, 0, 0}), 21.0);
    EXPECT_EQ(texteRapport(contraste({0, 0, 0}, {255, 255, 255})), "21.00:1");
    EXPECT_EQ(texteRapport(contraste({91, 141, 239}, {91, 141, 239})), "1.00:1");
    // Grey pairs known from accessibility practice: #767676 passes on white, #777777 does not.
    EXPECT_EQ(texteRapport(contraste({0x76, 0x76, 0x76}, {255, 255, 255})), "4.54:1");
    EXPECT_EQ(texteRapport(contraste({255, 255, 255}, {0x77, 0x77, 0x77})), "4.48:1");
}

TEST(Couleur, VerdictsAndTints) {
    struct {
        Rgb texte, fond;
        const char* teinte;
        bool aa, grand, aaa;
    } const cas[] = {
        {{0, 0, 0}, {255, 255, 255}, "accent", true, true, true},
        {{0x76, 0x76, 0x76}, {255, 255, 255}, "accent", true, true, false},
        {{0x77, 0x77, 0x77}, {255, 255, 255}, "ambre", false, true, false},
        {{0xcc, 0xcc, 0xcc}, {255, 255, 255}, "rouge", false, false, false},
    };
    for (const auto& k : cas) {
        const Verification v = verifierContraste(k.texte, k.fond);
        EXPECT_EQ(v.teinte, k.teinte) << hexCouleur(k.texte);
        // Fatal on purpose: the lines below index the verdicts by position, so their order is part
        // of what is tested.
        ASSERT_EQ(v.verdicts.size(), 4u);
        EXPECT_EQ(v.verdicts[0].cle, "aaTexte");
        EXPECT_EQ(v.verdicts[0].conforme, k.aa);
        EXPECT_EQ(v.verdicts[1].conforme, k.grand);
        EXPECT_EQ(v.verdicts[2].conforme, k.aaa);
        EXPECT_EQ(v.verdicts[3].cle, "interface");
        // Interface elements share the 3.0 threshold of large text, so both verdicts follow the
        // same column.
        EXPECT_EQ(v.verdicts[3].conforme, k.grand);
        EXPECT_EQ(v.corrections.empty(), k.aa);
    }
}

TEST(Couleur, NearestCompliantColourKeepsTheHue) {
    const Rgb bleu{0x5b, 0x8d, 0xef}, blanc{255, 255, 255};
    const Verification v = verifierContraste(bleu, blanc);
    EXPECT_LT(v.rapport, 4.5);
    ASSERT_EQ(v.corrections.size(), 2u);

    const Correction& t = v.corrections[0];
    EXPECT_EQ(t.cible, "texte");
    EXPECT_GE(t.rapport, 4.5);
    // The reported ratio has to be that of the whole-number channels handed back, not of the
    // unrounded HSL candidate.
    EXPECT_DOUBLE_EQ(t.rapport, contraste(t.couleur, blanc));
    const Hsl avant = versHsl(bleu), apres = versHsl(t.couleur);
    // Rounding the channels to whole numbers shifts hue and saturation a little, hence the
    // tolerances.
    EXPECT_NEAR(apres.h, avant.h, 1.0);
    EXPECT_NEAR(apres.s, avant.s, 1.5);
    EXPECT_LT(apres.l, avant.l);  // darker: away from the white background
    // The nearest: one point of lightness less is not enough.
    const double pas = std::round(avant.l - apres.l);
    // Rounding recovers the whole number of points moved. At least one is needed, or pas - 1 below
    // would move the lightness the wrong way.
    ASSERT_GE(pas, 1);
    Hsl precedent = avant;
    precedent.l = avant.l - (pas - 1);
    EXPECT_LT(contraste(depuisHsl(precedent), blanc), 4.5);

    // White cannot get lighter: the background goes toward the text, to a dark grey.
    const Correction& f = v.corrections[1];
    EXPECT_EQ(f.cible, "fond");
    EXPECT_GE(f.rapport, 4.5);
    EXPECT_EQ(f.couleur.r, f.couleur.g);
    EXPECT_EQ(f.couleur.g, f.couleur.b);
    // The roles are now swapped: the blue's luminance is about 0.275, so a darker background
    // reaches 4.5 only at about 0.022 or less.
    EXPECT_LT(luminance(f.couleur), luminance(bleu));

    // A light text on a dark background is made lighter first.
    Correction c;
    ASSERT_TRUE(corrigerCouleur({0x60, 0x60, 0x60}, {0x20, 0x20, 0x20}, c));
    EXPECT_GT(c.couleur.r, 0x60);
    EXPECT_GE(contraste(c.couleur, {0x20, 0x20, 0x20}), 4.5);
}

TEST(Couleur, EngineEntries) {
    engine::Registry registry;
    enregistrerFamille(registry);
    const auto* convertir = registry.find("color-convert");
    const auto* verifier = registry.find("contrast-check");
    ASSERT_TRUE(convertir && verifier);

    engine::Call c;
    c.args = {{"couleur", {{"r", 255}, {"g", 255}, {"b", 255}}}};
    Json v = convertir->run(c).value;
    EXPECT_EQ(v["hex"], "#ffffff");
    EXPECT_EQ(v["noir"]["texte"], "21.00:1");
    EXPECT_EQ(v["noir"]["conforme"], true);
    EXPECT_EQ(v["blanc"]["texte"], "1.00:1");
    EXPECT_EQ(v["blanc"]["conforme"], false);

    c.args = {{"texte", {{"r", 0}, {"g", 0}, {"b", 0}}}, {"fond", {{"r", 255}, {"g", 255}, {"b", 255}}}};
    v = verifier->run(c).value;
    EXPECT_EQ(v["css"], "color: #000000; background: #ffffff;");
    EXPECT_TRUE(v["corrections"].empty());
    c.args["texte"] = {{"r", 0x5b}, {"g", 0x8d}, {"b", 0xef}};
    v = verifier->run(c).value;
    // Below 4.5 the key is absent altogether, not present with an empty value.
    EXPECT_FALSE(v.contains("css"));
    EXPECT_EQ(v["corrections"].size(), 2u);

    // In turn: a channel above 255, a fractional one, a negative one, a missing one, and a string
    // instead of an object. The entry must refuse them with an error, although the arithmetic
    // itself clamps out-of-range channels.
    for (const Json& mauvais : {Json{{"r", 256}, {"g", 0}, {"b", 0}}, Json{{"r", 1.5}, {"g", 0}, {"b", 0}},
                                Json{{"r", -1}, {"g", 0}, {"b", 0}}, Json{{"g", 0}, {"b", 0}}, Json("#fff")}) {
        c.args = {{"couleur", mauvais}};
        EXPECT_THROW(convertir->run(c), engine::EngineError) << mauvais.dump();
    }
}

}  // namespace
}  // namespace quorix::text
