/*
 * Filters command-line items down to openable files and sends them to the page as one JSON event.
 * forwardLaunchFiles runs the chain: launchFiles selects, jsonStringArray encodes, then the
 * caller's callback emits. Arguments from a later launch need resolveHandedOver first, because
 * launchFiles tests relative paths against this process's own working directory.
 */
#include "launch_files.h"

#include "utf8.h"

#include <sys/stat.h>

#include <cstdio>

namespace quorix::shell {

std::vector<std::string> launchFiles(const std::vector<std::string>& argv) {
    std::vector<std::string> kept;
    for (std::size_t i = 1; i < argv.size(); ++i) {
        const std::string& item = argv[i];
        if (item.empty() || item.front() == '-') continue;
        // A path that toValidUtf8 returns changed was not valid UTF-8.
        if (core::toValidUtf8(item) != item) continue;
        struct stat st {};
        // A failed stat, a folder or a device drops the item without any report.
        if (::stat(item.c_str(), &st) == 0 && S_ISREG(st.st_mode)) kept.push_back(item);
    }
    return kept;
}

std::vector<std::string> resolveHandedOver(const std::vector<std::string>& argv, const std::string& cwd) {
    std::vector<std::string> out = argv;
    if (cwd.empty() || cwd.front() != '/') return out;
    // Joins with exactly one slash: "/home/user" and "a.pdf" give "/home/user/a.pdf", while "/"
    // gives "/a.pdf".
    const std::string base = cwd.back() == '/' ? cwd : cwd + "/";
    for (std::size_t i = 1; i < out.size(); ++i)
        if (!out[i].empty() && out[i].front() != '-' && out[i].front() != '/') out[i] = base + out[i];
    return out;
}

std::string jsonStringArray(const std::vector<std::string>& paths) {
    std::string out = "[";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (const char ch : paths[i]) {
            // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative, pass the test below
            // 0x20 and get escaped; they are copied as they are.
            const auto c = static_cast<unsigned char>(ch);
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out += ch;
                    }
            }
        }
        out += '"';
    }
    out += ']';
    return out;
}

std::optional<std::string> forwardLaunchFiles(const std::vector<std::string>& argv,
                                              const std::function<void(std::string_view, const std::string&)>& emit) {
    const auto kept = launchFiles(argv);
    if (kept.empty()) return std::nullopt;
    std::string payload = jsonStringArray(kept);
    emit(kOpenedFilesEvent, payload);
    return payload;
}

}  // namespace quorix::shell
