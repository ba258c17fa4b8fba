// The proof dossier: evidence files gathered byte for byte into one ZIP archive with a
// manifest of their names, types, sizes, SHA-256 digests, the moment each was observed and a
// context note; and the verification of such an archive against its manifest.
//
// nomFichierSûr(nom, repli) is a piece's name fit for the archive's folder: "\", "/", NUL and
// the other control characters become "_", spaces at both ends are trimmed, an empty result is `repli`; a name made only
// of dots ("." or "..") gets the fallback too, so no piece can name a folder.
//
// nomFichierUnique(nom, existants) is the safe name when free, else the same name with "-2",
// "-3"… inserted before its last extension (a dot at position 0 is not one) until it is free.
//
// manifestePreuve(pieces, creeLe) is the manifest (schema, creeLe, avertissement, pieces), its
// members in that order; texteManifeste writes it with two-space indentation and a final line
// feed. dossierPreuve(…) builds the whole archive: the manifest "quorix-manifeste.json", the
// text "LISEZ-MOI.txt" and every piece under "pieces/".
//
// verifierManifeste(entrees, manifeste) checks an archive's entries against a manifest, piece
// by piece (etats below); verifierArchive(octets) first reads the archive (the errors of
// core::readZip) and finds its one manifest: among the entries ending in ".json" (any case) of
// at most 1 000 000 bytes, those that parse as JSON with the schema "quorix.dossier-preuve.v1".
// None or several gives an EngineError with code manifesteIntrouvable. Safe for untrusted
// input: a manifest of any shape gives a verdict or that error, never a crash.
#pragma once

#include <engine.h>  // tools/core's Json, beside this folder's "engine.h"

#include "flate.h"
#include "zip.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::office {

using OrderedJson = nlohmann::ordered_json;

inline constexpr const char* kSchemaPreuve = "quorix.dossier-preuve.v1";
inline constexpr const char* kNomManifeste = "quorix-manifeste.json";
inline constexpr const char* kNomLisezMoi = "LISEZ-MOI.txt";
inline constexpr const char* kAvertissementPreuve =
    "Ce dossier atteste la réunion et l'empreinte des pièces. Il ne certifie ni leur authenticité, ni leur date d'origine, ni la "
    "véracité de leur contenu.";
inline constexpr std::size_t kManifesteMax = 1000000;

std::string nomFichierSûr(std::string_view nom, std::string_view repli = "piece");
std::string nomFichierUnique(std::string_view nom, const std::set<std::string>& existants);

// Pieces being added: `origine` is the safe name of the file as chosen, `nom` the unique name
// the dossier gave it.
struct PieceConnue {
    std::string origine, nom, sha256;
};

// New files (name as chosen, SHA-256) added after `connues`: each gets its unique name, or
// is skipped (`ignore`) when its safe name and digest equal a piece's already there (the
// same file added twice). The new pieces are appended to `connues`.
struct Ajout {
    std::string nom, origine;
    bool ignore = false;
};
std::vector<Ajout> ajouterPieces(std::vector<PieceConnue>& connues, const std::vector<std::pair<std::string, std::string>>& nouveaux);

struct PiecePreuve {
    std::string nom;  // safe and unique
    std::string type;
    std::uint64_t taille = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits
    std::string observeeLe;
    std::string note;
};

OrderedJson manifestePreuve(const std::vector<PiecePreuve>& pieces, const std::string& creeLe,
                            const std::string& avertissement = kAvertissementPreuve);
std::string texteManifeste(const OrderedJson& manifeste);

std::string sha256Hex(core::ByteView octets);

// A file given to the dossier, as the page holds it.
struct FichierPreuve {
    std::string nom;  // as chosen by the user
    std::string type;
    core::Bytes octets;
    std::string observeeLe;
    std::string note;
};

struct Dossier {
    std::vector<PiecePreuve> pieces;
    std::vector<std::string> ignores;  // files skipped: the same name and digest as a piece before them
    core::Bytes archive;
};

// `pret` opens LISEZ-MOI.txt; `avertissement` is the manifest's warning in the page's language.
Dossier dossierPreuve(std::vector<FichierPreuve> fichiers, const std::string& creeLe, const std::string& pret,
                      const std::string& avertissement = kAvertissementPreuve);

struct VerificationPiece {
    std::string nom;
    std::string etat;  // match, missing, ambiguous, duplicate, size, hash
    std::string chemin;  // the archive entry compared, when there is one
    OrderedJson taille;  // as the manifest says
    std::uint64_t tailleLue = 0;
    std::string sha256;  // as the manifest says (may be anything)
    std::string sha256Lu;
};

struct Verification {
    bool valide = false;
    std::string manifeste;  // the entry that holds it
    std::string creeLe;
    std::vector<VerificationPiece> pieces;
};

Verification verifierManifeste(const std::vector<core::ZipEntry>& entrees, const OrderedJson& manifeste);
Verification verifierArchive(core::ByteView archive);

}  // namespace quorix::office
