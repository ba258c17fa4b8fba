/*
 * Carries a sound from the call's files to the answer. lireAudio builds the channels,
 * lireReglagesExtrait reads the settings, and repondreExtrait measures the selection, then
 * processes it only if samples or a WAV are asked for. Refusals are thrown as EngineError, so no
 * partial answer is returned.
 */
#include "entrees_audio.h"

#include <cmath>
#include <cstring>

namespace quorix::music {

using engine::EngineError;
using engine::Json;

Audio lireAudio(const engine::Call& c) {
    if (c.files.empty()) throw EngineError("audioInvalide", "Aucun son à traiter.", {{"champ", "fichier"}});
    const auto& premier = c.files.front().bytes;
    // Only a lone file is tested for the WAV signature; with several files, each is read as raw
    // samples. The size test keeps memcmp within the data.
    if (c.files.size() == 1 && premier.size() >= 4 && std::memcmp(premier.data(), "RIFF", 4) == 0)
        return lireWav(premier, c.files.front().name);
    Audio a;
    a.taux = engine::number(c.args, "taux");
    // Raw samples carry no rate of their own, so `taux` must come with them; NaN is refused as
    // well.
    if (!(a.taux >= 1000 && a.taux <= 768000))
        throw EngineError("audioInvalide", "Fréquence d'échantillonnage hors limites.", {{"champ", "taux"}});
    if (c.files.size() > 16) throw EngineError("audioInvalide", "Trop de canaux (16 au plus).", {{"champ", "fichier"}});
    for (const auto& f : c.files) {
        // Four bytes make one float, and every channel must match the first one's length.
        if (f.bytes.size() % 4 != 0 || f.bytes.size() != premier.size())
            throw EngineError("audioInvalide", "Les canaux du son ne sont pas complets.", {{"name", f.name}});
        std::vector<float> ch(f.bytes.size() / 4);
        std::memcpy(ch.data(), f.bytes.data(), f.bytes.size());  // both sides are little-endian
        a.canaux.push_back(std::move(ch));
    }
    return a;
}

namespace {

// Inclusive bounds; the negated test also refuses NaN.
double borne(const Json& args, const char* cle, double defaut, double min, double max) {
    const double v = engine::number(args, cle, defaut);
    if (!(v >= min && v <= max))
        throw EngineError("argument", std::string("Valeur hors limites : ") + cle + ".", {{"champ", cle}, {"min", min}, {"max", max}});
    return v;
}

}  // namespace

ReglagesExtrait lireReglagesExtrait(const Json& args, bool fondus) {
    ReglagesExtrait r;
    r.debut = engine::number(args, "debut", 0);
    // The sound's length is not known here, so an absent end is left as infinity.
    r.fin = engine::number(args, "fin", INFINITY);
    // Without fades, these three fields keep the defaults of ReglagesExtrait and the arguments are
    // not read.
    if (fondus) {
        r.fonduEntree = borne(args, "fonduEntree", 0, 0, 10000);
        r.fonduSortie = borne(args, "fonduSortie", 0, 0, 10000);
        r.cible = borne(args, "cible", -1, -30, 0);
    }
    r.normaliser = engine::flag(args, "normaliser", false);
    r.mono = engine::flag(args, "mono", false);
    const double t = engine::number(args, "tauxSortie", 0);
    // Zero, the value when the argument is absent, is let through although it lies outside the
    // range.
    if (t != 0 && !(t >= 8000 && t <= 192000))
        throw EngineError("argument", "Fréquence de sortie hors limites.", {{"champ", "tauxSortie"}});
    r.tauxSortie = t;
    const double bits = engine::number(args, "bits", 16);
    if (bits != 16 && bits != 24) throw EngineError("argument", "Profondeur de 16 ou 24 bits attendue.", {{"champ", "bits"}});
    r.bits = int(bits);
    return r;
}

// Drops the folders, with either kind of slash, then the last extension: "a/son.wav" gives "son".
// A leading dot is not taken for an extension, so ".wav" stays whole.
std::string baseDuNom(const std::string& nom, const std::string& defaut) {
    const auto barre = nom.find_last_of("/\\");
    std::string base = barre == std::string::npos ? nom : nom.substr(barre + 1);
    const auto point = base.find_last_of('.');
    if (point != std::string::npos && point > 0) base = base.substr(0, point);
    return base.empty() ? defaut : base;
}

// The measurement is made for all three outputs, and its figures accompany the files when there
// are any.
engine::Result repondreExtrait(const engine::Call& c, const Audio& a, const ReglagesExtrait& r, const std::string& nomFichier) {
    const std::string sortie = engine::text(c.args, "sortie", "mesure");
    if (sortie != "mesure" && sortie != "apercu" && sortie != "wav")
        throw EngineError("argument", "Sortie inconnue : " + sortie + ".", {{"champ", "sortie"}});
    const MesureExtrait m = mesurerExtrait(a, r);
    // Levels to a billionth of a decibel: the logarithm's last bit differs between the native
    // and the WebAssembly mathematics libraries, and the page and the runner must agree.
    auto arrondi = [](double db) { return std::round(db * 1e9) / 1e9; };
    // Silence has no finite level in decibels, so zero becomes null.
    auto db = [&](double v) { return v > 0 ? Json(arrondi(dbfs(v))) : Json(nullptr); };
    Json v = {{"debut", m.debut}, {"fin", m.fin}, {"duree", m.duree}, {"crete", m.crete}, {"rms", m.rms},
              {"creteDb", db(m.crete)}, {"rmsDb", db(m.rms)}, {"normalise", m.normalise},
              {"echantillons", m.echantillons}, {"canaux", m.canaux}, {"taux", m.taux}, {"bits", r.bits}, {"octets", m.octets},
              {"dureeFichier", a.canaux.empty() ? 0.0 : double(a.canaux.front().size()) / a.taux},
              {"canauxFichier", a.canaux.size()}, {"tauxFichier", a.taux}, {"creteFichier", db(peakOf(a.canaux))}};
    if (m.normalise) v["gainDb"] = arrondi(m.gainDb);
    engine::Result res{v, {}};
    // Returning before the next check lets an empty selection still receive its figures.
    if (sortie == "mesure") return res;
    if (m.echantillons == 0 || m.duree == 0)
        throw EngineError("selectionVide", "Sélectionnez d'abord un intervalle non vide.", {{"champ", "selection"}});
    // Checked before the processing, so an oversized result is refused without doing that work; it
    // applies to the preview too.
    verifierTailleWav(m.echantillons, m.canaux, r.bits);
    const Audio t = traiterExtrait(a, r);
    if (sortie == "apercu") {
        for (std::size_t k = 0; k < t.canaux.size(); ++k) {
            // Four bytes per sample, one file per channel: the same raw layout that lireAudio
            // reads.
            std::vector<std::uint8_t> o(t.canaux[k].size() * 4);
            std::memcpy(o.data(), t.canaux[k].data(), o.size());
            res.files.push_back({"canal" + std::to_string(k), "application/octet-stream", std::move(o)});
        }
        // The preview files have no header, so the rate of the processed sound is sent beside
        // them.
        res.value["tauxApercu"] = t.taux;
        return res;
    }
    // The rate is passed as a whole number of hertz: 44100.4 becomes 44100.
    res.files.push_back({nomFichier, "audio/wav", ecrireWav(t.canaux, std::uint32_t(std::lround(t.taux)), r.bits)});
    return res;
}

}  // namespace quorix::music
