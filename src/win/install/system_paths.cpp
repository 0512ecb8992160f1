/*
 * Asks Windows for paths and hands each back as an owned string.
 */
#include "src/win/install/system_paths.h"

#include <objbase.h>

namespace lx::win {

std::wstring current_exe_path() {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    // A full buffer means the path was cut off, so it is dropped rather than returned shortened.
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(buffer, length);
}

std::wstring known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    const HRESULT hr = SHGetKnownFolderPath(id, 0, nullptr, &path);
    std::wstring result;
    if (SUCCEEDED(hr) && path != nullptr) result = path;
    // The shell's buffer must be freed even after a failed call; CoTaskMemFree accepts null.
    CoTaskMemFree(path);
    return result;
}

std::wstring system_folder() {
    wchar_t buffer[MAX_PATH];
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(buffer, length);
}

}  // namespace lx::win
