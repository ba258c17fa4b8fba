/*
 * Turns a requested URL into a complete in-memory response taken from a table of Brotli-compressed
 * assets. answerRequest drives the work: requestPath reduces the URL to a relative path, that path
 * is tried under several keys, the asset is decompressed, and contentTypeFor picks the media type
 * from the bytes first and the extension second. HTML assets also pass through processPage, which
 * writes fresh nonces into the text and the same nonces into the page's Content-Security-Policy,
 * so a body and its policy belong together. The table, settings and random source come from the
 * caller, and no state is kept between calls.
 */
#include "app_scheme.h"

#include "security.h"
#include "utf8.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorix::shell {

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes on
// until the whole buffer is filled. After a false return the buffer may be partly written and must
// not be used.
bool SystemRandom::fill(std::uint8_t* out, std::size_t size) {
    while (size > 0) {
        const ssize_t got = getrandom(out, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += got;
        size -= std::size_t(got);
    }
    return true;
}

// Names are compared without regard to case and the first match wins. The pointer refers into this
// response's headers, so it lasts only until they are changed or destroyed; null means the header
// is absent.
const std::string* Response::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (k.size() == name.size() &&
            std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return &v;
    return nullptr;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    // The size test must come first: with a suffix longer than s the subtraction would wrap around
    // and substr would throw.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Replaces each occurrence of `token` by a fresh nonce; false if the source failed.
bool fillNonces(std::string& text, std::string_view token, RandomSource& random, std::vector<std::string>& nonces) {
    std::size_t at = 0;
    while ((at = text.find(token, at)) != std::string::npos) {
        // 128 bits, written as 32 hexadecimal digits (a valid base64-value of a nonce source).
        std::uint8_t bytes[16];
        // On failure the text may already hold some replaced tokens, so the caller has to drop it,
        // as processPage does.
        if (!random.fill(bytes, sizeof bytes)) return false;
        static constexpr char kHex[] = "0123456789abcdef";
        std::string nonce;
        for (std::uint8_t b : bytes) {
            nonce += kHex[b >> 4];
            nonce += kHex[b & 15];
        }
        text.replace(at, token.size(), nonce);
        // Resumes after the inserted nonce, so the replacement is not searched again. Each
        // occurrence gets its own nonce, and the list keeps them in text order.
        at += nonce.size();
        nonces.push_back(std::move(nonce));
    }
    return true;
}

void addSources(PolicyDirectives& policy, std::string_view directive, const std::vector<std::string>& nonces,
                const std::vector<std::string_view>& hashes) {
    // With nothing to add, the directive is left as it is. Creating an empty one would override
    // default-src and block that kind of resource.
    if (nonces.empty() && hashes.empty()) return;
    auto it = std::find_if(policy.begin(), policy.end(), [&](auto& d) { return d.first == directive; });
    if (it == policy.end()) {
        policy.emplace_back(std::string(directive), std::vector<std::string>{});
        // The iterator is taken again because emplace_back may have invalidated the one held
        // before.
        it = std::prev(policy.end());
    }
    auto& sources = it->second;
    // A directive that names its own sources no longer falls back to default-src, so 'self' is
    // added, once, to keep the application's own files loadable beside the nonces and hashes.
    if (std::find(sources.begin(), sources.end(), "'self'") == sources.end()) sources.emplace_back("'self'");
    for (const auto& n : nonces) sources.push_back("'nonce-" + n + "'");
    for (const auto& h : hashes) sources.emplace_back(h);
}

}  // namespace

std::string percentDecode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hexadecimal digits after the percent sign: "%2F" gives 2 * 16 + 15 =
        // 47, a slash. A cut or malformed one such as "%zz" is kept literally. Decoding is a
        // single pass, so "%2541" becomes "%41" and no further.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                bytes.push_back(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        bytes.push_back(text[i]);
    }
    // UTF-8 is checked only once all bytes are gathered, since one character may span several
    // escapes: "%C3%A9" is a single letter.
    return core::toValidUtf8(bytes);
}

std::string requestPath(std::string_view url, std::string_view origin) {
    // The query and fragment are cut before decoding, so an escaped "%3F" stays part of the path
    // instead of starting a query.
    url = url.substr(0, url.find_first_of("?#"));
    // After the origin, "/tools/a%20b/?x" ends up as "tools/a b". A URL that doesn't begin with
    // the origin yields an empty path and so the home page.
    std::string_view path = startsWith(url, origin) ? url.substr(origin.size()) : std::string_view{};
    if (!path.empty() && path.back() == '/') path.remove_suffix(1);
    std::string decoded = percentDecode(path);
    if (decoded.empty()) return "index.html";
    if (decoded.front() == '/') decoded.erase(0, 1);
    return decoded;
}

