/*
 * Reads the packed image into a sorted list of entries and decompresses single assets on demand.
 * fromImage walks the header with Reader, then turns each recorded offset into a view of the data
 * part; keys, hashes and compressed streams stay views into the image, which must remain in
 * memory. It rejects an unsorted table because find relies on binary search. Lookups return
 * pointers into the table, and only brotliDecode allocates the content.
 */
#include "asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>

namespace quorix::shell {

namespace {

// A bounds-checked cursor over the image: every read fails cleanly past the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    std::size_t pos() const { return pos_; }

    // Builds the value byte by byte, lowest first, so it depends neither on the machine's byte
    // order nor on alignment. Bytes 2C 01 give 44 + 1 * 256 = 300. The unsigned cast keeps bytes
    // above 127 from spreading their sign.
    template <typename T>
    T integer() {
        T v = 0;
        if (!need(sizeof(T))) return 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= T(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        pos_ += sizeof(T);
        return v;
    }
    // If the length itself cannot be read, n is 0 but ok_ is already false, so need still fails
    // and an empty view is returned.
    std::string_view text() {
        auto n = integer<std::uint16_t>();
        if (!need(n)) return {};
        auto s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }

private:
    // Failure is permanent: once ok_ is false, later reads return zero or empty, so callers may
    // test ok() after several reads. pos_ stays within the size, so the subtraction cannot wrap,
    // whereas pos_ + n could.
    bool need(std::size_t n) {
        if (!ok_ || bytes_.size() - pos_ < n) ok_ = false;
        return ok_;
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

std::optional<AssetTable> AssetTable::fromImage(std::string_view image) {
    if (image.size() < 12 || image.substr(0, 4) != "QXA1") return std::nullopt;
    Reader r(image.substr(4));
    AssetTable table;
    // A text takes at least 2 bytes and an entry at least 2 + 1 + 3 * 8 + 4 = 31, so the limits
    // below, size / 2 and size / 16, do not refuse a well-formed image.
    const auto count = r.integer<std::uint32_t>();
    const auto globals = r.integer<std::uint32_t>();
    // Counts are bounded by what the image could hold, so a corrupt count cannot make
    // us reserve gigabytes.
    if (!r.ok() || globals > image.size() / 2 || count > image.size() / 16) return std::nullopt;
    table.globalHashes_.reserve(globals);
    for (std::uint32_t i = 0; i < globals && r.ok(); ++i) table.globalHashes_.push_back(r.text());
    table.entries_.reserve(count);
    // Data offsets are relative to the end of the header, known only once it is read.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
        Asset a;
        a.key = r.text();
        // Bit 0 alone is read; the other flag bits are ignored.
        a.scriptModule = (r.integer<std::uint8_t>() & 1) != 0;
        const auto offset = r.integer<std::uint64_t>();
        const auto compressed = r.integer<std::uint64_t>();
        a.size = r.integer<std::uint64_t>();
        const auto hashes = r.integer<std::uint32_t>();
        if (hashes > image.size() / 2) return std::nullopt;
        for (std::uint32_t h = 0; h < hashes && r.ok(); ++h) a.pageHashes.push_back(r.text());
        table.entries_.push_back(std::move(a));
        spans.emplace_back(offset, compressed);
    }
    if (!r.ok()) return std::nullopt;
    // The reader began after the four magic bytes, so they are added back to find the start of the
    // data.
    const std::string_view data = image.substr(4 + r.pos());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const auto [offset, size] = spans[i];
        // Written as a subtraction because offset + size could overflow 64 bits and pass. With 100
        // bytes of data and offset 10, size may be at most 90.
        if (offset > data.size() || size > data.size() - offset) return std::nullopt;
        table.entries_[i].compressed = data.substr(offset, size);
    }
    if (!std::is_sorted(table.entries_.begin(), table.entries_.end(),
                        [](const Asset& x, const Asset& y) { return x.key < y.key; }))
        return std::nullopt;
    return table;
}

// Returns nullptr for an absent key. The pointer is valid as long as the table is.
const Asset* AssetTable::find(std::string_view key) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Asset& a, std::string_view k) { return a.key < k; });
    return it != entries_.end() && it->key == key ? &*it : nullptr;
}

std::optional<std::string> brotliDecode(std::string_view compressed, std::uint64_t expected) {
    std::string out;
    out.resize(expected);
    // Holds the buffer's capacity on entry and the number of bytes written on return. A longer
    // stream fails for lack of room, and a shorter one is caught by the size comparison.
    size_t outSize = out.size();
    const auto status = BrotliDecoderDecompress(compressed.size(),
                                                reinterpret_cast<const uint8_t*>(compressed.data()),
                                                &outSize, reinterpret_cast<uint8_t*>(out.data()));
    if (status != BROTLI_DECODER_RESULT_SUCCESS || outSize != expected) return std::nullopt;
    return out;
}

// An absent key and a damaged stream give the same empty result; answerRequest calls find and
// brotliDecode itself to tell them apart.
std::optional<std::string> assetLookup(const AssetTable& table, std::string_view key) {
    const Asset* a = table.find(key);
    if (!a) return std::nullopt;
    return brotliDecode(a->compressed, a->size);
}

// An unknown key still gets the global hashes. The vector is new, but its texts remain views into
// the image.
std::vector<std::string_view> pageHashes(const AssetTable& table, std::string_view key) {
    std::vector<std::string_view> out;
    if (const Asset* a = table.find(key)) out = a->pageHashes;
    out.insert(out.end(), table.globalHashes().begin(), table.globalHashes().end());
    return out;
}

}  // namespace quorix::shell
