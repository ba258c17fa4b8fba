// The hash entries: the digest of a text, and of files.
#include "engine.h"


namespace quorix::text {

using engine::EngineError;

namespace {

// Every hash entry reads the algorithm here, so an omitted argument means SHA-256 for texts,
// in-memory files and streamed files alike.
AlgorithmeSha algorithmeDe(const engine::Json& args) { return lireAlgorithme(engine::text(args, "algorithme", "SHA-256")); }

// {texte, algorithme: SHA-1|SHA-256|SHA-384|SHA-512 (SHA-256)} → {algorithme, empreinte,
// octets}: the digest of the text's UTF-8 bytes.
engine::Result hashTexte(const engine::Call& c) {
    const AlgorithmeSha a = algorithmeDe(c.args);
    const std::string texte = engine::text(c.args, "texte");
    return {{{"algorithme", nomAlgorithme(a)}, {"empreinte", empreinte(a, texte)}, {"octets", texte.size()}}, {}};
}

// Both file paths build their answer here, which keeps the streamed form and the registered entry
// equal, field for field.
engine::Json reponseFichiers(AlgorithmeSha a, engine::Json fichiers) {
    return {{"algorithme", nomAlgorithme(a)}, {"fichiers", std::move(fichiers)}};
}

// Called before any digest starts, so an empty selection is an error and not an answer with an
// empty list.
[[noreturn]] void aucunFichier() {
    throw EngineError("fichierManquant", "Choisissez au moins un fichier.", {{"champ", "fichiers"}});
}

// {algorithme} and files → {algorithme, fichiers: [{nom, octets, empreinte}]}, in the order
// given.
engine::Result hashFichiers(const engine::Call& c) {
    const AlgorithmeSha a = algorithmeDe(c.args);
    if (c.files.empty()) aucunFichier();
    engine::Json fichiers = engine::Json::array();
    for (const auto& f : c.files) {
        // A fresh digest for each file: the state holds what was added before, so sharing one
        // would mix the bytes of earlier files into later digests.
        EmpreinteSha e(a);
        e.ajouter(f.bytes.data(), f.bytes.size());
        fichiers.push_back({{"nom", f.name}, {"octets", f.bytes.size()}, {"empreinte", e.hex()}});
    }
    return {reponseFichiers(a, std::move(fichiers)), {}};
}

}  // namespace

engine::Json hashFichiersEnFlux(const engine::Json& args, const std::vector<FichierEnFlux>& fichiers) {
    const AlgorithmeSha a = algorithmeDe(args);
    if (fichiers.empty()) aucunFichier();
    engine::Json liste = engine::Json::array();
    for (const auto& f : fichiers) {
        // The size comes from the bytes actually read, since a stream carries only a name and a
        // reader. An exception thrown by the reader leaves this loop and drops the whole list,
        // digests already finished included.
        const EmpreinteLue lue = empreinteFlux(a, f.lire);
        liste.push_back({{"nom", f.nom}, {"octets", lue.octets}, {"empreinte", lue.hex}});
    }
    return reponseFichiers(a, std::move(liste));
}

void enregistrer_hash(engine::Registry& registry) {
    registry.add({"hash", "hash", "Empreinte SHA d'un texte : {texte, algorithme: SHA-1|SHA-256|SHA-384|SHA-512} → {algorithme, empreinte, octets}",
                  hashTexte});
    registry.add({"hash.file", "hash", "Empreinte SHA de fichiers : {algorithme} FICHIER… → {algorithme, fichiers: [{nom, octets, empreinte}]}",
                  hashFichiers});
}

}  // namespace quorix::text
