#include "src/win/files/absolute_path.h"

#include <windows.h>

namespace lx::win {

std::wstring absolute_path(const std::wstring& path) {
    if (path.empty()) return path;
    std::wstring full(MAX_PATH, L'\0');
    // The answer is the length without the terminator when it fits, else the size it needs; the
    // current directory may change between two calls, so ask until an answer fits.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.assign(length, L'\0');
    }
    return path;
}

}  // namespace lx::win
