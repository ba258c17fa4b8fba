// The color-convert entry: a colour in its three notations, with its contrast on white and
// on black. The colour arithmetic is the family's (couleur.h), shared with contrast-check.
#include "couleur.h"
#include "entrees.h"

namespace quorix::text {

using engine::Call;
using engine::Json;
using engine::Result;

namespace {

Json notations(const Rgb& c) {
    return {{"hex", hexCouleur(c)}, {"rgb", rgbCouleur(c)}, {"hsl", hslCouleur(c)}};
}

Json surFond(double rapport) {
    return {{"rapport", rapport}, {"texte", texteRapport(rapport)}, {"conforme", rapport >= kSeuilAA}};
}

// {couleur: {r, g, b}} → {hex, rgb, hsl, blanc: {rapport, texte "21.00:1", conforme}, noir}
Result convertir(const Call& c) {
    const Rgb couleur = lireRgb(c.args, "couleur");
    Json v = notations(couleur);
    v["blanc"] = surFond(contraste(couleur, {255, 255, 255}));
    v["noir"] = surFond(contraste(couleur, {0, 0, 0}));
    return {v, {}};
}

}  // namespace

void enregistrer_color_convert(engine::Registry& registry) {
    registry.add({"color-convert", "color-convert",
                  "Convertir une couleur : {couleur: {r, g, b}} → {hex, rgb, hsl, blanc, noir}", convertir});
}

}  // namespace quorix::text
