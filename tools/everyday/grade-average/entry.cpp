// The grade-average entry: {texte, bareme, objectif, coefSuivant} → {notes (libelle, note,
// coef, exclue, ligne, and noteSaisie and sur for a grade typed as a fraction), exclues,
// moyenne, pourcentage, meilleure, pire, necessaire…}.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <utility>

namespace quorix::everyday {

using engine::Call;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

namespace {

Result moyenne(const Call& c) {
    const auto r = calculerMoyenne({text(c.args, "texte"), number(c.args, "bareme", 20), number(c.args, "objectif", 12),
                                    number(c.args, "coefSuivant", 2)});
    Json notes = Json::array();
    for (const auto& n : r.notes) {
        Json x = {{"libelle", n.libelle}, {"note", n.note}, {"coef", n.coef}, {"exclue", n.exclue}, {"ligne", n.ligne}};
        if (n.sur > 0) x["noteSaisie"] = n.noteSaisie, x["sur"] = n.sur;
        notes.push_back(std::move(x));
    }
    return {{{"notes", notes}, {"exclues", r.exclues}, {"sommeProduits", r.sommeProduits}, {"sommeCoefs", r.sommeCoefs}, {"moyenne", r.moyenne},
             {"pourcentage", r.pourcentage}, {"meilleure", r.meilleure}, {"pire", r.pire}, {"necessaire", r.necessaire},
             {"objectifAtteint", r.objectifAtteint}, {"horsBareme", r.horsBareme}},
            {}};
}

}  // namespace

void enregistrer_grade_average(engine::Registry& registry) {
    registry.add({"grade-average", "grade-average",
                  "Moyenne pondérée : {texte, bareme, objectif, coefSuivant} → {notes, moyenne, pourcentage, meilleure, pire, necessaire…}", moyenne});
}

}  // namespace quorix::everyday
