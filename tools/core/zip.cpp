// Placeholder until the archive writer lands.
#include "zip.h"
namespace quorix::core {
Bytes makeZip(const std::vector<ZipEntry>&) { throw FlateError("zip: not built yet"); }
std::string baseName(const std::string&) { return "document"; }
}  // namespace quorix::core
