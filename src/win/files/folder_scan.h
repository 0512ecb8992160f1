#pragma once
// Reading a folder's file names and asking what a path is. Only the directory is read: no file is
// opened, so a folder of thousands of pictures lists quickly, and the format table then filters
// the names by extension.

#include <string>
#include <vector>

namespace lx::win {

// The names of the files in `folder` (the current directory when it is empty), in the order the
// system returns them. Hidden and system files and subfolders are left out. A folder that cannot
// be read, or whose names do not fit in memory, gives no names.
std::vector<std::wstring> list_directory(const std::wstring& folder);

// Neither is true for an empty path or one whose attributes cannot be read.
bool is_file(const std::wstring& path);
bool is_directory(const std::wstring& path);

}  // namespace lx::win
