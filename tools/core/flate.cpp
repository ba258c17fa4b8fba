// Placeholder until the codec lands.
#include "flate.h"
namespace quorix::core {
Bytes deflate(ByteView, int) { throw FlateError("flate: not built yet"); }
Bytes deflateRaw(ByteView, int) { throw FlateError("flate: not built yet"); }
Bytes inflateZlib(ByteView, const InflateLimits&, bool) { throw FlateError("flate: not built yet"); }
Bytes inflateRaw(ByteView, const InflateLimits&, bool) { throw FlateError("flate: not built yet"); }
std::uint32_t crc32(ByteView, std::uint32_t) { return 0; }
std::uint32_t adler32(ByteView, std::uint32_t) { return 1; }
}  // namespace quorix::core
