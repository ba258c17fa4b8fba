// Speed and size of the font subsetter on the shipped DejaVu Sans, regular and bold: the glyphs
// of a one-page calculation note, and all the glyphs a 200-page Arabic and French document
// uses. Beside it, HarfBuzz's hb-subset on the same glyph numbers, run as a command inside its
// own benchmark loop (so its time includes starting the process and reading the font file;
// ours reads the font once, outside the loop). Figures are printed, never asserted.
#include "arabe.h"
#include "ttf.h"
#include "unicode.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

using namespace quorix::pdf;

const char* const kPolices[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

Bytes lire(const char* chemin) {
    std::ifstream in(chemin, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A one-page note: a title, a few French and Arabic lines, figures and units.
const std::string kUnePage =
    "Note de calcul — Section de câble, chute de tension ΔU ≤ 3 %, "
    "I = 32 A, L = 25 m, S = 6 mm², ρ = 0,023 Ω·mm²/m. "
    "مذكرة حساب الكابل "
    "المجموع 123 0123456789";

// A long document: many Arabic words (every letter in every position, the lam-alef
// ligatures, marks) and French prose with its accents, 200 pages of it. What matters to the
// subsetter is the set of glyphs, which such a text saturates.
std::string documentLong() {
    std::string arabe;
    const char32_t lettres[] = {0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A,
                                0x062B, 0x062C, 0x062D, 0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634,
                                0x0635, 0x0636, 0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
                                0x0644, 0x0645, 0x0646, 0x0647, 0x0648, 0x0649, 0x064A};
    auto ajoute = [&](char32_t c) { detail::appendUtf8(arabe, c); };
    for (char32_t a : lettres)
        for (char32_t b : lettres) {
            ajoute(a), ajoute(b), ajoute(a), ajoute(0x064E), ajoute(b), ajoute(' ');
        }
    for (char32_t alef : {0x0622, 0x0623, 0x0625, 0x0627}) ajoute(0x0628), ajoute(0x0644), ajoute(alef), ajoute(' ');
    const std::string francais =
        "À l'étude, la fenêtre était ouverte ; où ça ? Noël, "
        "naïve, cœur, Été « guillemets » 0123456789 % ( ) [ ] + - = / : , . "
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz € ≤ ≥ Ω Δ ";
    std::string texte;
    for (int page = 0; page < 200; ++page) texte += arabe + francais + std::to_string(page) + "\n";
    return texte;
}

// The glyph numbers a text draws once shaped (what the embedding asks the subsetter for).
std::vector<int> glyphesDe(const Police& p, const std::string& texte) {
    std::set<int> g;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) fin = texte.size();
        for (const Signe& s : preparerArabe(std::string_view(texte).substr(debut, fin - debut)).signes)
            if (int gid = p.glyphe(s.cp)) g.insert(gid);
        debut = fin + 1;
    }
    return {g.begin(), g.end()};
}

struct Jeu {
    Police police;
    std::vector<int> glyphes;
};

const Jeu& jeu(int poids, bool long_) {
    static const std::string kLong = documentLong();
    static Jeu jeux[2][2];
    static bool lus[2][2] = {};
    Jeu& j = jeux[poids][long_];
    if (!lus[poids][long_]) {
        j.police = lireTtf(lire(kPolices[poids]));
        j.glyphes = glyphesDe(j.police, long_ ? kLong : kUnePage);
        lus[poids][long_] = true;
    }
    return j;
}

const char* nomCas(int poids, bool long_) {
    static const char* const noms[2][2] = {{"regular/one-page", "regular/200-pages"}, {"bold/one-page", "bold/200-pages"}};
    return noms[poids][long_];
}

void BM_SousEnsemble(benchmark::State& state) {
    const int poids = int(state.range(0));
    const bool long_ = state.range(1) != 0;
    if (!std::filesystem::exists(kPolices[poids])) return state.SkipWithError("DejaVu Sans is not installed");
    const Jeu& j = jeu(poids, long_);
    std::size_t taille = 0;
    for (auto _ : state) {
        SousEnsemble s = sousEnsemble(j.police, j.glyphes);
        taille = s.octets.size();
        benchmark::DoNotOptimize(s.octets.data());
    }
    state.SetLabel(nomCas(poids, long_));
    state.counters["glyphs"] = double(j.glyphes.size());
    state.counters["bytes"] = double(taille);
    state.counters["fontBytes"] = double(j.police.octets.size());
}
BENCHMARK(BM_SousEnsemble)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// hb-subset on the same glyphs, with its defaults except hinting dropped (ours keeps none):
// its subset still carries the name, cmap, post and layout tables, so its size is given beside
// ours for what it is, not as a like-for-like figure.
void BM_HbSubset(benchmark::State& state) {
    const int poids = int(state.range(0));
    const bool long_ = state.range(1) != 0;
    if (!std::filesystem::exists(kPolices[poids])) return state.SkipWithError("DejaVu Sans is not installed");
    if (std::system("command -v hb-subset >/dev/null 2>&1") != 0)
        return state.SkipWithError("hb-subset (libharfbuzz-bin) is not installed");
    const Jeu& j = jeu(poids, long_);
    std::string gids;
    for (int g : j.glyphes) gids += (gids.empty() ? "" : ",") + std::to_string(g);
    const auto sortie = std::filesystem::temp_directory_path() / "quorix-bench-hb-subset.ttf";
    const std::string commande = "hb-subset --no-hinting --gids=" + gids + " --output-file='" + sortie.string() +
                                 "' '" + kPolices[poids] + "' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(commande.c_str()) != 0) return state.SkipWithError("hb-subset failed");
    state.SetLabel(nomCas(poids, long_));
    state.counters["glyphs"] = double(j.glyphes.size());
    state.counters["bytes"] = double(std::filesystem::file_size(sortie));
    std::filesystem::remove(sortie);
}
BENCHMARK(BM_HbSubset)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
