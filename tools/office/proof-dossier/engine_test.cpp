// The dossier's archive read by an independent reader: Python's zipfile lists and checks it,
// hashlib recomputes every digest of the manifest from the archive's own bytes.
#include "engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quorix::office {
namespace {

namespace fs = std::filesystem;
using engine::Json;

// Prints one JSON object describing the archive given as first argument. A failed assert or a
// missing entry ends the script with a non-zero status, which lirePython reports. "indent" is the
// start of the manifest's second line, enough to show its indentation.
constexpr const char* kLecteur = R"py(
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    names = z.namelist()
    raw = z.read("quorix-manifeste.json").decode("utf-8")
    m = json.loads(raw)
    print(json.dumps({
        "names": names,
        "keys": list(m.keys()),
        "pieceKeys": [list(p.keys()) for p in m["pieces"]],
        "endsWithLf": raw.endswith("}\n"),
        "indent": raw.splitlines()[1][:3],
        "manifest": m,
        "digests": {n: hashlib.sha256(z.read(n)).hexdigest() for n in names if n.startswith("pieces/")},
        "sizes": {n: z.getinfo(n).file_size for n in names if n.startswith("pieces/")},
        "readme": z.read("LISEZ-MOI.txt").decode("utf-8"),
    }, ensure_ascii=False))
)py";

