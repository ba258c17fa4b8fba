// The asset packer: turns the built site tree into the asset-table image that the
// shell links into its executable (format in ../asset_table.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::pack {

struct SiteFile {
    std::string key;           // "/" + path; the site's own scripts lose ".js"
    std::string bytes;         // the file as built
    bool scriptModule = false; // stored without its extension, served as a script
};

// The key a site file is served under, from its path in the site ("tools/_ui.js"): "/" + the
// path, where the site's own scripts lose ".js" ("/tools/_ui", "/sw"); files under vendor/
// keep their names, because the vendored libraries build their own URLs. The static web copy
// is published under the same addresses.
std::string siteKey(const std::string& relativePath);
bool isSiteScript(const std::string& relativePath);

// Walks `root` and returns its regular files sorted by key. Scripts of the site itself
// ("tools/_ui.js", "sw.js") are keyed without ".js"; files under vendor/ keep their
// names, because the vendored libraries build their own URLs. Two files that map to
// the same key are an error (std::runtime_error naming both).
std::vector<SiteFile> collectSite(const std::filesystem::path& root);

// The content-security source expression of a script: "'sha256-" + Base64 + "'".
std::string scriptHash(std::string_view bytes);

// Hashes of the inline scripts of a page (script elements without a src attribute),
// in document order. Comments are skipped; a script left open runs to the end.
std::vector<std::string> inlineScriptHashes(std::string_view html);

// True for keys whose bytes the browser runs as script: the site's modules and the
// vendored ".js" / ".mjs" files. Their hashes form the global list.
bool isScriptAsset(const SiteFile& file);

struct PackOptions {
    int quality = 11;                  // Brotli quality
    std::filesystem::path cacheDir;    // compressed streams kept by content digest; empty: none
    unsigned threads = 0;              // 0: one per core
};

// Compresses every file and lays out the image.
std::string packImage(const std::vector<SiteFile>& files, const PackOptions& options);

}  // namespace quorix::pack
