/*
 * Gathers a site tree into memory, then writes it out as one binary image of Brotli streams and
 * script hashes. collectSite gives each file its key and bytes, and packImage takes that list,
 * compresses the files on several threads and lays out header, file records and streams one after
 * the other. Keys and script flags are settled in the first stage, and the second relies on them
 * to choose what gets hashed. The threads share an index counter and a locked error slot, and the
 * layout starts only after they have all joined.
 */
#include "pack.h"

#include "base64.h"
#include "sha256.h"

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace quorix::pack {

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact, which the hashes and recorded sizes depend on. An empty file
// gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// `word` must be in lower case, since only the text is lowered. `at` must not exceed s.size(), or
// the unsigned subtraction would wrap around.
bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view word) {
    if (s.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
    return true;
}

std::string compress(std::string_view bytes, int quality) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 64, '\0');
    // Holds the buffer's capacity on the way in and the stream's real length on the way out, hence
    // the final resize.
    size_t size = out.size();
    if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                               reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        throw std::runtime_error("Brotli compression failed");
    out.resize(size);
    return out;
}

std::string compressCached(std::string_view bytes, const PackOptions& options) {
    if (options.cacheDir.empty()) return compress(bytes, options.quality);
    core::Sha256 digest;
    // The quality is part of the digest, so the same bytes packed at quality 5 and at 11 get
    // separate entries.
    digest.update("q" + std::to_string(options.quality) + ":");
    digest.update(bytes);
    const fs::path cached = options.cacheDir / (core::toHex(digest.finish()) + ".br");
    // With an error code these calls do not throw: if the folder cannot be made or the rename
    // fails, the fresh stream is still returned.
    std::error_code ec;
    if (fs::is_regular_file(cached, ec)) return readFile(cached);
    std::string out = compress(bytes, options.quality);
    fs::create_directories(options.cacheDir, ec);
    // Write beside, then rename: a cache entry is complete or absent, even if two
    // builds run at once or one is interrupted.
    const fs::path tmp = cached.string() + ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        std::ofstream f(tmp, std::ios::binary);
        f.write(out.data(), std::streamsize(out.size()));
    }
    fs::rename(tmp, cached, ec);
    return out;
}

// Writes a two-byte length, low byte first, then the text: 300 characters (0x012C) start with 2C
// 01. Longer than 65535 would not fit the length, so it throws.
void putU16Text(std::string& out, std::string_view text) {
    if (text.size() > 0xFFFF) throw std::runtime_error("table text too long: " + std::string(text.substr(0, 60)));
    out.push_back(char(text.size() & 0xFF));
    out.push_back(char(text.size() >> 8));
    out += text;
}

// Shifting out the low byte first makes the layout independent of the machine's byte order. T
// fixes the width written, so callers name it explicitly.
template <typename T>
void putInt(std::string& out, T v) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

// Only a leading "vendor/" is exempt: "tools/vendor/x.js" still counts as the site's own. A ".mjs"
// file does not match and keeps its extension.
bool isSiteScript(const std::string& rel) { return endsWith(rel, ".js") && rel.rfind("vendor/", 0) != 0; }

std::string siteKey(const std::string& rel) { return "/" + (isSiteScript(rel) ? rel.substr(0, rel.size() - 3) : rel); }

std::vector<SiteFile> collectSite(const fs::path& root) {
    std::map<std::string, fs::path> seen;
    std::vector<SiteFile> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file()) continue;
        const std::string rel = fs::relative(it->path(), root).generic_string();
        SiteFile f;
        f.key = siteKey(rel);
        f.scriptModule = isSiteScript(rel);
        // Dropping ".js" can make names collide: "a" and "a.js" both become "/a". The map keeps
        // the first path so that the error can name both.
        if (auto [at, fresh] = seen.emplace(f.key, it->path()); !fresh)
            throw std::runtime_error("two site files share the key " + f.key + ": " +
                                     at->second.string() + " and " + it->path().string());
        f.bytes = readFile(it->path());
        files.push_back(std::move(f));
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end(), [](const SiteFile& a, const SiteFile& b) { return a.key < b.key; });
    return files;
}

std::string scriptHash(std::string_view bytes) {
    const auto d = core::sha256(bytes);
    return "'sha256-" + core::base64Encode(d.data(), d.size()) + "'";
}

