// The loopback server: the app-scheme handler answering HTTP on 127.0.0.1, so that a
// browser and the end-to-end tests get the very responses the webview gets (with the
// origin "http://127.0.0.1:PORT" in place of the app scheme's).
#pragma once

#include "app_scheme.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quorix::shell {

struct ServeOptions {
    std::uint16_t port = 0;  // 0: any free port
    std::string policy;      // the configured policy (the desktop's)
    // Called once listening, with the origin actually bound.
    std::function<void(const std::string& origin)> onListening;
    const std::atomic<bool>* stop = nullptr;  // polled; null: serve forever
    // Limits: connections open at once (beyond, new ones wait in the kernel's queue), the
    // time a connection has to send a complete request (from its opening, or from the end
    // of the previous answer on a kept-alive connection), and the time it has to read an
    // answer. A connection past either time is closed.
    std::size_t maxConnections = 512;
    int requestTimeoutMs = 10000;
    int answerTimeoutMs = 60000;
};

// Serves until `stop` turns true. Returns 0, or a non-zero status after writing a
// message to `error` when the socket cannot be bound.
int serveLoopback(const AssetTable& table, const ServeOptions& options, std::string& error);

// The same, from whatever table `current` gives at each request: a table read from a packed
// image can be replaced while the server runs (a rebuilt preview), and a request in flight
// keeps the table it started with. `current` is called from any connection's thread.
using TableSource = std::function<std::shared_ptr<const AssetTable>()>;
int serveLoopback(TableSource current, const ServeOptions& options, std::string& error);

// A TableSource over a packed image file that reads the file again whenever its size or
// modification time changes (looked at no more than every quarter of a second). A file that
// cannot be read, or is not a table, leaves the last good table in place and is reported
// through `onReload` ("" for a successful reload, else why). Null when the first reading
// fails, having said why in `error`.
TableSource reloadingImage(std::string path, std::function<void(const std::string& problem)> onReload,
                           std::string& error);

// One HTTP/1.1 exchange over already-read request text: exposed for tests. Returns the
// bytes to send and whether the connection stays open.
std::string httpResponse(std::string_view requestHead, const AssetTable& table, const SchemeSettings& settings,
                         RandomSource& random, bool& keepAlive);

}  // namespace quorix::shell
