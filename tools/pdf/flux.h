// Flate compression for PDF streams (FlateDecode) and ZIP entries.
#pragma once

#include "objets.h"

namespace quorix::pdf {

// zlib-wrapped deflate (RFC 1950): the FlateDecode filter.
Bytes deflate(ByteView data);
// Raw deflate (RFC 1951): method 8 of ZIP.
Bytes deflateRaw(ByteView data);

// Decodes a Flate stream as found in real files, which are not always well formed. Empty
// input gives empty output; otherwise the first of these that works wins: zlib, raw deflate,
// raw deflate from byte 1, raw deflate from byte 2. A truncated stream that produced some
// output returns what it produced. When nothing works: PdfError "Flux compressé illisible.".
// Safe for untrusted input: output is bounded (see core::InflateLimits), never a crash.
Bytes inflate(ByteView data);

}  // namespace quorix::pdf
