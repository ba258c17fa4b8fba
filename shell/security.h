// The one source of the site's security headers.
//
// The desktop policy (sent by the app scheme with every page) and the web-host rules
// file "/_headers" (used when the same site is published as a static web site) are
// both written from the tables in security.cpp, so the two cannot drift apart: a
// change to a directive is made once, here, and both outputs follow.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorix::shell {

// Tokens the page generator writes as the nonce attribute of inline elements; the app
// scheme replaces each occurrence with a fresh nonce. They hold "<" and ">", which the
// generator escapes in every text and attribute it writes (and as \u003c inside inline
// JSON), so they cannot occur in page content.
inline constexpr std::string_view kStyleNoncePlaceholder = "<quorix-style-nonce>";
inline constexpr std::string_view kScriptNoncePlaceholder = "<quorix-script-nonce>";

// A policy as directives in order, each with its ordered sources.
using PolicyDirectives = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The inline elements of the published pages, each as a source expression
// "'sha256-<Base64 of the digest>'": a static web host sends one policy for every page
// and draws no nonce, so what the pages hold inline is allowed by its digest. The page
// generator computes them from what it writes (the speculation rules, the style sheet);
// JSON-LD blocks are data, never run, and need none.
struct InlineHashes {
    std::vector<std::string> scripts;
    std::vector<std::string> styles;
};

// The desktop policy: every page of the app scheme (and of the loopback server) is
// sent this policy plus its nonces and script hashes.
PolicyDirectives desktopPolicy();

// The policy of the public web site, attached by the web host to every path. The
// engines are WebAssembly there too (hence 'wasm-unsafe-eval').
PolicyDirectives webPolicy(const InlineHashes& inline_ = {});

// Joins directives as a header value: "name src src; name src".
std::string serializePolicy(const PolicyDirectives& policy);

// Parses a header value back into directives (split on ";" then on white space).
// Empty directives are dropped; a repeated directive keeps its first occurrence,
// as browsers do.
PolicyDirectives parsePolicy(std::string_view text);

// The full text of "/_headers". `scripts` are the site's script paths that have no
// extension (the pages ask for "/tools/_ui", "/sw", "/recherche/fr"): a web host cannot
// tell their type from their name, so each gets a rule naming it text/javascript (module
// scripts are refused under any other type).
std::string webHostRules(const InlineHashes& inline_ = {}, const std::vector<std::string>& scripts = {});

// Headers sent with every answer of the app scheme and of the loopback server, beside
// the policy of pages: no type sniffing, no referrer.
const std::vector<std::pair<std::string, std::string>>& commonHeaders();

}  // namespace quorix::shell
