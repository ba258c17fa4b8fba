// A small ZIP archive writer and the safe base name of a user's file.
#pragma once

#include "flate.h"

#include <string>
#include <vector>

namespace quorix::core {

struct ZipEntry {
    std::string name;  // UTF-8, "/" between folders
    Bytes data;
};

// One archive, entries in order. An entry longer than 64 bytes is deflated and kept
// compressed only when that makes it strictly shorter; otherwise it is stored.
// Every entry is dated 1980-01-01 00:00 (so the same contents give the same archive); names
// are flagged UTF-8; no ZIP64 (callers stay under 4 GiB).
// Beyond those bounds (65535 entries, names of 65535 bytes, 4 GiB in all) it throws
// std::length_error instead of writing a wrapped-around directory.
Bytes makeZip(const std::vector<ZipEntry>& entries);

// The same archive with every entry stored as it is, for contents that are already
// compressed (PNG, JPEG, ICO…): deflating them again would only cost time.
Bytes storedZip(const std::vector<ZipEntry>& entries);

// A file name fit to build a produced file's name: the last extension dropped, each run
// of \ / : * ? " < > | replaced by "_", cut to 80 characters (never inside a UTF-8
// sequence); "document" when nothing is left.
std::string baseName(const std::string& fileName);

}  // namespace quorix::core
