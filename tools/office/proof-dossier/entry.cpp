// The proof dossier's entries: digests of the pieces as they are added, the archive built
// from them, and the verification of an exported archive.
#include "engine.h"

#include "utf8.h"

#include <chrono>
#include <ctime>

namespace quorix::office {

using engine::EngineError;
using engine::Json;

namespace {

std::string maintenant() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm u{};
    gmtime_r(&t, &u);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &u);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03lldZ", buf, ms);
    return out;
}

[[noreturn]] void aucunePiece() {
    throw EngineError("aucunePiece", "Ajoutez au moins une pièce.", {{"champ", "fichiers"}});
}

Json pieceJson(const PiecePreuve& p) {
    return {{"nom", p.nom}, {"type", p.type}, {"taille", p.taille}, {"sha256", p.sha256}, {"observeeLe", p.observeeLe}, {"note", p.note}};
}

// Files added to the pieces already there ({pieces: [{origine, nom, sha256}]}) → {pieces:
// [{nom, origine, taille, sha256, ignore}]}, one per file in order: the SHA-256 of each, its
// unique safe name, and whether it is the same file as a piece already there (skipped).
engine::Result empreintes(const engine::Call& c) {
    if (c.files.empty()) aucunePiece();
    const Json deja = c.args.value("pieces", Json::array());
    if (!deja.is_array()) throw EngineError("argument", "Liste des pièces attendue.", {{"champ", "pieces"}});
    std::vector<PieceConnue> connues;
    for (const Json& p : deja)
        if (p.is_object()) connues.push_back({engine::text(p, "origine", engine::text(p, "nom")), engine::text(p, "nom"), engine::text(p, "sha256")});
    std::vector<std::pair<std::string, std::string>> nouveaux;
    for (const auto& f : c.files) nouveaux.emplace_back(f.name, sha256Hex(f.bytes));
    const std::vector<Ajout> ajouts = ajouterPieces(connues, nouveaux);
    Json pieces = Json::array();
    for (std::size_t i = 0; i < c.files.size(); ++i)
        pieces.push_back({{"nom", ajouts[i].nom}, {"origine", ajouts[i].origine}, {"taille", c.files[i].bytes.size()},
                          {"sha256", nouveaux[i].second}, {"ignore", ajouts[i].ignore}});
    return {{{"pieces", std::move(pieces)}}, {}};
}

// Files and {pieces: [{observeeLe, note, type}] (one per file, in order), creeLe, pret,
// avertissement, archive} → the archive (named `archive`, "quorix-dossier-preuve.zip" by
// default) and {archive, octets, pieces, ignores, manifeste}.
engine::Result construire(engine::Call c) {
    if (c.files.empty()) aucunePiece();
    const Json meta = c.args.value("pieces", Json::array());
    if (!meta.is_array()) throw EngineError("argument", "Liste des pièces attendue.", {{"champ", "pieces"}});
    const std::string creeLe = engine::text(c.args, "creeLe", maintenant());
    std::vector<FichierPreuve> fichiers;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        const Json m = i < meta.size() && meta[i].is_object() ? meta[i] : Json::object();
        FichierPreuve f{c.files[i].name, engine::text(m, "type", c.files[i].type), std::move(c.files[i].bytes),
                        engine::text(m, "observeeLe", creeLe), engine::text(m, "note")};
        fichiers.push_back(std::move(f));
    }
    const std::string pret = engine::text(c.args, "pret", "Dossier de preuves constitué avec Quorix : le manifeste quorix-manifeste.json "
                                                          "donne le nom, la taille et l'empreinte SHA-256 de chaque pièce du dossier « pieces ».");
    const std::string avertissement = engine::text(c.args, "avertissement", kAvertissementPreuve);
    std::string archive = nomFichierSûr(engine::text(c.args, "archive", "quorix-dossier-preuve.zip"), "quorix-dossier-preuve.zip");
    if (archive.size() < 4 || archive.compare(archive.size() - 4, 4, ".zip") != 0) archive += ".zip";
    Dossier d = dossierPreuve(std::move(fichiers), creeLe, pret, avertissement);
    engine::Result r;
    Json pieces = Json::array();
    for (const PiecePreuve& p : d.pieces) pieces.push_back(pieceJson(p));
    r.value = {{"archive", archive}, {"octets", d.archive.size()}, {"pieces", std::move(pieces)}, {"ignores", d.ignores},
               {"manifeste", Json::parse(texteManifeste(manifestePreuve(d.pieces, creeLe, avertissement)))}};
    r.files.push_back({archive, "application/zip", std::move(d.archive)});
    return r;
}

// One archive → {valide, manifeste, creeLe, pieces: [{nom, etat, chemin, taille, tailleLue,
// sha256, sha256Lu}]}.
engine::Result verifier(const engine::Call& c) {
    if (c.files.empty()) throw EngineError("fichierManquant", "Choisissez l'archive à vérifier.", {{"champ", "archive"}});
    const Verification v = verifierArchive(c.files[0].bytes);
    Json pieces = Json::array();
    for (const VerificationPiece& p : v.pieces) {
        Json o = {{"nom", p.nom}, {"etat", p.etat}, {"sha256", core::toValidUtf8(p.sha256)}, {"taille", Json::parse(p.taille.dump())}};
        if (!p.chemin.empty()) o.update({{"chemin", p.chemin}, {"tailleLue", p.tailleLue}, {"sha256Lu", p.sha256Lu}});
        pieces.push_back(std::move(o));
    }
    return {{{"valide", v.valide}, {"manifeste", v.manifeste}, {"creeLe", v.creeLe}, {"pieces", std::move(pieces)}}, {}};
}

}  // namespace

void enregistrer_proof_dossier(engine::Registry& registry) {
    registry.add({"proof-dossier", "proof-dossier",
                  "Dossier de preuves : {pieces: [{note, observeeLe, type}], creeLe, archive} FICHIER… → archive ZIP avec manifeste SHA-256",
                  construire});
    registry.add({"proof-dossier.digest", "proof-dossier", "Pièces ajoutées : {pieces: [{origine, nom, sha256}]} FICHIER… → {pieces: [{nom, origine, taille, sha256, ignore}]}",
                  empreintes});
    registry.add({"proof-dossier.verify", "proof-dossier",
                  "Vérifier un dossier de preuves : ARCHIVE.zip → {valide, pieces: [{nom, etat: match|missing|ambiguous|duplicate|size|hash}]}",
                  verifier});
}

}  // namespace quorix::office
