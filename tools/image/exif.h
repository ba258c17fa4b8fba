// The EXIF structure of photos: where a JPEG, PNG, WebP or TIFF file keeps its TIFF block,
// and the reading of that block (byte orders, directories, the Exif and GPS directories).
//
// trouverBlocExif(octets) finds the TIFF block of a file: the APP1 "Exif\0\0" segment of a
// JPEG (segments before the first scan), the eXIf chunk of a PNG, the EXIF chunk of a WebP,
// or the whole file when it starts with a TIFF header. It gives the format and the block
// (empty when there is none). Safe for untrusted input: a truncated segment or chunk ends the
// walk and what was found so far is used; it never throws.
//
// lireTiff(bloc) reads the first directory, the Exif directory and the GPS directory of a
// block. Safe for untrusted input: every offset and length is checked against the block
// before use (a value running past the block is ignored, a directory whose entries run past
// it keeps those that fit); a byte order other than II or MM gives an EngineError with code
// exifIllisible; a pointer back to a directory already read (a loop) is not followed and is
// reported in `boucles`. The work is bounded by the block's size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorix::image {

using Octets = std::vector<std::uint8_t>;
using VueOctets = std::span<const std::uint8_t>;

enum class Format { Inconnu, Jpeg, Png, WebP, Tiff };
const char* nomFormat(Format f);  // "jpeg", "png", "webp", "tiff", "inconnu"
Format formatDe(VueOctets octets);

struct BlocExif {
    Format format = Format::Inconnu;
    VueOctets bloc;  // inside the file's bytes; empty when the file carries no EXIF
};
BlocExif trouverBlocExif(VueOctets octets);

// One decoded value: a text (ASCII), or numbers (every other type; rationals divided, bytes
// as numbers).
struct ValeurTiff {
    bool texte = false;
    std::string chaine;            // UTF-8 from Latin-1
    std::vector<double> nombres;
};

struct EntreeTiff {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    ValeurTiff valeur;
};

struct LectureTiff {
    bool grandBoutiste = false;      // "MM"
    std::vector<EntreeTiff> ifd0;    // every entry of the first directory that could be decoded
    std::vector<EntreeTiff> exif;    // of the Exif directory (0x8769)
    std::vector<EntreeTiff> gps;     // of the GPS directory (0x8825)
    bool vignette = false;           // a second directory follows the first
    int boucles = 0;                 // directory pointers not followed because already read
};
LectureTiff lireTiff(VueOctets bloc);

const EntreeTiff* chercher(const std::vector<EntreeTiff>& entrees, std::uint16_t tag);

// The orientation (0x0112) of the first directory, when it holds one.
std::optional<int> orientationDe(const LectureTiff& lecture);

// The smallest TIFF block that says only `orientation`: a little-endian header and one
// directory of one SHORT entry.
Octets tiffOrientation(int orientation);

}  // namespace quorix::image
