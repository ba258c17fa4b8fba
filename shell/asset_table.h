// The asset table: every file of the site, Brotli-compressed, keyed by its path.
//
// The packer (packer/) writes the table as one binary image at build time; the shell
// links that image into its executable and reads it in place, without copying. The
// same image format is used by the tests, which build small tables in memory.
//
// Image layout (all integers little-endian):
//   "QXA1"                         magic
//   u32 entry count, u32 global-hash count
//   global hashes                  each u16 length + text ("'sha256-…'")
//   entries, sorted by key         each u16 key length + key, u8 flags,
//                                  u64 data offset, u64 compressed size, u64 size,
//                                  u32 page-hash count + that many u16-prefixed texts
//   data                           the compressed streams, offsets relative to here
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::shell {

struct Asset {
    std::string_view key;
    std::string_view compressed;       // a Brotli stream
    std::uint64_t size = 0;            // bytes once decompressed
    bool scriptModule = false;         // a script stored without its ".js" extension
    std::vector<std::string_view> pageHashes;  // hashes of the inline scripts of a page
};

class AssetTable {
public:
    // Reads an image in place; `image` must outlive the table. Returns nothing when the
    // image is malformed (bad magic, a length or offset past its end).
    static std::optional<AssetTable> fromImage(std::string_view image);

    const Asset* find(std::string_view key) const;
    std::span<const std::string_view> globalHashes() const { return globalHashes_; }
    std::span<const Asset> entries() const { return entries_; }

private:
    std::vector<Asset> entries_;  // sorted by key
    std::vector<std::string_view> globalHashes_;
};

// `asset lookup`: the decompressed bytes of `key`, or nothing when the key is absent or
// its stream does not decode to the recorded size.
std::optional<std::string> assetLookup(const AssetTable& table, std::string_view key);

// `page hashes`: the page's inline-script hashes (none for a non-page key) followed by
// the global script hashes.
std::vector<std::string_view> pageHashes(const AssetTable& table, std::string_view key);

// Decodes one Brotli stream whose decoded size is known in advance. Returns nothing on
// a corrupt stream or on a size other than `expected`.
std::optional<std::string> brotliDecode(std::string_view compressed, std::uint64_t expected);

// The table linked into this executable (empty when the build carries none).
const AssetTable& embeddedAssets();

}  // namespace quorix::shell
