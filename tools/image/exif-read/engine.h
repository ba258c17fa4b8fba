// The EXIF reader: the camera, settings, dates and shooting position a photo carries.
//
// lireExif(octets) finds the TIFF block of a JPEG, PNG, WebP or TIFF file (exif.h) and keeps
// the known tags of its first and Exif directories (kTagsConnus, in ascending tag order, the
// pointer tags excepted), the position of its GPS directory in decimal degrees and the
// presence of an embedded thumbnail. A file without a block gives `exif` false and nothing
// else. Safe for untrusted input: a truncated or looping structure keeps what could be read
// (a loop is counted in `boucles`); a block whose byte order is neither II nor MM gives an
// EngineError with code exifIllisible. Nothing is ever read outside the file's bytes.
#pragma once

#include <optional>
#include <vector>

#include "exif.h"

namespace quorix::image {

// The tags the reader shows, in ascending order.
extern const std::vector<std::uint16_t> kTagsConnus;

struct PositionGps {
    double latitude = 0;   // decimal degrees, negative to the south
    double longitude = 0;  // negative to the west
    std::optional<double> altitude;  // metres, negative below sea level
};

struct LectureExif {
    Format format = Format::Inconnu;
    bool exif = false;
    bool grandBoutiste = false;
    std::vector<EntreeTiff> champs;  // the known tags, ascending
    std::optional<PositionGps> gps;  // when both latitude and longitude are there
    bool vignette = false;
    int boucles = 0;
};

LectureExif lireExif(VueOctets octets);

}  // namespace quorix::image
