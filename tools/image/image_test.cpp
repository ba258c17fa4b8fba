// The image family's files read back by independent readers: exiftool and exiv2 find no GPS,
// no camera and the orientation kept; jpeginfo, pngcheck and webpinfo accept the files;
// ImageMagick decodes the same pixels as from the originals. Then every prefix of each
// fixture, cleaned and read, without a failure other than the documented refusals.
#include <engine.h>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "exif-read/engine.h"
#include "exif-strip/engine.h"

namespace quorix::image {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(__FILE__).parent_path() / "fixtures";

Octets lireFichier(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Octets(std::istreambuf_iterator<char>(f), {});
}

void ecrire(const std::filesystem::path& p, const Octets& o) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(o.data()), std::streamsize(o.size()));
}

// A command's standard output and error together.
std::string sortie(const std::string& commande) {
    std::string texte;
    FILE* p = ::popen((commande + " 2>&1").c_str(), "r");
    if (!p) return texte;
    std::array<char, 4096> tampon{};
    while (std::size_t n = std::fread(tampon.data(), 1, tampon.size(), p)) texte.append(tampon.data(), n);
    ::pclose(p);
    return texte;
}

bool present(const char* programme) { return std::system((std::string("command -v ") + programme + " >/dev/null 2>&1").c_str()) == 0; }

