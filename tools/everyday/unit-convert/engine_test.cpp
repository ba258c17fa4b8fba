/*
 * Checks convertirUnite against known equivalences, then the codes of its refusals. The expected
 * figures are written to 8 decimals at most, since the function rounds its result there.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"

#include <gtest/gtest.h>

namespace quorix::everyday {
namespace {

using essai::codeDe;

TEST(Unites, ExactFactors) {
    struct Case {
        const char *grandeur, *de, *vers;
        double valeur, attendu;
    } cases[] = {
        {"longueur", "mi", "km", 1, 1.609344},
        {"longueur", "ft", "in", 1, 12},
        {"longueur", "in", "cm", 1, 2.54},
        {"masse", "lb", "kg", 1, 0.45359237},
        {"masse", "kg", "oz", 1, 35.27396195},
        {"volume", "galUs", "l", 1, 3.78541178},  // 3.785411784 to 8 decimals
        {"surface", "acre", "ha", 1, 0.40468564},
        {"vitesse", "kn", "kmh", 1, 1.852},
        {"vitesse", "kmh", "ms", 36, 10},
        {"vitesse", "mph", "kmh", 100, 160.9344},
        {"temperature", "f", "c", 212, 100},
        {"temperature", "c", "f", -40, -40},
        {"temperature", "k", "c", 0, -273.15},
        {"temperature", "f", "k", -459.67, 0},
        {"temperature", "c", "c", 21.5, 21.5},
    };
    // EXPECT_DOUBLE_EQ allows four units in the last place, so a factor wrong by even a millionth
    // fails.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(convertirUnite(c.grandeur, c.de, c.vers, c.valeur), c.attendu) << c.valeur << " " << c.de << " → " << c.vers;
    // −1 K is −274.15 °C, below the limit, while the table's 0 K and −459.67 °F sit exactly on it
    // and must pass.
    EXPECT_EQ(codeDe([] { convertirUnite("temperature", "k", "c", -1); }), "zeroAbsolu");
    EXPECT_EQ(codeDe([] { convertirUnite("temperature", "c", "k", -300); }), "zeroAbsolu");
    // kg exists, but under masse: units are looked up within the quantity asked for.
    EXPECT_EQ(codeDe([] { convertirUnite("longueur", "kg", "m", 1); }), "uniteInconnue");
    EXPECT_EQ(codeDe([] { convertirUnite("temps", "s", "h", 1); }), "grandeurInconnue");
}

}  // namespace
}  // namespace quorix::everyday
