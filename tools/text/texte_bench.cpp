// Speed of the text engines on 1 MB of text: word count, invisible-character scan and the
// line difference (with word detail) of two versions of a 3,000-line document (the engines
// of word-count, invisible-chars and text-diff).
#include "invisible-chars/engine.h"
#include "text-diff/engine.h"
#include "word-count/engine.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using namespace quorix::text;

const char* const kMots[] = {"le", "délai", "de", "livraison", "est", "fixé", "à", "quinze", "jours", "ouvrés",
                             "après", "réception", "commande", "pénalité", "retard", "paiement", "été", "Noël"};

// About `octets` bytes of French-looking prose in lines of ~330 bytes; `graine` varies the words.
std::string document(std::size_t octets, unsigned graine, std::size_t longueurLigne = 330) {
    std::mt19937 alea(graine);
    std::string out;
    std::size_t ligne = 0;
    while (out.size() < octets) {
        const std::string mot = kMots[alea() % (sizeof kMots / sizeof *kMots)];
        out += mot;
        ligne += mot.size() + 1;
        if (ligne > longueurLigne) out += ".\n", ligne = 0;
        else out += ' ';
    }
    return out;
}

// The same document with one line in `pas` rewritten in a few words, and a few lines added.
std::string modifier(const std::string& texte, std::size_t pas, unsigned graine) {
    std::mt19937 alea(graine);
    std::string out;
    std::size_t debut = 0, n = 0;
    while (debut < texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) fin = texte.size();
        std::string ligne = texte.substr(debut, fin - debut);
        if (++n % pas == 0) {
            const std::size_t at = ligne.find(' ', alea() % (ligne.size() / 2 + 1));
            if (at != std::string::npos) ligne.insert(at, " trente");
            if (n % (30 * pas) == 0) out += "Ligne ajoutée.\n";
        }
        out += ligne;
        out += '\n';
        debut = fin + 1;
    }
    return out;
}

void BM_CompterMots(benchmark::State& state) {
    const std::string texte = document(1 << 20, 1);
    for (auto _ : state) benchmark::DoNotOptimize(compterMots(texte));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * texte.size()));
}
BENCHMARK(BM_CompterMots)->Unit(benchmark::kMillisecond);

void BM_Invisibles(benchmark::State& state) {
    std::string texte = document(1 << 20, 2);
    for (std::size_t i = 100; i < texte.size(); i += 1000)
        if ((texte[i] & 0xC0) != 0x80 && (texte[i] & 0x80) == 0) texte.replace(i, 1, "\xE2\x80\x8B");
    for (auto _ : state) benchmark::DoNotOptimize(inspecterInvisibles(texte, {}));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * texte.size()));
}
BENCHMARK(BM_Invisibles)->Unit(benchmark::kMillisecond);

// 1 MB per side (~2,750 lines of ~380 bytes, near the most the comparator accepts), one
// line in `pas` rewritten and one in 30 × `pas` added.
void BM_Comparer(benchmark::State& state) {
    const std::string a = document(1 << 20, 3, 380);
    const std::string b = modifier(a, static_cast<std::size_t>(state.range(0)), 4);
    for (auto _ : state) benchmark::DoNotOptimize(comparerTextes(a, b, std::nullopt, std::nullopt, {}));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (a.size() + b.size())));
}
BENCHMARK(BM_Comparer)->Arg(100)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);

// The worst case: two unrelated documents of the largest size.
void BM_ComparerSansRapport(benchmark::State& state) {
    const std::string a = document(1 << 20, 5, 380), b = document(1 << 20, 6, 380);
    for (auto _ : state) benchmark::DoNotOptimize(comparerTextes(a, b, std::nullopt, std::nullopt, {}));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (a.size() + b.size())));
}
BENCHMARK(BM_ComparerSansRapport)->Unit(benchmark::kMillisecond);

}  // namespace
