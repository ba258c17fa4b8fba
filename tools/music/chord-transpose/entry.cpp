// The chord-transpose entries: {texte (or one text file), decalage, tonDepart, tonVoulu,
// orthographe: arrivee|diese|bemol, sortie: comme|int|fr, toutesLignes} → {texte, accords, lignes,
// decalage, depart, arrivee, armure: {nombre, sorte}} (with a file in, the chart out as
// "<name>-transpose.txt"); {sonore, formes} → the capo; and the transposing instruments.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "entrees.h"
#include "utf8.h"

namespace quorix::music {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;

namespace {

// A chart is a few pages of text: four mebibytes is far beyond any, and bounds the work.
constexpr std::size_t kTexteMax = 4u << 20;

// The sum serves as one count because a key signature has sharps or flats, not a mix; with both at
// zero the kind is "aucune".
Json armureJson(const Tonalite& k) {
    return {{"nombre", k.dieses + k.bemols}, {"sorte", k.dieses ? "dieses" : k.bemols ? "bemols" : "aucune"}};
}

// Fills a Transposition from the call, hands it to transposer, then reports the result as values
// and, when the chart came as a file, also as a new file. A file takes precedence over the `texte`
// argument, which is then not read.
Result transposerGrille(const Call& c) {
    Transposition t;
    std::string nom;
    if (!c.files.empty()) {
        const auto& f = c.files.front();
        nom = f.name;
        // The size is checked before the bytes are copied; exactly 4 MiB is still accepted.
        if (f.bytes.size() > kTexteMax)
            throw EngineError("texteTropLong", "Cette grille est trop longue (4 Mio au plus).", {{"name", f.name}});
        t.texte.assign(f.bytes.begin(), f.bytes.end());
        // A text that the UTF-8 repair would change is refused, so the chart is not silently
        // altered.
        if (core::toValidUtf8(t.texte) != t.texte)
            throw EngineError("pasDuTexte", "Ce fichier n'est pas un texte lisible (UTF-8 attendu).", {{"name", f.name}});
    } else {
        const auto v = engine::textView(c.args, "texte");
        if (v.size() > kTexteMax) throw EngineError("texteTropLong", "Cette grille est trop longue (4 Mio au plus).", {{"champ", "texte"}});
        t.texte = std::string(v);
    }
    t.tonDepart = lireEntier(c.args, "tonDepart", 0, 11, 0);
    t.decalage = lireEntier(c.args, "decalage", -11, 11, 0);
    // A wanted key replaces `decalage` with the upward distance from the starting key: from 9 to
    // 2, modulo(-7, 12) = 5. `decalage` has already been read by then, so an out-of-range one is
    // refused even when it would be replaced.
    if (c.args.contains("tonVoulu") && !c.args["tonVoulu"].is_null())
        t.decalage = modulo(lireEntier(c.args, "tonVoulu", 0, 11, 0) - t.tonDepart, 12);
    const std::string o = engine::text(c.args, "orthographe", "arrivee");
    if (o == "arrivee") t.orthographe = Orthographe::arrivee;
    else if (o == "diese") t.orthographe = Orthographe::diese;
    else if (o == "bemol") t.orthographe = Orthographe::bemol;
    else throw EngineError("argument", "Orthographe inconnue : " + o + ".", {{"champ", "orthographe"}});
    // "comme": each chord keeps the notation it was written in.
    if (engine::text(c.args, "sortie", "comme") == "comme") t.sortie = std::nullopt;
    else t.sortie = lireNotation(c.args, "sortie", Notation::international);
    t.toutesLignes = engine::flag(c.args, "toutesLignes", false);

    const auto r = transposer(t);
    // The two keys need a notation for their names even when the chords keep their own, hence the
    // international fallback.
    const Notation n = t.sortie.value_or(Notation::international);
    Json v = {{"texte", r.texte}, {"accords", r.accords}, {"lignes", r.lignes}, {"decalage", r.decalage},
              {"depart", noteJson(r.depart, n)}, {"arrivee", noteJson(r.arrivee, n)},
              {"armure", armureJson(tonaliteDe(r.arrivee.pc))}};
    Result res{v, {}};
    if (!c.files.empty()) {
        const auto point = nom.find_last_of('.');
        // Only the last extension is cut, so "a.v2.txt" gives "a.v2". A name whose only dot comes
        // first, such as ".txt", is kept whole, since cutting it would leave nothing.
        std::string base = point == std::string::npos || point == 0 ? nom : nom.substr(0, point);
        if (base.empty()) base = "grille";
        res.files.push_back({base + "-transpose.txt", "text/plain;charset=utf-8", std::vector<std::uint8_t>(r.texte.begin(), r.texte.end())});
    }
    return res;
}

// Both keys default to 0, so a call without them describes a capo at fret 0 with no shift.
Result capo(const Call& c) {
    const auto r = capodastre(lireEntier(c.args, "sonore", 0, 11, 0), lireEntier(c.args, "formes", 0, 11, 0));
    const Notation n = lireNotation(c.args, "notation", Notation::international);
    return {{{"frette", r.frette}, {"haute", r.haute}, {"decalage", r.decalage},
             {"sonore", noteJson(r.sonore, n)}, {"formes", noteJson(r.formes, n)}}, {}};
}

// Depends on nothing but the notation: the instruments come from the fixed table, and the keys are
// listed by pitch class from 0 to 11, not in circle order.
Result presets(const Call& c) {
    const Notation n = lireNotation(c.args, "notation", Notation::international);
    Json instruments = Json::array(), tonalites = Json::array();
    for (const auto& i : instrumentsTranspositeurs()) instruments.push_back({{"id", i.id}, {"decalage", i.decalage}});
    for (int pc = 0; pc < 12; ++pc) tonalites.push_back(noteJson(keyForPc(pc, Preference::automatique), n));
    return {{{"instruments", instruments}, {"tonalites", tonalites}}, {}};
}

}  // namespace

// The three entries share the tool name in the second field and differ by the identifier in the
// first.
void enregistrer_chord_transpose(engine::Registry& registry) {
    registry.add({"chord-transpose", "chord-transpose",
                  "Transposer des accords : {texte ou fichier, decalage, tonDepart, tonVoulu, orthographe, sortie, toutesLignes} → {texte, accords…}",
                  transposerGrille});
    registry.add({"chord-transpose.capo", "chord-transpose", "Transposer des accords : {sonore, formes} → {frette, decalage}", capo});
    registry.add({"chord-transpose.presets", "chord-transpose", "Transposer des accords : instruments transpositeurs et tonalités", presets});
}

}  // namespace quorix::music
