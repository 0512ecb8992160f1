/*
 * Splitting turns on the position of the last separator and joining on the folder's last
 * character; the results are new strings that own their text.
 */
#include "lx/core/files/path_helpers.h"

namespace lx::core {
namespace {

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring_view::size_type last_separator(std::wstring_view path) {
    return path.find_last_of(L"\\/");
}

}  // namespace

std::wstring file_name(std::wstring_view path) {
    const auto p = last_separator(path);
    // A path that ends in a separator gives an empty name.
    return std::wstring(p == std::wstring_view::npos ? path : path.substr(p + 1));
}

std::wstring parent_folder(std::wstring_view path) {
    const auto p = last_separator(path);
    if (p == std::wstring_view::npos) return {};
    if (p == 0) return std::wstring(path.substr(0, 1));
    // For C:\x.jpg p is 2 and three characters are kept, since C: without its separator means the
    // current folder on that drive.
    if (p == 2 && path[1] == L':') return std::wstring(path.substr(0, 3));
    return std::wstring(path.substr(0, p));
}

std::wstring join_path(std::wstring_view folder, std::wstring_view name) {
    std::wstring joined;
    joined.reserve(folder.size() + 1 + name.size());
    joined.append(folder);
    if (!folder.empty() && !is_separator(folder.back())) joined.push_back(L'\\');
    joined.append(name);
    return joined;
}

}  // namespace lx::core
