// The word-count entry: the counts of a text.
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

namespace quorix::text {

using engine::Call;
using engine::Result;
using engine::text;

namespace {

// {texte} → {mots, caracteres, sansEspaces, phrases, paragraphes, minutes, lecture}
Result compteurMots(const Call& c) {
    const Comptage r = compterMots(text(c.args, "texte"));
    return {{{"mots", r.mots}, {"caracteres", r.caracteres}, {"sansEspaces", r.sansEspaces}, {"phrases", r.phrases},
             {"paragraphes", r.paragraphes}, {"minutes", r.minutes}, {"lecture", r.lecture}}, {}};
}

}  // namespace

void enregistrer_word_count(engine::Registry& registry) {
    registry.add({"word-count", "word-count", "Compteur de mots : {texte} → {mots, caracteres, sansEspaces, phrases, paragraphes, lecture}",
                  compteurMots});
}

}  // namespace quorix::text
