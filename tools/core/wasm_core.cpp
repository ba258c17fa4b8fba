// The core engine module's exports (WebAssembly build only).
#include "sha256.h"

#include <cstring>

extern "C" {

// Writes the 32-byte SHA-256 digest of data[0, size) to out.
void quorix_sha256(const std::uint8_t* data, std::size_t size, std::uint8_t* out) {
    quorix::core::Sha256 s;
    s.update(data, size);
    const auto d = s.finish();
    std::memcpy(out, d.data(), d.size());
}

}
