// The app scheme: how every request of the webview is answered from the asset table.
//
// answerRequest is a pure function of the request URL, the table, the scheme's
// settings and a random source (drawn from only for page nonces). It never fails to
// answer: an unknown path gets the home page, a table entry that does not decode gets
// a 500, and a page whose nonce cannot be drawn is never sent (503).
#pragma once

#include "asset_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorix::shell {

// Source of nonce material. The system one reads the kernel's random source.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Fills `size` bytes; false when the source failed.
    virtual bool fill(std::uint8_t* out, std::size_t size) = 0;
};

class SystemRandom final : public RandomSource {
public:
    bool fill(std::uint8_t* out, std::size_t size) override;
};

struct SchemeSettings {
    std::string origin;  // "quorix://localhost", or "http://127.0.0.1:8123" when serving
    std::string policy;  // the configured content-security policy, as header text
};

struct Response {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // in sending order
    std::string body;
    std::string servedKey;  // the table key that answered (empty on errors)

    const std::string* header(std::string_view name) const;
};

Response answerRequest(std::string_view url, const AssetTable& table, const SchemeSettings& settings,
                       RandomSource& random);

// ---- The steps, exposed for tests and for the loopback server -------------------

// Steps 1 to 5: the asset path of a request URL ("" for the home page, else without
// its leading "/"), or the empty path when the URL is not on `origin`.
std::string requestPath(std::string_view url, std::string_view origin);

// Decodes %XX escapes; bytes that do not form valid UTF-8 become U+FFFD.
std::string percentDecode(std::string_view text);

// The content type of a body served for `path` (the request path, not the served key);
// `scriptModule` says the table stored the file as an extension-less script.
std::string contentTypeFor(std::string_view path, std::string_view body, bool scriptModule);

// The type recognised from the body's leading bytes, if any signature matches.
std::optional<std::string_view> sniffContentType(std::string_view body);

struct ProcessedPage {
    std::string text;
    std::string policy;
};

// Replaces the nonce placeholders of a page and builds its policy. Nothing when the
// random source failed: the page must not go out without its nonce.
std::optional<ProcessedPage> processPage(std::string_view pageBytes, std::string_view configuredPolicy,
                                         const std::vector<std::string_view>& hashes, RandomSource& random);

}  // namespace quorix::shell
