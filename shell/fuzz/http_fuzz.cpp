// libFuzzer target of what the shell reads from outside: any bytes as the head of an HTTP
// request to the loopback server (one or several, as a client pipelining them would send),
// and as a URL asked of the app scheme. Bad input must get a refusal; what must hold is
// checked here: every answer is a well-formed HTTP/1.1 reply whose Content-Length is its body,
// and the app scheme answers every URL from the table (200), never from elsewhere.
#include "app_scheme.h"
#include "loopback_server.h"
#include "pack.h"
#include "security.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace quorix;

class FixedRandom final : public shell::RandomSource {
public:
    bool fill(std::uint8_t* out, std::size_t size) override {
        for (std::size_t i = 0; i < size; ++i) out[i] = std::uint8_t(i * 37 + 11);
        return true;
    }
};

struct Site {
    std::string image;
    shell::AssetTable table;
    Site() {
        const std::string ph(shell::kStyleNoncePlaceholder);
        const std::vector<pack::SiteFile> files = {
            {"/index.html", "<!doctype html><style nonce=\"" + ph + "\">p{}</style><script>var a=1;</script>accueil", false},
            {"/calcul-tva/index.html", "<!doctype html><style nonce=\"" + ph + "\"></style>tva", false},
            {"/tools/_ui", "export {};", true},
            {"/tools/_engine-core.wasm", std::string("\0asm\1\0\0\0", 8), false},
            {"/résumé.txt", "é", false},
        };
        pack::PackOptions options;
        options.quality = 1;
        options.threads = 1;
        image = pack::packImage(files, options);
        table = *shell::AssetTable::fromImage(image);
    }
};

void check(bool ok) {
    if (!ok) std::abort();
}

// One reply: a status line, headers, an empty line, and exactly Content-Length bytes
// after it (none for HEAD).
void checkReply(const std::string& reply, bool head) {
    check(reply.rfind("HTTP/1.1 ", 0) == 0);
    const auto end = reply.find("\r\n\r\n");
    check(end != std::string::npos);
    const auto at = reply.find("Content-Length: ");
    check(at != std::string::npos && at < end);
    const std::size_t length = std::strtoull(reply.c_str() + at + 16, nullptr, 10);
    const std::size_t body = reply.size() - end - 4;
    check(head ? body == 0 || body == length : body == length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Site site;
    static const shell::SchemeSettings loopback{"http://127.0.0.1:8123", shell::serializePolicy(shell::desktopPolicy())};
    static const shell::SchemeSettings scheme{"quorix://localhost", shell::serializePolicy(shell::desktopPolicy())};
    FixedRandom random;
    const std::string input(reinterpret_cast<const char*>(data), size);

    // Requests as the server cuts them from its input: each head ends at an empty line.
    std::size_t from = 0;
    for (int n = 0; n < 8 && from < input.size(); ++n) {
        const auto end = input.find("\r\n\r\n", from);
        const std::string headText = input.substr(from, end == std::string::npos ? std::string::npos : end + 4 - from);
        bool keepAlive = false;
        const std::string reply = shell::httpResponse(headText, site.table, loopback, random, keepAlive);
        checkReply(reply, headText.rfind("HEAD ", 0) == 0 && reply.rfind("HTTP/1.1 200", 0) == 0);
        if (end == std::string::npos || !keepAlive) break;
        from = end + 4;
    }

    // The same bytes as a URL of the app scheme, as the webview would hand it over.
    for (const std::string& url : {std::string(scheme.origin) + "/" + input, input}) {
        const shell::Response r = shell::answerRequest(url, site.table, scheme, random);
        check(r.status == 200);
        check(site.table.find(r.servedKey) != nullptr);
    }
    return 0;
}