std::optional<std::string_view> sniffContentType(std::string_view b) {
    // The length is checked before comparing, so short input simply fails to match. Signatures
    // containing a NUL need the sv suffix: as plain literals they would stop at the NUL, and one
    // starting with it would be empty and match everything.
    auto at = [&](std::size_t offset, std::string_view magic) { return b.size() >= offset + magic.size() && b.compare(offset, magic.size(), magic) == 0; };
    using namespace std::literals;
    // Binary signatures, most specific first.
    if (at(0, "\0asm"sv)) return "application/wasm";
    if (at(0, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
    if (at(0, "\xFF\xD8\xFF"sv)) return "image/jpeg";
    if (at(0, "GIF87a") || at(0, "GIF89a")) return "image/gif";
    if (at(0, "RIFF") && at(8, "WEBP")) return "image/webp";
    if (at(0, "RIFF") && at(8, "WAVE")) return "audio/x-wav";
    if (at(0, "RIFF") && at(8, "AVI ")) return "video/x-msvideo";
    if (at(0, "BM") && b.size() >= 14) return "image/bmp";
    if (at(0, "\0\0\1\0"sv) && b.size() >= 6) return "image/vnd.microsoft.icon";
    if (at(0, "II*\0"sv) || at(0, "MM\0*"sv)) return "image/tiff";
    // The ftyp box follows a four-byte size, hence offset 4. The specific brands must stay above
    // the bare "ftyp" test, which would otherwise report them all as MP4.
    if (at(4, "ftypavif")) return "image/avif";
    if (at(4, "ftypheic") || at(4, "ftypheix") || at(4, "ftypmif1")) return "image/heif";
    if (at(4, "ftypqt")) return "video/quicktime";
    if (at(4, "ftypM4A")) return "audio/mp4";
    if (at(4, "ftyp")) return "video/mp4";
    if (at(0, "\x1A\x45\xDF\xA3"sv)) return "video/webm";
    if (at(0, "OggS")) return "audio/ogg";
    if (at(0, "fLaC")) return "audio/x-flac";
    if (at(0, "ID3") || at(0, "\xFF\xFB"sv) || at(0, "\xFF\xF3"sv) || at(0, "\xFF\xF2"sv)) return "audio/mpeg";
    if (at(0, "wOFF")) return "application/font-woff";
    if (at(0, "wOF2")) return "font/woff2";
    if (at(0, "\0\1\0\0\0"sv) && b.size() >= 12) return "application/font-sfnt";
    if (at(0, "OTTO")) return "application/font-sfnt";
    if (at(0, "%PDF-")) return "application/pdf";
    if (at(0, "PK\x03\x04"sv) || at(0, "PK\x05\x06"sv)) {
        // A ZIP local header is 30 bytes long, followed by the entry name and its data. This
        // matches when the first entry is an uncompressed "mimetype" with no extra field; other
        // archives are reported as plain ZIP.
        if (at(30, "mimetypeapplication/epub+zip")) return "application/epub+zip";
        return "application/zip";
    }
    if (at(0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv)) return "application/x-ole-storage";
    if (at(0, "\x1F\x8B"sv)) return "application/gzip";
    if (at(0, "BZh")) return "application/x-bzip2";
    // The literal is split so that the hexadecimal escape ends before the 7, which it would
    // otherwise absorb.
    if (at(0, "\xFD" "7zXZ\0"sv)) return "application/x-xz";
    if (at(0, "7z\xBC\xAF\x27\x1C"sv)) return "application/x-7z-compressed";
    if (at(0, "Rar!\x1A\x07"sv)) return "application/vnd.rar";
    if (at(0, "\x28\xB5\x2F\xFD"sv)) return "application/zstd";
    if (at(0, "\x7F" "ELF"sv)) return "application/x-executable";
    if (at(0, "MZ")) return "application/vnd.microsoft.portable-executable";
    if (at(0, "{\\rtf")) return "application/rtf";
    // Markup: skip a byte-order mark and leading white space, then compare case-blind.
    std::size_t p = at(0, "\xEF\xBB\xBF"sv) ? 3 : 0;
    while (p < b.size() && (b[p] == ' ' || b[p] == '\t' || b[p] == '\n' || b[p] == '\r' || b[p] == '\f')) ++p;
    // Only the input is lowered, so w must be given in lower case. p never exceeds b.size(), which
    // keeps the subtraction from wrapping.
    auto word = [&](std::string_view w) {
        if (b.size() - p < w.size()) return false;
        for (std::size_t i = 0; i < w.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(b[p + i])) != w[i]) return false;
        return true;
    };
    if (word("<?xml")) return "text/xml";
    if (word("<!doctype html") || word("<html") || word("<head") || word("<body") || word("<!--")) return "text/html";
    return std::nullopt;
}

std::string contentTypeFor(std::string_view path, std::string_view body, bool scriptModule) {
    // SVG is left to its extension: sniffing would label it text/xml, or text/html if it opened
    // with a comment, and browsers would not show it as an image.
    if (!endsWith(path, ".svg")) {
        if (auto sniffed = sniffContentType(body); sniffed && *sniffed != "text/plain") return std::string(*sniffed);
    }
    const auto dot = path.rfind('.');
    // A script stored without extension is named by its key alone; without this the
    // table's modules ("/tools/_ui") would fall to the default type and browsers
    // refuse to run a module served as a page.
    if (dot == std::string_view::npos && scriptModule) return "text/javascript";
    const std::string_view ext = dot == std::string_view::npos ? path : path.substr(dot + 1);
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {"css", "text/css"}, {"less", "text/css"}, {"sass", "text/css"}, {"styl", "text/css"},
        {"csv", "text/csv"}, {"html", "text/html"}, {"ico", "image/vnd.microsoft.icon"},
        {"js", "text/javascript"}, {"mjs", "text/javascript"}, {"json", "application/json"},
        {"jsonld", "application/ld+json"}, {"mp4", "video/mp4"}, {"bin", "application/octet-stream"},
        {"rtf", "application/rtf"}, {"svg", "image/svg+xml"}, {"txt", "text/plain"},
    };
    for (const auto& [e, type] : kTypes)
        if (e == ext) return std::string(type);
    // Pages are requested without an extension, so an unknown one means HTML. The table is matched
    // case-sensitively.
    return "text/html";
}

