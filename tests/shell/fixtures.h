// Small in-memory asset tables for the shell tests.
#pragma once

#include "asset_table.h"
#include "pack.h"

#include <string>
#include <vector>

namespace quorix::test {

// An image packed from `files` (low quality, one thread: fast and deterministic), kept
// alive with the table read from it.
struct TableFixture {
    std::string image;
    shell::AssetTable table;

    explicit TableFixture(const std::vector<pack::SiteFile>& files) {
        pack::PackOptions options;
        options.quality = 1;
        options.threads = 1;
        image = pack::packImage(files, options);
        table = *shell::AssetTable::fromImage(image);
    }
};

inline pack::SiteFile file(std::string key, std::string bytes, bool scriptModule = false) {
    return pack::SiteFile{std::move(key), std::move(bytes), scriptModule};
}

}  // namespace quorix::test
