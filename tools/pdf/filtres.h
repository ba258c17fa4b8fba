// The stream decoders of the reader: Flate (with bounded output), LZW, ASCII85, ASCIIHex,
// RunLength and the TIFF and PNG predictors.
//
// Safe for untrusted input: every decoder stops at the end of its data, never reads outside
// it, and refuses to produce more than `DecodeLimits` allows (a `PdfError`), so a few
// kilobytes of crafted data cannot claim gigabytes of memory.
#pragma once

#include "objets.h"

#include <cstddef>

namespace quorix::pdf {

// The most one decoding step may produce: min(absolute, ratio × input size), but never less
// than `floor` (small streams legitimately expand a lot: a blank image is a few bytes).
struct DecodeLimits {
    std::size_t absolute = std::size_t{256} << 20;  // 256 MiB
    std::size_t ratio = 1200;                       // beyond deflate's best case (~1032:1)
    std::size_t floor = std::size_t{4} << 20;       // 4 MiB
    std::size_t bound(std::size_t input) const;
};

// Message of an output beyond the limits.
inline constexpr const char* kFluxTropGrand = "Flux trop volumineux une fois décompressé : le fichier est peut-être piégé.";

// Flate with the fall-backs of `inflate` (zlib, raw, raw from byte 1, from byte 2; a truncated
// stream gives what it decoded), output bounded by `limits`.
// PdfError "Flux compressé illisible." when nothing works, kFluxTropGrand beyond the limits.
Bytes inflateBorne(ByteView data, const DecodeLimits& limits = {});

// LZW, codes of 9 to 12 bits most significant bit first; `earlyChange` 0 or 1.
Bytes decodeLzw(ByteView data, int earlyChange, const DecodeLimits& limits = {});
// ASCII85 up to "~"; z, white space and stray characters as the format allows.
Bytes decodeAscii85(ByteView data);
// Hexadecimal digits up to ">", other bytes ignored, an odd last digit completed with 0.
Bytes decodeAsciiHex(ByteView data);
// Run-length, ending at the byte 128 or the end of the data.
Bytes decodeRunLength(ByteView data, const DecodeLimits& limits = {});

struct Predicteur {
    int predictor = 1;
    int colors = 1;
    int bitsPerComponent = 8;
    int columns = 1;
};
// Undoes a TIFF (2) or PNG (10–15) predictor. Predictor 1 or less returns the data unchanged.
// Absurd parameters (zero or huge colours, columns or bits) give a PdfError.
Bytes applyPredictor(Bytes data, const Predicteur& p);

}  // namespace quorix::pdf
