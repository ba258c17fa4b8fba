// libFuzzer target of the TrueType reader and subsetter: any bytes are read as a font, a subset
// of its first glyphs is written and read back, and a line is embedded and shaped with it. A
// damaged font may only give a PdfError.
#include "incorporation.h"
#include "ttf.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorix::pdf;
    try {
        const Police p = lireTtf(Bytes(data, data + size));
        std::vector<int> glyphes;
        for (int i = 0; i < 64 && i < p.numGlyphes; ++i) glyphes.push_back(i);
        lireTtf(sousEnsemble(p, glyphes).octets);
        PdfBuilder b;
        incorporerPolice(b, p, "Aé لا ب Ω");
        preparerLigne("بب 12 (x)", p);
    } catch (const PdfError&) {
    }
    return 0;
}
