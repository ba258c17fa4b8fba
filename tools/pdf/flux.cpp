#include "flux.h"

#include "flate.h"

namespace quorix::pdf {

Bytes deflate(ByteView data) { return core::deflate(data); }

Bytes deflateRaw(ByteView data) { return core::deflateRaw(data); }

Bytes inflate(ByteView data) {
    if (data.empty()) return {};
    using Decoder = Bytes (*)(ByteView, const core::InflateLimits&, bool);
    struct Attempt {
        Decoder decode;
        std::size_t skip;
    };
    const Attempt attempts[] = {{core::inflateZlib, 0}, {core::inflateRaw, 0}, {core::inflateRaw, 1}, {core::inflateRaw, 2}};
    for (const Attempt& a : attempts) {
        if (a.skip >= data.size()) break;
        ByteView view = data.subspan(a.skip);
        try {
            return a.decode(view, {}, false);
        } catch (const std::runtime_error&) {  // FlateError, and any codec failure
        }
        // Not a clean stream: a truncated one still yields what it decoded before the end.
        try {
            Bytes partial = a.decode(view, {}, true);
            if (!partial.empty()) return partial;
        } catch (const std::runtime_error&) {  // FlateError, and any codec failure
        }
    }
    throw PdfError(codes::kFluxIllisible, "Flux compressé illisible.");
}

}  // namespace quorix::pdf
