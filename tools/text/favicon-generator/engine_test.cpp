/*
 * Checks the favicon set at two levels: ecrireIco directly, then the registered entry through
 * engine::runToJson. Synthetic grey PNGs stand in for the page's images, and the results are
 * written to a fresh folder and read back by icotool, unzip and Python's zipfile, so the formats
 * are judged by independent readers. Those commands must be installed, and a failing one makes its
 * test fail through the exception executer throws. The last test covers refused images and the
 * limit of the size warning.
 */
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

#include "png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorix::text {

// Declared by hand because engine.h does not offer it; the signature must match the definition or
// the link fails.
void enregistrer_favicon_generator(engine::Registry& registry);  // entry.cpp

namespace {

using engine::Json;
using Octets = std::vector<std::uint8_t>;

// Emptied first, so files from an earlier run cannot satisfy a check. nom must not be empty, or
// the whole temporary folder would be wiped.
std::filesystem::path dossier(const std::string& nom) {
    const std::filesystem::path d = std::filesystem::path(QUORIX_TEST_TMP) / nom;
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before a command reads it.
void ecrire(const std::filesystem::path& chemin, const Octets& o) {
    std::ofstream(chemin, std::ios::binary).write(reinterpret_cast<const char*>(o.data()), std::streamsize(o.size()));
}

// A file that cannot be opened gives an empty vector, which then differs from the expected PNG.
Octets lire(const std::filesystem::path& chemin) {
    std::ifstream in(chemin, std::ios::binary);
    return Octets(std::istreambuf_iterator<char>(in), {});
}

// Runs cmd through the shell and returns its standard output. The pipe is read to its end before
// pclose gives the exit status; a status other than 0 throws, which is how a failed Python assert
// reaches the test.
std::string executer(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("popen");
    std::string sortie;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) sortie.append(buf, n);
    if (pclose(p) != 0) throw std::runtime_error("échec : " + cmd + "\n" + sortie);
    return sortie;
}

// A grey PNG of the given side with a pattern, so that sizes and contents differ.
Octets png(std::uint32_t cote) {
    Octets pixels(std::size_t(cote) * cote);
    // Wraps modulo 256: side 16 starts 16, 23, 30, while side 32 starts 32, 39, 46.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7 + cote);
    return core::pngGris(cote, cote, 8, pixels);
}

// A complete valid set in the order of kTaillesFavicon, so index 0 is the 16 PNG, 4 the 180 and 6
// the 512. Tests spoil or remove one file of it.
std::vector<engine::File> jeu() {
    std::vector<engine::File> f;
    for (int t : kTaillesFavicon) f.push_back({"favicon-" + std::to_string(t) + ".png", "image/png", png(std::uint32_t(t))});
    return f;
}

// Little-endian, as the ICO stores its numbers.
std::uint32_t lire32(const Octets& o, std::size_t p) {
    return o[p] | std::uint32_t(o[p + 1]) << 8 | std::uint32_t(o[p + 2]) << 16 | std::uint32_t(o[p + 3]) << 24;
}

TEST(FaviconIco, ThreePngsAfterA54ByteHeaderReadBackByIcotool) {
    const Octets a = png(16), b = png(32), c = png(48);
    const Octets ico = ecrireIco({lirePng(a), lirePng(b), lirePng(c)});
    // 54 is the 6-byte header plus three entries of 16.
    ASSERT_EQ(ico.size(), 54 + a.size() + b.size() + c.size());
    // Three 16-bit numbers, low byte first: reserved 0, type 1, count 3.
    EXPECT_EQ(Octets(ico.begin(), ico.begin() + 6), (Octets{0, 0, 1, 0, 3, 0}));
    // The offset is the last field of an entry, 12 bytes into it, so at byte 18 for the first.
    EXPECT_EQ(lire32(ico, 6 + 12), 54u);                      // first image right after the entries
    EXPECT_EQ(lire32(ico, 6 + 16 + 12), 54u + a.size());
    EXPECT_EQ(ico[6 + 32], 48);                               // third entry's width
    EXPECT_EQ(Octets(ico.begin() + 54, ico.begin() + 54 + long(a.size())), a);

    const auto d = dossier("ico");
    ecrire(d / "favicon.ico", ico);
    // icotool names each image after its own IHDR: 8-bit grey here.
    const std::string liste = executer("icotool -l " + (d / "favicon.ico").string());
    EXPECT_EQ(liste,
              "--icon --index=1 --width=16 --height=16 --bit-depth=8 --palette-size=0\n"
              "--icon --index=2 --width=32 --height=32 --bit-depth=8 --palette-size=0\n"
              "--icon --index=3 --width=48 --height=48 --bit-depth=8 --palette-size=0\n");
    // The extracted files must equal the inputs byte for byte, which shows that the PNGs are
    // stored whole and not re-encoded.
    executer("icotool -x -o " + d.string() + " " + (d / "favicon.ico").string());
    EXPECT_EQ(lire(d / "favicon_1_16x16x8.png"), a);
    EXPECT_EQ(lire(d / "favicon_2_32x32x8.png"), b);
    EXPECT_EQ(lire(d / "favicon_3_48x48x8.png"), c);

    // 256 pixels and more are written 0.
    const Octets grande = ecrireIco({lirePng(png(256))});
    // Bytes 6 and 7 are the width and height of the first entry, just after the header.
    EXPECT_EQ(grande[6], 0);
    EXPECT_EQ(grande[7], 0);
}

TEST(FaviconZip, StoredArchiveWithTheIcoFirstAndSeparatePurposes) {
    engine::Registry registry;
    enregistrer_favicon_generator(registry);
    std::vector<engine::File> sortie;
    // The smaller side is 600, above the limit of 180, so no "alerte" is expected.
    const Json r = engine::runToJson(registry, "favicon-generator", {{{"largeur", 800}, {"hauteur", 600}}, jeu()}, sortie);
    ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_FALSE(r["value"].contains("alerte"));
    ASSERT_EQ(sortie.size(), 2u);
    EXPECT_EQ(sortie[0].name, "favicons.zip");
    EXPECT_EQ(sortie[1].name, "favicon.ico");
    // "zip" in the answer is a byte count; the archive itself travels in the files.
    EXPECT_EQ(r["value"]["zip"], sortie[0].bytes.size());

    const auto d = dossier("zip");
    ecrire(d / "favicons.zip", sortie[0].bytes);
    ecrire(d / "favicon.ico", sortie[1].bytes);
    executer("unzip -tq " + (d / "favicons.zip").string());
    // unzip lists each of the ten entries at that date too.
    const std::string liste = executer("unzip -l " + (d / "favicons.zip").string());
    std::size_t datees = 0;
    // Moving one past each match keeps find from returning the same one again. The ten are the
    // ICO, seven PNGs, the manifest and the fragment.
    for (std::size_t at = 0; (at = liste.find("1980-01-01 00:00", at)) != std::string::npos; ++at) ++datees;
    EXPECT_EQ(datees, 10u) << liste;
    // Python's zipfile: order, stored entries, every entry dated 1980-01-01 00:00 (a valid date:
    // months and days count from 1), the ICO equal to the one offered alone, the manifest's
    // two 512 entries and the five link lines.
    const std::string lu = executer(
        "python3 -c \"import sys, zipfile, json\n"
        "z=zipfile.ZipFile(sys.argv[1]+'/favicons.zip')\n"
        "assert z.testzip() is None\n"
        "print(' '.join(i.filename for i in z.infolist()))\n"
        "assert all(i.compress_type==zipfile.ZIP_STORED for i in z.infolist())\n"
        "print(sorted({i.date_time for i in z.infolist()}))\n"
        "assert z.read('favicon.ico')==open(sys.argv[1]+'/favicon.ico','rb').read()\n"
        "m=json.loads(z.read('site.webmanifest'))\n"
        "print([(i['sizes'], i.get('purpose','')) for i in m['icons']], m['display'], m['theme_color'], repr(m['name']))\n"
        "print(z.read('a-coller-dans-le-head.html').decode().count('<link '))\" " + d.string());
    // One printed line per check: names in archive order, the single distinct date, the icons with
    // the other manifest fields, the link count. The 192 icon has no purpose, hence the empty
    // string.
    EXPECT_EQ(lu,
              "favicon.ico favicon-16.png favicon-32.png favicon-48.png favicon-64.png favicon-180.png favicon-192.png "
              "favicon-512.png site.webmanifest a-coller-dans-le-head.html\n"
              "[(1980, 1, 1, 0, 0, 0)]\n"
              "[('192x192', ''), ('512x512', 'any'), ('512x512', 'maskable')] standalone #ffffff ''\n"
              "5\n");
}

TEST(FaviconEntree, BadImagesAndTheSmallSourceWarning) {
    engine::Registry registry;
    enregistrer_favicon_generator(registry);
    std::vector<engine::File> sortie;
    auto appel = [&](Json args, std::vector<engine::File> f) {
        return engine::runToJson(registry, "favicon-generator", {std::move(args), std::move(f)}, sortie);
    };
    // Ten bytes of it keep the full 8-byte signature but fall short of the 33 lirePng requires.
    const Octets seize = png(16);
    struct Case {
        const char* about;
        std::size_t index;  // which of the seven files to spoil
        Octets octets;
        const char* code;
    } cases[] = {
        {"not a PNG", 2, Octets{'G', 'I', 'F', '8', '9', 'a'}, "pngInvalide"},
        {"truncated signature", 0, Octets(seize.begin(), seize.begin() + 10), "pngInvalide"},
        {"wrong size for its name", 4, png(64), "pngInvalide"},
        {"empty", 6, Octets{}, "pngInvalide"},
    };
    // Each case starts from a fresh valid set, so the name in the error must be that of the one
    // spoiled file. The 64 PNG under index 4 is readable and is refused by the entry's size
    // comparison; the other three are refused by lirePng.
    for (const auto& c : cases) {
        auto f = jeu();
        f[c.index].bytes = c.octets;
        const Json r = appel(Json::object(), f);
        EXPECT_EQ(r["error"]["code"], c.code) << c.about;
        EXPECT_EQ(r["error"]["values"]["name"], f[c.index].name) << c.about;
    }
    auto f = jeu();
    // Removes favicon-512.png: an absent file has its own code, distinct from an unreadable one.
    f.pop_back();
    EXPECT_EQ(appel(Json::object(), f)["error"]["code"], "pngManquant");

    // 179 and, further down, 180 sit on either side of the limit.
    const Json petit = appel({{"largeur", 600}, {"hauteur", 179}}, jeu());
    EXPECT_EQ(petit["value"]["alerte"]["texte"],
              "Image de départ inférieure à 180 pixels : les grandes tailles seront floues. Fournissez au moins 512 "
              "pixels de côté, idéalement carré.");
    EXPECT_FALSE(appel({{"largeur", 180}, {"hauteur", 180}}, jeu())["value"].contains("alerte"));
}

}  // namespace
}  // namespace quorix::text
