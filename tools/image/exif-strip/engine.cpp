/*
 * Removes metadata from JPEG, PNG and WebP files without decoding or recompressing the pixels.
 * nettoyerImage picks the format from the leading bytes, and the matching routine walks the
 * segments or chunks, copying those it keeps and listing the removed ones in retires with their
 * kind and size. When a dropped EXIF block holds an orientation that changes the display, a
 * minimal block with that orientation alone takes its place, so the photo still shows upright. The
 * colour profile stays only when garderIcc is set.
 */
#include "engine.h"

#include <engine.h>
#include <flate.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace quorix::image {

using engine::EngineError;

namespace {

// Testing a against the size first keeps the unsigned subtraction from wrapping round.
bool commencePar(VueOctets o, std::size_t a, const char* texte, std::size_t n) {
    return a <= o.size() && o.size() - a >= n && std::memcmp(o.data() + a, texte, n) == 0;
}

void ajouter(Octets& sortie, VueOctets o, std::size_t debut, std::size_t fin) {
    sortie.insert(sortie.end(), o.begin() + std::ptrdiff_t(debut), o.begin() + std::ptrdiff_t(fin));
}

// The orientation of a dropped TIFF block, when it is worth keeping (present, other than 1).
std::optional<int> orientationAGarder(VueOctets bloc) {
    // A block that cannot be parsed counts as having no orientation, so a damaged EXIF block is
    // still removed instead of failing the whole file.
    try {
        const auto o = orientationDe(lireTiff(bloc));
        if (o && *o >= 2 && *o <= 8) return o;
    } catch (const EngineError&) {
    }
    return std::nullopt;
}

// ---- JPEG ---------------------------------------------------------------------------

bool autonome(std::uint8_t m) { return m == 0x01 || (m >= 0xD0 && m <= 0xD7); }

// The end of the image that starts with the scan at `debut` (FF DA): just past its EOI, or
// the end of the file when there is none. Scans, tables between progressive scans and
// restart markers belong to the image; stuffed FF 00 bytes are scan data.
std::size_t finImage(VueOctets o, std::size_t debut) {
    // On each turn p stands on an FF byte, which the checks before p = q preserve. On a malformed
    // or truncated structure the function returns the file size, so doubtful bytes are kept with
    // the image rather than cut off.
    std::size_t p = debut;
    while (p + 1 < o.size()) {
        const std::uint8_t m = o[p + 1];
        if (m == 0xD9) return p + 2;
        if (m == 0xFF) { ++p; continue; }
        if (autonome(m)) { p += 2; continue; }
        if (p + 4 > o.size()) return o.size();
        // The length is big-endian and counts its own two bytes, hence the minimum of 2. A length
        // field of 00 10 puts the next marker at p + 2 + 16.
        const std::size_t longueur = (std::size_t{o[p + 2]} << 8) | o[p + 3];
        if (longueur < 2 || longueur > o.size() - p - 2) return o.size();
        std::size_t q = p + 2 + longueur;
        if (m == 0xDA) {
            // The entropy-coded data runs to the next marker: FF followed by anything but
            // 00 (a stuffed byte), a restart marker or another FF (fill).
            while (q + 1 < o.size() && !(o[q] == 0xFF && o[q + 1] != 0x00 && o[q + 1] != 0xFF && !(o[q + 1] >= 0xD0 && o[q + 1] <= 0xD7))) ++q;
            if (q + 1 >= o.size()) return o.size();
        } else if (q < o.size() && o[q] != 0xFF) {
            return o.size();
        }
        p = q;
    }
    return o.size();
}

// Expects the caller to have checked the FF D8 start, which is written out directly. Segments are
// handled one at a time up to the first scan; from there finImage gives the end and the bytes are
// copied as they are.
void nettoyerJpeg(VueOctets o, bool garderIcc, Nettoyage& r) {
    r.octets = {0xFF, 0xD8};
    std::size_t i = 2;
    while (i + 1 < o.size()) {
        // Stray bytes and FF fill between segments are passed over without being copied.
        if (o[i] != 0xFF) { ++i; continue; }
        const std::uint8_t m = o[i + 1];
        if (m == 0xFF) { ++i; continue; }
        if (m == 0xD9) {
            ajouter(r.octets, o, i, i + 2);
            i += 2;
            break;
        }
        if (m == 0xDA) {
            const std::size_t fin = finImage(o, i);
            ajouter(r.octets, o, i, fin);
            i = fin;
            break;
        }
        if (autonome(m)) { ajouter(r.octets, o, i, i + 2); i += 2; continue; }
        if (i + 4 > o.size()) break;
        const std::size_t longueur = (std::size_t{o[i + 2]} << 8) | o[i + 3];
        // Breaking here leaves i on the bad segment, so the rest of the file is reported as
        // "apresFin" below.
        if (longueur < 2 || longueur > o.size() - i - 2) break;
        const std::size_t fin = i + 2 + longueur;
        const VueOctets donnees = o.subspan(i + 4, longueur - 2);
        std::string genre;
        if (m == 0xFE) genre = "commentaire";
        else if (m == 0xE1) {
            if (commencePar(donnees, 0, "Exif\0\0", 6)) genre = "exif";
            else if (commencePar(donnees, 0, "http://ns.adobe.com/xap/", 24)) genre = "xmp";
            else genre = "app1";
        } else if (m == 0xE2) {
            if (!commencePar(donnees, 0, "ICC_PROFILE", 11)) genre = "app2";
            else if (!garderIcc) genre = "icc";
        } else if (m == 0xED) genre = "iptc";
        else if (m >= 0xE3 && m <= 0xEF && m != 0xEE) genre = "appn";
        // APP0 and APP14 get no kind and are therefore kept. APP14 can hold the Adobe colour
        // transform, which decoders need to get the colours right.
        if (genre.empty()) {
            ajouter(r.octets, o, i, fin);
        } else {
            r.retires.push_back({genre, m, fin - i});
            // Only the first usable orientation is written back; later EXIF segments are simply
            // dropped.
            if (genre == "exif" && !r.orientation) {
                if ((r.orientation = orientationAGarder(donnees.subspan(6)))) {
                    const Octets tiff = tiffOrientation(*r.orientation);
                    // The segment length covers its own 2 bytes, the 6 of "Exif\0\0" and the TIFF
                    // block: a 26-byte block would give 34, written 00 22.
                    const std::size_t l = 2 + 6 + tiff.size();
                    r.octets.insert(r.octets.end(), {0xFF, 0xE1, std::uint8_t(l >> 8), std::uint8_t(l & 0xFF), 'E', 'x', 'i', 'f', 0, 0});
                    r.octets.insert(r.octets.end(), tiff.begin(), tiff.end());
                }
            }
        }
        i = fin;
    }
    if (i < o.size()) r.retires.push_back({"apresFin", 0, o.size() - i});
}

// ---- PNG ----------------------------------------------------------------------------

std::uint32_t be32(VueOctets o, std::size_t a) {
    return (std::uint32_t{o[a]} << 24) | (std::uint32_t{o[a + 1]} << 16) | (std::uint32_t{o[a + 2]} << 8) | o[a + 3];
}
void ecrireBe32(Octets& s, std::uint32_t v) {
    for (int k = 3; k >= 0; --k) s.push_back(std::uint8_t(v >> (8 * k)));
}

// Kept chunks are copied whole, with their original CRC, so only the rewritten eXIf chunk needs a
// new one. It goes where the old one stood, which preserves the chunk order.
void nettoyerPng(VueOctets o, bool garderIcc, Nettoyage& r) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (o.size() < 8 || std::memcmp(o.data(), kSignature, 8) != 0)
        throw EngineError("pasUnPng", "Ce fichier n’est pas un PNG valide.");
    ajouter(r.octets, o, 0, 8);
    std::size_t i = 8;
    bool fin = false;
    // A chunk takes 12 bytes besides its data: length, type and CRC. A 13-byte IHDR thus ends 25
    // bytes after its start.
    while (!fin && i + 12 <= o.size()) {
        const std::size_t longueur = be32(o, i);
        if (longueur > o.size() - i - 12) break;
        const std::string type(reinterpret_cast<const char*>(o.data() + i + 4), 4);
        const std::size_t bout = i + 12 + longueur;
        std::string genre;
        if (type == "tEXt") genre = "texte";
        else if (type == "zTXt") genre = "texteCompresse";
        else if (type == "iTXt") genre = "texteInternational";
        else if (type == "eXIf") genre = "exif";
        else if (type == "tIME") genre = "date";
        else if (type == "sPLT") genre = "palette";
        else if (type == "dSIG") genre = "signature";
        else if (type == "iCCP" && !garderIcc) genre = "icc";
        if (genre.empty()) {
            ajouter(r.octets, o, i, bout);
        } else {
            r.retires.push_back({genre, 0, bout - i});
            if (genre == "exif" && !r.orientation && (r.orientation = orientationAGarder(o.subspan(i + 8, longueur)))) {
                const Octets tiff = tiffOrientation(*r.orientation);
                // The PNG CRC covers the type and the data but not the length, so those two are
                // assembled here and the length is written separately.
                Octets morceau = {'e', 'X', 'I', 'f'};
                morceau.insert(morceau.end(), tiff.begin(), tiff.end());
                ecrireBe32(r.octets, std::uint32_t(tiff.size()));
                r.octets.insert(r.octets.end(), morceau.begin(), morceau.end());
                ecrireBe32(r.octets, core::crc32(morceau));
            }
        }
        fin = type == "IEND";
        i = bout;
    }
    // Trailing bytes are reported only once IEND has been reached.
    if (fin && i < o.size()) r.retires.push_back({"apresFin", 0, o.size() - i});
}

