/*
 * Finds, reads and replaces the settings file on disk, leaving its syntax to parse_settings and
 * format_settings. Reading answers each failure with the built-in values, so a caller gets usable
 * settings without checking for errors. Writing goes through a temporary file that is written,
 * flushed, closed and then moved over the old one, in that order. The writer is passed in as a
 * function, so the file steps work the same with a different one.
 */
#include "src/app/settings_file_win.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace lx::app {
namespace {

constexpr std::uint64_t kLargestSettingsFile = 65536;

// Closes the handle when it leaves scope, on every road out.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (valid()) CloseHandle(handle_);
    }
    // Copying is forbidden because two owners would close the same handle twice.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null.
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

std::wstring settings_path() {
    // The buffer doubles from MAX_PATH (260) through 520, 1040 and so on; once it has reached this
    // size and the name still does not fit, the search gives up.
    constexpr DWORD kLargestPath = 32768;
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        // A result that fills the buffer may be a cut name: try again with a larger buffer.
        if (length < name.size() - 1) {
            name.resize(length);
            break;
        }
        if (name.size() >= kLargestPath) return {};
        name.resize(name.size() * 2);
    }
    const std::size_t separator = name.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return L"vesk.ini";
    return name.substr(0, separator + 1) + L"vesk.ini";
}

Settings read_settings_file(const std::wstring& path) {
    if (path.empty()) return {};
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return {};
    LARGE_INTEGER size{};
    // The size is checked before the allocation, which bounds the memory used and makes the later
    // cast to DWORD lossless.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > kLargestSettingsFile) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
        return {};
    }
    // Fewer bytes than announced may arrive; without this the rest would reach the parser as zero
    // bytes.
    bytes.resize(read);
    return parse_settings(bytes);
}

bool write_whole(HANDLE file, std::string_view bytes) {
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool write_settings_file(const std::wstring& path, const Settings& settings, SettingsWriter writer) {
    if (path.empty()) return false;
    const std::string text = format_settings(settings);
    const std::wstring temporary = path + L".new";
    bool written = false;
    {
        FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return false;
        // The flush comes before the replacement, so the new contents are handed to the disk
        // before they take the old file's name.
        written = writer(file.get(), text) && FlushFileBuffers(file.get());
    }
    if (written &&
        MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    // Reached when the write, the flush or the move failed; the file at `path` is untouched and
    // the leftover is removed.
    DeleteFileW(temporary.c_str());
    return false;
}

Settings read_settings() { return read_settings_file(settings_path()); }

bool write_settings(const Settings& settings) {
    return write_settings_file(settings_path(), settings);
}

}  // namespace lx::app
