#include "lx/core/files/listed_order.h"

#include <algorithm>
#include <utility>

#include "lx/core/files/format_table.h"
#include "lx/core/files/natural_sort.h"
#include "lx/core/files/raw_pairs.h"

namespace lx::core {

std::vector<ListedFile> pictures_in_order(std::vector<ListedFile> files) {
    // The fast sort orders names alone; each name's stamp follows it through the order's positions.
    std::vector<std::wstring> names;
    std::vector<FileStamp> stamps;
    names.reserve(files.size());
    stamps.reserve(files.size());
    for (ListedFile& file : files) {
        if (!is_listed_path(file.name)) continue;
        names.push_back(std::move(file.name));
        stamps.push_back(file.stamp);
    }
    files.clear();
    // The list's index is 32 bits wide: a folder beyond that is cut, as the list cuts it.
    constexpr std::size_t limit = 0x7FFFFFFF;
    if (names.size() > limit) {
        names.resize(limit);
        stamps.resize(limit);
    }
    const std::vector<std::uint32_t> order = natural_order_of(names);
    std::vector<ListedFile> ordered;
    ordered.reserve(order.size());
    for (const std::uint32_t at : order) ordered.push_back({std::move(names[at]), stamps[at]});
    return join_pairs(std::move(ordered));
}

bool listing_holds_raw(const std::vector<ListedFile>& files) {
    return std::any_of(files.begin(), files.end(), [](const ListedFile& f) {
        return !f.companion.empty() || pair_role(f.name) == PairRole::raw;
    });
}

}  // namespace lx::core
