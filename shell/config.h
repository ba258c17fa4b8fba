// The shell's static configuration, compiled in. Nothing here is read at run time.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorix::shell::config {

inline constexpr std::string_view kProductName = "Quorix";
inline constexpr std::string_view kVersion = "1.0.1";
inline constexpr std::string_view kApplicationId = "app.quorix.desktop";
inline constexpr std::string_view kDescription = "Quorix pour ordinateur";
inline constexpr std::string_view kExecutable = "quorix-desktop";
inline constexpr std::string_view kAuthors = "L'équipe Quorix";

inline constexpr std::string_view kScheme = "quorix";
inline constexpr std::string_view kOrigin = "quorix://localhost";

// The one window.
inline constexpr std::string_view kWindowLabel = "main";
inline constexpr std::string_view kWindowPage = "index.html";
inline constexpr std::string_view kWindowTitle = "Quorix";
inline constexpr int kWidth = 1280, kHeight = 860;
inline constexpr int kMinWidth = 380, kMinHeight = 520;

inline constexpr std::string_view kLaunchFailure = "le lancement de Quorix a échoué";

// The window icon's size: 32 × 32 RGBA pixels (4,096 bytes), drawn from the site's
// application icon at start-up.
inline constexpr int kIconSize = 32;

}  // namespace quorix::shell::config
