#include "src/win/files/folder_scan.h"

#include <windows.h>

#include <new>

namespace lx::win {
namespace {

constexpr DWORD skipped_attributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;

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

}  // namespace

std::vector<std::wstring> list_directory(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    // The basic information class skips the short 8.3 names, and large fetches read the directory
    // in fewer, bigger calls.
    const HANDLE search = FindFirstFileExW(search_pattern(folder).c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return names;
    try {
        do {
            if ((entry.dwFileAttributes & skipped_attributes) == 0) names.emplace_back(entry.cFileName);
        } while (FindNextFileW(search, &entry));
    } catch (const std::bad_alloc&) {
        names = {};  // a folder too large for the memory there is lists as empty
    }
    FindClose(search);
    return names;
}

bool is_file(const std::wstring& path) {
    const DWORD attributes = attributes_of(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool is_directory(const std::wstring& path) {
    const DWORD attributes = attributes_of(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace lx::win
