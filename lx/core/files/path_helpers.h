#pragma once
// Splitting and joining Windows paths as plain text; both "\" and "/" count as separators.
// Nothing here touches the file system.

#include <string>
#include <string_view>

namespace lx::core {

// The part after the last separator, or the whole path when there is none.
std::wstring file_name(std::wstring_view path);

// The folder holding `path`: empty when there is no separator, "\" for a path directly under the
// root, and a drive root keeps its separator (C:\x.jpg gives C:\).
std::wstring parent_folder(std::wstring_view path);

// `name` inside `folder`; a "\" is put between them unless the folder is empty or already ends in
// a separator.
std::wstring join_path(std::wstring_view folder, std::wstring_view name);

}  // namespace lx::core
