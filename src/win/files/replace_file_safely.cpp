#include "src/win/files/replace_file_safely.h"

#include "lx/core/files/path_helpers.h"

namespace lx::win {
namespace {

HRESULT last_error() {
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

// A name beside `path` that no other file has: "~<name>.<process>-<n>.vesk-tmp".
std::wstring temporary_name(const std::wstring& path, unsigned attempt) {
    const std::wstring folder = lx::core::parent_folder(path);
    const std::wstring name = L"~" + lx::core::file_name(path) + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64() % 100000) + std::to_wstring(attempt) + L".vesk-tmp";
    return lx::core::join_path(folder, name);
}

}  // namespace

HRESULT TemporaryWrite::write_and_flush(HANDLE file, std::span<const std::uint8_t> bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return last_error();
        if (written == 0) return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        done += written;
    }
    return FlushFileBuffers(file) ? S_OK : last_error();
}

BOOL TemporaryWrite::swap_in(const std::wstring& path, const std::wstring& temporary) const {
    return ReplaceFileW(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
}

HRESULT replace_file_safely(const std::wstring& path, std::span<const std::uint8_t> bytes, const TemporaryWrite& write) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return last_error();
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    }
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 8 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = temporary_name(path, attempt);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return last_error();
    }
    if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
    HRESULT result = write.write_and_flush(file, bytes);
    CloseHandle(file);
    bool keep_temporary = false;
    if (SUCCEEDED(result)) {
        // The temporary file's own attributes must not come along: the new file takes the old one's.
        SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        const BOOL swapped = exists ? write.swap_in(path, temporary)
                                    : MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
        if (!swapped) {
            const DWORD error = GetLastError();
            result = error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
            // ReplaceFileW without a backup can fail after the old file is gone, the new one still
            // under its temporary name: that one holds the picture now, so it must not be deleted.
            if (exists && error == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
                GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
                if (MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
                    result = S_OK;
                } else {
                    keep_temporary = true;
                }
            }
        }
    }
    if (FAILED(result) && !keep_temporary) DeleteFileW(temporary.c_str());
    return result;
}

}  // namespace lx::win
