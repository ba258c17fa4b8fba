#include "security.h"

#include <cctype>

#ifndef QUORIX_ACCOUNT_ORIGIN
#define QUORIX_ACCOUNT_ORIGIN "https://compte.quorix.app"
#endif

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

std::vector<DirectiveRow> directiveRows() {
    const std::string account(accountServiceOrigin());
    // The desktop webview compiles WebAssembly itself (hence 'wasm-unsafe-eval') and
    // starts workers from blob: URLs; the public site does neither. The desktop has no
    // native-call channel: the shell reaches the page by running script in it, so
    // connect-src needs nothing beyond the site and the account service.
    return {
        {"default-src", {"'self'"}, {"'self'"}},
        {"script-src", {"'self'", "'wasm-unsafe-eval'"}, {"'self'"}},
        {"style-src", {"'self'", "'unsafe-inline'"}, {"'self'", "'unsafe-inline'"}},
        {"img-src", {"'self'", "data:", "blob:"}, {"'self'", "data:", "blob:"}},
        {"font-src", {"'self'"}, {"'self'"}},
        {"media-src", {"'self'", "blob:"}, {"'self'", "blob:"}},
        {"connect-src", {"'self'", account}, {"'self'", account}},
        {"worker-src", {"'self'", "blob:"}, {"'self'"}},
        {"object-src", {"'none'"}, {"'none'"}},
        {"base-uri", {"'none'"}, {"'none'"}},
        {"form-action", {"'none'"}, {"'none'"}},
        {"frame-ancestors", {"'none'"}, {"'none'"}},
        {"manifest-src", {}, {"'self'"}, false, true},
    };
}

}  // namespace

std::string_view accountServiceOrigin() { return QUORIX_ACCOUNT_ORIGIN; }

PolicyDirectives desktopPolicy() {
    PolicyDirectives out;
    for (auto& row : directiveRows())
        if (row.inDesktop) out.emplace_back(std::string(row.name), row.desktop);
    return out;
}

PolicyDirectives webPolicy() {
    // The web host's order puts worker-src and manifest-src last; order carries no
    // meaning in a policy, but a stable text keeps "/_headers" diffable.
    PolicyDirectives out;
    for (auto& row : directiveRows())
        if (row.inWeb && row.name != "worker-src" && row.name != "manifest-src")
            out.emplace_back(std::string(row.name), row.web);
    for (auto& row : directiveRows())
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

std::string webHostRules() {
    const std::string longCache = "cache-control: public, max-age=31536000, immutable";
    std::string out;
    out += "# Generated from the site's security source (shell/security.cpp): do not edit by hand.\n";
    out += "# The desktop shell, the development server and this file all take their policy from\n";
    out += "# that one source, so a difference cannot surface only in production.\n";
    out += "/*\n";
    out += "  content-security-policy: " + serializePolicy(webPolicy()) + "\n";
    out += "  x-content-type-options: nosniff\n";
    out += "  referrer-policy: no-referrer\n";
    out += "  permissions-policy: geolocation=(), camera=(), microphone=(), payment=(), usb=(), interest-cohort=()\n";
    out += "  cross-origin-opener-policy: same-origin\n";
    out += "  cache-control: public, max-age=0, must-revalidate, stale-while-revalidate=604800\n";
    for (const char* prefix : {"/vendor/*", "/icons/*"}) {
        out += prefix;
        out += "\n  ! cache-control\n  " + longCache + "\n";
    }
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
