/*
 * Builds an evidence archive and checks one against its own manifest. Building hashes each file,
 * gives it a safe unique name or skips it as a repeat, writes the manifest and a readme text, then
 * zips both ahead of the pieces. Checking reads the ZIP entries, finds the one manifest among them
 * and compares each listed piece with the entry of the same name. Both directions pass names
 * through the same cleaning, which lets a manifest name find its entry again.
 */
#include "engine.h"

#include "sha256.h"
#include "utf8.h"

#include <cctype>
#include <cmath>
#include <unordered_map>

namespace quorix::office {

using engine::EngineError;

// Trimming comes before replacement, so blanks at the ends vanish while a tab inside becomes "_":
// " a\tb " gives "a_b". Names are cleaned when added and again when the manifest is written; the
// second pass finds nothing left to trim or replace.
std::string nomFichierSûr(std::string_view nom, std::string_view repli) {
    std::string out = core::toValidUtf8(nom);
    auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t debut = 0, fin = out.size();
    while (debut < fin && blanc(out[debut])) ++debut;
    while (fin > debut && blanc(out[fin - 1])) --fin;
    // An all-blank name leaves debut equal to fin, so this yields an empty string and the fallback
    // applies.
    out = out.substr(debut, fin - debut);
    // Control characters too: the archive's reader refuses such a name, and the dossier must
    // stay verifiable.
    for (char& c : out)
        if (c == '\\' || c == '/' || std::uint8_t(c) < 0x20 || c == 0x7F) c = '_';
    // "." and ".." name folders, not files: they would place a piece outside "pieces/".
    if (out.empty() || out == "." || out == "..") return std::string(repli);
    return out;
}

// `existants` must hold names already made safe, since the cleaned name is what gets looked up in
// it.
std::string nomFichierUnique(std::string_view nom, const std::set<std::string>& existants) {
    const std::string sur = nomFichierSûr(nom);
    if (!existants.count(sur)) return sur;
    const std::size_t point = sur.rfind('.');
    const bool extension = point != std::string::npos && point > 0;
    const std::string racine = extension ? sur.substr(0, point) : sur;
    const std::string ext = extension ? sur.substr(point) : "";
    // Ends: each number is tried once and the set is finite.
    for (std::size_t n = 2;; ++n) {
        // Built from the original root each time, so a taken "a-2.txt" leads to "a-3.txt", not
        // "a-2-3.txt".
        std::string essai = racine + "-" + std::to_string(n) + ext;
        if (!existants.count(essai)) return essai;
    }
}

std::string sha256Hex(core::ByteView octets) {
    core::Sha256 h;
    h.update(octets.data(), octets.size());
    return core::toHex(h.finish());
}

OrderedJson manifestePreuve(const std::vector<PiecePreuve>& pieces, const std::string& creeLe, const std::string& avertissement) {
    OrderedJson liste = OrderedJson::array();
    for (const PiecePreuve& p : pieces) {
        OrderedJson o;
        o["nom"] = nomFichierSûr(p.nom);
        // Free text goes through toValidUtf8 because dump() throws on a string that is not valid
        // UTF-8.
        o["type"] = core::toValidUtf8(p.type);
        o["taille"] = p.taille;
        o["sha256"] = p.sha256;
        o["observeeLe"] = core::toValidUtf8(p.observeeLe);
        o["note"] = core::toValidUtf8(p.note);
        liste.push_back(std::move(o));
    }
    OrderedJson m;
    m["schema"] = kSchemaPreuve;
    m["creeLe"] = core::toValidUtf8(creeLe);
    m["avertissement"] = core::toValidUtf8(avertissement);
    m["pieces"] = std::move(liste);
    return m;
}

std::string texteManifeste(const OrderedJson& manifeste) { return manifeste.dump(2) + "\n"; }

// `connues` grows inside the loop, so repeats within one batch are caught like repeats of earlier
// pieces. Files named "a.txt" with digests X, Y, X give "a.txt", "a-2.txt" and one ignored. There
// is one result per input, in the same order, and callers index them that way.
std::vector<Ajout> ajouterPieces(std::vector<PieceConnue>& connues, const std::vector<std::pair<std::string, std::string>>& nouveaux) {
    std::set<std::string> pris;
    for (const PieceConnue& p : connues) pris.insert(p.nom);
    std::vector<Ajout> out;
    for (const auto& [nom, empreinte] : nouveaux) {
        const std::string sur = nomFichierSûr(nom);
        bool deja = false;
        // Compares `origine`, not `nom`: a piece renamed "a-2.txt" must still be recognised when
        // its file arrives again as "a.txt".
        for (const PieceConnue& p : connues) deja = deja || (p.origine == sur && p.sha256 == empreinte);
        if (deja) {
            out.push_back({sur, sur, true});
            continue;
        }
        const std::string unique = nomFichierUnique(sur, pris);
        pris.insert(unique);
        connues.push_back({sur, unique, empreinte});
        out.push_back({unique, sur, false});
    }
    return out;
}

Dossier dossierPreuve(std::vector<FichierPreuve> fichiers, const std::string& creeLe, const std::string& pret,
                      const std::string& avertissement) {
    Dossier d;
    std::vector<std::pair<std::string, std::string>> nouveaux;
    for (const FichierPreuve& f : fichiers) nouveaux.emplace_back(f.nom, sha256Hex(f.octets));
    std::vector<PieceConnue> connues;
    const std::vector<Ajout> ajouts = ajouterPieces(connues, nouveaux);
    std::vector<std::size_t> gardes;
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        if (ajouts[i].ignore) {
            d.ignores.push_back(ajouts[i].origine);
            continue;
        }
        const FichierPreuve& f = fichiers[i];
        d.pieces.push_back({ajouts[i].nom, f.type, f.octets.size(), nouveaux[i].second, f.observeeLe, f.note});
        // gardes[k] is the index in `fichiers` of d.pieces[k]; the two drift apart as soon as a
        // file is skipped.
        gardes.push_back(i);
    }
    const OrderedJson m = manifestePreuve(d.pieces, creeLe, avertissement);
    const std::string manifeste = texteManifeste(m);
    const std::string lisezMoi = core::toValidUtf8(pret) + "\n\n" + core::toValidUtf8(avertissement) + "\n";
    std::vector<core::ZipEntry> entrees;
    entrees.push_back({kNomManifeste, core::Bytes(manifeste.begin(), manifeste.end())});
    entrees.push_back({kNomLisezMoi, core::Bytes(lisezMoi.begin(), lisezMoi.end())});
    // The contents are moved out only in this last step, because the digests and sizes above are
    // read from them.
    for (std::size_t k = 0; k < gardes.size(); ++k)
        entrees.push_back({"pieces/" + d.pieces[k].nom, std::move(fichiers[gardes[k]].octets)});
    d.archive = core::makeZip(entrees);
    return d;
}

