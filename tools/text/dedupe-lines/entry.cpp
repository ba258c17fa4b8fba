// The dedupe-lines entry: a text without its repeated lines, and the counts.
#include "engine.h"

#include "entrees.h"

namespace quorix::text {

using engine::Call;
using engine::EngineError;
using engine::Result;
using engine::text;

namespace {

// {texte, ignorerCasse = true, minuscules (needed when ignorerCasse: the page's
// texte.toLocaleLowerCase("fr")), ignorerEspaces = true} → {lignes, texte, lues, conservees,
// retirees}. "Trier le résultat" is the page's: Intl.Collator("fr") over `lignes`.
Result supprimerDoublons(const Call& c) {
    const std::string texte = text(c.args, "texte");
    const bool casse = drapeau(c.args, "ignorerCasse", true);
    const std::optional<std::string_view> minuscules = texteFacultatif(c.args, "minuscules");
    if (casse && !minuscules)
        throw EngineError("argument", "Texte en minuscules attendu : minuscules.", {{"champ", "minuscules"}});
    const Dedoublonnage r = dedoublonner(texte, casse ? minuscules : std::nullopt,
                                         drapeau(c.args, "ignorerEspaces", true));
    return {{{"lignes", r.lignes}, {"texte", joindre(r.lignes)}, {"lues", r.lues}, {"conservees", r.lignes.size()},
             {"retirees", r.retirees}}, {}};
}

}  // namespace

void enregistrer_dedupe_lines(engine::Registry& registry) {
    registry.add({"dedupe-lines", "dedupe-lines",
                  "Doublons : {texte, minuscules, ignorerCasse?, ignorerEspaces?} → {lignes, texte, lues, conservees, retirees}",
                  supprimerDoublons});
}

}  // namespace quorix::text
