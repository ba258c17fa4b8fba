// The loopback server: the app-scheme handler answering HTTP on 127.0.0.1, so that a
// browser and the end-to-end tests get the very responses the webview gets (with the
// origin "http://127.0.0.1:PORT" in place of the app scheme's).
#pragma once

#include "app_scheme.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace quorix::shell {

struct ServeOptions {
    std::uint16_t port = 0;  // 0: any free port
    std::string policy;      // the configured policy (the desktop's)
    // Called once listening, with the origin actually bound.
    std::function<void(const std::string& origin)> onListening;
    const std::atomic<bool>* stop = nullptr;  // polled; null: serve forever
};

// Serves until `stop` turns true. Returns 0, or a non-zero status after writing a
// message to `error` when the socket cannot be bound.
int serveLoopback(const AssetTable& table, const ServeOptions& options, std::string& error);

// One HTTP/1.1 exchange over already-read request text: exposed for tests. Returns the
// bytes to send and whether the connection stays open.
std::string httpResponse(std::string_view requestHead, const AssetTable& table, const SchemeSettings& settings,
                         RandomSource& random, bool& keepAlive);

}  // namespace quorix::shell
