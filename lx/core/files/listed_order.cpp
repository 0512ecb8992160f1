#include "lx/core/files/listed_order.h"

#include <unordered_map>
#include <utility>

#include "lx/core/files/format_table.h"
#include "lx/core/files/natural_sort.h"

namespace lx::core {

std::vector<ListedFile> pictures_in_order(std::vector<ListedFile> files) {
    // The fast sort orders names alone; a folder holds each name once, so the stamps are found
    // again by name.
    std::vector<std::wstring> names;
    names.reserve(files.size());
    std::unordered_map<std::wstring, FileStamp> stamps;
    stamps.reserve(files.size());
    for (ListedFile& file : files) {
        if (!is_listed_path(file.name)) continue;
        stamps.emplace(file.name, file.stamp);
        names.push_back(std::move(file.name));
    }
    files.clear();
    natural_sort(names);
    std::vector<ListedFile> ordered;
    ordered.reserve(names.size());
    for (std::wstring& name : names) {
        const FileStamp stamp = stamps[name];
        ordered.push_back({std::move(name), stamp});
    }
    return ordered;
}

}  // namespace lx::core
