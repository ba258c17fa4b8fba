// The scales-chords entries: {tonique, gamme, racine, accord, accordage, diapason, notation}
// → {gamme: {notes, ecarts, accords, manche}, accord: {notes, renversements}}, and the
// lists the page offers (tonics, scales, chords, tunings).
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "entrees.h"

namespace quorix::music {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;

namespace {

// Keeps the order of the notes and adds the figures to the spelled note, so a page can show the
// name and still compute with the MIDI value.
Json notesDe(const std::vector<NoteDeGamme>& notes, Notation notation) {
    Json out = Json::array();
    for (const auto& n : notes) {
        Json j = noteJson(n.note, notation);
        j["degre"] = n.degre;
        j["demiTons"] = n.demiTons;
        j["midi"] = n.midi;
        j["frequence"] = n.frequence;
        out.push_back(std::move(j));
    }
    return out;
}

// Bare names in the same order as notesDe, so the two lists can be read by the same index.
Json nomsDe(const std::vector<NoteDeGamme>& notes, Notation notation) {
    Json out = Json::array();
    for (const auto& n : notes) out.push_back(nomNote(n.note, notation));
    return out;
}

// Finds a table entry by the id in the arguments, or by the default id when engine::text falls
// back on it. An unknown id raises an "argument" error that names the field in "champ", so the
// page can point to the right control. The result is a reference to what trouver returned: it must
// belong to a lasting table, since the local id is gone once the function returns.
template <class T>
const T& choisir(const Json& args, const char* cle, const char* defaut, const T* (*trouver)(std::string_view)) {
    const std::string id = engine::text(args, cle, defaut);
    const T* t = trouver(id);
    if (!t) throw EngineError("argument", "Choix inconnu : " + id + ".", {{"champ", cle}});
    return *t;
}

// Reads and checks the arguments before computing, so a wrong choice raises its error before any
// calculation. The scale and the chord are independent: each has its own root, and they share only
// the reference pitch and the notation.
Result gammesEtAccords(const Call& c) {
    const Notation notation = lireNotation(c.args, "notation");
    const double diapason = lireDiapason(c.args);
    // The highest valid index, 16 for the seventeen tonics. It bounds both lookups below, so the
    // list can grow without a change here.
    const int nt = int(toniques().size()) - 1;
    const NoteEcrite tonique = toniques()[std::size_t(lireEntier(c.args, "tonique", 0, nt, 0))];
    const NoteEcrite racine = toniques()[std::size_t(lireEntier(c.args, "racine", 0, nt, 0))];
    const Gamme& gamme = choisir<Gamme>(c.args, "gamme", "majeure", trouverGamme);
    const Accord& accord = choisir<Accord>(c.args, "accord", "maj", trouverAccord);
    const Accordage& accordage = choisir<Accordage>(c.args, "accordage", "guitare-standard", trouverAccordage);

    const auto g = calculerGamme(tonique, gamme, accordage, diapason);
    // Flat lists that repeat part of the detailed objects. For a scale without seven notes
    // g.accords is empty, and so are the triads and sevenths.
    Json accords = Json::array(), triades = Json::array(), septiemes = Json::array(), frequences = Json::array();
    for (const auto& n : g.notes) frequences.push_back(n.frequence);
    for (const auto& a : g.accords) {
        triades.push_back(nomNote(a.racine, notation) + a.qualite.triade);
        septiemes.push_back(nomNote(a.racine, notation) + a.qualite.septieme);
    }
    for (const auto& a : g.accords)
        accords.push_back({{"degre", a.degre}, {"chiffre", a.chiffre}, {"racine", noteJson(a.racine, notation)},
                           {"qualite", a.qualite.qualite}, {"triade", a.qualite.triade}, {"septieme", a.qualite.septieme},
                           {"notes", notesJson(a.notes, notation)},
                           {"symboles", {nomNote(a.racine, notation) + a.qualite.triade, nomNote(a.racine, notation) + a.qualite.septieme}}});
    Json manche = Json::array();
    // The octave is counted from the natural letter, with the accidental taken off: a string on 61
    // is written Ré♭, alteration −1, so 61 + 1 = 62 is used. The strings stay in the engine's
    // order, highest first.
    for (const auto& corde : g.manche)
        manche.push_back({{"midi", corde.midi}, {"note", noteJson(corde.note, notation)},
                          {"nom", noteName(corde.midi, notation, Preference::automatique)},
                          {"octave", octaveOf(corde.midi - corde.note.alteration, notation)},
                          {"cases", corde.cases}, {"toniques", corde.toniques}});

    const auto a = calculerAccord(racine, accord, diapason);
    Json renversements = Json::array(), symboles = Json::array();
    // The root position carries no slash; the others name their bass. With the suffix "m" on La,
    // the symbols are Am, Am/C and Am/E in the international notation.
    for (const auto& r : a.renversements)
        symboles.push_back(nomNote(racine, notation) + accord.suffixe + (r.numero ? "/" + nomNote(r.basse, notation) : ""));
    for (const auto& r : a.renversements)
        renversements.push_back({{"numero", r.numero}, {"basse", noteJson(r.basse, notation)},
                                 {"symbole", nomNote(racine, notation) + accord.suffixe + (r.numero ? "/" + nomNote(r.basse, notation) : "")}});

    // Within "gamme", the notes, names, frequencies and steps have one entry per scale note, in
    // the same order.
    Json v = {
        {"gamme", {{"id", gamme.id}, {"tonique", noteJson(tonique, notation)}, {"notes", notesDe(g.notes, notation)},
                   {"noms", nomsDe(g.notes, notation)}, {"frequences", frequences}, {"ecarts", g.ecarts},
                   {"accords", accords}, {"triades", triades}, {"septiemes", septiemes}, {"manche", manche}}},
        {"accord", {{"id", accord.id}, {"racine", noteJson(racine, notation)}, {"suffixe", accord.suffixe},
                    {"symbole", nomNote(racine, notation) + accord.suffixe}, {"notes", notesDe(a.notes, notation)},
                    {"noms", nomsDe(a.notes, notation)}, {"renversements", renversements}, {"symboles", symboles}}},
    };
    return {v, {}};
}

// Supplies the choices that gammesEtAccords accepts. A tonic's position in its list is the index
// expected in "tonique" and "racine", while scales, chords and tunings are chosen by id. Only the
// tonics depend on the notation.
Result listes(const Call& c) {
    const Notation notation = lireNotation(c.args, "notation");
    Json gammes = Json::array(), accords = Json::array(), accordages = Json::array();
    for (const auto& g : scales()) gammes.push_back({{"id", g.id}, {"nom", g.nom}, {"demiTons", g.demiTons}});
    for (const auto& a : chords()) accords.push_back({{"id", a.id}, {"suffixe", a.suffixe}, {"nom", a.nom}});
    for (const auto& t : tunings()) accordages.push_back({{"id", t.id}, {"nom", t.nom}, {"cordes", t.cordes}});
    return {{{"toniques", notesJson(toniques(), notation)}, {"gammes", gammes}, {"accords", accords}, {"accordages", accordages}}, {}};
}

}  // namespace

// Registers two calls under the same tool: the calculation and the lists for the page.
void enregistrer_scales_chords(engine::Registry& registry) {
    registry.add({"scales-chords", "scales-chords",
                  "Gammes et accords : {tonique, gamme, racine, accord, accordage, diapason, notation} → {gamme, accord}", gammesEtAccords});
    registry.add({"scales-chords.lists", "scales-chords", "Gammes et accords : toniques, gammes, accords et accordages", listes});
}

}  // namespace quorix::music
