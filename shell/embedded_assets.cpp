// The asset-table image linked into the executable (see assets_image.S).
#include "asset_table.h"

extern "C" const char quorix_assets_begin[];
extern "C" const char quorix_assets_end[];

namespace quorix::shell {

const AssetTable& embeddedAssets() {
    static const AssetTable table = [] {
        auto parsed = AssetTable::fromImage(
            std::string_view(quorix_assets_begin, std::size_t(quorix_assets_end - quorix_assets_begin)));
        return parsed ? std::move(*parsed) : AssetTable{};
    }();
    return table;
}

}  // namespace quorix::shell
