#include "security.h"

#include <gtest/gtest.h>

namespace quorix::shell {
namespace {

TEST(Security, DesktopPolicy) {
    EXPECT_EQ(serializePolicy(desktopPolicy()),
              "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
              "img-src 'self' data: blob:; font-src 'self'; media-src 'self' blob:; "
              "connect-src 'self'; worker-src 'self'; object-src 'none'; "
              "base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
}

TEST(Security, WebHostRulesFile) {
    // Pinned in full: the public host reads this file literally.
    EXPECT_EQ(webHostRules({{"'sha256-S'"}, {"'sha256-C1'", "'sha256-C2'"}}),
              "# Generated from the site's security source (shell/security.cpp): do not edit by hand.\n"
              "# The desktop shell, the development server and this file all take their policy from\n"
              "# that one source, so a difference cannot surface only in production.\n"
              "/*\n"
              "  content-security-policy: default-src 'self'; script-src 'self' 'wasm-unsafe-eval' 'sha256-S'; "
              "style-src 'self' 'sha256-C1' 'sha256-C2'; img-src 'self' data: blob:; font-src 'self'; "
              "media-src 'self' blob:; connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; "
              "frame-ancestors 'none'; worker-src 'self'; manifest-src 'self'\n"
              "  x-content-type-options: nosniff\n"
              "  referrer-policy: no-referrer\n"
              "  permissions-policy: geolocation=(), camera=(), microphone=(), payment=(), usb=(), interest-cohort=()\n"
              "  cross-origin-opener-policy: same-origin\n"
              "  cache-control: public, max-age=0, must-revalidate, stale-while-revalidate=604800\n"
              "/icons/*\n"
              "  ! cache-control\n"
              "  cache-control: public, max-age=31536000, immutable\n"
              "/sw\n"
              "  content-security-policy: default-src 'self'; script-src 'self'; connect-src 'self'; object-src 'none'\n"
              "  ! cache-control\n"
              "  cache-control: public, max-age=0, must-revalidate\n");
}

TEST(Security, ParsePolicy) {
    const auto p = parsePolicy("  default-src 'self' ;\tscript-src a  b;;img-src;default-src x; ");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], (std::pair<std::string, std::vector<std::string>>{"default-src", {"'self'"}}));
    EXPECT_EQ(p[1].second, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(p[2].second.empty());
    EXPECT_EQ(parsePolicy(serializePolicy(desktopPolicy())), desktopPolicy());
}

}  // namespace
}  // namespace quorix::shell
