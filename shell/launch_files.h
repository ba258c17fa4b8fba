// Launch files: which command-line items are handed to the page, and how.
//
// The opened-files event is the shell's one message to the page:
//   name    "quorix://fichiers-ouverts"
//   detail  a JSON array of the kept paths, in command-line order, duplicates kept:
//           ["a.pdf","/home/user/notes.csv"]; the shell's own arguments exactly as typed,
//           a later launch's made absolute against the folder it was started in
// It is dispatched on `window` as a CustomEvent whose `detail` is that array, to the
// listeners registered at that moment. Nothing is stored: a page that is not yet
// listening misses it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::shell {

inline constexpr std::string_view kOpenedFilesEvent = "quorix://fichiers-ouverts";

// Keeps the items after the first that do not begin with "-" and name an existing
// regular file (links followed, relative paths tested against this process's working
// directory). Items that are not valid UTF-8 are dropped: the payload is JSON text.
std::vector<std::string> launchFiles(const std::vector<std::string>& argv);

// A later launch's arguments as the running instance must read them: each relative path
// joined to the folder that launch was started in (`cwd`, when it is an absolute path), so
// the file forwarded is the one the user named there, not one of the same name where the
// first instance runs; its forwarded path is then absolute. The program path, options
// (items beginning with "-") and absolute paths are left as they are.
std::vector<std::string> resolveHandedOver(const std::vector<std::string>& argv, const std::string& cwd);

// The event payload for `paths`: a JSON array of strings, "," between items, no spaces.
std::string jsonStringArray(const std::vector<std::string>& paths);

// `forward launch files`: filters `argv` and, when anything is kept, calls `emit` with
// the event name and the payload. Returns the payload that was emitted, if any.
std::optional<std::string> forwardLaunchFiles(const std::vector<std::string>& argv,
                                              const std::function<void(std::string_view, const std::string&)>& emit);

}  // namespace quorix::shell
