#include "zip.h"

#include <limits>
#include <stdexcept>

namespace quorix::core {

namespace {

// Entries at or below this size are stored: a deflate stream's own overhead would eat the gain.
constexpr std::size_t kStoreUpTo = 64;
constexpr std::uint16_t kVersion = 20;       // 2.0: deflate and folders
constexpr std::uint16_t kUtf8Names = 0x0800;  // general purpose flag bit 11
// Every entry is dated 1980-01-01 00:00, the first instant an MS-DOS date can hold: the
// archive stays the same for the same contents. The date packs (year − 1980) << 9 | month << 5
// | day, months and days counted from 1; the time hour << 11 | minute << 5 | second / 2.
constexpr std::uint16_t kDate = (0 << 9) | (1 << 5) | 1;
constexpr std::uint16_t kHeure = 0;

void put16(Bytes& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

struct Written {
    std::uint16_t method;
    std::uint32_t crc, compressed, size, offset;
};

bool forbidden(char c) {
    return c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
}

Bytes writeZip(const std::vector<ZipEntry>& entries, bool compress);

}  // namespace

Bytes makeZip(const std::vector<ZipEntry>& entries) { return writeZip(entries, true); }

Bytes storedZip(const std::vector<ZipEntry>& entries) { return writeZip(entries, false); }

namespace {

Bytes writeZip(const std::vector<ZipEntry>& entries, bool compress) {
    // Without ZIP64 every count, size and offset must fit its 16- or 32-bit field; refuse
    // rather than write an archive whose directory silently wraps around.
    constexpr std::size_t kMax32 = std::numeric_limits<std::uint32_t>::max();
    if (entries.size() > 0xFFFF) throw std::length_error("zip: more than 65535 entries");
    std::size_t total = 22;  // the end record
    for (const ZipEntry& e : entries) {
        if (e.name.size() > 0xFFFF) throw std::length_error("zip: entry name longer than 65535 bytes");
        total += 30 + 46 + 2 * e.name.size() + e.data.size();
        if (e.data.size() > kMax32 || total > kMax32) throw std::length_error("zip: archive larger than 4 GiB");
    }

    Bytes out;
    std::vector<Written> written;
    written.reserve(entries.size());
    for (const ZipEntry& e : entries) {
        Written w{};
        w.crc = crc32(e.data);
        w.size = std::uint32_t(e.data.size());
        w.offset = std::uint32_t(out.size());
        Bytes packed;
        if (compress && e.data.size() > kStoreUpTo) {
            try {
                packed = deflateRaw(e.data);
            } catch (const std::exception&) {
                packed.clear();  // a compression failure stores the entry
            }
        }
        bool deflated = !packed.empty() && packed.size() < e.data.size();
        w.method = deflated ? 8 : 0;
        const Bytes& body = deflated ? packed : e.data;
        w.compressed = std::uint32_t(body.size());

        put32(out, 0x04034B50);
        put16(out, kVersion);
        put16(out, kUtf8Names);
        put16(out, w.method);
        put16(out, kHeure);
        put16(out, kDate);
        put32(out, w.crc);
        put32(out, w.compressed);
        put32(out, w.size);
        put16(out, std::uint32_t(e.name.size()));
        put16(out, 0);  // extra field length
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.insert(out.end(), body.begin(), body.end());
        written.push_back(w);
    }

    std::uint32_t dirOffset = std::uint32_t(out.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Written& w = written[i];
        const std::string& name = entries[i].name;
        put32(out, 0x02014B50);
        put16(out, kVersion);  // made by
        put16(out, kVersion);  // needed
        put16(out, kUtf8Names);
        put16(out, w.method);
        put16(out, kHeure);
        put16(out, kDate);
        put32(out, w.crc);
        put32(out, w.compressed);
        put32(out, w.size);
        put16(out, std::uint32_t(name.size()));
        put16(out, 0);  // extra
        put16(out, 0);  // comment
        put16(out, 0);  // disk
        put16(out, 0);  // internal attributes
        put32(out, 0);  // external attributes
        put32(out, w.offset);
        out.insert(out.end(), name.begin(), name.end());
    }
    std::uint32_t dirSize = std::uint32_t(out.size()) - dirOffset;

    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, std::uint32_t(entries.size()));
    put16(out, std::uint32_t(entries.size()));
    put32(out, dirSize);
    put32(out, dirOffset);
    put16(out, 0);
    return out;
}

}  // namespace

std::string baseName(const std::string& fileName) {
    std::string stem = fileName;
    if (auto dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);

    std::string clean;
    clean.reserve(stem.size());
    for (std::size_t i = 0; i < stem.size();) {
        if (forbidden(stem[i])) {
            clean.push_back('_');
            while (i < stem.size() && forbidden(stem[i])) ++i;
        } else {
            clean.push_back(stem[i++]);
        }
    }

    // 80 characters, counted as code points: a continuation byte (10xxxxxx) never starts one,
    // so the cut always falls on a sequence boundary.
    constexpr std::size_t kMaxChars = 80;
    std::size_t chars = 0, cut = 0;
    for (; cut < clean.size(); ++cut) {
        if ((std::uint8_t(clean[cut]) & 0xC0) == 0x80) continue;
        if (chars == kMaxChars) break;
        ++chars;
    }
    clean.resize(cut);
    return clean.empty() ? "document" : clean;
}

}  // namespace quorix::core
