// The ZIP container: writers, the reader, and the safe base name of a user's file.
#pragma once

#include "flate.h"

#include <string>
#include <string_view>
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

// The office packages' writer: the same layout, an entry deflated only when it is longer
// than 96 bytes and its deflated form is strictly shorter.
Bytes writeZip(const std::vector<ZipEntry>& entries);

// The same archive with every entry stored as it is, for contents that are already
// compressed (PNG, JPEG, ICO…): deflating them again would only cost time.
Bytes storedZip(const std::vector<ZipEntry>& entries);

// Bounds on what an archive may unpack to: a few kilobytes of deflate can claim gigabytes.
struct ZipReadLimits {
    std::size_t entry = std::size_t{256} << 20;  // one entry, inflated: 256 MiB
    std::size_t total = std::size_t{512} << 20;  // all entries together: 512 MiB
};

// Reads an archive: the entries that hold data (folders skipped), in the order of the central
// directory, which is authoritative (local headers may defer their sizes to a data descriptor);
// a later entry of the same name replaces the earlier one in place. Stored and deflated
// entries are read; every entry's CRC-32 is checked.
//
// Safe for untrusted input: every offset and length is checked against the file, and a bad
// archive gives an engine::EngineError whose code is one of
//   zipTooSmall, notZip, zip64Unsupported, emptyArchive (no values);
//   archiveEntryUnreadable {name}: data outside the file, damaged deflate, encrypted entry;
//   compressionUnsupported {name, method};
//   archiveTropVolumineuse {name, limite}: an entry, or the whole, would inflate beyond
//     `limits` (a decompression bomb), refused before the memory is spent;
//   crcIncorrect {name}: the data does not match its CRC-32;
//   nomEntreeDangereux {name}: a name that could reach outside a folder it is unpacked into
//     (a ".." segment, an absolute path or a drive letter) or holds a control character.
// The entries of a directory that announces more than it holds are those it holds.
std::vector<ZipEntry> readZip(ByteView archive, const ZipReadLimits& limits = {});

// Whether an entry's name may be used as a path below a folder: relative, no "." or ".."
// segment, no empty segment, no control character; "/" and "\" both separate folders.
bool isSafeEntryName(std::string_view name);

// A file name fit to build a produced file's name: the last extension dropped, each run
// of \ / : * ? " < > | replaced by "_", cut to 80 characters (never inside a UTF-8
// sequence); "document" when nothing is left.
std::string baseName(const std::string& fileName);

}  // namespace quorix::core
