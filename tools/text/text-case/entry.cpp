// The text-case entry: the pieces of a text the page upper-cases.
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

namespace quorix::text {

using engine::Call;
using engine::Result;
using engine::text;

namespace {

// {texte, casse: majuscules|minuscules|titre|phrase} → {morceaux}: the page upper-cases the
// pieces of odd index and joins them all. For every case but "majuscules" the page sends
// its text already lower-cased (toLocaleLowerCase("fr")).
Result changerCasse(const Call& c) {
    const Casse casse = lireCasse(text(c.args, "casse"));
    return {{{"morceaux", morceauxCasse(text(c.args, "texte"), casse)}}, {}};
}

}  // namespace

void enregistrer_text_case(engine::Registry& registry) {
    registry.add({"text-case", "text-case",
                  "Casse : {texte (en minuscules sauf pour majuscules), casse: majuscules|minuscules|titre|phrase} → {morceaux}",
                  changerCasse});
}

}  // namespace quorix::text