std::vector<std::string> inlineScriptHashes(std::string_view html) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t lt = html.find('<', i);
        if (lt == std::string_view::npos) break;
        if (html.compare(lt, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", lt + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        // "<script" takes seven characters, so lt + 7 is the one after the name. It must end the
        // name, otherwise "<scripts>" would match.
        const bool isScript = startsWithNoCase(html, lt + 1, "script") && lt + 7 < html.size() &&
                              (std::isspace(static_cast<unsigned char>(html[lt + 7])) || html[lt + 7] == '>' || html[lt + 7] == '/');
        if (!isScript) { i = lt + 1; continue; }
        // Read the start tag's attributes, honouring quotes, to find src and the tag end.
        std::size_t p = lt + 7;
        bool hasSrc = false;
        while (p < html.size() && html[p] != '>') {
            const unsigned char c = static_cast<unsigned char>(html[p]);
            if (std::isspace(c) || c == '/') { ++p; continue; }
            const std::size_t nameStart = p;
            while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) && html[p] != '=' && html[p] != '>' && html[p] != '/') ++p;
            std::string name(html.substr(nameStart, p - nameStart));
            for (auto& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            if (name == "src") hasSrc = true;
            while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
            if (p < html.size() && html[p] == '=') {
                ++p;
                while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
                if (p < html.size() && (html[p] == '"' || html[p] == '\'')) {
                    // A quoted value is skipped whole, so a ">" or the word src inside it neither
                    // ends the tag nor counts as an attribute.
                    const char q = html[p];
                    const std::size_t close = html.find(q, p + 1);
                    p = close == std::string_view::npos ? html.size() : close + 1;
                } else {
                    while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) && html[p] != '>') ++p;
                }
            }
        }
        // p stands on ">", or at the end of the text if the tag never closes; min keeps the start
        // in range in that case.
        const std::size_t bodyStart = std::min(p + 1, html.size());
        std::size_t bodyEnd = bodyStart;
        // A "<" inside the code, as in "a<b", is stepped over; only "</script" in any case ends
        // the body.
        while (bodyEnd < html.size()) {
            bodyEnd = html.find('<', bodyEnd);
            if (bodyEnd == std::string_view::npos) { bodyEnd = html.size(); break; }
            if (html.compare(bodyEnd, 2, "</") == 0 && startsWithNoCase(html, bodyEnd + 2, "script")) break;
            ++bodyEnd;
        }
        // The hash covers the exact text between the tags, white space included, because browsers
        // hash it that way. A script with src is still scanned to its end, so its content is not
        // taken for markup.
        if (!hasSrc) out.push_back(scriptHash(html.substr(bodyStart, bodyEnd - bodyStart)));
        i = bodyEnd;
    }
    return out;
}

// The flag is needed because the site's own scripts have lost the extension that the other two
// tests look for.
bool isScriptAsset(const SiteFile& file) {
    return file.scriptModule || endsWith(file.key, ".js") || endsWith(file.key, ".mjs");
}

std::string packImage(const std::vector<SiteFile>& input, const PackOptions& options) {
    std::vector<const SiteFile*> files;
    for (const auto& f : input) files.push_back(&f);
    std::sort(files.begin(), files.end(), [](auto* a, auto* b) { return a->key < b->key; });

    std::vector<std::string> compressed(files.size());
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        // Each index is claimed by one thread, so writes to `compressed` touch separate elements
        // and need no lock.
        for (std::size_t i; (i = next++) < files.size();) {
            try {
                compressed[i] = compressCached(files[i]->bytes, options);
            } catch (...) {
                // An exception leaving a thread would end the process, so it is kept here and
                // rethrown after the joins. If several files fail, the last one stored is
                // reported.
                std::lock_guard lock(failureLock);
                failure = std::current_exception();
            }
        }
    };
    unsigned n = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: n = 4 starts three threads.
    for (unsigned t = 1; t < n; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);

    std::vector<std::string> globals;
    for (auto* f : files)
        if (isScriptAsset(*f)) globals.push_back(scriptHash(f->bytes));

    std::string out = "QXA1";
    putInt<std::uint32_t>(out, std::uint32_t(files.size()));
    putInt<std::uint32_t>(out, std::uint32_t(globals.size()));
    for (auto& g : globals) putU16Text(out, g);
    // Offsets count from the start of the first stream, not of the image: streams of 100, 40 and 7
    // bytes get 0, 100 and 140.
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SiteFile& f = *files[i];
        putU16Text(out, f.key);
        out.push_back(f.scriptModule ? 1 : 0);
        putInt<std::uint64_t>(out, offset);
        putInt<std::uint64_t>(out, compressed[i].size());
        putInt<std::uint64_t>(out, f.bytes.size());
        std::vector<std::string> hashes;
        if (endsWith(f.key, ".html")) hashes = inlineScriptHashes(f.bytes);
        // The count is written for every file, as zero for those that are not ".html", so that all
        // records share one shape.
        putInt<std::uint32_t>(out, std::uint32_t(hashes.size()));
        for (auto& h : hashes) putU16Text(out, h);
        offset += compressed[i].size();
    }
    // Must follow the same order as the records, since their offsets were summed in it.
    for (auto& c : compressed) out += c;
    return out;
}

}  // namespace quorix::pack
