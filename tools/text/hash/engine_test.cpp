#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorix::text {

void enregistrer_hash(engine::Registry&);

namespace {

namespace fs = std::filesystem;

// The digest coreutils' sha<N>sum prints for a file.
std::string coreutils(const char* outil, const fs::path& fichier) {
    std::string sortie;
    if (FILE* p = popen((std::string(outil) + " '" + fichier.string() + "'").c_str(), "r")) {
        char tampon[512];
        while (std::fgets(tampon, sizeof tampon, p)) sortie += tampon;
        pclose(p);
    }
    return sortie.substr(0, sortie.find(' '));
}

// Reads a file at most `piece` bytes at a time, whatever the engine asks.
LireMorceau lecteur(std::FILE* f, std::size_t piece) {
    return [f, piece](std::uint8_t* tampon, std::size_t taille) { return std::fread(tampon, 1, std::min(taille, piece), f); };
}

TEST(Hash, FilesStreamedAsCoreutilsDigestThem) {
    if (std::system("command -v sha1sum sha256sum sha384sum sha512sum >/dev/null 2>&1") != 0) GTEST_SKIP() << "no coreutils";
    fs::create_directories(QUORIX_TEST_TMP);
    const fs::path dossier = fs::path(QUORIX_TEST_TMP) / ("hash-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
    // Empty, small, around the block sizes, several blocks, and a few megabytes spanning
    // several pieces of the engine's reading with a tail.
    std::mt19937_64 alea(180);
    std::vector<fs::path> fichiers;
    for (const std::size_t taille : {std::size_t{0}, std::size_t{3}, std::size_t{64}, std::size_t{128}, std::size_t{1000},
                                     std::size_t{65537}, 3 * kMorceauSha + 17}) {
        std::string octets(taille, '\0');
        for (auto& c : octets) c = static_cast<char>(alea());
        fichiers.push_back(dossier / ("f" + std::to_string(taille) + ".bin"));
        std::ofstream(fichiers.back(), std::ios::binary) << octets;
    }
    const std::pair<AlgorithmeSha, const char*> outils[] = {
        {AlgorithmeSha::Sha1, "sha1sum"}, {AlgorithmeSha::Sha256, "sha256sum"},
        {AlgorithmeSha::Sha384, "sha384sum"}, {AlgorithmeSha::Sha512, "sha512sum"}};
    for (const auto& [algorithme, outil] : outils) {
        for (const auto& chemin : fichiers) {
            SCOPED_TRACE(std::string(outil) + " " + chemin.filename().string());
            const std::string attendu = coreutils(outil, chemin);
            ASSERT_FALSE(attendu.empty());
            // Read in the engine's own pieces, and in odd short ones.
            for (const std::size_t piece : {kMorceauSha, std::size_t{4099}}) {
                std::FILE* f = std::fopen(chemin.c_str(), "rb");
                ASSERT_NE(f, nullptr);
                const EmpreinteLue lue = empreinteFlux(algorithme, lecteur(f, piece));
                std::fclose(f);
                EXPECT_EQ(lue.hex, attendu);
                EXPECT_EQ(lue.octets, fs::file_size(chemin));
            }
        }
        // The runner's answer for streamed files is the registered entry's for files in
        // memory.
        std::vector<std::FILE*> ouverts;
        std::vector<FichierEnFlux> sources;
        engine::Call appel;
        appel.args = {{"algorithme", nomAlgorithme(algorithme)}};
        for (const auto& chemin : fichiers) {
            ouverts.push_back(std::fopen(chemin.c_str(), "rb"));
            sources.push_back({chemin.filename().string(), lecteur(ouverts.back(), kMorceauSha)});
            std::ifstream in(chemin, std::ios::binary);
            appel.files.push_back({chemin.filename().string(), "", std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})});
        }
        const engine::Json enFlux = hashFichiersEnFlux(appel.args, sources);
        for (std::FILE* f : ouverts) std::fclose(f);
        engine::Registry registre;
        enregistrer_hash(registre);
        std::vector<engine::File> produits;
        const engine::Json enMemoire = engine::runToJson(registre, "hash.file", std::move(appel), produits);
        ASSERT_TRUE(enMemoire["ok"].get<bool>()) << enMemoire.dump();
        EXPECT_EQ(enFlux, enMemoire["value"]);
        EXPECT_EQ(enFlux["fichiers"].back()["empreinte"], coreutils(outil, fichiers.back()));
    }
    fs::remove_all(dossier);
}

TEST(Hash, AFailingSourceStopsTheDigest) {
    // A read error part-way gives no digest at all, never one of the bytes read so far.
    int appels = 0;
    const LireMorceau panne = [&](std::uint8_t* tampon, std::size_t taille) -> std::size_t {
        if (++appels > 2) throw engine::EngineError("fichierIllisible", "Impossible de lire « x ».", {{"name", "x"}});
        std::fill_n(tampon, taille, std::uint8_t{7});
        return taille;
    };
    EXPECT_THROW(hashFichiersEnFlux({{"algorithme", "SHA-256"}}, {{"x", panne}}), engine::EngineError);
}

}  // namespace
}  // namespace quorix::text