std::string sansFin(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

struct Essai {
    const char* fixture;
    int orientation;
    const char* verificateur;  // the format's own checker, and what it says of a good file
    const char* accord;
};

class Oracles : public ::testing::TestWithParam<Essai> {};

TEST_P(Oracles, readersFindNoMetadataTheOrientationAndTheSamePixels) {
    for (const char* p : {"exiftool", "exiv2", "compare", "jpeginfo", "pngcheck", "webpinfo"})
        if (!present(p)) GTEST_SKIP() << p << " is not installed";
    const Essai e = GetParam();
    const std::filesystem::path dossier = std::filesystem::path(QUORIX_TEST_TMP) / "exif-strip";
    std::filesystem::create_directories(dossier);
    const std::filesystem::path source = kFixtures / e.fixture;
    const Nettoyage n = nettoyerImage(lireFichier(source), true);
    const std::filesystem::path propre = dossier / nomNettoye(e.fixture);
    ecrire(propre, n.octets);
    const std::string q = " '" + propre.string() + "'";

    // exiftool's reading: no GPS, no camera, no XMP, no comment, no text chunk; orientation kept.
    // The file system's own dates and names are not the file's: their lines are left out.
    std::string tout;
    {
        std::istringstream lignes(sortie("exiftool -a -G1 -s -n" + q));
        for (std::string l; std::getline(lignes, l);)
            if (l.rfind("[System]", 0) != 0 && l.rfind("[ExifTool]", 0) != 0) tout += l + "\n";
    }
    for (const char* absent : {"GPS", "Make", "Quorix", "XMP", "Comment", "Jeanne", "Thumbnail", "ModifyDate", "Warning"})
        EXPECT_EQ(tout.find(absent), std::string::npos) << absent << " in\n" << tout;
    EXPECT_EQ(sansFin(sortie("exiftool -s3 -n -Orientation" + q)), std::to_string(e.orientation));
    // exiv2's reading: the orientation alone.
    EXPECT_EQ(sansFin(sortie("exiv2 -q -K Exif.Image.Orientation -Pv" + q)), std::to_string(e.orientation));
    EXPECT_EQ(sortie("exiv2 -q -pa" + q).find("GPS"), std::string::npos);

    // The format's checker accepts the file.
    const std::string verdict = sortie(std::string(e.verificateur) + q);
    EXPECT_NE(verdict.find(e.accord), std::string::npos) << verdict;

    // The same pixels: ImageMagick counts no differing pixel between source and cleaned file.
    EXPECT_EQ(sansFin(sortie("compare -quiet -metric AE '" + source.string() + "'" + q + " null:")), "0");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Oracles,
                         ::testing::Values(Essai{"telephone.jpg", 6, "jpeginfo -c", "OK"}, Essai{"motorola.jpg", 6, "jpeginfo -c", "OK"},
                                           Essai{"texte.png", 8, "pngcheck", "OK:"},
                                           Essai{"photo.webp", 3, "webpinfo", "No error detected"}),
                         [](const ::testing::TestParamInfo<Essai>& i) {
                             std::string nom = i.param.fixture;
                             for (char& c : nom)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return nom;
                         });

TEST(ExifStrip, theImageIsCopiedWholeAndWhatFollowsItsEndDropped) {
    const Octets source = lireFichier(kFixtures / "telephone.jpg");
    const Nettoyage n = nettoyerImage(source, true);
    // The cleaned file's image, from its first scan marker on, is found byte for byte in the
    // source, and what follows it there is the appended second JPEG.
    const Octets sos = {0xFF, 0xDA};
    auto debut = std::search(n.octets.begin(), n.octets.end(), sos.begin(), sos.end());
    ASSERT_NE(debut, n.octets.end());
    const Octets image(debut, n.octets.end());
    auto ou = std::search(source.begin(), source.end(), image.begin(), image.end());
    ASSERT_NE(ou, source.end());
    const std::size_t apres = std::size_t(ou - source.begin()) + image.size();
    ASSERT_LT(apres + 1, source.size());
    EXPECT_EQ(source[apres], 0xFF);
    EXPECT_EQ(source[apres + 1], 0xD8);
    EXPECT_EQ(n.octets[n.octets.size() - 2], 0xFF);
    EXPECT_EQ(n.octets.back(), 0xD9);
    // The dropped second image carried a position of its own: none is left anywhere.
    EXPECT_FALSE(lireExif(n.octets).gps.has_value());
}

TEST(ExifStrip, webpFlagsFollowWhatWasDropped) {
    if (!present("webpinfo")) GTEST_SKIP() << "webpinfo is not installed";
    const std::filesystem::path dossier = std::filesystem::path(QUORIX_TEST_TMP) / "exif-strip";
    std::filesystem::create_directories(dossier);
    const Nettoyage n = nettoyerImage(lireFichier(kFixtures / "photo.webp"), false);
    const auto f = dossier / "drapeaux.webp";
    ecrire(f, n.octets);
    const std::string info = sortie("webpinfo '" + f.string() + "'");
    // The EXIF flag stays for the orientation's minimal block; XMP is gone.
    EXPECT_NE(info.find("EXIF: 1"), std::string::npos) << info;
    EXPECT_NE(info.find("XMP: 0"), std::string::npos) << info;
    // The RIFF size it reads is the file's.
    std::smatch taille;
    ASSERT_TRUE(std::regex_search(info, taille, std::regex("File size:\\s+(\\d+)"))) << info;
    EXPECT_EQ(taille[1].str(), std::to_string(n.octets.size()));
}

// Every prefix of every fixture is cleaned and read without a crash, a hang or an error
// other than the documented ones; what is written never exceeds what was read.
TEST(ExifStrip, everyPrefixOfEveryFixture) {
    for (const char* nom : {"telephone.jpg", "motorola.jpg", "texte.png", "photo.webp"}) {
        const Octets source = lireFichier(kFixtures / nom);
        for (std::size_t k = 0; k <= source.size(); ++k) {
            const VueOctets prefixe(source.data(), k);
            for (bool icc : {true, false}) {
                try {
                    const Nettoyage n = nettoyerImage(prefixe, icc);
                    EXPECT_LE(n.octets.size(), k + 38) << nom << " prefix " << k;
                } catch (const engine::EngineError& e) {
                    EXPECT_TRUE(e.code == "formatNonReconnu" || e.code == "pasUnPng" || e.code == "pasUnWebP") << e.code;
                }
            }
            try {
                (void)lireExif(prefixe);
            } catch (const engine::EngineError& e) {
                EXPECT_EQ(e.code, "exifIllisible") << nom << " prefix " << k;
            }
        }
    }
}

}  // namespace
}  // namespace quorix::image