// Writes the script to a folder named after the process, so parallel test processes do not
// overwrite each other's copy, then runs it and parses what it prints. Python's error output is
// merged into the same text, so a traceback shows up in the failure message.
Json lirePython(const fs::path& zip) {
    const fs::path dir = fs::path(QUORIX_TEST_TMP) / ("preuve-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "lecteur.py";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before Python starts.
    std::ofstream(script) << kLecteur;
    std::string out;
    if (FILE* p = popen(("/usr/bin/python3 " + script.string() + " " + zip.string() + " 2>&1").c_str(), "r")) {
        std::array<char, 65536> buf;
        std::size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        // pclose waits for Python and returns its status; zero means that every check in the
        // script passed.
        EXPECT_EQ(pclose(p), 0) << out;
    }
    return Json::parse(out);
}

core::Bytes octets(std::string_view s) { return core::Bytes(s.begin(), s.end()); }

// Takes four files through the whole path: build, write to disk, read with Python, then verify
// with verifierArchive.
TEST(ProofDossier, pythonReadsTheArchiveAndItsManifest) {
    core::Bytes gros(200000);
    // The shifted term varies the pattern from block to block: bytes 0 and 256 would both be 0
    // without it, but byte 256 is 2. The content therefore repeats after 32768 bytes instead of
    // 256.
    for (std::size_t i = 0; i < gros.size(); ++i) gros[i] = std::uint8_t(i * 31 + (i >> 7));
    // The second file shares the first one's name but not its bytes, so it is renamed; the third
    // repeats both and is skipped. The fourth has a slash in its name, and quotes and a line break
    // in its note, which the manifest must escape.
    std::vector<FichierPreuve> fichiers = {
        {"facture.pdf", "application/pdf", octets("%PDF-1.7 première"), "2027-01-03T00:10:00.000Z", "reçue le 2 janvier"},
        {"facture.pdf", "application/pdf", octets("%PDF-1.7 seconde"), "2027-01-03T00:11:00.000Z", ""},
        {"facture.pdf", "application/pdf", octets("%PDF-1.7 première"), "2027-01-03T00:12:00.000Z", "la même, ajoutée deux fois"},
        {"photo/de nuit.jpg", "image/jpeg", gros, "2027-01-03T00:13:00.000Z", "note \"entre guillemets\"\nsur deux lignes"},
    };
    const auto entrees = fichiers;  // the bytes given, to compare with what the archive holds
    const Dossier d = dossierPreuve(std::move(fichiers), "2027-01-03T00:30:00.000Z", "Dossier prêt.");
    EXPECT_EQ(d.ignores, std::vector<std::string>{"facture.pdf"});
    const fs::path zip = fs::path(QUORIX_TEST_TMP) / ("preuve-" + std::to_string(::getpid()) + ".zip");
    fs::create_directories(zip.parent_path());
    // This temporary stream also closes at once, which flushes the archive before Python opens it.
    std::ofstream(zip, std::ios::binary).write(reinterpret_cast<const char*>(d.archive.data()), std::streamsize(d.archive.size()));

    const Json r = lirePython(zip);
    // The order is fixed too: manifest, readme, then the kept pieces as given. The slash becomes
    // "_" while the inner space stays.
    EXPECT_EQ(r["names"], Json::array({"quorix-manifeste.json", "LISEZ-MOI.txt", "pieces/facture.pdf", "pieces/facture-2.pdf", "pieces/photo_de nuit.jpg"}));
    EXPECT_EQ(r["keys"], Json::array({"schema", "creeLe", "avertissement", "pieces"}));
    EXPECT_EQ(r["pieceKeys"][0], Json::array({"nom", "type", "taille", "sha256", "observeeLe", "note"}));
    EXPECT_TRUE(r["endsWithLf"].get<bool>());
    EXPECT_EQ(r["indent"], "  \"");
    EXPECT_EQ(r["readme"], std::string("Dossier prêt.\n\n") + kAvertissementPreuve + "\n");
    const Json& m = r["manifest"];
    EXPECT_EQ(m["schema"], kSchemaPreuve);
    // ASSERT rather than EXPECT: the loop below indexes three pieces and must not run on fewer.
    ASSERT_EQ(m["pieces"].size(), 3u);
    // Index 2 is absent because that file was the skipped repeat.
    const std::vector<std::size_t> source = {0, 1, 3};  // the file each piece came from
    for (std::size_t i = 0; i < 3; ++i) {
        const Json& p = m["pieces"][i];
        const std::string chemin = "pieces/" + p["nom"].get<std::string>();
        EXPECT_EQ(r["digests"][chemin], p["sha256"]) << chemin;  // hashlib over the archive's bytes
        EXPECT_EQ(r["sizes"][chemin], p["taille"]) << chemin;
        EXPECT_EQ(p["taille"], entrees[source[i]].octets.size());
        EXPECT_EQ(p["observeeLe"], entrees[source[i]].observeeLe);
        EXPECT_EQ(p["note"], entrees[source[i]].note);
    }

    // And our own verification of the same archive: every piece matches.
    const Verification v = verifierArchive(d.archive);
    EXPECT_TRUE(v.valide);
    EXPECT_EQ(v.pieces.size(), 3u);
}

// Covers the suffix rules: the number goes before the last extension only, and a name whose sole
// dot comes first counts as having none.
TEST(ProofDossier, uniqueNames) {
    EXPECT_EQ(nomFichierUnique("facture.pdf", {}), "facture.pdf");
    EXPECT_EQ(nomFichierUnique("facture.pdf", {"facture.pdf"}), "facture-2.pdf");
    EXPECT_EQ(nomFichierUnique("facture.pdf", {"facture.pdf", "facture-2.pdf"}), "facture-3.pdf");
    EXPECT_EQ(nomFichierUnique("archive.tar.gz", {"archive.tar.gz"}), "archive.tar-2.gz");
    EXPECT_EQ(nomFichierUnique(".env", {".env"}), ".env-2");
    EXPECT_EQ(nomFichierUnique("sans", {"sans"}), "sans-2");
    // The explicit length 3 keeps the NUL inside the string; without it the text would stop at
    // "a".
    EXPECT_EQ(nomFichierSûr(std::string("a\0b", 3)), "a_b");
    // A name with a control character still gives an archive its own verification reads.
    Dossier d = dossierPreuve({{"a\x01" "b.txt", "", core::Bytes{1, 2, 3}, "", ""}}, "2027-01-03T00:30:00.000Z", "Dossier prêt.");
    EXPECT_EQ(d.pieces[0].nom, "a_b.txt");
    EXPECT_TRUE(verifierArchive(d.archive).valide);
    // Blanks alone trim down to nothing, so the default fallback is returned.
    EXPECT_EQ(nomFichierSûr(" \t "), "piece");
    EXPECT_EQ(nomFichierSûr("", "repli"), "repli");
}

}  // namespace
}  // namespace quorix::office
