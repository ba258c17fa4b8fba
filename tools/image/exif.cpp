/*
 * Locates the TIFF block inside a photo's container and decodes its directories into texts and
 * numbers. trouverBlocExif lets formatDe choose one of the container walkers and returns a view
 * into the caller's bytes, which must outlive it. lireTiff then lays a Lecteur over such a block,
 * where lireRepertoire steps through 12-byte entries and decoder turns each into a value for
 * chercher and orientationDe to look up. tiffOrientation works the other way, building a block
 * that lireTiff can read back.
 */
#include "exif.h"

#include <engine.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace quorix::image {

const char* nomFormat(Format f) {
    switch (f) {
    case Format::Jpeg: return "jpeg";
    case Format::Png: return "png";
    case Format::WebP: return "webp";
    case Format::Tiff: return "tiff";
    default: return "inconnu";
    }
}

namespace {

// strlen stops at the first NUL, so a signature with NULs inside, such as "Exif\0\0", has to be
// compared by memcmp with an explicit length instead.
bool commencePar(VueOctets o, std::size_t a, const char* texte) {
    const std::size_t n = std::strlen(texte);
    return a <= o.size() && o.size() - a >= n && std::memcmp(o.data() + a, texte, n) == 0;
}

// The caller must have checked that four bytes exist at `a`. Each byte is widened first because a
// byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t be32(VueOctets o, std::size_t a) {
    return (std::uint32_t{o[a]} << 24) | (std::uint32_t{o[a + 1]} << 16) | (std::uint32_t{o[a + 2]} << 8) | o[a + 3];
}
std::uint32_t le32(VueOctets o, std::size_t a) {
    return (std::uint32_t{o[a + 3]} << 24) | (std::uint32_t{o[a + 2]} << 16) | (std::uint32_t{o[a + 1]} << 8) | o[a];
}

bool enTeteTiff(VueOctets o) {
    return o.size() >= 8 && ((o[0] == 'I' && o[1] == 'I' && o[2] == 42 && o[3] == 0) || (o[0] == 'M' && o[1] == 'M' && o[2] == 0 && o[3] == 42));
}

VueOctets exifJpeg(VueOctets o) {
    std::size_t i = 2;
    // Each turn moves forward by at least one byte, so the walk ends on any input.
    while (i + 1 < o.size()) {
        if (o[i] != 0xFF) { ++i; continue; }
        const std::uint8_t marqueur = o[i + 1];
        // Fill bytes: in FF FF E1 the walk moves one byte, so that the last FF is paired with the
        // marker code.
        if (marqueur == 0xFF) { ++i; continue; }
        if (marqueur == 0xDA || marqueur == 0xD9) break;
        // These markers stand alone, with no length field to read after them.
        if (marqueur == 0x01 || (marqueur >= 0xD0 && marqueur <= 0xD8)) { i += 2; continue; }
        if (i + 4 > o.size()) break;
        // The length counts its own two bytes but not the marker. A length of 16 is 2 length
        // bytes, 6 of "Exif\0\0" and 8 of TIFF, so the block starts at i + 10 and holds 16 - 8
        // bytes.
        const std::size_t longueur = (std::size_t{o[i + 2]} << 8) | o[i + 3];
        if (longueur < 2 || i + 2 + longueur > o.size()) break;
        if (marqueur == 0xE1 && longueur >= 8 && std::memcmp(o.data() + i + 4, "Exif\0\0", 6) == 0)
            return o.subspan(i + 10, longueur - 8);
        i += 2 + longueur;
    }
    return {};
}

VueOctets exifPng(VueOctets o) {
    std::size_t i = 8;
    while (i + 12 <= o.size()) {
        const std::size_t longueur = be32(o, i);
        // The 12 bytes are length, type and CRC. The loop condition guarantees they are present,
        // so the subtraction cannot wrap.
        if (longueur > o.size() - i - 12) break;
        if (commencePar(o, i + 4, "eXIf")) return o.subspan(i + 8, longueur);
        if (commencePar(o, i + 4, "IEND")) break;
        i += 12 + longueur;
    }
    return {};
}

VueOctets exifWebP(VueOctets o) {
    std::size_t i = 12;
    while (i + 8 <= o.size()) {
        const std::size_t longueur = le32(o, i + 4);
        if (longueur > o.size() - i - 8) break;
        if (commencePar(o, i, "EXIF")) {
            VueOctets bloc = o.subspan(i + 8, longueur);
            // Some writers keep the JPEG segment's "Exif\0\0" before the TIFF header.
            if (bloc.size() >= 6 && std::memcmp(bloc.data(), "Exif\0\0", 6) == 0) bloc = bloc.subspan(6);
            return bloc;
        }
        // RIFF chunks are padded to an even size: a 5-byte payload takes 8 + 5 + 1 = 14 bytes.
        i += 8 + longueur + (longueur & 1);
    }
    return {};
}

