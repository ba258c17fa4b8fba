// libFuzzer target of the reader: any bytes through loadPdf, the page list, sizes and contents,
// the text and images of each page, and a copy of the first pages into a new file (which reads
// the bookmark tree and named destinations to restore them). A PdfError is the expected answer
// to bad input; anything else (a crash, a sanitizer report, a leak, a time-out) is a bug.
#include "lecteur.h"
#include "texte.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorix::pdf;
    try {
        auto doc = loadPdf(Bytes(data, data + size));
        std::vector<PageSource> sel;
        for (std::size_t i = 0; i < doc->getPages().size(); ++i) {
            const PageRecord& p = doc->getPages()[i];
            doc->pageSize(p);
            try {
                doc->pageContent(p);
            } catch (const PdfError&) {
            }
            try {
                extractPageText(*doc, p);
                exporterImages(*doc, p, i);  // collects the images, decodes them, writes PNG
            } catch (const PdfError&) {
            }
            if (i < 3) sel.push_back({doc.get(), i, {}});
        }
        Assemblage a = openBuild(sel);
        assemble(*a.builder, a.refs, {}, [](std::span<std::uint8_t> out) {
            for (auto& b : out) b = 0;
        });
    } catch (const PdfError&) {
    }
    return 0;
}
