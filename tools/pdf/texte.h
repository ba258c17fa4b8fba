// Text of a page: the content stream's text-showing operators decoded through each font's
// ToUnicode map or its simple encoding, lines rebuilt from the vertical position of the text.
//
// Safe for untrusted input: every step is bounded by the decoded content, which the reader
// bounds; a font that cannot be decoded contributes nothing.
#pragma once

#include "lecteur.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorix::pdf {

// One operator of a content stream with its operands (at most 512 kept).
struct ContentOp {
    std::string op;
    std::vector<Value> operands;
};

// The operators of a content stream, in order. Inline images (BI … EI) are skipped whole.
std::vector<ContentOp> tokenizeContent(ByteView content);

// The page's text as UTF-8 lines separated by line feeds: a new line when the vertical position
// of the text changes by more than 0.6 units, a space for a large backward kerning in TJ or
// between text blocks on one line. Fonts without a ToUnicode map and of type Type0 give nothing.
std::string extractPageText(Document& doc, const PageRecord& page);

// An image of a page: its resource name, its stream (still encoded) and its object number
// (absent for a direct object).
struct ImageEntry {
    std::string name;
    PStream stream;
    std::optional<std::uint32_t> refNum;
};

// The images a page draws, through its XObject resources and those of its forms (8 levels at
// most), each listed once; images used as another's mask (SMask, Mask) are left out.
std::vector<ImageEntry> collectImages(Document& doc, const PageRecord& page);

// Pixels of a picture, rows top to bottom, R G B A per pixel: width × height × 4 bytes.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes data;
};

// The decoded `samples` of an image XObject as RGBA pixels (alpha always 255), or nothing when
// the image is of a kind not understood here: better no picture than a wrong one.
// Understood: 1, 2, 4 or 8 bits per component; DeviceGray, DeviceRGB, DeviceCMYK (and their
// abbreviations), CalGray, CalRGB, Lab (taken as RGB), ICCBased (by its component count),
// Separation, DeviceN, and Indexed over those with the palette written as a string; image masks
// (black where they paint, white elsewhere). CMYK is converted without a profile, each of R, G
// and B being 255 × (1 − min(1, C|M|Y + K)). Data shorter than the dimensions need gives
// nothing; longer data is read up to what they need. Pictures beyond 2^26 pixels give nothing.
std::optional<RgbaImage> samplesToRgba(Document& doc, const PStream& image, ByteView samples);

// An image of a page as a file for the user.
struct ImageFichier {
    std::string nom;   // "page3-Im0.png"
    std::string mime;  // "image/jpeg", "image/jp2" or "image/png"
    Bytes octets;
    int largeur = 0;   // pixels, as the image's dictionary declares them
    int hauteur = 0;
};

// What became of the images of a page (or of several pages: `exporterImages` adds to the counts).
struct ExportStats {
    std::size_t ecrites = 0;
    std::size_t codecNonPrisEnCharge = 0;  // CCITT fax or JBIG2, which are not decoded here
    std::size_t formatNonReconnu = 0;      // samples not understood (see samplesToRgba)
    std::size_t illisibles = 0;            // the stream could not be decoded
    std::size_t horsVolume = 0;            // beyond the page's budget of decoded bytes
    std::size_t ignorees() const { return codecNonPrisEnCharge + formatNonReconnu + illisibles + horsVolume; }
};

// The images of `page` (as `collectImages` lists them) as files: JPEG and JPEG 2000 streams
// as they are stored (.jpg, .jp2), other images decoded and written as opaque PNG (.png).
// Names are "page{pageIndex + 1}-{resource name}.{ext}", the resource name reduced to
// A–Z, a–z and 0–9 (anything else becomes "_"); a name met twice on the page gets "-2", "-3"…
// An image that cannot be given back faithfully is skipped and counted in `stats`, never
// fatal: the other images still come out. At most 1 GiB of samples and pixels is decoded per
// call; the images beyond are counted as `horsVolume`.
std::vector<ImageFichier> exporterImages(Document& doc, const PageRecord& page, std::size_t pageIndex,
                                         ExportStats* stats = nullptr);

}  // namespace quorix::pdf
