// SHA digests of a text or of files, in lower-case hexadecimal: SHA-1, SHA-256, SHA-384 and
// SHA-512, on the foundations' streaming contexts (tools/core/sha1.h, sha256.h, sha512.h).
//
// lireAlgorithme(nom) reads an algorithm as the page names it: "SHA-1", "SHA-256",
// "SHA-384" or "SHA-512" (any case, the dash optional). Safe for untrusted input: any other
// name gives an EngineError with code algorithmeInconnu and the values {champ:
// "algorithme", nom}.
//
// EmpreinteSha is a streaming digest: ajouter() any number of pieces, then hex() once; it
// holds one block, whatever the length digested. empreinte(algorithme, octets) digests bytes
// in one go. empreinteFlux(algorithme, lire) digests a source read kMorceauSha bytes at a
// time and gives its digest and its length: the runner reads files this way, never whole.
// A source that fails throws what it throws, and nothing is returned.
//
// hashFichiersEnFlux(args, fichiers) is the answer of the hash.file entry (see entry.cpp)
// for files read piece by piece, the same answer the registered entry gives for files in
// memory: the runner's way to take files natively.
#pragma once

#include <engine.h>  // tools/core's Json, beside this folder's "engine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sha1.h"
#include "sha256.h"
#include "sha512.h"

namespace quorix::text {

enum class AlgorithmeSha { Sha1, Sha256, Sha384, Sha512 };

// One piece of a file read at a time: 1 MiB.
constexpr std::size_t kMorceauSha = std::size_t{1} << 20;

AlgorithmeSha lireAlgorithme(std::string_view nom);
// "SHA-1", "SHA-256", "SHA-384", "SHA-512".
const char* nomAlgorithme(AlgorithmeSha algorithme);

class EmpreinteSha {
public:
    explicit EmpreinteSha(AlgorithmeSha algorithme);
    void ajouter(const std::uint8_t* octets, std::size_t taille);
    void ajouter(std::string_view octets) { ajouter(reinterpret_cast<const std::uint8_t*>(octets.data()), octets.size()); }
    // The digest in lower-case hexadecimal (40, 64, 96 or 128 characters).
    std::string hex();

private:
    AlgorithmeSha algorithme_;
    std::variant<core::Sha1, core::Sha256, core::Sha512> etat_;
};

std::string empreinte(AlgorithmeSha algorithme, std::string_view octets);

// Fills `tampon` with up to `taille` bytes and gives how many; 0 at the end.
using LireMorceau = std::function<std::size_t(std::uint8_t* tampon, std::size_t taille)>;

struct EmpreinteLue {
    std::string hex;
    std::uint64_t octets = 0;
};
EmpreinteLue empreinteFlux(AlgorithmeSha algorithme, const LireMorceau& lire);

struct FichierEnFlux {
    std::string nom;
    LireMorceau lire;
};
engine::Json hashFichiersEnFlux(const engine::Json& args, const std::vector<FichierEnFlux>& fichiers);

}  // namespace quorix::text