// A cursor over the block in its byte order; every read is checked by the caller with tient().
struct Lecteur {
    VueOctets b;
    bool mm = false;
    // Compares by subtraction after checking `a`, since a + n could wrap round and pass.
    bool tient(std::uint64_t a, std::uint64_t n) const { return a <= b.size() && n <= b.size() - a; }
    std::uint16_t u16(std::size_t a) const { return mm ? std::uint16_t((b[a] << 8) | b[a + 1]) : std::uint16_t((b[a + 1] << 8) | b[a]); }
    std::uint32_t u32(std::size_t a) const { return mm ? be32(b, a) : le32(b, a); }
};

std::size_t tailleType(std::uint16_t type) {
    switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 1;
    }
}

// Bytes from 0x80 up become two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
std::string latin1(const std::uint8_t* p, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t c = p[i];
        if (c < 0x80) s += char(c);
        else { s += char(0xC0 | (c >> 6)); s += char(0x80 | (c & 0x3F)); }
    }
    return s;
}

// An ASCII value as readers show it: up to its first NUL, without surrounding blanks.
std::string nettoyer(std::string s) {
    // The cut comes before the trim, so blanks ahead of the NUL go too: "abc \0x" gives "abc".
    if (const auto nul = s.find('\0'); nul != std::string::npos) s.resize(nul);
    const auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t debut = 0, fin = s.size();
    while (debut < fin && blanc(s[debut])) ++debut;
    while (fin > debut && blanc(s[fin - 1])) --fin;
    return s.substr(debut, fin - debut);
}

std::optional<ValeurTiff> decoder(const Lecteur& l, std::uint16_t type, std::uint32_t nombre, std::size_t champ) {
    // `champ` is the entry's 4-byte value field. Two SHORTs (4 bytes) sit in the field itself;
    // three (6 bytes) do not fit, so it holds their offset in the block. The product is 64-bit
    // because a 32-bit count times 8 can overflow.
    const std::uint64_t taille = std::uint64_t{nombre} * tailleType(type);
    std::size_t ou = champ;
    if (taille > 4) {
        if (!l.tient(champ, 4)) return std::nullopt;
        ou = l.u32(champ);
    }
    // Checking the whole value here covers the unchecked reads below and keeps a huge count from
    // growing the vector.
    if (!l.tient(ou, taille)) return std::nullopt;
    ValeurTiff v;
    const std::uint8_t* p = l.b.data() + ou;
    switch (type) {
    case 2:
        v.texte = true;
        v.chaine = nettoyer(latin1(p, nombre));
        break;
    case 3:
        for (std::uint32_t k = 0; k < nombre; ++k) v.nombres.push_back(l.u16(ou + 2 * k));
        break;
    case 8:
        for (std::uint32_t k = 0; k < nombre; ++k) v.nombres.push_back(std::int16_t(l.u16(ou + 2 * k)));
        break;
    case 4:
        for (std::uint32_t k = 0; k < nombre; ++k) v.nombres.push_back(l.u32(ou + 4 * k));
        break;
    case 9:
        for (std::uint32_t k = 0; k < nombre; ++k) v.nombres.push_back(std::int32_t(l.u32(ou + 4 * k)));
        break;
    case 5: case 10:
        for (std::uint32_t k = 0; k < nombre; ++k) {
            const std::uint32_t n = l.u32(ou + 8 * k), d = l.u32(ou + 8 * k + 4);
            const double num = type == 10 ? double(std::int32_t(n)) : double(n);
            const double den = type == 10 ? double(std::int32_t(d)) : double(d);
            // A zero denominator gives 0 rather than being skipped, so later numbers keep their
            // positions.
            v.nombres.push_back(den == 0 ? 0.0 : num / den);
        }
        break;
    default:
        // One number per byte, hence the bound `taille` and not `nombre`.
        for (std::uint64_t k = 0; k < taille; ++k) v.nombres.push_back(p[k]);
        break;
    }
    return v;
}

// Reads the directory at `debut`: its entries that fit, and the next directory's offset
// (0 when out of bounds).
std::vector<EntreeTiff> lireRepertoire(const Lecteur& l, std::size_t debut, std::uint32_t* suivant) {
    std::vector<EntreeTiff> entrees;
    if (suivant) *suivant = 0;
    if (!l.tient(debut, 2)) return entrees;
    const std::size_t n = l.u16(debut);
    std::size_t i = 0;
    for (; i < n && l.tient(debut + 2 + 12 * i, 12); ++i) {
        const std::size_t a = debut + 2 + 12 * i;
        const std::uint16_t tag = l.u16(a), type = l.u16(a + 2);
        const std::uint32_t nombre = l.u32(a + 4);
        // An entry whose value lies outside the block is left out, and the walk goes on to the
        // next.
        if (auto v = decoder(l, type, nombre, a + 8)) entrees.push_back({tag, type, std::move(*v)});
    }
    const std::size_t apres = debut + 2 + 12 * i;
    // The next-directory offset follows the last entry, so it is read only when all n entries
    // fitted. With one entry at directory offset 8, it is at 8 + 2 + 12 = 22.
    if (suivant && i == n && l.tient(apres, 4)) {
        const std::uint32_t s = l.u32(apres);
        if (l.tient(s, 2)) *suivant = s;
    }
    return entrees;
}

}  // namespace

