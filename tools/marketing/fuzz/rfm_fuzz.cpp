// libFuzzer target of the RFM reader: any bytes read as orders (with and without a header,
// each separator), grouped, scored and written back as CSV. An EngineError is the expected
// answer to bad input; anything else (a crash, a sanitizer report, a leak, a time-out) is a bug.
#include "rfm-segments/engine.h"

#include <engine.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorix::marketing;
    const std::string_view texte(reinterpret_cast<const char*>(data), size);
    // The first byte picks the options, so the corpus covers them all.
    const std::uint8_t choix = size ? data[0] : 0;
    static constexpr char separateurs[] = {0, ';', ',', '\t'};
    try {
        const auto lecture = lireCommandesRfm(texte, {bool(choix & 1), separateurs[(choix >> 1) & 3]});
        const auto s = segmenterRfm(lecture.commandes, std::nullopt);
        if (!s.insuffisant) (void)csvRfm(s, {});
    } catch (const quorix::engine::EngineError&) {
    }
    return 0;
}