// ---- WebP ---------------------------------------------------------------------------

std::uint32_t le32(VueOctets o, std::size_t a) {
    return (std::uint32_t{o[a + 3]} << 24) | (std::uint32_t{o[a + 2]} << 16) | (std::uint32_t{o[a + 1]} << 8) | o[a];
}

void nettoyerWebP(VueOctets o, bool garderIcc, Nettoyage& r) {
    if (o.size() < 12 || !commencePar(o, 8, "WEBP", 4)) throw EngineError("pasUnWebP", "Ce fichier n’est pas un WebP valide.");
    // The RIFF size bounds the walk; what lies past it is not part of the image.
    const std::uint64_t declare = std::uint64_t{le32(o, 4)} + 8;
    // A declared size below the 12-byte header, or one reaching the end of the file or beyond, is
    // ignored in favour of the real size.
    const std::size_t limite = declare >= 12 && declare < o.size() ? std::size_t(declare) : o.size();
    r.octets = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    std::size_t i = 12;
    std::optional<std::size_t> drapeaux;  // position of the VP8X flags in the output
    bool exifRetire = false, xmpRetire = false, iccRetire = false;
    while (i + 8 <= limite) {
        const std::size_t longueur = le32(o, i + 4);
        if (longueur > limite - i - 8) break;
        // RIFF chunks are padded to an even size without counting the pad byte: 5 bytes of data
        // take 8 + 5 + 1 = 14. The minimum covers a last chunk whose pad byte is absent.
        const std::size_t bout = std::min(limite, i + 8 + longueur + (longueur & 1));
        const std::string type(reinterpret_cast<const char*>(o.data() + i), 4);
        std::string genre;
        if (type == "EXIF") genre = "exif";
        else if (type == "XMP ") genre = "xmp";
        else if (type == "ICCP" && !garderIcc) genre = "icc";
        if (genre.empty()) {
            // The flags are the first byte after the 8-byte chunk header. An index is stored
            // rather than a pointer because later insertions can reallocate the output.
            if (type == "VP8X" && longueur >= 1) drapeaux = r.octets.size() + 8;
            ajouter(r.octets, o, i, bout);
            // Supplies the pad byte the source lacks at its end, so the output chunk has an even
            // size.
            if (longueur & 1 && bout == limite && bout < i + 9 + longueur) r.octets.push_back(0);
        } else {
            r.retires.push_back({genre, 0, bout - i});
            exifRetire |= genre == "exif";
            xmpRetire |= genre == "xmp";
            iccRetire |= genre == "icc";
            if (genre == "exif" && !r.orientation) {
                VueOctets bloc = o.subspan(i + 8, longueur);
                // The block may carry the JPEG-style "Exif\0\0" prefix, which has to go before the
                // TIFF header can be read.
                if (commencePar(bloc, 0, "Exif\0\0", 6)) bloc = bloc.subspan(6);
                if ((r.orientation = orientationAGarder(bloc))) {
                    const Octets tiff = tiffOrientation(*r.orientation);
                    // The length is written as one byte followed by three zeros and no pad byte is
                    // added, so this relies on tiffOrientation returning an even size below 256.
                    r.octets.insert(r.octets.end(), {'E', 'X', 'I', 'F', std::uint8_t(tiff.size()), 0, 0, 0});
                    r.octets.insert(r.octets.end(), tiff.begin(), tiff.end());
                }
            }
        }
        i = bout;
    }
    if (i < o.size() && i >= limite) r.retires.push_back({"apresFin", 0, o.size() - i});
    if (drapeaux) {
        std::uint8_t& f = r.octets[*drapeaux];
        // The VP8X flags must agree with the chunks present: 0x08 announces EXIF, 0x04 XMP and
        // 0x20 a colour profile. The EXIF bit stays set when an orientation chunk was written
        // back.
        if (exifRetire && !r.orientation) f &= std::uint8_t(~0x08);
        if (xmpRetire) f &= std::uint8_t(~0x04);
        if (iccRetire) f &= std::uint8_t(~0x20);
    }
    // The RIFF size leaves out the first 8 bytes and is known only now, so the zeros written at
    // the start are replaced, low byte first: 1000 bytes of output give 992, or E0 03 00 00.
    const std::size_t taille = r.octets.size() - 8;
    for (int k = 0; k < 4; ++k) r.octets[4 + k] = std::uint8_t(taille >> (8 * k));
}

}  // namespace

