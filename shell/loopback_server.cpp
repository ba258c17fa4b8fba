#include "loopback_server.h"
#include "security.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <algorithm>
#include <thread>

namespace quorix::shell {

namespace {

// Tested after a read, and only while the buffered input holds no empty line, so the buffer can
// pass this size by a chunk before the 431 reply is made.
constexpr std::size_t kMaxHead = 64 * 1024;

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string statusLine(int status) {
    switch (status) {
        case 200: return "200 OK";
        case 400: return "400 Bad Request";
        case 405: return "405 Method Not Allowed";
        case 431: return "431 Request Header Fields Too Large";
        case 500: return "500 Internal Server Error";
        default: return std::to_string(status) + " Service Unavailable";
    }
}

// `extra` goes in unchecked among the headers, so it must be empty or whole header lines, each
// with its own CRLF.
std::string plain(int status, std::string_view text, bool keepAlive, std::string_view extra = {}) {
    std::string out = "HTTP/1.1 " + statusLine(status) + "\r\nContent-Type: text/plain; charset=utf-8\r\n";
    for (const auto& [name, value] : commonHeaders()) out += name + ": " + value + "\r\n";
    out += extra;
    out += "Content-Length: " + std::to_string(text.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    out += text;
    return out;
}

}  // namespace

std::string httpResponse(std::string_view head, const AssetTable& table, const SchemeSettings& settings,
                         RandomSource& random, bool& keepAlive) {
    const auto lineEnd = head.find("\r\n");
    // Without a CRLF, lineEnd is npos and the whole head is taken as the request line.
    const std::string_view requestLine = head.substr(0, lineEnd);
    const auto sp1 = requestLine.find(' ');
    // The target is what lies between the first and the last space, so "GET /a b HTTP/1.1" yields
    // "/a b". A line with a single space, such as "GET /", has sp1 equal to sp2 and is refused.
    const auto sp2 = requestLine.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 == sp1) {
        keepAlive = false;
        return plain(400, "Malformed request line.\n", false);
    }
    const std::string_view method = requestLine.substr(0, sp1);
    const std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = requestLine.substr(sp2 + 1);
    // HTTP/1.1 connections persist by default and other versions close; a Connection header read
    // below can reverse either. If several carry a recognised value, the last one wins.
    keepAlive = version == "HTTP/1.1";
    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 2);
    while (!rest.empty()) {
        const auto e = rest.find("\r\n");
        const std::string_view line = rest.substr(0, e);
        rest = e == std::string_view::npos ? std::string_view{} : rest.substr(e + 2);
        const auto colon = line.find(':');
        // The empty line that ends the head also lands here and is skipped.
        if (colon == std::string_view::npos) continue;
        if (lower(trim(line.substr(0, colon))) == "connection") {
            const std::string value = lower(trim(line.substr(colon + 1)));
            if (value == "close") keepAlive = false;
            if (value == "keep-alive") keepAlive = true;
        }
    }
    if (method != "GET" && method != "HEAD")
        return plain(405, "Only GET and HEAD are served.\n", keepAlive, "Allow: GET, HEAD\r\n");
    // Accepts a path or a full URL that begins with this server's origin. Forms such as "*" get a
    // 400 and end the connection.
    if (target.empty() || (target.front() != '/' && target.rfind(settings.origin, 0) != 0)) {
        keepAlive = false;
        return plain(400, "Unsupported request target.\n", false);
    }
    const std::string url = target.front() == '/' ? settings.origin + std::string(target) : std::string(target);
    const Response r = answerRequest(url, table, settings, random);
    std::string out = "HTTP/1.1 " + statusLine(r.status) + "\r\n";
    for (const auto& [name, value] : r.headers) out += name + ": " + value + "\r\n";
    // HEAD announces the length that GET would send, though its body is left out below.
    out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (method == "GET") out += r.body;
    return out;
}

int serveLoopback(const AssetTable& table, const ServeOptions& options, std::string& error) {
    // The table outlives the server: a non-owning pointer is enough.
    const std::shared_ptr<const AssetTable> fixed(&table, [](const AssetTable*) {});
    return serveLoopback([fixed] { return fixed; }, options, error);
}