namespace {

// The length test must come first: with a shorter `s` the subtraction would wrap around.
bool finitPar(const std::string& s, std::string_view fin) {
    return s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}

std::string minuscules(std::string s) {
    // The cast matters for accented bytes, as tolower on a negative char is undefined.
    for (char& c : s) c = char(std::tolower(std::uint8_t(c)));
    return s;
}

// An absent or non-string member reads as "". The contains test guards the lookup, since indexing
// a const object with a missing key is undefined in nlohmann::json.
std::string texteDe(const OrderedJson& o, const char* cle) {
    if (!o.is_object() || !o.contains(cle) || !o[cle].is_string()) return "";
    return o[cle].get<std::string>();
}

}  // namespace

// Judges the listed pieces only; unlisted entries, such as the readme and the manifest itself, do
// not affect the verdict. The early return leaves `valide` at its default, false.
Verification verifierManifeste(const std::vector<core::ZipEntry>& entrees, const OrderedJson& manifeste) {
    Verification v;
    v.creeLe = texteDe(manifeste, "creeLe");
    if (!manifeste.is_object() || !manifeste.contains("pieces") || !manifeste["pieces"].is_array()) return v;
    // A safe name holds no "/": "the path equals the name or ends with /name" is "the last
    // segment of the path is the name", looked up once per piece instead of a walk of the archive.
    std::unordered_map<std::string, std::vector<const core::ZipEntry*>> parNom;
    for (const core::ZipEntry& e : entrees) {
        const std::size_t barre = e.name.rfind('/');
        parNom[barre == std::string::npos ? e.name : e.name.substr(barre + 1)].push_back(&e);
    }
    std::set<std::string> vus;
    for (const OrderedJson& piece : manifeste["pieces"]) {
        VerificationPiece r;
        // A piece that is not an object, or has no text name, is looked up under the fallback
        // "piece".
        r.nom = nomFichierSûr(texteDe(piece, "nom"));
        if (piece.is_object() && piece.contains("taille")) r.taille = piece["taille"];
        r.sha256 = texteDe(piece, "sha256");
        // Names are compared after cleaning, so "a/b" and "a_b" collide: the first is checked, the
        // second is a duplicate and makes the whole verdict false.
        if (!vus.insert(r.nom).second) {
            r.etat = "duplicate";
            v.pieces.push_back(std::move(r));
            continue;
        }
        static const std::vector<const core::ZipEntry*> kAucun;
        auto it = parNom.find(r.nom);
        const std::vector<const core::ZipEntry*>& trouves = it == parNom.end() ? kAucun : it->second;
        if (trouves.empty()) {
            r.etat = "missing";
        } else if (trouves.size() > 1) {
            r.etat = "ambiguous";
        } else {
            const core::ZipEntry& e = *trouves[0];
            r.chemin = e.name;
            r.tailleLue = e.data.size();
            r.sha256Lu = sha256Hex(e.data);
            // A size conforms when it is a safe integer (below 2^53) equal to the byte count.
            bool taille = false;
            if (r.taille.is_number_unsigned() || r.taille.is_number_integer()) {
                // An unsigned value too large for long long turns negative here and fails the
                // first test.
                const long long t = r.taille.get<long long>();
                taille = t >= 0 && t < (1LL << 53) && std::uint64_t(t) == r.tailleLue;
            } else if (r.taille.is_number_float()) {
                const double t = r.taille.get<double>();
                // 17.0 conforms for 17 bytes, 17.5 does not. The range tests precede the cast
                // because converting an out-of-range double to an integer is undefined.
                taille = std::isfinite(t) && t == std::floor(t) && t >= 0 && t < 9007199254740992.0 && std::uint64_t(t) == r.tailleLue;
            }
            const bool empreinte = minuscules(r.sha256) == r.sha256Lu;
            // Size outranks digest: when both differ the state is "size".
            r.etat = taille && empreinte ? "match" : !taille ? "size" : "hash";
        }
        v.pieces.push_back(std::move(r));
    }
    // An empty list is not valid; without this start value the loop would accept it.
    v.valide = !v.pieces.empty();
    for (const VerificationPiece& p : v.pieces) v.valide = v.valide && p.etat == "match";
    return v;
}

Verification verifierArchive(core::ByteView archive) {
    const std::vector<core::ZipEntry> entrees = core::readZip(archive);
    const core::ZipEntry* trouve = nullptr;
    OrderedJson manifeste;
    std::size_t n = 0;
    for (const core::ZipEntry& e : entrees) {
        if (!finitPar(minuscules(e.name), ".json") || e.data.size() > kManifesteMax) continue;
        // The final false turns off exceptions: malformed JSON comes back as a discarded value and
        // is skipped below.
        OrderedJson j = OrderedJson::parse(e.data.begin(), e.data.end(), nullptr, false);
        if (j.is_discarded() || !j.is_object() || texteDe(j, "schema") != kSchemaPreuve) continue;
        // Counting goes on after the first find, so that a second manifest is noticed; only the
        // first is kept.
        if (++n == 1) trouve = &e, manifeste = std::move(j);
    }
    if (n != 1)
        throw EngineError("manifesteIntrouvable", "Aucun manifeste Quorix unique et lisible n’a été trouvé dans cette archive.");
    Verification v = verifierManifeste(entrees, manifeste);
    v.manifeste = trouve->name;
    return v;
}

}  // namespace quorix::office