const char* typeMime(Format f) {
    switch (f) {
    case Format::Jpeg: return "image/jpeg";
    case Format::Png: return "image/png";
    case Format::WebP: return "image/webp";
    default: return "application/octet-stream";
    }
}

// Two bytes are enough to choose the PNG routine, which then checks the full signature and gives
// its own error. Input matching none of the three formats throws.
Nettoyage nettoyerImage(VueOctets o, bool garderIcc) {
    Nettoyage r;
    if (o.size() >= 2 && o[0] == 0xFF && o[1] == 0xD8) {
        r.format = Format::Jpeg;
        nettoyerJpeg(o, garderIcc, r);
    } else if (o.size() >= 2 && o[0] == 0x89 && o[1] == 0x50) {
        r.format = Format::Png;
        nettoyerPng(o, garderIcc, r);
    } else if (commencePar(o, 0, "RIFF", 4)) {
        r.format = Format::WebP;
        nettoyerWebP(o, garderIcc, r);
    } else {
        throw EngineError("formatNonReconnu", "Format non reconnu. Formats acceptés : JPEG, PNG et WebP.");
    }
    return r;
}

// Only the last dot separates the extension: "a.b.JPG" becomes "a.b-sans-metadonnees.jpg". A name
// without a dot gets jpg, and ".png" becomes "image-sans-metadonnees.png".
std::string nomNettoye(std::string_view nom) {
    const std::size_t point = nom.rfind('.');
    std::string base(point == std::string_view::npos ? nom : nom.substr(0, point));
    std::string ext = point == std::string_view::npos ? "jpg" : std::string(nom.substr(point + 1));
    if (base.empty()) base = "image";
    if (ext.empty()) ext = "jpg";
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return base + "-sans-metadonnees." + ext;
}

}  // namespace quorix::image