TableSource reloadingImage(std::string path, std::function<void(const std::string&)> onReload, std::string& error) {
    struct Image {
        std::string bytes;
        std::optional<AssetTable> table;
    };
    // The table of an image lives as long as anyone holds it: its bytes go with it.
    auto read = [](const std::string& file, std::string& why) -> std::shared_ptr<const AssetTable> {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        auto image = std::make_shared<Image>();
        image->bytes = bytes.str();
        // The bytes are already in their final place inside the shared Image when the table is
        // parsed from them.
        image->table = AssetTable::fromImage(image->bytes);
        // An image without "/index.html" is refused like one that cannot be opened or parsed.
        if (!in || !image->table || !image->table->find("/index.html")) {
            why = "« " + file + " » n'est pas une table de ressources lisible.";
            return nullptr;
        }
        // Aliasing constructor: the pointer leads to the table but shares ownership of the whole
        // Image, so a reply in progress keeps its image after a reload.
        return std::shared_ptr<const AssetTable>(image, &*image->table);
    };
    auto stamp = [](const std::string& file) {
        struct stat st{};
        // A missing file gets the stamp -1, -1, which no real file's size can match, so both its
        // disappearance and its return count as changes.
        if (::stat(file.c_str(), &st) != 0) return std::pair<long long, long long>{-1, -1};
        return std::pair<long long, long long>{st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    };
    struct State {
        std::mutex lock;
        std::shared_ptr<const AssetTable> table;
        std::pair<long long, long long> seen;
        std::chrono::steady_clock::time_point looked;
    };
    auto state = std::make_shared<State>();
    // The stamp is taken before the read. A file replaced in between then differs from `seen` at
    // the next check and is read again; the reverse order would miss that change.
    state->seen = stamp(path);
    state->table = read(path, error);
    // The first image must load: the caller gets an empty source and the reason in `error`. Later
    // failures keep the old table instead.
    if (!state->table) return nullptr;
    state->looked = std::chrono::steady_clock::now();
    return [state, path, onReload, read, stamp] {
        // Held during the reread and the onReload call as well, so onReload must not call this
        // source: the mutex is not recursive.
        std::lock_guard<std::mutex> hold(state->lock);
        const auto now = std::chrono::steady_clock::now();
        // Limits stat calls to one per 250 ms, however many requests ask for the table.
        if (now - state->looked >= std::chrono::milliseconds(250)) {
            state->looked = now;
            if (const auto s = stamp(path); s != state->seen) {
                // Recorded even if the read then fails, so a bad image is reported once and not
                // tried again until the file changes.
                state->seen = s;
                std::string why;
                if (auto fresh = read(path, why)) state->table = std::move(fresh);
                // `why` is empty after a successful reload and holds the reason after a failed
                // one.
                if (onReload) onReload(why);
            }
        }
        return state->table;
    };
}

int serveLoopback(TableSource current, const ServeOptions& options, std::string& error) {
    // Non-blocking, so that the accept loop ends with EAGAIN once the queue is empty instead of
    // stalling every connection.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return 1;
    }
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(options.port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 128) != 0) {
        error = "127.0.0.1:" + std::to_string(options.port) + ": " + std::strerror(errno);
        ::close(fd);
        return 1;
    }
    // Reads back the bound port: with options.port 0 the kernel picks one, and the origin must
    // carry the real number.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    SchemeSettings settings{"http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)), options.policy};
    if (options.onListening) options.onListening(settings.origin);

    // One thread, one poll over every connection: each is a few kilobytes of state, so an
    // idle or slow client costs no thread, and none can hold the others. A connection that
    // sends no complete request within the time allowed, or takes too long to read its
    // answer, is closed; past the cap, new connections wait in the kernel's queue; when the
    // process runs out of descriptors, accepting pauses and the connections in hand go on.
    using Clock = std::chrono::steady_clock;
    // While `out` is empty the connection is reading; otherwise it is sending, with `sent` bytes
    // already gone. The field order matters to the brace initialisation at accept.
    struct Connection {
        int fd;
        std::string in, out;
        std::size_t sent = 0;
        bool closeAfter = false;
        Clock::time_point deadline;
    };
    std::vector<Connection> conns;
    SystemRandom random;
    Clock::time_point acceptPausedUntil{};
    const auto requestTime = std::chrono::milliseconds(options.requestTimeoutMs);
    const auto answerTime = std::chrono::milliseconds(options.answerTimeoutMs);
    // `stop` is seen within about 100 ms even when nothing happens, thanks to the poll timeout.
    // Without a `stop` flag the loop has no end.
    while (!options.stop || !options.stop->load()) {
        const auto now = Clock::now();
        std::vector<pollfd> fds;
        const bool accepting = conns.size() < options.maxConnections && now >= acceptPausedUntil;
        // The listener stays in slot 0 even when not accepting, but asks for no events; a waiting
        // client would otherwise make poll return at once, turn after turn.
        fds.push_back({fd, short(accepting ? POLLIN : 0), 0});
        // No reading while an answer is pending, so pipelined requests are answered in order and a
        // client that does not read cannot pile up replies.
        for (const auto& c : conns) fds.push_back({c.fd, short(c.out.empty() ? POLLIN : POLLOUT), 0});
        ::poll(fds.data(), fds.size(), 100);
        const auto after = Clock::now();

        // Each connection: read what came, answer a complete request, write what is due.
        for (std::size_t k = 0; k < conns.size(); ++k) {
            Connection& c = conns[k];
            // Slot 0 is the listener, hence k + 1. This match holds only while `conns` keeps its
            // order and size, so dropped entries are just marked with fd -1 and erased after the
            // loop.
            const short ready = fds[k + 1].revents;
            bool drop = (ready & (POLLERR | POLLNVAL)) != 0;
            if (!drop && c.out.empty() && (ready & (POLLIN | POLLHUP))) {
                char chunk[16384];
                const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
                if (n > 0) c.in.append(chunk, std::size_t(n));
                else if (n == 0 || (errno != EAGAIN && errno != EINTR)) drop = true;
            }
            // Runs even when nothing was read this turn: a pipelined request may already be
            // waiting in `in`.
            if (!drop && c.out.empty()) {
                if (const auto end = c.in.find("\r\n\r\n"); end != std::string::npos) {
                    bool keepAlive = true;
                    // Asked for at each request, so a reloaded image takes effect on open
                    // connections too. The reply is a copy, so the table can be released after
                    // this block.
                    const std::shared_ptr<const AssetTable> table = current();
                    c.out = httpResponse(std::string_view(c.in).substr(0, end + 4), *table, settings, random, keepAlive);
                    // Requests carry no body that we accept (GET and HEAD only); anything
                    // after the head belongs to the next request on this connection.
                    c.in.erase(0, end + 4);
                    c.sent = 0;
                    c.closeAfter = !keepAlive;
                    c.deadline = after + answerTime;
                } else if (c.in.size() > kMaxHead) {
                    c.out = plain(431, "Request head too large.\n", false);
                    c.sent = 0;
                    c.closeAfter = true;
                    c.deadline = after + answerTime;
                }
            }
            // A fresh answer is tried at once, without waiting a turn for POLLOUT. If the socket
            // is full, EAGAIN leaves it for a later turn.
            if (!drop && !c.out.empty() && (ready & POLLOUT || c.sent == 0)) {
                // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; the
                // default SIGPIPE would end the process.
                const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
                if (n > 0) c.sent += std::size_t(n);
                else if (n < 0 && errno != EAGAIN && errno != EINTR) drop = true;
                if (!drop && c.sent == c.out.size()) {
                    c.out.clear();
                    c.sent = 0;
                    if (c.closeAfter) drop = true;
                    else c.deadline = after + requestTime;  // the next request has its own time
                }
            }
            // Received bytes do not move the deadline, so a client sending one byte at a time is
            // still cut off.
            if (!drop && after > c.deadline) drop = true;
            if (drop) {
                ::close(c.fd);
                c.fd = -1;
            }
        }
        conns.erase(std::remove_if(conns.begin(), conns.end(), [](const Connection& c) { return c.fd < 0; }), conns.end());

        // New connections, up to the cap.
        if (accepting && (fds[0].revents & POLLIN)) {
            while (conns.size() < options.maxConnections) {
                const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (client >= 0) {
                    conns.push_back({client, {}, {}, 0, false, after + requestTime});
                    continue;
                }
                // The refused client stays queued and keeps the listener readable, so without the
                // pause the loop would spin on the same error.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    acceptPausedUntil = after + std::chrono::milliseconds(100);
                break;  // EAGAIN: nothing more waits; anything else: try again next turn
            }
        }
    }
    // Answers still being sent at this point are cut short.
    for (const auto& c : conns) ::close(c.fd);
    ::close(fd);
    return 0;
}

}  // namespace quorix::shell
