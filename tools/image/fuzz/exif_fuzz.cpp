// libFuzzer target of the image family's parsers: any bytes, read as EXIF and cleaned with and
// without the colour profile, must give a result or a documented refusal, never a crash, a
// read out of bounds or a hang; a cleaned file is never larger than its source by more than
// the minimal orientation block, and cleaning it again finds nothing more to remove.
#include <engine.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "exif-read/engine.h"
#include "exif-strip/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorix::image;
    const VueOctets octets(data, size);
    try {
        (void)lireExif(octets);
    } catch (const quorix::engine::EngineError&) {
    }
    for (bool icc : {true, false}) {
        try {
            const Nettoyage n = nettoyerImage(octets, icc);
            if (n.octets.size() > size + 38) std::abort();
            const Nettoyage encore = nettoyerImage(n.octets, icc);
            for (const auto& b : encore.retires)
                if (b.genre != "exif") std::abort();  // only the orientation's own block may come back
        } catch (const quorix::engine::EngineError&) {
        }
    }
    return 0;
}
