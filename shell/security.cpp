#include "security.h"

#include <cctype>

namespace quorix::shell {

namespace {

// Directives that the desktop and the web site share, with the sources of each side.
// Where a side does not carry a directive its column is empty.
struct DirectiveRow {
    std::string_view name;
    std::vector<std::string> desktop;
    std::vector<std::string> web;
    bool inDesktop = true;
    bool inWeb = true;
};

std::vector<DirectiveRow> directiveRows(const InlineHashes& inline_) {
    // Both sides compile the engines' WebAssembly (hence 'wasm-unsafe-eval'). Inline
    // styles and scripts are allowed by the nonce the desktop draws for each answer, and on
    // the web, where nobody draws one, by the digests of what the pages hold: no side needs
    // 'unsafe-inline' (which a nonce or a digest would switch off anyway). Every worker is
    // a module of the site, and no page talks to another origin: the desktop has no
    // native-call channel (the shell reaches the page by running script in it).
    std::vector<std::string> webScripts = {"'self'", "'wasm-unsafe-eval'"};
    webScripts.insert(webScripts.end(), inline_.scripts.begin(), inline_.scripts.end());
    std::vector<std::string> webStyles = {"'self'"};
    webStyles.insert(webStyles.end(), inline_.styles.begin(), inline_.styles.end());
    return {
        {"default-src", {"'self'"}, {"'self'"}},
        {"script-src", {"'self'", "'wasm-unsafe-eval'"}, webScripts},
        {"style-src", {"'self'"}, webStyles},
        {"img-src", {"'self'", "data:", "blob:"}, {"'self'", "data:", "blob:"}},
        {"font-src", {"'self'"}, {"'self'"}},
        {"media-src", {"'self'", "blob:"}, {"'self'", "blob:"}},
        {"connect-src", {"'self'"}, {"'self'"}},
        {"worker-src", {"'self'"}, {"'self'"}},
        {"object-src", {"'none'"}, {"'none'"}},
        {"base-uri", {"'none'"}, {"'none'"}},
        {"form-action", {"'none'"}, {"'none'"}},
        {"frame-ancestors", {"'none'"}, {"'none'"}},
        {"manifest-src", {}, {"'self'"}, false, true},
    };
}

}  // namespace

PolicyDirectives desktopPolicy() {
    PolicyDirectives out;
    for (auto& row : directiveRows({}))
        if (row.inDesktop) out.emplace_back(std::string(row.name), row.desktop);
    return out;
}

PolicyDirectives webPolicy(const InlineHashes& inline_) {
    // The web host's order puts worker-src and manifest-src last; order carries no
    // meaning in a policy, but a stable text keeps "/_headers" diffable.
    PolicyDirectives out;
    const auto rows = directiveRows(inline_);
    for (auto& row : rows)
        if (row.inWeb && row.name != "worker-src" && row.name != "manifest-src")
            out.emplace_back(std::string(row.name), row.web);
    for (auto& row : rows)
        if (row.name == "worker-src" || row.name == "manifest-src")
            out.emplace_back(std::string(row.name), row.web);
    return out;
}

std::string serializePolicy(const PolicyDirectives& policy) {
    std::string out;
    for (const auto& [name, sources] : policy) {
        if (!out.empty()) out += "; ";
        out += name;
        for (const auto& s : sources) {
            out += ' ';
            out += s;
        }
    }
    return out;
}

PolicyDirectives parsePolicy(std::string_view text) {
    PolicyDirectives out;
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty()) {
        auto semi = text.find(';');
        std::string_view part = text.substr(0, semi);
        text = semi == std::string_view::npos ? std::string_view{} : text.substr(semi + 1);
        std::vector<std::string> tokens;
        std::size_t i = 0;
        while (i < part.size()) {
            while (i < part.size() && isSpace(part[i])) ++i;
            std::size_t start = i;
            while (i < part.size() && !isSpace(part[i])) ++i;
            if (i > start) tokens.emplace_back(part.substr(start, i - start));
        }
        if (tokens.empty()) continue;
        std::string name = tokens.front();
        bool seen = false;
        for (auto& d : out) seen = seen || d.first == name;
        if (seen) continue;
        tokens.erase(tokens.begin());
        out.emplace_back(std::move(name), std::move(tokens));
    }
    return out;
}

const std::vector<std::pair<std::string, std::string>>& commonHeaders() {
    static const std::vector<std::pair<std::string, std::string>> headers = {
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
    };
    return headers;
}

std::string webHostRules(const InlineHashes& inline_, const std::vector<std::string>& scripts) {
    const std::string longCache = "cache-control: public, max-age=31536000, immutable";
    std::string out;
    out += "# Generated from the site's security source (shell/security.cpp): do not edit by hand.\n";
    out += "# The desktop shell, the development server and this file all take their policy from\n";
    out += "# that one source, so a difference cannot surface only in production.\n";
    out += "/*\n";
    out += "  content-security-policy: " + serializePolicy(webPolicy(inline_)) + "\n";
    out += "  x-content-type-options: nosniff\n";
    out += "  referrer-policy: no-referrer\n";
    out += "  permissions-policy: geolocation=(), camera=(), microphone=(), payment=(), usb=(), interest-cohort=()\n";
    out += "  cross-origin-opener-policy: same-origin\n";
    out += "  cache-control: public, max-age=0, must-revalidate, stale-while-revalidate=604800\n";
    out += "/icons/*\n  ! cache-control\n  " + longCache + "\n";
    for (const auto& path : scripts) out += path + "\n  content-type: text/javascript\n";
    const PolicyDirectives worker = {{"default-src", {"'self'"}},
                                     {"script-src", {"'self'"}},
                                     {"connect-src", {"'self'"}},
                                     {"object-src", {"'none'"}}};
    out += "/sw\n";
    out += "  content-security-policy: " + serializePolicy(worker) + "\n";
    out += "  ! cache-control\n";
    out += "  cache-control: public, max-age=0, must-revalidate\n";
    return out;
}

}  // namespace quorix::shell
