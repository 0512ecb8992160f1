#pragma once
// Files the Windows tests write for themselves in the temporary folder.

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lx::test {

// A name in the temporary folder.
inline std::wstring temp_path(const std::wstring& name) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + name;
}

// An empty folder of its own in the temporary folder (its files from an earlier run deleted).
inline std::wstring fresh_folder(const std::wstring& name) {
    const std::wstring folder = lx::test::temp_path(name);
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Writes the bytes as the whole file, replacing any; false unless every byte was written.
inline bool write_file(const std::wstring& path, const void* data, std::size_t size) {
    const HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = size == 0 || (WriteFile(f, data, static_cast<DWORD>(size), &written, nullptr) && written == size);
    CloseHandle(f);
    return ok;
}

inline bool write_file(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
    return write_file(path, bytes.data(), bytes.size());
}

inline bool write_file(const std::wstring& path, std::string_view text) {
    return write_file(path, text.data(), text.size());
}

// The whole file's bytes; empty when it cannot be opened. Opened sharing reads and writes, so a file
// another program still holds can be read.
inline std::string file_bytes(const std::wstring& path) {
    const HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    std::string buffer(65536, '\0');
    DWORD got = 0;
    while (ReadFile(f, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0)
        bytes.append(buffer.data(), got);
    CloseHandle(f);
    return bytes;
}

}  // namespace lx::test
