// The sort-lines entry: the lines sorted, or handed back for the page's collation.
#include "engine.h"

#include "entrees.h"

namespace quorix::text {

using engine::Call;
using engine::Result;
using engine::text;

namespace {

// {texte, ordre: az|za|numerique|longueur|inverser} → {lignes, texte} or, for az and za,
// {lignes (in their original order), collation: "az"|"za"}: the page sorts them with
// Intl.Collator("fr") and joins them with line feeds.
Result trierLignesEntree(const Call& c) {
    const std::string nom = text(c.args, "ordre");
    const Ordre ordre = lireOrdre(nom);
    std::vector<std::string> lignes = trierLignes(text(c.args, "texte"), ordre);
    Result r;
    if (ordre == Ordre::AZ || ordre == Ordre::ZA) {
        r.value = {{"lignes", std::move(lignes)}, {"collation", nom}};
    } else {
        const std::string texte = joindre(lignes);
        r.value = {{"lignes", std::move(lignes)}, {"texte", texte}};
    }
    return r;
}

}  // namespace

void enregistrer_sort_lines(engine::Registry& registry) {
    registry.add({"sort-lines", "sort-lines", "Tri de lignes : {texte, ordre: az|za|numerique|longueur|inverser} → {lignes, texte|collation}",
                  trierLignesEntree});
}

}  // namespace quorix::text
