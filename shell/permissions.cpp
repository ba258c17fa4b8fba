#include "permissions.h"

#include <cstring>

namespace quorix::shell {

namespace {

// The page is only read, never sent: its nonce does not matter.
class NoRandom final : public RandomSource {
public:
    bool fill(std::uint8_t* out, std::size_t size) override {
        std::memset(out, 0, size);
        return true;
    }
};

// The tool container the page generator writes at the head of a tuner page.
constexpr std::string_view kTunerContainer = "<div id=\"tool\" data-impl=\"tuner\"";

}  // namespace

bool grantPermission(PermissionKind kind, std::string_view pageUrl, const AssetTable& table, const SchemeSettings& settings) {
    if (kind != PermissionKind::Microphone) return false;
    // Only the app's own pages: "quorix://localhost/…", never another origin that would
    // happen to share its prefix ("quorix://localhost.example/").
    const std::string_view origin = settings.origin;
    if (origin.empty() || pageUrl.substr(0, origin.size()) != origin) return false;
    if (pageUrl.size() > origin.size() && pageUrl[origin.size()] != '/') return false;
    NoRandom random;
    const Response page = answerRequest(pageUrl, table, settings, random);
    if (page.status != 200) return false;
    const std::string* type = page.header("Content-Type");
    if (!type || type->rfind("text/html", 0) != 0) return false;
    return page.body.find(kTunerContainer) != std::string::npos;
}

}  // namespace quorix::shell
