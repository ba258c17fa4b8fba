// The circle-of-fifths entry: {position, notation} → the twelve keys of the circle
// ({majeur, mineur, dieses, bemols}) and the sheet of the key at `position`.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "entrees.h"

namespace quorix::music {

using engine::Call;
using engine::Json;
using engine::Result;

namespace {

// The symbol joins the root's name in the requested notation to the suffix, so a root named "D"
// with "m" reads "Dm". Root and suffix are also sent apart, so the reader need not split the
// symbol.
Json accordJson(const AccordDegre& a, Notation notation) {
    return {{"chiffre", a.chiffre}, {"racine", noteJson(a.racine, notation)}, {"suffixe", a.suffixe},
            {"symbole", nomNote(a.racine, notation) + a.suffixe}};
}

// Answers with two things at once: a short row for each of the twelve keys, and the full sheet of
// the selected one. Both come from ficheTonalite, so a row and the sheet for the same position
// agree.
Result cercle(const Call& c) {
    const Notation notation = lireNotation(c.args, "notation");
    const int position = lireEntier(c.args, "position", 0, 11, 0);
    Json cles = Json::array();
    // Rows are pushed in position order, so an index in `cles` is a position, and `dominante` and
    // `sousDominante` can be used directly as indexes into it.
    for (int i = 0; i < 12; ++i) {
        const auto f = ficheTonalite(i);
        cles.push_back({{"majeur", noteJson(f.majeur, notation)}, {"mineur", noteJson(f.mineur, notation)},
                        {"dieses", f.dieses}, {"bemols", f.bemols}});
    }
    const auto f = ficheTonalite(position);
    Json accords = Json::array(), progressions = Json::array();
    for (const auto& a : f.accords) accords.push_back(accordJson(a, notation));
    // The nesting is kept: one inner array per progression, with its chords in playing order.
    for (const auto& p : f.progressions) {
        Json suite = Json::array();
        for (const auto& a : p) suite.push_back(accordJson(a, notation));
        progressions.push_back(suite);
    }
    Json v = {
        {"cles", cles},
        {"position", f.position},
        {"majeur", noteJson(f.majeur, notation)},
        {"mineur", noteJson(f.mineur, notation)},
        {"dieses", f.dieses},
        {"bemols", f.bemols},
        {"armure", nomsJson(f.armure, notation)},
        {"armureNotes", notesJson(f.armure, notation)},
        {"gammeMajeure", notesJson(f.gammeMajeure, notation)},
        {"gammeMineure", notesJson(f.gammeMineure, notation)},
        {"nomsMajeure", nomsJson(f.gammeMajeure, notation)},
        {"nomsMineure", nomsJson(f.gammeMineure, notation)},
        {"accords", accords},
        {"dominante", f.dominante},
        {"sousDominante", f.sousDominante},
        {"progressions", progressions},
        {"ecartDo", f.ecartDo},
    };
    return {v, {}};
}

}  // namespace

// A single entry serves the tool; without arguments it answers for position 0.
void enregistrer_circle_of_fifths(engine::Registry& registry) {
    registry.add({"circle-of-fifths", "circle-of-fifths", "Cercle des quintes : {position, notation} → les douze tonalités et la fiche de l'une", cercle});
}

}  // namespace quorix::music
