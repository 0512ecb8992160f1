/*
 * Reads directories and file attributes through Win32 and turns them into names, stamps and
 * yes-or-no answers. File listings go through one walk that passes the kept entries to a callback,
 * while the listing of subfolders runs its own search because it keeps what that walk drops.
 * Stamps are built by one helper whether they come from a directory entry or from a query of a
 * single path, so both kinds can be compared. Nothing is kept between calls, and running out of
 * memory while entries are gathered ends in an empty or absent result instead of an exception.
 */
#include "src/win/files/folder_scan.h"

#include <windows.h>

#include <new>
#include <string_view>

#include "lx/core/files/path_helpers.h"

namespace lx::win {
namespace {

// One of these bits is enough to drop an entry. The directory bit also removes the "." and ".."
// entries, so the file walk needs no test by name.
constexpr DWORD skipped_attributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;

// A separator is added only where none ends the path: "D:\a" gives "D:\a\*", "D:\" gives "D:\*",
// and an empty folder gives ".\*". The empty case must be replaced first, since back() needs at
// least one character.
std::wstring search_pattern(const std::wstring& folder) {
    std::wstring pattern = folder.empty() ? std::wstring(L".") : folder;
    if (pattern.back() != L'\\' && pattern.back() != L'/') pattern.push_back(L'\\');
    pattern.push_back(L'*');
    return pattern;
}

// The attributes of `path`, or INVALID_FILE_ATTRIBUTES.
DWORD attributes_of(const std::wstring& path) {
    return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
}

// The cast comes before the shift because a 32-bit value cannot be shifted by 32. High 1 and low 5
// give 4294967301.
std::uint64_t join64(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

lx::core::FileStamp stamp_of(DWORD size_high, DWORD size_low, const FILETIME& written) {
    return {join64(size_high, size_low), join64(written.dwHighDateTime, written.dwLowDateTime)};
}

// Calls `take` with each entry the listing keeps. False when the folder could not be read; an
// empty drive root, which has no "." entry, reads as empty.
template <class Take>
bool walk_directory(const std::wstring& folder, Take take) {
    WIN32_FIND_DATAW entry;
    // The basic information class skips the short 8.3 names, and large fetches read the directory
    // in fewer, bigger calls.
    const HANDLE search = FindFirstFileExW(search_pattern(folder).c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // A search that matches nothing counts as a folder read with no entries. Other errors, such as
    // a path that does not exist, return false.
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    try {
        do {
            if ((entry.dwFileAttributes & skipped_attributes) == 0) take(entry);
        } while (FindNextFileW(search, &entry));
    } catch (const std::bad_alloc&) {
        // The handle has no owner that would close it during unwinding, so it is closed here
        // before the callers handle the exception.
        FindClose(search);
        throw;
    }
    FindClose(search);
    return true;
}

}  // namespace

std::vector<std::wstring> list_directory(const std::wstring& folder) {
    std::vector<std::wstring> names;
    try {
        // The walk's result is dropped, so an unreadable folder and an empty one look the same
        // here; list_files tells them apart.
        walk_directory(folder, [&](const WIN32_FIND_DATAW& entry) { names.emplace_back(entry.cFileName); });
    } catch (const std::bad_alloc&) {
        names = {};  // a folder too large for the memory there is lists as empty
    }
    return names;
}

std::optional<std::vector<lx::core::ListedFile>> list_files(const std::wstring& folder) {
    std::vector<lx::core::ListedFile> files;
    try {
        const bool read = walk_directory(folder, [&](const WIN32_FIND_DATAW& entry) {
            files.push_back({entry.cFileName, stamp_of(entry.nFileSizeHigh, entry.nFileSizeLow, entry.ftLastWriteTime)});
        });
        if (!read) return std::nullopt;
    } catch (const std::bad_alloc&) {
        // The entries gathered so far are thrown away: a partial list would look as if the
        // remaining files were gone.
        return std::nullopt;
    }
    return files;
}

std::vector<std::wstring> list_folders(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    // Only the directory is read; FindExSearchLimitToDirectories is a hint some file systems ignore,
    // so the attributes still decide.
    const HANDLE search = FindFirstFileExW(search_pattern(folder).c_str(), FindExInfoBasic, &entry,
                                           FindExSearchLimitToDirectories, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return names;
    try {
        do {
            const std::wstring_view name = entry.cFileName;
            // "." and ".." carry the directory attribute themselves, so only their names can keep
            // them out.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
                (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0 || name == L"." ||
                name == L"..") {
                continue;
            }
            names.emplace_back(name);
        } while (FindNextFileW(search, &entry));
    } catch (const std::bad_alloc&) {
        names = {};
    }
    FindClose(search);
    return names;
}

PathAttributes read_attributes(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return {};
    // A folder keeps an all-zero stamp, although the system reports a write time for it as well.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {true, true, {}};
    return {true, false, stamp_of(data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime)};
}

std::optional<lx::core::FileStamp> read_stamp(const std::wstring& folder, const std::wstring& name) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(lx::core::join_path(folder, name).c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    // The same mask as in the walk, so a file that has become hidden gives no stamp, just as it
    // would drop out of a listing.
    if ((data.dwFileAttributes & skipped_attributes) != 0) return std::nullopt;
    return stamp_of(data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
}

bool is_file(const std::wstring& path) {
    const DWORD attributes = attributes_of(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool is_directory(const std::wstring& path) {
    const DWORD attributes = attributes_of(path);
    // The failure value has all its bits set, the directory bit among them, so without the first
    // test a missing path would pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace lx::win
