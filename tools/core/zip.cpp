#include "zip.h"

#include "engine.h"
#include "utf8.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <stdexcept>

namespace quorix::core {

namespace {

// Entries at or below these sizes are stored: a deflate stream's own overhead would eat the
// gain. The PDF tools' archives deflate from 64 bytes up, the office packages from 96.
constexpr std::size_t kStoreUpTo = 64;
constexpr std::size_t kStoreUpToOffice = 96;
constexpr std::size_t kStoreAll = std::numeric_limits<std::size_t>::max();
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

Bytes ecrireArchive(const std::vector<ZipEntry>& entries, std::size_t storeUpTo);

}  // namespace

Bytes makeZip(const std::vector<ZipEntry>& entries) { return ecrireArchive(entries, kStoreUpTo); }

Bytes writeZip(const std::vector<ZipEntry>& entries) { return ecrireArchive(entries, kStoreUpToOffice); }

Bytes storedZip(const std::vector<ZipEntry>& entries) { return ecrireArchive(entries, kStoreAll); }

namespace {

Bytes ecrireArchive(const std::vector<ZipEntry>& entries, std::size_t storeUpTo) {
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
        if (e.data.size() > storeUpTo) {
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

std::uint32_t get16(ByteView b, std::size_t at) { return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8; }
std::uint32_t get32(ByteView b, std::size_t at) { return get16(b, at) | get16(b, at + 2) << 16; }

using engine::EngineError;

[[noreturn]] void illisible(const std::string& name) {
    throw EngineError("archiveEntryUnreadable", "Contenu illisible dans l'archive : " + name, {{"name", name}});
}

[[noreturn]] void tropVolumineuse(const std::string& name, std::size_t limite) {
    throw EngineError("archiveTropVolumineuse",
                      "Archive refusée : « " + name + " » dépasserait une fois décompressé la taille permise (" +
                          std::to_string(limite >> 20) + " Mio).",
                      {{"name", name}, {"limite", limite}});
}

}  // namespace

bool isSafeEntryName(std::string_view name) {
    if (name.empty()) return false;
    // A drive letter ("C:…") is absolute on the system that wrote it.
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t debut = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size()) {
            const auto c = std::uint8_t(name[i]);
            if (c < 0x20 || c == 0x7F) return false;
            if (c != '/' && c != '\\') continue;
        }
        // One segment: [debut, i). An empty one is a leading separator (an absolute path) or a
        // doubled one; "." and ".." name no file of their own.
        const std::string_view segment = name.substr(debut, i - debut);
        if (segment.empty() || segment == "." || segment == "..") return false;
        debut = i + 1;
    }
    return true;
}

std::vector<ZipEntry> readZip(ByteView zip, const ZipReadLimits& limits) {
    if (zip.size() < 22) throw EngineError("zipTooSmall", "Ce fichier est trop petit pour être une archive.");
    // The end record is 22 bytes and may carry a comment of up to 65535 bytes after it.
    std::size_t end = std::string::npos;
    const std::size_t plusLoin = zip.size() >= 22 + 65535 ? zip.size() - 22 - 65535 : 0;
    for (std::size_t at = zip.size() - 22 + 1; at-- > plusLoin;) {
        if (get32(zip, at) == 0x06054B50) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos)
        throw EngineError("notZip", "Ce fichier n'est pas une archive ZIP (donc ni .xlsx, ni .docx, ni .pptx).");
    const std::uint32_t count = get16(zip, end + 10);
    const std::uint32_t dirOffset = get32(zip, end + 16);
    if (dirOffset == 0xFFFFFFFF || count == 0xFFFF) throw EngineError("zip64Unsupported", "Archive ZIP64 non prise en charge.");

    std::vector<ZipEntry> out;
    std::unordered_map<std::string, std::size_t> rang;  // name → its place in `out`
    std::size_t total = 0;
    std::size_t at = dirOffset;
    for (std::uint32_t i = 0; i < count; ++i) {
        // A directory that announces more entries than it holds yields those it holds.
        if (at > zip.size() || zip.size() - at < 46 || get32(zip, at) != 0x02014B50) break;
        const std::uint32_t flags = get16(zip, at + 8), method = get16(zip, at + 10), crc = get32(zip, at + 16);
        const std::uint32_t compressed = get32(zip, at + 20), size = get32(zip, at + 24);
        const std::size_t nameLength = get16(zip, at + 28), extra = get16(zip, at + 30), comment = get16(zip, at + 32);
        const std::uint32_t local = get32(zip, at + 42);
        if (zip.size() - at - 46 < nameLength) break;
        // Names are read as UTF-8 whatever flag bit 11 says: what office suites write.
        std::string name = toValidUtf8(std::string_view(reinterpret_cast<const char*>(zip.data() + at + 46), nameLength));
        at += 46 + nameLength + extra + comment;
        if (!name.empty() && name.back() == '/') continue;  // a folder
        if (compressed == 0xFFFFFFFF || size == 0xFFFFFFFF || local == 0xFFFFFFFF)
            throw EngineError("zip64Unsupported", "Archive ZIP64 non prise en charge.");
        if (!isSafeEntryName(name))
            throw EngineError("nomEntreeDangereux", "Nom de fichier refusé dans l'archive : " + name, {{"name", name}});
        if (std::size_t(local) + 30 > zip.size() || get32(zip, local) != 0x04034B50) continue;
        const std::size_t debut = std::size_t(local) + 30 + get16(zip, local + 26) + get16(zip, local + 28);
        if (debut > zip.size() || zip.size() - debut < compressed) illisible(name);
        if (flags & 1) illisible(name);  // encrypted
        const ByteView data = zip.subspan(debut, compressed);

        // What this entry may still unpack to: its own bound and what the whole has left.
        const std::size_t permis = std::min(limits.entry, limits.total - std::min(total, limits.total));
        Bytes bytes;
        if (method == 0) {
            if (data.size() > permis) tropVolumineuse(name, std::min(limits.entry, limits.total));
            bytes.assign(data.begin(), data.end());
        } else if (method == 8) {
            try {
                // A bound of 0 would turn the check off: the whole's budget is spent then, and
                // any byte more is too much.
                bytes = inflateRaw(data, InflateLimits{std::max<std::size_t>(permis, 1), 1200});
                if (bytes.size() > permis) tropVolumineuse(name, std::min(limits.entry, limits.total));
            } catch (const FlateLimitError&) {
                tropVolumineuse(name, std::min(limits.entry, limits.total));
            } catch (const FlateError&) {
                illisible(name);
            }
            if (size != 0 && bytes.size() > size) bytes.resize(size);
        } else {
            throw EngineError("compressionUnsupported",
                              "Compression non prise en charge (méthode " + std::to_string(method) + ") pour " + name + ".",
                              {{"name", name}, {"method", method}});
        }
        if (crc32(bytes) != crc)
            throw EngineError("crcIncorrect", "Contenu altéré dans l'archive (somme de contrôle incorrecte) : " + name, {{"name", name}});
        total += bytes.size();
        if (auto deja = rang.find(name); deja != rang.end()) {
            total -= out[deja->second].data.size();
            out[deja->second].data = std::move(bytes);
        } else {
            rang.emplace(name, out.size());
            out.push_back({std::move(name), std::move(bytes)});
        }
    }
    if (out.empty()) throw EngineError("emptyArchive", "Archive vide ou illisible.");
    return out;
}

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