// Builds the page and its policy from the configured one. Hashes go only to script-src, and if
// either kind of nonce can't be drawn the whole page is given up, never returned with placeholders
// left in it.
std::optional<ProcessedPage> processPage(std::string_view pageBytes, std::string_view configuredPolicy,
                                         const std::vector<std::string_view>& hashes, RandomSource& random) {
    ProcessedPage page;
    page.text = core::toValidUtf8(pageBytes);
    PolicyDirectives policy = parsePolicy(configuredPolicy);
    std::vector<std::string> scriptNonces, styleNonces;
    if (!fillNonces(page.text, kScriptNoncePlaceholder, random, scriptNonces)) return std::nullopt;
    addSources(policy, "script-src", scriptNonces, hashes);
    if (!fillNonces(page.text, kStyleNoncePlaceholder, random, styleNonces)) return std::nullopt;
    addSources(policy, "style-src", styleNonces, {});
    page.policy = serializePolicy(policy);
    return page;
}

Response answerRequest(std::string_view url, const AssetTable& table, const SchemeSettings& settings,
                       RandomSource& random) {
    const std::string path = requestPath(url, settings.origin);
    const Asset* asset = nullptr;
    // For "tools/x" the keys are "/tools/x", "/tools/x.html", "/tools/x/index.html" and finally
    // "/index.html". An unknown path therefore gets the home page, and asset stays null only when
    // the table lacks that too.
    for (const std::string& key : {"/" + path, "/" + path + ".html", "/" + path + "/index.html", std::string("/index.html")}) {
        if ((asset = table.find(key))) break;
    }
    Response r;
    auto fail = [&](int status, std::string message) {
        r.status = status;
        r.headers = {{"Content-Type", "text/plain; charset=utf-8"}, {"Access-Control-Allow-Origin", settings.origin}};
        r.headers.insert(r.headers.end(), commonHeaders().begin(), commonHeaders().end());
        r.body = std::move(message);
        return r;
    };
    if (!asset) return fail(500, "Quorix: the asset table has no home page.");
    auto bytes = brotliDecode(asset->compressed, asset->size);
    if (!bytes) return fail(500, "Quorix: the asset " + std::string(asset->key) + " is damaged.");
    r.servedKey = std::string(asset->key);
    std::string policy;
    // The stored key decides, not the requested path, which often has no extension.
    if (endsWith(asset->key, ".html")) {
        auto page = processPage(*bytes, settings.policy, pageHashes(table, asset->key), random);
        if (!page) return fail(503, "Quorix: no secure random source is available; the page was not served.");
        r.body = std::move(page->text);
        policy = std::move(page->policy);
    } else {
        r.body = std::move(*bytes);
    }
    // A direct hit on an extension-less script key is what marks a module.
    const bool scriptModule = asset->scriptModule && asset->key == "/" + path;
    // The type is sniffed from r.body because bytes has been moved from by now.
    r.headers.emplace_back("Content-Type", contentTypeFor(path, r.body, scriptModule));
    r.headers.emplace_back("Access-Control-Allow-Origin", settings.origin);
    r.headers.insert(r.headers.end(), commonHeaders().begin(), commonHeaders().end());
    if (!policy.empty()) r.headers.emplace_back("Content-Security-Policy", std::move(policy));
    return r;
}

}  // namespace quorix::shell
