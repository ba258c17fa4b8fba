// What the window answers when a page asks for a permission (the microphone, the camera,
// notifications, the location…): a request left unanswered would hang the page's promise,
// so every request gets an answer, and only one is granted — the microphone alone, for the
// tuner's page, which analyses the sound frame by frame and never records it.
#pragma once

#include "app_scheme.h"
#include "asset_table.h"

#include <string_view>

namespace quorix::shell {

enum class PermissionKind {
    Microphone,           // audio capture alone
    Camera,               // video capture (with or without audio)
    Other,                // anything else a page may ask for
};

// Whether to grant `kind` to the page at `pageUrl`: the microphone, to a page of the app's
// own origin whose tool container names the tuner (the page served for that address, as
// the app scheme resolves it). Everything else is denied. A pure function of its inputs.
bool grantPermission(PermissionKind kind, std::string_view pageUrl, const AssetTable& table, const SchemeSettings& settings);

}  // namespace quorix::shell
