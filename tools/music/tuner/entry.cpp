// The tuner entries: one frame of signal (a file of little-endian float32 samples) with
// {taux, diapason, accordage: chromatique|<tuning>, notation} → {etat, rms, frequence, clarte,
// midiExact, cible: {midi, note, octave, frequence}, ecart, corde}; and the strings of a
// tuning {accordage, diapason, notation} → {cordes: [{midi, note, octave, frequence}]}.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "entrees.h"

#include <cmath>
#include <cstring>

namespace quorix::music {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;

namespace {

// An analyser hands 4,096 samples; a frame is bounded so that the work (frame × lags) is.
constexpr std::size_t kTrameMin = 64;
constexpr std::size_t kTrameMax = 32768;

const Accordage* lireAccordage(const Json& args, bool chromatiquePermis) {
    const std::string id = engine::text(args, "accordage", chromatiquePermis ? "chromatique" : "guitare-standard");
    if (chromatiquePermis && id == "chromatique") return nullptr;
    const Accordage* a = trouverAccordage(id);
    if (!a) throw EngineError("argument", "Accordage inconnu : " + id + ".", {{"champ", "accordage"}});
    return a;
}

Json noteCible(int midi, double diapason, Notation notation) {
    const NoteEcrite n = pcName(midi, Preference::automatique);
    return {{"midi", midi}, {"note", noteJson(n, notation)}, {"octave", octaveOf(midi - n.alteration, notation)},
            {"nom", noteName(midi, notation, Preference::automatique)}, {"frequence", midiToFreq(midi, diapason)}};
}

Result lire(const Call& c) {
    const Notation notation = lireNotation(c.args, "notation");
    const double diapason = lireDiapason(c.args);
    const double taux = engine::number(c.args, "taux");
    if (!(taux >= 8000 && taux <= 192000))
        throw EngineError("tauxInvalide", "Fréquence d'échantillonnage hors limites (8 000 à 192 000 Hz).", {{"champ", "taux"}});
    const Accordage* accordage = lireAccordage(c.args, true);
    if (c.files.empty()) throw EngineError("trameInvalide", "Aucun signal à analyser.", {{"champ", "trame"}});
    const auto& octets = c.files.front().bytes;
    if (octets.size() % 4 != 0 || octets.size() / 4 < kTrameMin || octets.size() / 4 > kTrameMax)
        throw EngineError("trameInvalide", "Le signal à analyser doit compter de 64 à 32 768 échantillons.", {{"champ", "trame"}});
    std::vector<float> x(octets.size() / 4);
    std::memcpy(x.data(), octets.data(), octets.size());  // both sides are little-endian
    for (float v : x)
        if (!std::isfinite(v)) throw EngineError("trameInvalide", "Le signal à analyser contient des valeurs invalides.", {{"champ", "trame"}});

    const auto l = lireTrame(x.data(), x.size(), taux, diapason, accordage);
    Json v = {{"etat", l.etat}, {"rms", l.rms}};
    if (l.etat == "note") {
        v["frequence"] = l.hauteur.frequence;
        v["clarte"] = l.hauteur.clarte;
        v["midiExact"] = l.midiExact;
        v["cible"] = noteCible(l.cible, diapason, notation);
        v["ecart"] = l.ecart;
        v["corde"] = l.corde;
    }
    return {v, {}};
}

Result cordes(const Call& c) {
    const Notation notation = lireNotation(c.args, "notation");
    const double diapason = lireDiapason(c.args);
    const Accordage* a = lireAccordage(c.args, true);
    Json out = Json::array();
    if (a)
        for (int m : a->cordes) out.push_back(noteCible(m, diapason, notation));
    return {{{"cordes", out}}, {}};
}

}  // namespace

void enregistrer_tuner(engine::Registry& registry) {
    registry.add({"tuner", "tuner", "Accordeur : une trame de signal (float32) et {taux, diapason, accordage} → la note, l'écart en cents", lire});
    registry.add({"tuner.strings", "tuner", "Accordeur : les cordes d'un accordage {accordage, diapason}", cordes});
}

}  // namespace quorix::music