Format formatDe(VueOctets o) {
    if (o.size() >= 2 && o[0] == 0xFF && o[1] == 0xD8) return Format::Jpeg;
    if (o.size() >= 2 && o[0] == 0x89 && o[1] == 0x50) return Format::Png;
    if (commencePar(o, 0, "RIFF") && commencePar(o, 8, "WEBP")) return Format::WebP;
    if (enTeteTiff(o)) return Format::Tiff;
    return Format::Inconnu;
}

BlocExif trouverBlocExif(VueOctets o) {
    BlocExif r;
    r.format = formatDe(o);
    switch (r.format) {
    case Format::Jpeg: r.bloc = exifJpeg(o); break;
    case Format::Png: r.bloc = exifPng(o); break;
    case Format::WebP: r.bloc = exifWebP(o); break;
    // Offsets in a TIFF file count from its first byte, so the whole file is the block.
    case Format::Tiff: r.bloc = o; break;
    default: break;
    }
    return r;
}

LectureTiff lireTiff(VueOctets bloc) {
    // An empty block also throws, so a caller tests for it first if a file without EXIF is not an
    // error.
    if (bloc.size() < 8 || !((bloc[0] == 'I' && bloc[1] == 'I') || (bloc[0] == 'M' && bloc[1] == 'M')))
        throw engine::EngineError("exifIllisible", "Bloc EXIF illisible.");
    Lecteur l{bloc, bloc[0] == 'M'};
    LectureTiff r;
    r.grandBoutiste = l.mm;
    std::set<std::uint32_t> lus;
    const std::uint32_t premier = l.u32(4);
    std::uint32_t suivant = 0;
    lus.insert(premier);
    r.ifd0 = lireRepertoire(l, premier, &suivant);
    // The second directory is only noted, never read.
    if (suivant != 0) {
        if (lus.count(suivant)) ++r.boucles;
        else r.vignette = true;
    }
    // The Exif and GPS directories are read once each and never one already read: a block
    // whose pointers form a loop is read in bounded time.
    auto sous = [&](std::uint16_t pointeur, std::vector<EntreeTiff>& dans) {
        const EntreeTiff* p = chercher(r.ifd0, pointeur);
        if (!p || p->valeur.texte || p->valeur.nombres.size() != 1) return;
        const double ou = p->valeur.nombres[0];
        // The range is tested while the offset is still a double, because converting one that does
        // not fit uint32 is undefined.
        if (ou < 0 || ou >= double(bloc.size())) return;
        const auto offset = std::uint32_t(ou);
        if (!lus.insert(offset).second) { ++r.boucles; return; }
        dans = lireRepertoire(l, offset, nullptr);
    };
    // Order matters when both pointers hold the same offset: exif gets the directory, gps stays
    // empty and boucles rises by one.
    sous(0x8769, r.exif);
    sous(0x8825, r.gps);
    return r;
}

// The first entry wins when a tag is repeated. The pointer refers into `entrees` and is valid only
// while that vector is unchanged.
const EntreeTiff* chercher(const std::vector<EntreeTiff>& entrees, std::uint16_t tag) {
    for (const auto& e : entrees)
        if (e.tag == tag) return &e;
    return nullptr;
}

std::optional<int> orientationDe(const LectureTiff& lecture) {
    const EntreeTiff* e = chercher(lecture.ifd0, 0x0112);
    // An entry with a count of 0 decodes to an empty list, so it must be ruled out before the
    // first number is read.
    if (!e || e->valeur.texte || e->valeur.nombres.empty()) return std::nullopt;
    return int(e->valeur.nombres[0]);
}

// The block is 8 + 2 + 12 + 4 = 26 bytes, with the directory at offset 8. The value is stored
// inline, low byte first: 6 is written 06 00, then two padding bytes fill the 4-byte field.
Octets tiffOrientation(int orientation) {
    const auto v = std::uint16_t(orientation);
    return {'I', 'I', 42, 0, 8, 0, 0, 0,
            1, 0,                                                       // one entry
            0x12, 0x01, 3, 0, 1, 0, 0, 0, std::uint8_t(v & 0xFF), std::uint8_t(v >> 8), 0, 0,  // 0x0112 SHORT ×1
            0, 0, 0, 0};                                               // no next directory
}

}  // namespace quorix::image
