/*
 * Checks that a permission is decided from the kind of request, the origin of the address and the
 * page served there. A small table holds real tool pages beside decoys that merely contain the
 * container's text, and each case asks grantPermission about one address in it. The settings
 * supply the origin that the address has to match exactly.
 */
#include "permissions.h"

#include "fixtures.h"
#include "security.h"

#include <gtest/gtest.h>

namespace quorix::shell {
namespace {

using test::file;

// Builds a page with a real tool container, the element the decision turns on. The name passed in
// ends up in data-impl, so pages made here differ only by that value.
std::string page(std::string_view tool) {
    return "<!doctype html><html><head><style nonce=\"" + std::string(kStyleNoncePlaceholder) +
           "\"></style></head><body><main><div id=\"tool\" data-impl=\"" + std::string(tool) +
           "\" data-locale=\"fr\"></div></main></body></html>";
}

// The window grants the microphone to the tuner's pages only, in any locale, and denies
// every other request, so that no page's promise waits for an answer that never comes.
TEST(Permissions, MicrophoneForTheTunerOnly) {
    // Neither tuner address contains the word tuner, so the grant has to come from the page's
    // content. The notes page holds the container in escaped form and the script holds it raw,
    // which covers both ways of quoting it without being a tuner page.
    test::TableFixture fx{{
        file("/index.html", page("accueil")),
        file("/accordeur-en-ligne/index.html", page("tuner")),
        file("/ar/mwalif/index.html", page("tuner")),
        file("/metronome-en-ligne/index.html", page("metronome")),
        file("/notes/index.html", "<!doctype html><p>&lt;div id=&quot;tool&quot; data-impl=&quot;tuner&quot;</p>"),
        file("/tools/tuner", "export default async function mount() { '<div id=\"tool\" data-impl=\"tuner\"'; }", true),
    }};
    const SchemeSettings settings{"quorix://localhost", serializePolicy(desktopPolicy())};
    struct {
        const char* about;
        PermissionKind kind;
        const char* url;
        bool granted;
    } cases[] = {
        {"the tuner's French page", PermissionKind::Microphone, "quorix://localhost/accordeur-en-ligne", true},
        {"with a query and a fragment", PermissionKind::Microphone, "quorix://localhost/accordeur-en-ligne?x=1#y", true},
        {"the tuner's Arabic page", PermissionKind::Microphone, "quorix://localhost/ar/mwalif", true},
        {"the camera, even for the tuner", PermissionKind::Camera, "quorix://localhost/accordeur-en-ligne", false},
        {"anything else for the tuner", PermissionKind::Other, "quorix://localhost/accordeur-en-ligne", false},
        {"another tool's page", PermissionKind::Microphone, "quorix://localhost/metronome-en-ligne", false},
        {"the home page", PermissionKind::Microphone, "quorix://localhost/", false},
        {"an unknown address (served the home page)", PermissionKind::Microphone, "quorix://localhost/nulle-part", false},
        {"a page that only quotes the container as text", PermissionKind::Microphone, "quorix://localhost/notes", false},
        {"a script that holds the container's text", PermissionKind::Microphone, "quorix://localhost/tools/tuner", false},
        {"another origin with the same path", PermissionKind::Microphone, "https://example.com/accordeur-en-ligne", false},
        {"an origin that extends the app's", PermissionKind::Microphone, "quorix://localhost.example/accordeur-en-ligne", false},
        {"no address", PermissionKind::Microphone, "", false},
    };
    // The unknown address is refused because the home page served in its place names another tool
    // in its container.
    for (const auto& c : cases) EXPECT_EQ(grantPermission(c.kind, c.url, fx.table, settings), c.granted) << c.about;
}

}  // namespace
}  // namespace quorix::shell
