#pragma once
// Reading a folder's file names and asking what a path is. Only the directory is read: no file is
// opened, so a folder of thousands of pictures lists quickly, and the format table then filters
// the names by extension.

#include <optional>
#include <string>
#include <vector>

#include "lx/core/files/folder_news.h"

namespace lx::win {

// The names of the files in `folder` (the current directory when it is empty), in the order the
// system returns them. Hidden and system files and subfolders are left out. A folder that cannot
// be read, or whose names do not fit in memory, gives no names.
std::vector<std::wstring> list_directory(const std::wstring& folder);

// The same files with their sizes and last-write times, which the directory's entries carry
// anyway. None when the folder cannot be read (gone, not a folder, no access) or its entries do
// not fit in memory: unlike an empty folder, the caller then knows it lost the folder.
std::optional<std::vector<lx::core::ListedFile>> list_files(const std::wstring& folder);

// The names of the folders in `folder`, hidden and system ones left out, in the order the system
// returns them; none when it cannot be read.
std::vector<std::wstring> list_folders(const std::wstring& folder);

// One attributes query of `path`: whether it is there, whether it is a folder, and a file's stamp as
// the folder's listing gives it (all zero for a folder, or for a path that cannot be read).
struct PathAttributes {
    bool exists = false;
    bool directory = false;
    lx::core::FileStamp stamp;
};
PathAttributes read_attributes(const std::wstring& path);
// The stamp of the file at `path`; all zero when it cannot be read.
inline lx::core::FileStamp file_stamp(const std::wstring& path) { return read_attributes(path).stamp; }

// The stamp of one file in `folder`; none when it cannot be read or is not a file the listing
// would give (a folder, a hidden or system file).
std::optional<lx::core::FileStamp> read_stamp(const std::wstring& folder, const std::wstring& name);

// Neither is true for an empty path or one whose attributes cannot be read.
bool is_file(const std::wstring& path);
bool is_directory(const std::wstring& path);

}  // namespace lx::win
