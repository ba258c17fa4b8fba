// The contrast-check entry: the ratio of a text colour on a background, its verdicts and,
// below AA, the nearest compliant colours. The colour arithmetic is the family's (couleur.h),
// shared with color-convert.
#include "couleur.h"
#include "entrees.h"

namespace quorix::text {

using engine::Call;
using engine::Json;
using engine::Result;

namespace {

// {texte: {r, g, b}, fond: {r, g, b}} → {rapport, teinte: accent|ambre|rouge, verdicts:
// [{cle, seuil, conforme}], hexTexte, hexFond, css (from 4.5), corrections (below 4.5):
// [{cible: texte|fond, hex, rapport}]}
Result verifier(const Call& c) {
    const Rgb texte = lireRgb(c.args, "texte"), fond = lireRgb(c.args, "fond");
    const Verification r = verifierContraste(texte, fond);
    Json verdicts = Json::array();
    for (const auto& v : r.verdicts) verdicts.push_back({{"cle", v.cle}, {"seuil", v.seuil}, {"conforme", v.conforme}});
    Json corrections = Json::array();
    for (const auto& k : r.corrections)
        corrections.push_back({{"cible", k.cible}, {"hex", hexCouleur(k.couleur)}, {"rapport", k.rapport}});
    Json v = {{"rapport", r.rapport}, {"teinte", r.teinte}, {"verdicts", std::move(verdicts)},
              {"hexTexte", hexCouleur(texte)}, {"hexFond", hexCouleur(fond)}, {"corrections", std::move(corrections)}};
    if (r.rapport >= kSeuilAA) v["css"] = "color: " + hexCouleur(texte) + "; background: " + hexCouleur(fond) + ";";
    return {v, {}};
}

}  // namespace

void enregistrer_contrast_check(engine::Registry& registry) {
    registry.add({"contrast-check", "contrast-check",
                  "Contraste : {texte: {r, g, b}, fond: {r, g, b}} → {rapport, teinte, verdicts, corrections, css}",
                  verifier});
}

}  // namespace quorix::text
