/*
 * Computes SHA digests by forwarding bytes to one of three streaming contexts held in a variant. A
 * name is turned into an AlgorithmeSha, which picks the starting context; ajouter feeds it and hex
 * closes it. empreinte and empreinteFlux are both built on that sequence, for bytes in memory and
 * for a source read in pieces.
 */
#include "engine.h"

#include <cctype>
#include <memory>

namespace quorix::text {

using engine::EngineError;

AlgorithmeSha lireAlgorithme(std::string_view nom) {
    std::string court;
    // Dashes are dropped wherever they stand, so "SHA-256" and "sha256" both become "sha256". The
    // cast to unsigned char is needed because tolower is undefined for negative values.
    for (const char c : nom)
        if (c != '-') court.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (court == "sha1") return AlgorithmeSha::Sha1;
    if (court == "sha256") return AlgorithmeSha::Sha256;
    if (court == "sha384") return AlgorithmeSha::Sha384;
    if (court == "sha512") return AlgorithmeSha::Sha512;
    throw EngineError("algorithmeInconnu",
                      "Algorithme inconnu « " + std::string(nom) + " » : SHA-1, SHA-256, SHA-384 ou SHA-512.",
                      {{"champ", "algorithme"}, {"nom", std::string(nom)}});
}

const char* nomAlgorithme(AlgorithmeSha algorithme) {
    switch (algorithme) {
        case AlgorithmeSha::Sha1: return "SHA-1";
        case AlgorithmeSha::Sha256: return "SHA-256";
        case AlgorithmeSha::Sha384: return "SHA-384";
        case AlgorithmeSha::Sha512: return "SHA-512";
    }
    // Reached just for a value outside the enumeration.
    return "SHA-256";
}

namespace {

std::variant<core::Sha1, core::Sha256, core::Sha512> etatInitial(AlgorithmeSha algorithme) {
    switch (algorithme) {
        case AlgorithmeSha::Sha1: return core::Sha1();
        case AlgorithmeSha::Sha256: return core::Sha256();
        // SHA-384 shares the type of SHA-512 with another starting state, so the variant alone
        // cannot tell them apart; hex consults algorithme_ for that.
        case AlgorithmeSha::Sha384: return core::Sha512(true);
        case AlgorithmeSha::Sha512: return core::Sha512();
    }
    return core::Sha256();
}

}  // namespace

EmpreinteSha::EmpreinteSha(AlgorithmeSha algorithme) : algorithme_(algorithme), etat_(etatInitial(algorithme)) {}

void EmpreinteSha::ajouter(const std::uint8_t* octets, std::size_t taille) {
    std::visit([&](auto& etat) { etat.update(octets, taille); }, etat_);
}

std::string EmpreinteSha::hex() {
    return std::visit(
        [&](auto& etat) {
            // Finishing ends the context, hence one call to hex per object.
            const auto digest = etat.finish();
            // SHA-384 is the first 48 bytes of its 64-byte state.
            const std::size_t taille = algorithme_ == AlgorithmeSha::Sha384 ? 48 : digest.size();
            return core::toHex(digest.data(), taille);
        },
        etat_);
}

std::string empreinte(AlgorithmeSha algorithme, std::string_view octets) {
    EmpreinteSha e(algorithme);
    e.ajouter(octets);
    return e.hex();
}

EmpreinteLue empreinteFlux(AlgorithmeSha algorithme, const LireMorceau& lire) {
    EmpreinteSha e(algorithme);
    const auto tampon = std::make_unique<std::uint8_t[]>(kMorceauSha);
    EmpreinteLue r;
    for (;;) {
        // A short read is not the end, 0 is. With full reads, 2.5 MiB arrives as 1, 1 and 0.5 MiB,
        // then 0; an empty source gives the digest of no bytes and a length of 0.
        const std::size_t n = lire(tampon.get(), kMorceauSha);
        if (n == 0) break;
        e.ajouter(tampon.get(), n);
        r.octets += n;
    }
    r.hex = e.hex();
    return r;
}

}  // namespace quorix::text
